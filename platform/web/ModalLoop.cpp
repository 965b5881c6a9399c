#include "platform/ModalLoop.h"

#include <QDialog>
#include <QEvent>
#include <QObject>
#include <QPointer>

#include <emscripten.h>

// The browser runs the only event loop there is. A loop of ours waits by having Asyncify put the
// waiting code's stack aside and give control back to the browser, which goes on handing events
// to Qt, each on a stack of its own, until the loop is quit and its stack is put back. Emscripten
// keeps the stack of one wait at a time (Qt's own QDialog::exec can nest no further), so the
// stacks of nested loops are kept here, by depth, and each is put back only once every loop
// inside it has ended, as nested loops end on a desktop.

// clang-format off
EM_JS(void, modal_loop_wait, (int depth), {
    // Called again as the stack is put back, which ends the wait.
    const puttingBack = Asyncify.state === Asyncify.State.Rewinding;
    Asyncify.handleSleep(function(wakeUp) {
        Module.modalLoops = Module.modalLoops || {};
        Module.modalLoops[depth] = {wakeUp : wakeUp, stack : 0, quit : false, due : false};
    });
    if (puttingBack)
        return;
    const loop = Module.modalLoops[depth];
    loop.stack = Asyncify.currData;
    // The stack put aside is kept with its loop, and Asyncify's one slot for it emptied: a
    // call into the program from the page (an embind function) that found the slot filled
    // would take itself for the call that waits, and fail.
    queueMicrotask(function() {
        if (Asyncify.currData === loop.stack && Asyncify.state === Asyncify.State.Normal)
            Asyncify.currData = null;
    });
});

EM_JS(void, modal_loop_quit, (int depth), {
    const loops = Module.modalLoops || {};
    if (loops[depth])
        loops[depth].quit = true;
    Module.modalResume = Module.modalResume || function resume() {
        const depths = Object.keys(Module.modalLoops).map(Number);
        if (depths.length == 0)
            return;
        const innermost = Math.max.apply(null, depths);
        const loop = Module.modalLoops[innermost];
        if (!loop.quit || loop.due)
            return;
        loop.due = true;
        // Once the program has given control back, before the browser hands it anything else,
        // as a desktop's nested loop returns before the next event: nothing of the program may
        // be running as a stack is put back.
        queueMicrotask(function() {
            delete Module.modalLoops[innermost];
            Asyncify.currData = loop.stack;
            loop.wakeUp();
            resume();
        });
    };
    Module.modalResume();
});
// clang-format on

namespace {

// Loops waiting now, the innermost the deepest.
int Depth = 0;

TModalLoop *ApplicationLoop = nullptr;

// Ends a dialog's loop when the dialog is hidden by any means, as QDialog::exec's loop ends.
class TQuitOnHide : public QObject {
public:
    TQuitOnHide(QWidget *Window, TModalLoop *Loop) : FLoop(Loop) {
        Window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject * /*watched*/, QEvent *event) override {
        if (event->type() == QEvent::Hide)
            FLoop->Quit();
        return false;
    }

private:
    TModalLoop *FLoop;
};

} // namespace

struct TModalLoop::TState {
    int Depth = 0;
    bool Done = false;
};

TModalLoop::TModalLoop() : F(std::make_unique<TState>()) {}

TModalLoop::~TModalLoop() = default;

void TModalLoop::Exec() {
    F->Done = false;
    F->Depth = ++Depth;
    while (!F->Done)
        modal_loop_wait(F->Depth);
    F->Depth = 0;
    --Depth;
}

void TModalLoop::Quit() {
    F->Done = true;
    if (F->Depth > 0)
        modal_loop_quit(F->Depth);
}

int ExecModal(QDialog *Dialog) {
    // What QDialog::exec does around its loop.
    const QPointer<QDialog> guard = Dialog;
    const bool deleteOnClose = Dialog->testAttribute(Qt::WA_DeleteOnClose);
    Dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    const bool wasShowModal = Dialog->testAttribute(Qt::WA_ShowModal);
    Dialog->setAttribute(Qt::WA_ShowModal, true);
    Dialog->setResult(0);
    TModalLoop loop;
    {
        TQuitOnHide quitOnHide(Dialog, &loop);
        const QMetaObject::Connection gone =
            QObject::connect(Dialog, &QObject::destroyed, [&loop] { loop.Quit(); });
        Dialog->show();
        if (Dialog->isVisible())
            loop.Exec();
        QObject::disconnect(gone);
        if (guard.isNull())
            return QDialog::Rejected;
        Dialog->removeEventFilter(&quitOnHide);
    }
    Dialog->setAttribute(Qt::WA_ShowModal, wasShowModal);
    const int result = Dialog->result();
    if (deleteOnClose)
        delete Dialog;
    return result;
}

int RunApplicationLoop() {
    TModalLoop loop;
    ApplicationLoop = &loop;
    loop.Exec();
    ApplicationLoop = nullptr;
    return 0;
}

void EndApplicationLoop() {
    if (ApplicationLoop != nullptr)
        ApplicationLoop->Quit();
}
