#include "platform/Desktop.h"

#include "platform/web/PageFit.h"
#include "platform/web/PageReader.h"
#include "platform/web/PageWindows.h"
#include "platform/web/Popups.h"
#include "platform/web/WindowManager.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QWidget>
#include <qpa/qwindowsysteminterface.h>

#include <emscripten.h>

// clang-format off
EM_JS(void, page_set_title, (const char *title), {
    document.title = UTF8ToString(title);
});

EM_JS(void, page_tell_ended, (int status), {
    window.dispatchEvent(new CustomEvent("programended", {detail : status}));
});
// clang-format on

void BeforeToolkitStarts() {}

void ToolkitStarted() {
    // Qt brings Latin fonts alone to the browser; the program's Chinese texts, and Qt's own in
    // Chinese, come from a font inside it that holds just their glyphs.
    QFontDatabase::addApplicationFont(QStringLiteral(":/platform/web/cjk.ttf"));
    // The font a desktop without a theme of its own gives the menu, the status bar and the
    // boxes (Qt's default on X11), rather than the browser platform's larger one.
    QGuiApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    // The browser platform hands over input at once but which window is active only later, on
    // a timer, and the browser runs input before timers: keys typed right after a box or the
    // colour chooser closed went to no window.
    QWindowSystemInterface::setSynchronousWindowSystemEvents(true);
    // A finger lifted after the window it went down on has closed (a menu, say) is skipped, as
    // it should be; Qt would say so in the page's console each time.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.pointer.dispatch.warning=false"));
    ManageWindowsOnPage();
    OfferMenusOnPage();
    OfferWindowsToPage();
    OfferReadersOnPage();
}

void ShowMainForm(QWidget *Form) {
    // The page's one window, without a frame: its title is the page's.
    Form->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    page_set_title(Form->windowTitle().toUtf8().constData());
    KeepFittedToPage(Form);
    // The platform would show a main window full-screen.
    Form->setVisible(true);
    Form->activateWindow();
}

void ToolkitEnded(int Status) {
    WithdrawReadersFromPage();
    WithdrawWindowsFromPage();
    page_tell_ended(Status);
}
