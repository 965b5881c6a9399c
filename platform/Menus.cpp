#include "Menus.h"

#include "Accessibility.h"
#include "AccessibleLeaf.h"
#include "Guarded.h"
#include "Modality.h"
#include "ReaderGeometry.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QProxyStyle>

namespace {

// Qt's own Alt handling differs from style to style; the menu does its own, the same
// everywhere, so the style is told to leave it alone.
class TNoAltNavigationStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override {
        if (hint == SH_MenuBar_AltKeyNavigation)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

QString WithoutMnemonics(QString text) {
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] == QLatin1Char('&'))
            text.remove(i, 1); // "&&" keeps one
    return text;
}

// A command as a screen reader sees it: a menu item whose one action is "Press".
class TMenuItemAccessible : public TAccessibleLeaf {
public:
    explicit TMenuItemAccessible(QAction *action) : FAction(action) {}

    QMenuBar *Bar() const {
        return FAction != nullptr ? qobject_cast<QMenuBar *>(FAction->parent()) : nullptr;
    }

    bool isValid() const override { return Bar() != nullptr; }
    QObject *object() const override { return FAction; }
    QWindow *window() const override {
        return Bar() != nullptr ? Bar()->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface *parent() const override {
        return QAccessible::queryAccessibleInterface(Bar());
    }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name && FAction != nullptr ? WithoutMnemonics(FAction->text())
                                                            : QString();
    }
    QRect rect() const override {
        QMenuBar *bar = Bar();
        if (bar == nullptr)
            return {};
        const QRect r = bar->actionGeometry(FAction);
        return RectForScreenReaders(QRect(bar->mapToGlobal(r.topLeft()), r.size()), bar);
    }
    QAccessible::Role role() const override { return QAccessible::MenuItem; }
    QAccessible::State state() const override {
        QAccessible::State state;
        QMenuBar *bar = Bar();
        state.focusable = true;
        state.disabled = FAction == nullptr || !FAction->isEnabled();
        state.invisible = FAction == nullptr || !FAction->isVisible();
        state.focused = bar != nullptr && bar->hasFocus() && bar->activeAction() == FAction;
        state.hotTracked = bar != nullptr && bar->activeAction() == FAction;
        return state;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &name) override {
        if (name != pressAction() || FAction == nullptr || !FAction->isEnabled() ||
            RefusedByModal(Bar()))
            return;
        // Queued: the call returns before the command runs.
        QMetaObject::invokeMethod(
            FAction, [action = FAction] { action->trigger(); }, Qt::QueuedConnection);
    }

private:
    QPointer<QAction> FAction;
};

class TMainMenuAccessible : public TAccessibleWidget {
public:
    explicit TMainMenuAccessible(QMenuBar *bar) : TAccessibleWidget(bar, QAccessible::MenuBar) {}

    QMenuBar *Bar() const { return static_cast<QMenuBar *>(widget()); }

    int childCount() const override { return static_cast<int>(Bar()->actions().size()); }
    QAccessibleInterface *child(int index) const override {
        const QList<QAction *> actions = Bar()->actions();
        return index >= 0 && index < actions.size()
                   ? QAccessible::queryAccessibleInterface(actions[index])
                   : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override {
        return child != nullptr ? static_cast<int>(Bar()->actions().indexOf(
                                      qobject_cast<QAction *>(child->object())))
                                : -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override {
        QAction *action =
            Bar()->actionAt(Bar()->mapFromGlobal(PointFromScreenReaders(QPoint(x, y), Bar())));
        return action != nullptr ? QAccessible::queryAccessibleInterface(action) : nullptr;
    }
    QAccessibleInterface *focusChild() const override {
        return Bar()->hasFocus() && Bar()->activeAction() != nullptr
                   ? QAccessible::queryAccessibleInterface(Bar()->activeAction())
                   : nullptr;
    }
};

QAccessibleInterface *MenuFactory(const QString &className, QObject *object) {
    if (className == QLatin1String("TMainMenu") && object != nullptr && object->isWidgetType())
        return new TMainMenuAccessible(static_cast<QMenuBar *>(object));
    if (className == QLatin1String("TMenuItem") && object != nullptr)
        return new TMenuItemAccessible(static_cast<QAction *>(object));
    return nullptr;
}

} // namespace

TMenuItem::TMenuItem(TMainMenu *AOwner, const QString &ACaption) : QAction(ACaption, AOwner) {
    AOwner->addAction(this);
    connect(this, &QAction::triggered, this, [this, AOwner] {
        // A command that arrives while a modal window holds the input (a screen reader's
        // press queued before it opened, say) is refused, as a click on the menu would be.
        RunUnlessBlocked(AOwner, [this] { FireGuarded(OnClick, this); });
    });
}

TMainMenu::TMainMenu(QWidget *AOwner) : QMenuBar(AOwner) {
    InstallAccessibleFactory(MenuFactory);
    auto *style = new TNoAltNavigationStyle;
    style->setParent(this);
    setStyle(style);
    qApp->installEventFilter(this);
}

bool TMainMenu::eventFilter(QObject *watched, QEvent *event) {
    const QEvent::Type type = event->type();
    // Alt counts as pressed alone only while its window keeps the keyboard from its press to its
    // release: a release that comes back after Alt+Tab, or after the focus moved, is no menu key.
    if (type == QEvent::WindowActivate || type == QEvent::WindowDeactivate ||
        type == QEvent::FocusIn || type == QEvent::FocusOut ||
        type == QEvent::ApplicationStateChange) {
        FAltAlone = false;
        return false;
    }
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::MouseButtonPress)
        return false;
    auto *target = qobject_cast<QWidget *>(watched);
    // A key that reaches the window under a modal one (posted to it before that opened) is no
    // menu key: the window's controls refuse it.
    if (target == nullptr || target->window() != window() || BlockedByModal(this))
        return false;
    if (type == QEvent::MouseButtonPress) {
        FAltAlone = false;
        return false;
    }
    const auto *key = static_cast<QKeyEvent *>(event);
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if (type == QEvent::KeyPress) {
        if (key->isAutoRepeat())
            return false;
        // Window systems differ on whether Alt's own press carries the Alt modifier.
        FAltAlone = key->key() == Qt::Key_Alt && (modifiers & ~Qt::AltModifier) == 0;
        if (key->key() == Qt::Key_F10 && modifiers == Qt::NoModifier) {
            FKeyboard ? LeaveKeyboardMode() : EnterKeyboardMode();
            return true;
        }
        return false;
    }
    if (key->key() == Qt::Key_Alt && FAltAlone && !key->isAutoRepeat()) {
        FAltAlone = false;
        FKeyboard ? LeaveKeyboardMode() : EnterKeyboardMode();
        return true;
    }
    return false;
}

void TMainMenu::EnterKeyboardMode() {
    if (actions().isEmpty() || !isVisible())
        return;
    if (QApplication::focusWidget() != this)
        FFocusBefore = QApplication::focusWidget();
    FKeyboard = true;
    setFocus(Qt::MenuBarFocusReason);
    Highlight(actions().first());
}

void TMainMenu::LeaveKeyboardMode() {
    if (!FKeyboard)
        return;
    FKeyboard = false;
    setActiveAction(nullptr);
    HandFocusBack();
}

void TMainMenu::Highlight(QAction *action) {
    setActiveAction(action);
    if (action != nullptr) {
        QAccessibleEvent event(action, QAccessible::Focus);
        NotifyAccessibility(event);
    }
}

QAction *TMainMenu::Neighbour(int step) const {
    const QList<QAction *> all = actions();
    const auto count = all.size();
    qsizetype at = all.indexOf(activeAction());
    for (qsizetype i = 0; i < count; ++i) {
        at = ((at + step) % count + count) % count;
        if (all[at]->isEnabled() && all[at]->isVisible())
            return all[at];
    }
    return activeAction();
}

void TMainMenu::keyPressEvent(QKeyEvent *event) {
    if (!FKeyboard) {
        QMenuBar::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Left:
        Highlight(Neighbour(isRightToLeft() ? 1 : -1));
        break;
    case Qt::Key_Right:
        Highlight(Neighbour(isRightToLeft() ? -1 : 1));
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space: {
        QAction *command = activeAction();
        LeaveKeyboardMode();
        if (command != nullptr && command->isEnabled())
            command->trigger();
        break;
    }
    case Qt::Key_Escape:
        LeaveKeyboardMode();
        break;
    default:
        break;
    }
    event->accept();
}

void TMainMenu::mouseReleaseEvent(QMouseEvent *event) {
    // The release runs the command, which may open a modal window.
    const TReaderClick click(window());
    QMenuBar::mouseReleaseEvent(event);
}

void TMainMenu::focusInEvent(QFocusEvent *event) {
    QMenuBar::focusInEvent(event);
    // Only the keyboard mode puts the focus here. A window given back its activation returns
    // the focus to the widget it last had, which may be this bar after the mode ended: the
    // focus goes on to where it was before, or the keys would reach no command.
    if (!FKeyboard)
        HandFocusBack();
}

void TMainMenu::focusOutEvent(QFocusEvent *event) {
    QMenuBar::focusOutEvent(event);
    if (!FKeyboard)
        return;
    FKeyboard = false;
    setActiveAction(nullptr);
    // The window loses its activation with the bar as its focus widget: it hands the focus back
    // now, so that the window, activated again, gives the keys to the board, not to the bar.
    if (event->reason() == Qt::ActiveWindowFocusReason && window()->focusWidget() == this)
        HandFocusBack();
}

void TMainMenu::HandFocusBack() {
    if (FFocusBefore != nullptr && FFocusBefore != this && FFocusBefore->isEnabled() &&
        FFocusBefore->window() == window()) {
        FFocusBefore->setFocus(Qt::MenuBarFocusReason);
        return;
    }
    // Or else to the window's first control that takes the focus by Tab.
    QWidget *form = window();
    for (QWidget *next = form->nextInFocusChain(); next != nullptr && next != form;
         next = next->nextInFocusChain())
        if (next != this && next->isVisible() && next->isEnabled() &&
            (next->focusPolicy() & Qt::TabFocus) != 0) {
            next->setFocus(Qt::MenuBarFocusReason);
            return;
        }
    clearFocus();
}
