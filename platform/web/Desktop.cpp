#include "platform/Desktop.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <QtGui/private/qhighdpiscaling_p.h>
#include <qpa/qwindowsysteminterface.h>

#include <emscripten.h>
#include <emscripten/bind.h>

#include <algorithm>

// clang-format off
EM_JS(void, fivegame_page_title, (const char *title), {
    document.title = UTF8ToString(title);
});

EM_JS(void, fivegame_page_windows, (), {
    window.fivegameWindows = function() { return JSON.parse(Module.fivegameWindows()); };
});

EM_JS(void, fivegame_page_ended, (int status), {
    delete window.fivegameWindows;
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

// What a desktop's window manager does that the browser platform does not: a window shown,
// for the first time or again, gets the keyboard.
class TActivateOnShow : public QObject {
protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override {
        if (Event->type() == QEvent::Show && Watched->isWidgetType()) {
            auto *window = static_cast<QWidget *>(Watched);
            if (window->isWindow() && !window->testAttribute(Qt::WA_ShowWithoutActivating) &&
                (window->windowType() == Qt::Window || window->windowType() == Qt::Dialog))
                window->activateWindow();
        }
        return false;
    }
};

// A rectangle in logical pixels of the screen, in the page's CSS pixels.
QJsonArray OnPage(const QRect &Logical, const QWidget *On) {
    const qreal scale = On->windowHandle() != nullptr ? QHighDpiScaling::factor(On->windowHandle())
                                                      : QHighDpiScaling::factor(On->screen());
    return {Logical.x() * scale, Logical.y() * scale, Logical.width() * scale,
            Logical.height() * scale};
}

QJsonObject Item(const char *Kind, const QString &Text, const QRect &Global, const QWidget *On) {
    return {{QStringLiteral("kind"), QLatin1String(Kind)},
            {QStringLiteral("text"), Text},
            {QStringLiteral("rect"), OnPage(Global, On)}};
}

// The windows the program shows, as the page's window system would tell them: each one's
// title, frame, client area and whether it is modal or active, and the texts in it (labels,
// buttons, edit boxes, menu commands) with their places, in the page's CSS pixels. The page has
// no other way to see into its canvas: the browser test reads it, as the desktop tests ask the
// X server or Windows.
std::string WindowsOnPage() {
    QJsonArray windows;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        QJsonArray items;
        for (QWidget *child : window->findChildren<QWidget *>()) {
            if (!child->isVisible())
                continue;
            const QRect at(child->mapToGlobal(QPoint(0, 0)), child->size());
            if (auto *label = qobject_cast<QLabel *>(child))
                items.append(Item("label", label->text(), at, window));
            else if (auto *button = qobject_cast<QAbstractButton *>(child))
                items.append(Item("button", button->text(), at, window));
            else if (auto *edit = qobject_cast<QLineEdit *>(child))
                items.append(Item("edit", edit->text(), at, window));
            else if (auto *bar = qobject_cast<QMenuBar *>(child))
                for (QAction *action : bar->actions()) {
                    const QRect r = bar->actionGeometry(action);
                    items.append(Item("command", action->text(),
                                      QRect(bar->mapToGlobal(r.topLeft()), r.size()), window));
                }
        }
        const QWidget *focus = window->focusWidget();
        windows.append(QJsonObject{
            {QStringLiteral("title"), window->windowTitle()},
            {QStringLiteral("frame"), OnPage(window->frameGeometry(), window)},
            {QStringLiteral("client"), OnPage(window->geometry(), window)},
            {QStringLiteral("modal"), window->windowModality() != Qt::NonModal},
            {QStringLiteral("active"), window->isActiveWindow()},
            {QStringLiteral("focus"),
             focus != nullptr ? QString::fromLatin1(focus->metaObject()->className()) : QString()},
            {QStringLiteral("items"), items}});
    }
    return QJsonDocument(windows).toJson(QJsonDocument::Compact).toStdString();
}

} // namespace

EMSCRIPTEN_BINDINGS(fivegame_windows) {
    emscripten::function("fivegameWindows", &WindowsOnPage);
}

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
    qApp->installEventFilter(new TActivateOnShow);
    fivegame_page_windows();
}

void ShowMainForm(QWidget *Form) {
    // The page's one window, without a frame: its title is the page's.
    Form->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    fivegame_page_title(Form->windowTitle().toUtf8().constData());
    // A page smaller than the window (a phone) shows all of it, scaled down: the toolkit draws
    // it at that scale times the device's pixel ratio, so it stays sharp.
    QScreen *page = QGuiApplication::primaryScreen();
    const QSize fits = page->geometry().size();
    const qreal scale = std::min(
        {qreal(1), qreal(fits.width()) / Form->width(), qreal(fits.height()) / Form->height()});
    if (!fits.isEmpty() && scale < 1)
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
