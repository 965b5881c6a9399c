#include "platform/ReaderNotice.h"

// Qt 6.4 has no bridge from a page to the browser's screen readers: a notice reaches none, and
// nothing waits for one to be taken in.

QAccessible::Id GiveNotice(const QString & /*Text*/,
                           const std::function<void(QAccessibleEvent &)> & /*Send*/) {
    return 0;
}

bool NoticeTaken(QAccessible::Id /*Notice*/) {
    return true;
}

std::optional<QString> NoticeText(const QAccessibleEvent & /*Event*/) {
    return std::nullopt;
}
