// The tests' client of the stand-in for UI Automation's core (UiaCore.cpp), run under Wine
// beside the game. It comes to the game's window as a screen reader does, by asking it for its
// provider (WM_GETOBJECT), which loads the stand-in into the game; then it passes commands to the
// stand-in, which carries them out on the game's own thread, and prints the answers.
//
//   UiaClient connect TITLE [SECONDS]   waits for a visible window titled TITLE and comes to it
//   UiaClient screen-reader on|off      says, as screen readers do, that one runs
//                                       (SPI_SETSCREENREADER, for this session of Wine only)
//   UiaClient await PATH COUNT [SECONDS]   waits until PATH finds COUNT elements
//   UiaClient COMMAND [ARGUMENTS...]    any command of the stand-in (tree, count, name,
//                                       description, value, grid, grid-item, invoke,
//                                       set-focus, set-value, focused, look)
// Exit status 0 when done; 1 with the reason on the error output.

#include "UiaTypes.h"

#include <cstdio>
#include <string>

namespace {

const wchar_t *const CommandClass = L"FiveGameUiaCoreStandIn";

void Print(FILE *To, const std::wstring &Text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, Text.data(), static_cast<int>(Text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, Text.data(), static_cast<int>(Text.size()), bytes.data(), size,
                        nullptr, nullptr);
    bytes += '\n';
    std::fwrite(bytes.data(), 1, bytes.size(), To);
    std::fflush(To);
}

int Fail(const std::wstring &Why) {
    Print(stderr, L"UiaClient: " + Why);
    return 1;
}

struct TReply {
    bool Came = false;
    bool Ok = false;
    std::wstring Text;
} Reply;

LRESULT CALLBACK ReplyWindow(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam) {
    if (Message != WM_COPYDATA)
        return DefWindowProcW(Window, Message, WParam, LParam);
    // Window messages carry their data as integers.
    const auto *data = reinterpret_cast<const COPYDATASTRUCT *>(LParam); // NOLINT(*int-to-ptr)
    Reply.Came = true;
    Reply.Ok = data->dwData == 0;
    Reply.Text.assign(static_cast<const wchar_t *>(data->lpData), data->cbData / sizeof(wchar_t));
    return TRUE;
}

HWND Me() {
    static HWND window = [] {
        WNDCLASSW type{};
        type.lpfnWndProc = ReplyWindow;
        type.hInstance = GetModuleHandleW(nullptr);
        type.lpszClassName = L"FiveGameUiaClient";
        RegisterClassW(&type);
        return CreateWindowExW(0, type.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                               type.hInstance, nullptr);
    }();
    return window;
}

HWND Core() {
    return FindWindowExW(HWND_MESSAGE, nullptr, CommandClass, nullptr);
}

// Passes one command; the stand-in answers while this waits, by a message of its own.
bool Ask(const std::wstring &Command, std::wstring &Answer) {
    const HWND core = Core();
    if (core == nullptr) {
        Answer = L"no stand-in core is loaded (is the game running, and was it connected to?)";
        return false;
    }
    COPYDATASTRUCT data{};
    data.cbData = static_cast<DWORD>(Command.size() * sizeof(wchar_t));
    data.lpData = const_cast<wchar_t *>(Command.data());
    Reply = {};
    DWORD_PTR result = 0;
    if (SendMessageTimeoutW(core, WM_COPYDATA, reinterpret_cast<WPARAM>(Me()),
                            reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG, 20000,
                            &result) == 0 ||
        !Reply.Came) {
        Answer = L"the game did not answer within 20 s: " + Command;
        return false;
    }
    Answer = Reply.Text;
    return Reply.Ok;
}

int Connect(const std::wstring &Title, double Seconds) {
    const ULONGLONG until = GetTickCount64() + static_cast<ULONGLONG>(Seconds * 1000);
    HWND window = nullptr;
    while ((window = FindWindowW(nullptr, Title.c_str())) == nullptr ||
           IsWindowVisible(window) == FALSE) {
        if (GetTickCount64() > until)
            return Fail(L"no window " + Title + L" appeared");
        Sleep(5);
    }
    // As Windows' core asks a window for its provider, with 1: a reader has come to it.
    DWORD_PTR result = 0;
    while (Core() == nullptr) {
        SendMessageTimeoutW(window, WM_GETOBJECT, 1, Uia::RootObjectId, SMTO_ABORTIFHUNG, 5000,
                            &result);
        if (Core() != nullptr)
            break;
        if (GetTickCount64() > until)
            return Fail(L"the window " + Title + L" gave no provider to the stand-in core");
        Sleep(20);
    }
    Print(stdout, L"connected to " + Title);
    return 0;
}

int Await(const std::wstring &Path, const std::wstring &Count, double Seconds) {
    const ULONGLONG until = GetTickCount64() + static_cast<ULONGLONG>(Seconds * 1000);
    std::wstring answer;
    while (true) {
        if (Ask(L"count\t" + Path, answer) && answer == Count)
            return 0;
        if (GetTickCount64() > until)
            break;
        Sleep(50);
    }
    std::wstring tree;
    Ask(L"tree", tree);
    return Fail(Path + L" finds " + answer + L", not " + Count + L", after " +
                std::to_wstring(static_cast<int>(Seconds)) + L" s; the tree:\n" + tree);
}

int ScreenReader(bool On) {
    // Without SPIF_UPDATEINIFILE: until Wine's server ends, not written into the prefix.
    if (SystemParametersInfoW(SPI_SETSCREENREADER, On ? TRUE : FALSE, nullptr, SPIF_SENDCHANGE) ==
        FALSE)
        return Fail(L"SPI_SETSCREENREADER failed");
    BOOL now = FALSE;
    SystemParametersInfoW(SPI_GETSCREENREADER, 0, &now, 0);
    if ((now != FALSE) != On)
        return Fail(L"SPI_GETSCREENREADER does not say what was set");
    Print(stdout, std::wstring(L"screen reader ") + (On ? L"on" : L"off"));
    return 0;
}

} // namespace

int wmain(int argc, wchar_t *argv[]) {
    if (argc < 2)
        return Fail(L"usage: UiaClient COMMAND [ARGUMENTS...]");
    const std::wstring verb = argv[1];
    if (verb == L"connect" && (argc == 3 || argc == 4))
        return Connect(argv[2], argc == 4 ? _wtof(argv[3]) : 30);
    if (verb == L"screen-reader" && argc == 3)
        return ScreenReader(std::wstring(argv[2]) == L"on");
    if (verb == L"await" && (argc == 4 || argc == 5))
        return Await(argv[2], argv[3], argc == 5 ? _wtof(argv[4]) : 10);
    std::wstring command = verb;
    for (int i = 2; i < argc; ++i)
        command += std::wstring(L"\t") + argv[i];
    std::wstring answer;
    if (!Ask(command, answer))
        return Fail(answer);
    if (!answer.empty())
        Print(stdout, answer);
    return 0;
}
