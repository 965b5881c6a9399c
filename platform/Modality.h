#pragma once
// Whether a modal window holds the input away from a control.

#include <QApplication>
#include <QWidget>

// The window system drops a click or a key for a window that a modal window blocks, but what
// reaches a control another way (a screen reader's action, an event posted earlier, a command
// queued before the modal window opened) is not dropped: the control asks this first.
inline bool BlockedByModal(const QWidget *control) {
    const QWidget *modal = QApplication::activeModalWidget();
    return modal != nullptr && control != nullptr && modal != control->window();
}
