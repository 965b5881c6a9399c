#include "platform/ReaderNotice.h"

#include <QGuiApplication>
#include <QWindow>

// Qt 6.4's UI Automation bridge hands a value change that carries a text to
// UiaRaiseNotificationEvent, which it looks up at run time (Windows 10 1709 and later; where it
// is missing, to a change of the Value property). The event goes from the window that has the
// focus, the element a reader knows; the text goes with it, so nothing is read back.

QAccessible::Id GiveNotice(const QString &Text,
                           const std::function<void(QAccessibleEvent &)> &Send) {
    QWindow *window = QGuiApplication::focusWindow();
    QAccessibleInterface *root = window != nullptr ? window->accessibleRoot() : nullptr;
    if (root == nullptr)
        return 0;
    QAccessibleValueChangeEvent event(root, Text);
    Send(event);
    return 0;
}

bool NoticeTaken(QAccessible::Id) {
    return true;
}

std::optional<QString> NoticeText(const QAccessibleEvent &Event) {
    if (Event.type() != QAccessible::ValueChanged)
        return std::nullopt;
    const QVariant value = static_cast<const QAccessibleValueChangeEvent &>(Event).value();
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}
