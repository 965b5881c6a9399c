#include "Placement.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

#include <utility>

namespace {

bool FrameKnown(const QWidget *window) {
    return window->frameGeometry() != window->geometry();
}

QSize FrameSize(const QWidget *window, const QWidget *like) {
    if (FrameKnown(window) || like == nullptr)
        return window->frameGeometry().size();
    return window->size() + (like->frameGeometry().size() - like->size());
}

// Watches a shown window and puts its frame back where it belongs when the window system's
// news changes where that is: when it tells the real frame, which it does after mapping the
// window without a move of the window's own, or when the window's size changes.
class TFrameKeeper : public QObject {
public:
    TFrameKeeper(QWidget *window, TFramePlace place, const QWidget *like)
        : QObject(window), FWindow(window), FPlace(std::move(place)) {
        Move(FPlace(FrameSize(window, like)), like);
        window->installEventFilter(this);
        if (QWindow *handle = window->windowHandle())
            handle->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject * /*watched*/, QEvent *event) override {
        if (FDone)
            return false;
        switch (event->type()) {
        case QEvent::Hide:
            Stop();
            break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Expose:
        case QEvent::WindowActivate:
            Follow();
            break;
        default:
            break;
        }
        return false;
    }

private:
    // Where the frame goes, and where the window itself (inside the frame) then is.
    void Move(QPoint frame, const QWidget *like) {
        MoveFrameTo(FWindow, frame, like);
        const QPoint offset = FrameKnown(FWindow)
                                  ? FWindow->geometry().topLeft() - FWindow->frameGeometry().topLeft()
                              : like != nullptr ? like->geometry().topLeft() - like->frameGeometry().topLeft()
                                                : QPoint();
        FClientAt = frame + offset;
    }

    void Follow() {
        // Until the window system tells the frame, nothing is known that was not before.
        if (!FrameKnown(FWindow))
            return;
        // The window itself elsewhere was moved by someone else (a drag, or a window system
        // that places windows itself), and stays where they put it.
        if (FWindow->geometry().topLeft() != FClientAt) {
            Stop();
            return;
        }
        const QPoint want = FPlace(FWindow->frameGeometry().size());
        if (FWindow->frameGeometry().topLeft() == want)
            return;
        if (++FCorrections > MostCorrections) {
            Stop();
            return;
        }
        Move(want, nullptr);
    }

    void Stop() {
        FDone = true;
        deleteLater();
    }

    // A window system that answers every move with another frame is not followed for ever.
    static constexpr int MostCorrections = 3;

    QWidget *FWindow;
    TFramePlace FPlace;
    QPoint FClientAt;
    int FCorrections = 0;
    bool FDone = false;
};

} // namespace

QPoint CentredFramePosition(const QWidget *window, const QRect &area, const QWidget *like) {
    const QSize frame = FrameSize(window, like);
    return {area.x() + (area.width() - frame.width()) / 2,
            area.y() + (area.height() - frame.height()) / 2};
}

void MoveFrameTo(QWidget *window, QPoint at, const QWidget *like) {
    if (!FrameKnown(window) && like != nullptr)
        at += like->geometry().topLeft() - like->frameGeometry().topLeft();
    window->move(at);
}

void KeepFramePlaced(QWidget *window, TFramePlace place, const QWidget *like) {
    new TFrameKeeper(window, std::move(place), like); // owned by the window
}
