#include "platform/Desktop.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QtGui/private/qhighdpiscaling_p.h>

#include <emscripten.h>

#include <algorithm>

// clang-format off
EM_JS(void, fivegame_page_title, (const char *title), {
    document.title = UTF8ToString(title);
});

EM_JS(void, fivegame_page_ended, (int status), {
    window.dispatchEvent(new CustomEvent("fivegameended", {detail : status}));
});
// clang-format on

namespace {

// The page is the screen: the main form sits in its middle, and follows it when it changes.
void Centre(QWidget *Form) {
    const QRect page = Form->screen()->geometry();
    Form->move(std::max(page.left(), page.left() + (page.width() - Form->width()) / 2),
               std::max(page.top(), page.top() + (page.height() - Form->height()) / 2));
}

} // namespace

void BeforeToolkitStarts() {}

void ToolkitStarted() {
    // Qt brings Latin fonts alone to the browser; the program's Chinese texts, and Qt's own in
    // Chinese, come from a font inside it that holds just their glyphs.
    QFontDatabase::addApplicationFont(QStringLiteral(":/platform/web/cjk.ttf"));
}

void ShowMainForm(QWidget *Form) {
    // The page's one window, without a frame: its title is the page's.
    Form->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    fivegame_page_title(Form->windowTitle().toUtf8().constData());
    // A page smaller than the window (a phone) shows all of it, scaled down: the toolkit draws
    // it at that scale times the device's pixel ratio, so it stays sharp.
    QScreen *page = QGuiApplication::primaryScreen();
    const QSize fits = page->geometry().size();
    const qreal scale = std::min({qreal(1), qreal(fits.width()) / Form->width(),
                                  qreal(fits.height()) / Form->height()});
    if (scale < 1)
        QHighDpiScaling::setGlobalFactor(scale);
    Centre(Form);
    QObject::connect(page, &QScreen::geometryChanged, Form, [Form] { Centre(Form); });
    // The platform would show a main window full-screen.
    Form->setVisible(true);
    Form->activateWindow();
}

void ToolkitEnded(int Status) {
    fivegame_page_ended(Status);
}
