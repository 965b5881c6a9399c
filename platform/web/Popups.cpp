#include "platform/web/Popups.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QContextMenuEvent>
#include <QInputDevice>
#include <QInputMethod>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QStyleHints>
#include <QTimer>

namespace {

class TPopups : public QObject {
public:
    TPopups() {
        FHeld.setSingleShot(true);
        FHeld.setInterval(QGuiApplication::styleHints()->mousePressAndHoldInterval());
        connect(&FHeld, &QTimer::timeout, this, &TPopups::LongPress);
    }

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override {
        switch (Event->type()) {
        case QEvent::ContextMenu:
            return SpinBoxMenu(Watched, static_cast<QContextMenuEvent *>(Event));
        case QEvent::MouseButtonPress:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
            if (Watched->isWidgetType())
                Touched(static_cast<QWidget *>(Watched), static_cast<QMouseEvent *>(Event));
            return false;
        default:
            return false;
        }
    }

private:
    // A spin box's menu shown as an edit box's is, without QMenu::exec: a loop of Qt's own
    // cannot wait on the web beside the program's (docs/web.md). Its step entries go with it.
    static bool SpinBoxMenu(QObject *Watched, QContextMenuEvent *Event) {
        auto *spin = qobject_cast<QAbstractSpinBox *>(Watched);
        auto *edit = spin != nullptr ? spin->findChild<QLineEdit *>() : nullptr;
        if (edit == nullptr)
            return false;
        QMenu *menu = edit->createStandardContextMenu();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(Event->globalPos());
        return true;
    }

    // A finger held still on a control for the desktop's press-and-hold time opens its menu.
    void Touched(QWidget *Widget, QMouseEvent *Event) {
        const bool touch = Event->device() != nullptr &&
                           Event->device()->type() == QInputDevice::DeviceType::TouchScreen;
        if (Event->type() == QEvent::MouseButtonPress && touch &&
            Event->button() == Qt::LeftButton) {
            FWidget = Widget;
            FAt = Event->globalPosition().toPoint();
            FHeld.start();
        } else if (FHeld.isActive() &&
                   (Event->type() == QEvent::MouseButtonRelease ||
                    (Event->globalPosition().toPoint() - FAt).manhattanLength() >
                        QGuiApplication::styleHints()->startDragDistance())) {
            FHeld.stop();
        }
    }

    void LongPress() {
        if (FWidget.isNull() || !FWidget->isVisible())
            return;
        QContextMenuEvent event(QContextMenuEvent::Mouse, FWidget->mapFromGlobal(FAt), FAt);
        QApplication::sendEvent(FWidget, &event);
        // A phone's keyboard went away with the menu; it comes back with the edit box's focus,
        // as it would for the tap the box had before the menu.
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget()))
            connect(menu, &QMenu::aboutToHide, this, [] {
                QMetaObject::invokeMethod(
                    qApp,
                    [] {
                        const QWidget *focus = QApplication::focusWidget();
                        if (focus != nullptr && focus->testAttribute(Qt::WA_InputMethodEnabled))
                            QGuiApplication::inputMethod()->show();
                    },
                    Qt::QueuedConnection);
            });
    }

    QTimer FHeld;
    QPointer<QWidget> FWidget;
    QPoint FAt;
};

} // namespace

void OfferMenusOnPage() {
    qApp->installEventFilter(new TPopups);
}
