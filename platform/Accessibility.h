#pragma once
// Telling screen readers what changed. Qt passes such news on only while its accessibility is
// active; a listener set here hears it always, which is how tests follow it.

#include <QAccessible>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

// Sends the event to Qt's accessibility, and to the listener if there is one.
void NotifyAccessibility(QAccessibleEvent &event);

// Who a listener stands for: a screen reader, which the program waits for as for a running
// one, or another client (a magnifier, an on-screen keyboard, a test tool), which it does not.
enum class TListener { ScreenReader, OtherClient };

// The listener, or an empty function for none.
void SetAccessibilityListener(std::function<void(QAccessibleEvent &)> listener,
                              TListener StandsFor = TListener::ScreenReader);

// Installs a factory of the objects screen readers see, once however often it is asked: each
// kind of control asks as one is made, so a program that makes none installs nothing.
void InstallAccessibleFactory(QAccessible::InterfaceFactory Factory);

// Whether the widget has the keyboard focus and no other window holds the input: a modal
// window opening takes the focus only once the window system activates it, and until then a
// screen reader is better told nothing of the widget under it.
bool HoldsFocus(const QWidget *Widget);

// Whether a screen reader hears what the program tells: one runs (ScreenReaderRunning), or the
// listener stands for one.
bool ScreenReaderListening();

// While one lives, the texts asked for with Announce wait; the last of them is spoken once the
// last hold has gone (when its widget still holds the focus then, if it was given one).
class TAnnouncementHold {
public:
    TAnnouncementHold();
    ~TAnnouncementHold();
    TAnnouncementHold(const TAnnouncementHold &) = delete;
    TAnnouncementHold &operator=(const TAnnouncementHold &) = delete;
};

// Has the text spoken once control is back in the event loop, after whatever the current step
// tells screen readers itself. Texts asked for before then merge: the last one is spoken. With
// a widget, only if that widget still holds the focus then (HoldsFocus).
void Announce(const QString &Text, QWidget *While = nullptr);
// Drops the text not yet spoken, if any.
void CancelAnnouncement();
// Has the text spoken at once, as a notification that shows, an object of its own each time.
// BeforeWindow: a modal window opens next; while a screen reader listens, the call returns once
// the reader has read the text (a second at most), the input held meanwhile (TInputHold). Why:
// docs/accessibility.md#waiting-for-a-screen-reader.
void AnnounceNow(const QString &Text, bool BeforeWindow = false);

// A screen reader asked where the window is, as one does when it takes in a click on it.
void ReaderLookedAt(const QWidget *Window);

// While one lives, a click on a control of the window is being carried out.
class TReaderClick {
public:
    explicit TReaderClick(const QWidget *Window);
    ~TReaderClick();
    TReaderClick(const TReaderClick &) = delete;
    TReaderClick &operator=(const TReaderClick &) = delete;

private:
    QPointer<const QWidget> FWindowBefore;
    bool FPendingBefore;
};

// Before a modal window opens: if it opens for a click (the first such window of a
// TReaderClick) and a screen reader listens, the reader is let take in the click first (a
// second at most), the input held meanwhile. Why:
// docs/accessibility.md#waiting-for-a-screen-reader.
void LetReaderTakeInClick();
