#pragma once
// Placing a top-level window by its frame, the outline a person sees, as the window system
// draws it. Until a window is mapped, the window system has not told its frame; the frame of
// another window already shown (`like`) stands in for it, and the place is corrected once the
// real frame is known.

#include <QPoint>
#include <QRect>
#include <QSize>

#include <functional>

class QWidget;

// Where a frame of the given size goes to be centred on `area`.
QPoint CentredOn(const QRect &area, QSize frame);

// Moves a window so that its frame's top left corner is at `at`. Qt places a window that has
// no known frame yet as if it had none, so there the decorations of `like` are allowed for.
void MoveFrameTo(QWidget *window, QPoint at, const QWidget *like);

// Where a frame of the given size goes.
using TFramePlace = std::function<QPoint(QSize Frame)>;

// Puts the window's frame where `place` says, now, and again whenever the window system tells
// its real frame or the window's size changes, for as long as the window stays shown where it
// was put: once anyone else moves it, it stays where they left it.
void KeepFramePlaced(QWidget *window, TFramePlace place, const QWidget *like);
