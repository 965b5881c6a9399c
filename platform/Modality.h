#pragma once
// Whether a modal window holds the input away from a control, and the input held while the
// program waits for a screen reader before a window opens.

#include <QWidget>

#include <functional>

// While one lives, the program waits (for a screen reader to take in what comes before a
// window) and holds the input: nothing that arrives meanwhile may play or open a window of its
// own ahead of that window. The window system's own input waits in its queue; keys and clicks
// posted to a control (as Qt's screen-reader bridge delivers keys) and requests made through
// RunUnlessBlocked are kept, and carried out once the last hold has gone, in the order they
// came. What was kept for a control that has gone by then is dropped, having nowhere to go.
class TInputHold {
public:
    TInputHold();
    ~TInputHold();
    TInputHold(const TInputHold &) = delete;
    TInputHold &operator=(const TInputHold &) = delete;

    static bool Held();
};

// The window system drops a click or a key for a window that a modal window blocks, but what
// reaches a control another way (a screen reader's action, an event posted earlier, a command
// queued before the modal window opened) is not dropped: the control asks this first. True
// also while the input is held.
bool BlockedByModal(const QWidget *control);

// Whether a modal window holds the input away from the control now, not merely the program
// (TInputHold): a request that arrives then is refused as it arrives, even if it would be
// carried out only once that window has closed.
bool RefusedByModal(const QWidget *control);

// A request that reaches the control another way than the window system's input: carried out
// now; while the input is held, once the hold has gone; refused if a modal window then holds
// the input away from the control, as the window system refuses a click.
void RunUnlessBlocked(const QWidget *control, std::function<void()> request);
