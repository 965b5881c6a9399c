#include "Placement.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The decorations as the window system last told them. Asked of the window itself, not of the
// widget, which keeps an old answer until it is moved.
QMargins Frame(const QWidget *window) {
    const QWindow *handle = window != nullptr ? window->windowHandle() : nullptr;
    return handle != nullptr ? handle->frameMargins() : QMargins();
}

bool FrameKnown(const QWidget *window) {
    return !Frame(window).isNull();
}

QMargins FrameOrLike(const QWidget *window, const QWidget *like) {
    return FrameKnown(window) || like == nullptr ? Frame(window) : Frame(like);
}

QSize FrameSize(const QWidget *window, const QWidget *like) {
    const QMargins frame = FrameOrLike(window, like);
    return window->size() + QSize(frame.left() + frame.right(), frame.top() + frame.bottom());
}

QRect FrameGeometry(const QWidget *window) {
    return window->geometry().marginsAdded(Frame(window));
}

// Watches a shown window and puts its frame back where it belongs when the window system's
// news changes where that is: when it tells the real frame, or when the window's size changes.
// The real frame comes with no event of its own (Qt reads it when asked), so until it is known
// the keeper also looks now and then.
class TFrameKeeper : public QObject {
public:
    TFrameKeeper(QWidget *window, TFramePlace place, const QWidget *like)
        : QObject(window), FWindow(window), FPlace(std::move(place)) {
        Move(FPlace(FrameSize(window, like)), like);
        window->installEventFilter(this);
        if (QWindow *handle = window->windowHandle())
            handle->installEventFilter(this);
        FLook.setInterval(LookInterval);
        connect(&FLook, &QTimer::timeout, this, [this] {
            if (++FLooks > MostLooks)
                FLook.stop();
            Follow();
        });
        FLook.start();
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
    // Where the frame goes, and where the window itself (inside the frame) then is. Known
    // before the move: the move's own events arrive while it is made.
    void Move(QPoint frame, const QWidget *like) {
        const QMargins offset = FrameOrLike(FWindow, like);
        FAsked.push_back(frame + QPoint(offset.left(), offset.top()));
        FMovedOn = {offset, FWindow->size()};
        MoveFrameTo(FWindow, frame, like);
    }

    // Whether the window stands where a move of ours put it. The window system's answers to
    // an earlier move can come after a later one; and one that had not yet told the frame may
    // have put the frame itself where the window was asked to go.
    bool WherePut() const {
        const QPoint client = FWindow->geometry().topLeft();
        const QPoint frame = FrameGeometry(FWindow).topLeft();
        return std::any_of(FAsked.begin(), FAsked.end(),
                           [&](QPoint asked) { return client == asked || frame == asked; });
    }

    void Follow() {
        // Until the window system tells the frame, nothing is known that was not before.
        if (!FrameKnown(FWindow))
            return;
        FLook.stop();
        // Elsewhere, the window was moved by someone else (a drag, or a window system that
        // places windows itself), and stays where they put it. Elsewhere at another size than
        // it was put at, it is the window system's late answer to an older request (the size
        // the window had before it was shown, say): the news of the move is yet to come.
        if (!WherePut()) {
            if (FWindow->size() == FMovedOn.second)
                Stop();
            return;
        }
        const QRect frame = FrameGeometry(FWindow);
        const QPoint want = FPlace(frame.size());
        if (frame.topLeft() == want)
            return;
        // While a window is being mapped the window system may tell passing decorations and
        // sizes before the real ones: a move on such news is not the window system's refusal
        // of the last move, which is a move on the same news.
        const bool news = FMovedOn != std::pair(Frame(FWindow), FWindow->size());
        if ((!news && ++FCorrections > MostCorrections) || ++FMoves > MostMoves) {
            Stop();
            return;
        }
        Move(want, nullptr);
    }

    void Stop() {
        FDone = true;
        FLook.stop();
        deleteLater();
    }

    // A window system that answers every move with another frame is not followed for ever.
    static constexpr int MostCorrections = 3;
    static constexpr int MostMoves = 12;
    // A window system that draws no frame (or tells none) is asked for a second at the most.
    static constexpr int LookInterval = 20;
    static constexpr int MostLooks = 50;

    QWidget *FWindow;
    TFramePlace FPlace;
    std::vector<QPoint> FAsked;
    QTimer FLook;
    int FLooks = 0;
    int FCorrections = 0;
    int FMoves = 0;
    // The decorations and the size the last move was made on.
    std::pair<QMargins, QSize> FMovedOn;
    bool FDone = false;
};

} // namespace

QPoint CentredOn(const QRect &area, QSize frame) {
    return {area.x() + (area.width() - frame.width()) / 2,
            area.y() + (area.height() - frame.height()) / 2};
}

void MoveFrameTo(QWidget *window, QPoint at, const QWidget *like) {
    // The window itself goes inside the frame, by the decorations known or standing in.
    const QMargins frame = FrameOrLike(window, like);
    // QWidget::move places the frame by the widget's own record of it, which may be older.
    window->move(at + QPoint(frame.left(), frame.top()) -
                 (window->geometry().topLeft() - window->frameGeometry().topLeft()));
}

void KeepFramePlaced(QWidget *window, TFramePlace place, const QWidget *like) {
    new TFrameKeeper(window, std::move(place), like); // owned by the window
}
