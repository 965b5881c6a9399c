#include "Accessibility.h"

#include "Modality.h"
#include "ReaderNotice.h"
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
    const QAccessible::Id notice = GiveNotice(Text, NotifyAccessibility);
    if (!BeforeWindow)
        return;
    // The window is what is told next; what was to be said after this step would come late.
    Pending().reset();
    if (!ScreenReaderListening())
        return;
    // A reader still busy with the notice when the window opens drops it for the window: the
    // loop runs until the reader has taken it in.
    WaitHoldingInput([notice] { return NoticeTaken(notice); }, 1000);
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
