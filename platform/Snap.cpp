/*
 * Works out each axis on its own, so a frame near a corner can snap both ways; nothing is moved
 * here.
 */
#include "Snap.h"

#include <cstdlib>

QPoint SnappedFrame(const QRect &Frame, const QRect &Area, int Buffer) {
    int left = Frame.left();
    int top = Frame.top();
    // QRect's right() is left + width - 1, hence the + 1 below: area right 99 and width 40 give
    // left 60.
    if (std::abs(Frame.left() - Area.left()) <= Buffer)
        left = Area.left();
    else if (std::abs(Frame.right() - Area.right()) <= Buffer)
        left = Area.right() - Frame.width() + 1;
    if (std::abs(Frame.top() - Area.top()) <= Buffer)
        top = Area.top();
    else if (std::abs(Frame.bottom() - Area.bottom()) <= Buffer)
        top = Area.bottom() - Frame.height() + 1;
    return {left, top};
}
