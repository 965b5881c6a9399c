#include "platform/Shell.h"

#include <QUrl>

#include <emscripten.h>

// clang-format off
EM_JS(void, page_open_address, (const char *address), {
    // A tab of its own that knows nothing of the game's page; whether the browser opened it (a
    // blocker may refuse) is not looked at.
    window.open(UTF8ToString(address), "_blank", "noopener,noreferrer");
});
// clang-format on

void ShellOpen(const QString &Address) {
    const QUrl url(Address, QUrl::StrictMode);
    page_open_address(url.toString(QUrl::FullyEncoded).toUtf8().constData());
}
