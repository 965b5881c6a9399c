#include "platform/Shell.h"

#include <qt_windows.h>
#include <shellapi.h>

void ShellOpen(const QString &Address) {
    // No owner window, the default verb, no parameters and no working folder; the shell's
    // answer is not looked at, so a failure shows nothing.
    ShellExecuteW(nullptr, L"", reinterpret_cast<const wchar_t *>(Address.utf16()), nullptr,
                  nullptr, SW_SHOWNORMAL);
}
