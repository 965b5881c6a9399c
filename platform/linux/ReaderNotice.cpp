#include "platform/ReaderNotice.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QWindow>

#include <deque>
#include <utility>

namespace {

// A notification that shows once. A screen reader takes a second showing of one object for a
// repeat, so each message has an object of its own.
class TNotice : public QAccessibleInterface {
public:
    TNotice(QString text, QWindow *window) : FText(std::move(text)), FWindow(window) {}

    bool isValid() const override { return true; }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return FWindow; }
    QAccessibleInterface *parent() const override {
        return QAccessible::queryAccessibleInterface(QCoreApplication::instance());
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name)
            return {};
        FRead = true;
        return FText;
    }
    // Whether a screen reader has asked for the text.
    bool Read() const { return FRead; }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override { return {}; }

private:
    QString FText;
    QPointer<QWindow> FWindow;
    mutable bool FRead = false;
};

std::deque<QAccessible::Id> &Notices() {
    static std::deque<QAccessible::Id> notices;
    return notices;
}

} // namespace

QAccessible::Id GiveNotice(const QString &Text,
                           const std::function<void(QAccessibleEvent &)> &Send) {
    // The last few stay, for a screen reader still reading one; older ones go.
    constexpr std::size_t Kept = 4;
    while (Notices().size() >= Kept) {
        QAccessible::deleteAccessibleInterface(Notices().front());
        Notices().pop_front();
    }
    // Qt's cache owns it from here; it is deleted from the cache above.
    auto *notice = new TNotice(Text, QGuiApplication::focusWindow());
    // NOLINTNEXTLINE(*NewDeleteLeaks)
    const QAccessible::Id id = QAccessible::registerAccessibleInterface(notice);
    Notices().push_back(id);
    QAccessibleEvent event(QAccessible::accessibleInterface(id), QAccessible::ObjectShow);
    Send(event);
    return id;
}

bool NoticeTaken(QAccessible::Id Notice) {
    const auto *notice = static_cast<const TNotice *>(QAccessible::accessibleInterface(Notice));
    return notice == nullptr || notice->Read();
}

std::optional<QString> NoticeText(const QAccessibleEvent &Event) {
    QAccessibleInterface *source = Event.accessibleInterface();
    if (Event.type() != QAccessible::ObjectShow || source == nullptr ||
        source->role() != QAccessible::Notification)
        return std::nullopt;
    return source->text(QAccessible::Name);
}
