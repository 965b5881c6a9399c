#include "WindowSystem.h"

#include <QGuiApplication>
#include <QLibrary>

void SettleWindowSystemRecords() {
#if QT_CONFIG(xcb)
    auto *x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                                   : nullptr;
    if (x11 == nullptr || x11->display() == nullptr)
        return;
    // Looked up in the library Qt has already loaded, so that building needs no X11 headers.
    using TXSync = int (*)(Display *, int);
    static const auto xSync =
        reinterpret_cast<TXSync>(QLibrary::resolve(QStringLiteral("X11"), 6, "XSync"));
    if (xSync != nullptr)
        xSync(x11->display(), 0);
#endif
}
