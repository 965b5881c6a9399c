#pragma once
// Whether a modal window holds the input away from a control.

#include <QApplication>
#include <QWidget>

// A step that is about to open a modal window, and lets the event loop run first (to let a
// screen reader read what comes before the window), holds the input from then on: nothing
// that arrives meanwhile may play or open a window of its own ahead of it.
class TInputHold {
public:
    TInputHold() { ++Holds(); }
    ~TInputHold() { --Holds(); }
    TInputHold(const TInputHold &) = delete;
    TInputHold &operator=(const TInputHold &) = delete;

    static bool Held() { return Holds() > 0; }

private:
    static int &Holds() {
        static int holds = 0;
        return holds;
    }
};

// The window system drops a click or a key for a window that a modal window blocks, but what
// reaches a control another way (a screen reader's action, an event posted earlier, a command
// queued before the modal window opened) is not dropped: the control asks this first.
inline bool BlockedByModal(const QWidget *control) {
    if (TInputHold::Held())
        return true;
    const QWidget *modal = QApplication::activeModalWidget();
    return modal != nullptr && control != nullptr && modal != control->window();
}
