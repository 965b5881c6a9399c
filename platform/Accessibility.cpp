#include "Accessibility.h"

#include "Modality.h"
#include "ScreenReader.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPointer>
#include <QThread>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <optional>
#include <utility>
#include <vector>

namespace {

std::function<void(QAccessibleEvent &)> &Listener() {
    static std::function<void(QAccessibleEvent &)> listener;
    return listener;
}

TListener &ListenerStandsFor() {
    static TListener standsFor = TListener::ScreenReader;
    return standsFor;
}

struct TPending {
    QString Text;
    bool Bound = false;
    QPointer<QWidget> While;
};

std::optional<TPending> &Pending() {
    static std::optional<TPending> pending;
    return pending;
}

// A passing message: a notification that shows once. A screen reader takes a second showing
// of one object for a repeat, so each message has an object of its own.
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

// Runs the event loop without user input, the input held, until `done` or for `most`
// milliseconds.
void WaitHoldingInput(const std::function<bool()> &done, int most) {
    const TInputHold held;
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < most) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QThread::msleep(2);
    }
}

// A screen reader's looks at a window, and the clicks it let go by without one.
struct TLooks {
    std::uint64_t Count = 0;
    QPointer<const QWidget> Last;
    int Unanswered = 0;
};

TLooks &Looks() {
    static TLooks looks;
    return looks;
}

// A screen reader that let this many clicks in a row go by without asking where the window is
// takes in no clicks, and is not waited for until it asks again.
constexpr int IgnoredClicks = 2;

// The click being carried out, until a window it opens has waited for it.
struct TClick {
    QPointer<const QWidget> Window;
    bool Pending = false;
};

TClick &Click() {
    static TClick click;
    return click;
}

int &AnnouncementHolds() {
    static int holds = 0;
    return holds;
}

void Speak() {
    // Left pending: the last hold to go has it spoken.
    if (AnnouncementHolds() > 0)
        return;
    const std::optional<TPending> pending = std::exchange(Pending(), std::nullopt);
    if (!pending || (pending->Bound && !HoldsFocus(pending->While)))
        return;
    ::AnnounceNow(pending->Text);
}

} // namespace

void NotifyAccessibility(QAccessibleEvent &event) {
    if (Listener())
        Listener()(event);
    QAccessible::updateAccessibility(&event);
}

void SetAccessibilityListener(std::function<void(QAccessibleEvent &)> listener,
                              TListener StandsFor) {
    Listener() = std::move(listener);
    ListenerStandsFor() = StandsFor;
    // Another reader, to be judged afresh.
    Looks().Unanswered = 0;
}

void InstallAccessibleFactory(QAccessible::InterfaceFactory Factory) {
    static std::vector<QAccessible::InterfaceFactory> installed;
    if (std::find(installed.begin(), installed.end(), Factory) != installed.end())
        return;
    installed.push_back(Factory);
    QAccessible::installFactory(Factory);
}

bool HoldsFocus(const QWidget *Widget) {
    return Widget != nullptr && Widget->hasFocus() && !BlockedByModal(Widget);
}

bool ScreenReaderListening() {
    return (Listener() && ListenerStandsFor() == TListener::ScreenReader) || ScreenReaderRunning();
}

// The call that speaks what is pending, once control is back in the event loop.
void SpeakLater() {
    if (QCoreApplication::instance() == nullptr)
        return;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [app = QPointer<QCoreApplication>(QCoreApplication::instance())] {
            if (app != nullptr)
                Speak();
        },
        Qt::QueuedConnection);
}

TAnnouncementHold::TAnnouncementHold() {
    ++AnnouncementHolds();
}

TAnnouncementHold::~TAnnouncementHold() {
    if (--AnnouncementHolds() == 0 && Pending())
        SpeakLater();
}

void Announce(const QString &Text, QWidget *While) {
    const bool scheduled = Pending().has_value();
    Pending() = TPending{Text, While != nullptr, While};
    if (!scheduled)
        SpeakLater();
}

void CancelAnnouncement() {
    Pending().reset();
}

void AnnounceNow(const QString &Text, bool BeforeWindow) {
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
    NotifyAccessibility(event);
    if (!BeforeWindow)
        return;
    // The window is what is told next; what was to be said after this step would come late.
    Pending().reset();
    if (!ScreenReaderListening())
        return;
    // A reader reads the notice back from the program while the program runs its loop; one
    // still busy with the notice when the window opens drops it for the window.
    WaitHoldingInput(
        [id] {
            const auto *notice = static_cast<const TNotice *>(QAccessible::accessibleInterface(id));
            return notice == nullptr || notice->Read();
        },
        1000);
}

void ReaderLookedAt(const QWidget *Window) {
    ++Looks().Count;
    Looks().Last = Window;
    Looks().Unanswered = 0;
}

TReaderClick::TReaderClick(const QWidget *Window)
    : FWindowBefore(Click().Window), FPendingBefore(Click().Pending) {
    Click() = {Window, true};
}

TReaderClick::~TReaderClick() {
    Click() = {FWindowBefore, FPendingBefore};
}

void LetReaderTakeInClick() {
    // One wait a click: a window opened later from inside the first one is another's doing.
    if (!std::exchange(Click().Pending, false))
        return;
    const QPointer<const QWidget> window = Click().Window;
    if (window == nullptr || Looks().Unanswered >= IgnoredClicks || !ScreenReaderListening())
        return;
    const std::uint64_t before = Looks().Count;
    const auto looked = [&] { return Looks().Count != before && Looks().Last == window; };
    WaitHoldingInput(looked, 1000);
    if (!looked())
        ++Looks().Unanswered;
}
