#include "Modality.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>

#include <deque>
#include <memory>
#include <utility>

namespace {

int Holds = 0;

// What came while the input was held: an event for its receiver, or a request.
struct TKept {
    QPointer<QObject> Receiver;
    std::unique_ptr<QEvent> Event;
    std::function<void()> Request;
};

std::deque<TKept> &Kept() {
    static std::deque<TKept> kept;
    return kept;
}

bool IsInput(QEvent::Type type) {
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        return true;
    default:
        return false;
    }
}

// A request given back, as an event of its own among the events given back.
class TRequestEvent : public QEvent {
public:
    explicit TRequestEvent(std::function<void()> request)
        : QEvent(Type()), Request(std::move(request)) {}
    static QEvent::Type Type() {
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }
    std::function<void()> Request;
};

// Keeps the input that is posted to a control while the input is held (the window system's own
// is not delivered meanwhile; what the tests or Qt send directly is marked as its), and carries
// out the requests given back.
class TInputKeeper : public QObject {
protected:
    bool eventFilter(QObject *receiver, QEvent *event) override {
        if (event->spontaneous() || !IsInput(event->type()))
            return false;
        Kept().push_back({receiver, std::unique_ptr<QEvent>(event->clone()), {}});
        return true;
    }
    bool event(QEvent *event) override {
        if (event->type() != TRequestEvent::Type())
            return QObject::event(event);
        static_cast<TRequestEvent *>(event)->Request();
        return true;
    }
};

TInputKeeper *Keeper() {
    static TInputKeeper keeper;
    return &keeper;
}

// Everything kept goes back into the event queue, in the order it came, so that it is carried
// out after what the program does next.
void GiveBack() {
    std::deque<TKept> kept = std::exchange(Kept(), {});
    for (TKept &item : kept) {
        if (item.Event != nullptr) {
            if (item.Receiver != nullptr)
                QCoreApplication::postEvent(item.Receiver, item.Event.release());
        } else {
            QCoreApplication::postEvent(Keeper(), new TRequestEvent(std::move(item.Request)));
        }
    }
}

} // namespace

TInputHold::TInputHold() {
    if (Holds++ == 0 && QCoreApplication::instance() != nullptr)
        QCoreApplication::instance()->installEventFilter(Keeper());
}

TInputHold::~TInputHold() {
    if (--Holds > 0)
        return;
    if (QCoreApplication::instance() != nullptr)
        QCoreApplication::instance()->removeEventFilter(Keeper());
    GiveBack();
}

bool TInputHold::Held() {
    return Holds > 0;
}

bool BlockedByModal(const QWidget *control) {
    if (TInputHold::Held())
        return true;
    const QWidget *modal = QApplication::activeModalWidget();
    return modal != nullptr && control != nullptr && modal != control->window();
}

bool RefusedByModal(const QWidget *control) {
    return !TInputHold::Held() && BlockedByModal(control);
}

void RunUnlessBlocked(const QWidget *control, std::function<void()> request) {
    if (TInputHold::Held()) {
        Kept().push_back(
            {nullptr, nullptr,
             [target = QPointer<const QWidget>(control), request = std::move(request)] {
                 if (target != nullptr)
                     RunUnlessBlocked(target, request);
             }});
        return;
    }
    if (control != nullptr && !BlockedByModal(control))
        request();
}
