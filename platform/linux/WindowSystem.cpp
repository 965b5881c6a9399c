#include "platform/WindowSystem.h"

#include <QGuiApplication>
#include <QLibrary>

namespace {

#if QT_CONFIG(xcb)
// The program's connection to the X server, or null off X11.
Display *XDisplay() {
    auto *x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                                   : nullptr;
    return x11 != nullptr ? x11->display() : nullptr;
}

// A function of Xlib, looked up in the library Qt has already loaded, so that building needs
// no X11 headers.
template <typename TFunction> TFunction Xlib(const char *Name) {
    return reinterpret_cast<TFunction>(QLibrary::resolve(QStringLiteral("X11"), 6, Name));
}
#endif

} // namespace

void SettleWindowSystemRecords() {
#if QT_CONFIG(xcb)
    Display *display = XDisplay();
    if (display == nullptr)
        return;
    using TXSync = int (*)(Display *, int);
    static const auto xSync = Xlib<TXSync>("XSync");
    if (xSync != nullptr)
        xSync(display, 0);
#endif
}

bool XSelectionOwned(const QByteArray &Name) {
#if QT_CONFIG(xcb)
    Display *display = XDisplay();
    if (display == nullptr)
        return false;
    using TAtom = unsigned long;
    using TXInternAtom = TAtom (*)(Display *, const char *, int);
    using TXGetSelectionOwner = unsigned long (*)(Display *, TAtom);
    const auto internAtom = Xlib<TXInternAtom>("XInternAtom");
    const auto selectionOwner = Xlib<TXGetSelectionOwner>("XGetSelectionOwner");
    if (internAtom == nullptr || selectionOwner == nullptr)
        return false;
    // Only an atom that exists already: a selection nobody ever named has no owner.
    const TAtom selection = internAtom(display, Name.constData(), 1);
    return selection != 0 && selectionOwner(display, selection) != 0;
#else
    Q_UNUSED(Name);
    return false;
#endif
}
