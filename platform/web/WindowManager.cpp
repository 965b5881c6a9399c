#include "platform/web/WindowManager.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace {

class TWindowManager : public QObject {
protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override {
        if (!Watched->isWidgetType())
            return false;
        auto *window = static_cast<QWidget *>(Watched);
        if (!window->isWindow())
            return false;
        if (Event->type() == QEvent::Show)
            Shown(window);
        else if (Event->type() == QEvent::Hide)
            Hidden(window);
        return false;
    }

private:
    // A window shown, for the first time or again, gets the keyboard; the browser platform
    // gives it only the first time.
    static void Shown(QWidget *Window) {
        if (!Window->testAttribute(Qt::WA_ShowWithoutActivating) &&
            (Window->windowType() == Qt::Window || Window->windowType() == Qt::Dialog))
            Window->activateWindow();
    }

    // A menu that closes gives the keyboard back to the window it was opened over. The
    // browser platform gives the keyboard to whatever window a press lands on, a menu too, and
    // once the menu has gone leaves it with no window: keys typed next went nowhere.
    static void Hidden(QWidget *Window) {
        if (Window->windowType() != Qt::Popup || Window->windowHandle() == nullptr ||
            QGuiApplication::focusWindow() != Window->windowHandle())
            return;
        if (QWidget *active = QApplication::activeWindow())
            if (QWindow *under = active->windowHandle())
                under->requestActivate();
    }
};

} // namespace

void ManageWindowsOnPage() {
    qApp->installEventFilter(new TWindowManager);
}
