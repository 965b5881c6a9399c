#include "platform/ReaderNotice.h"

#include "platform/web/PageReader.h"

// A browser's screen readers speak a passing message from the page's live region
// (platform/web/PageReader); the page gives no word of when one has, so nothing waits for it.

QAccessible::Id GiveNotice(const QString &Text,
                           const std::function<void(QAccessibleEvent &)> & /*Send*/) {
    TellReadersOnPage(Text);
    return 0;
}

bool NoticeTaken(QAccessible::Id /*Notice*/) {
    return true;
}

std::optional<QString> NoticeText(const QAccessibleEvent & /*Event*/) {
    return std::nullopt;
}
