#pragma once
// Telling screen readers what changed. Qt passes such news on only while a screen reader is
// running; a listener set here hears it always, which is how tests follow it.

#include <QAccessible>
#include <QString>

class QWidget;

#include <functional>

// Sends the event to Qt's accessibility, and to the listener if there is one.
void NotifyAccessibility(QAccessibleEvent &event);

// The listener, or an empty function for none.
void SetAccessibilityListener(std::function<void(QAccessibleEvent &)> listener);

// Installs a factory of the objects screen readers see, once however often it is asked: each
// kind of control asks as one is made, so a program that makes none installs nothing.
void InstallAccessibleFactory(QAccessible::InterfaceFactory Factory);

// Whether the widget has the keyboard focus and no other window holds the input: a modal
// window opening takes the focus only once the window system activates it, and until then a
// screen reader is better told nothing of the widget under it.
bool HoldsFocus(const QWidget *Widget);

// Whether anyone hears what the program tells screen readers: a screen reader, or the listener.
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
// Has the text spoken at once. It goes as a notification that shows, each time an object of
// its own: screen readers drop most changes of objects they are not reading (a label's new
// text among them), and a focus change that a newer one follows closely, but speak that.
// BeforeWindow: a modal window opens next, whose showing is the news after this; while a
// screen reader runs, the call returns once it has read the notice (a second at most), running
// the event loop without user input meanwhile, and holding the input (TInputHold): a request
// that arrives then (a screen reader's action, say) is refused as the window would refuse it.
void AnnounceNow(const QString &Text, bool BeforeWindow = false);

// A screen reader asked where the window is, as one does when it takes in a click on it.
void ReaderLookedAt(const QWidget *Window);
// Before a click on a control of the window does what it does: while a screen reader runs,
// it is let take in the click first (until it asks where the window is, a second at
// most), the event loop running without user input and the input held meanwhile. One that
// came to the click only once a window the click opened had the input would take that window
// for one already presented, and never name it.
void LetReaderTakeInClick(const QWidget *Window);
