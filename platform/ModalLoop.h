#pragma once
// The event loops the program waits in: the application's own, and one for each modal window
// while it is shown. On a desktop these are Qt's nested event loops; in a browser, which runs
// the only event loop there is, waiting means putting the waiting code aside until the browser
// hands control back (platform/web/ModalLoop.cpp).

#include <memory>

class QDialog;

// A nested loop: Exec returns once Quit has been called, inner loops first.
class TModalLoop {
public:
    TModalLoop();
    ~TModalLoop();
    TModalLoop(const TModalLoop &) = delete;
    TModalLoop &operator=(const TModalLoop &) = delete;

    void Exec();
    void Quit();

private:
    struct TState;
    std::unique_ptr<TState> F;
};

// QDialog::exec: shows the dialog modal to the whole application and returns its result once it
// is done, hidden or gone.
int ExecModal(QDialog *Dialog);

// Runs the application's event loop until EndApplicationLoop; the program's exit status.
int RunApplicationLoop();
void EndApplicationLoop();
