#pragma once
// What the program owes the window system's client library, and what it asks of it.

#include <QByteArray>

// On X11, Qt sends its requests through XCB, but the few it makes through Xlib (a window's
// title, for one) are each remembered by Xlib until Xlib itself next waits for an answer, which
// Qt never asks it to do: every window Qt creates leaves a few records behind for good. One
// round trip through Xlib lets it drop them. Elsewhere this does nothing.
void SettleWindowSystemRecords();

// Whether a client of the X server owns the selection of that name; false off X11. Built for
// Linux only: Windows has no X server to ask.
bool XSelectionOwned(const QByteArray &Name);
