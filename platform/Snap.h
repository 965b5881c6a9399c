#pragma once
// Snapping a window to the edges of the screen's work area.

#include <QPoint>
#include <QRect>

// Where a frame's top left corner goes: each of its edges that comes within Buffer pixels of
// the same edge of Area lies on it (the left and top edges first); elsewhere it stays.
QPoint SnappedFrame(const QRect &Frame, const QRect &Area, int Buffer);
