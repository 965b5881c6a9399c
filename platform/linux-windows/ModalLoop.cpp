/*
 * Wraps Qt's nested, dialog and application event loops; Exec blocks while events are still
 * handled, until Quit ends it.
 */
#include "platform/ModalLoop.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>

struct TModalLoop::TState {
    QEventLoop Loop;
};

TModalLoop::TModalLoop() : F(std::make_unique<TState>()) {}

// Defined here, where TState is complete, as deleting it requires.
TModalLoop::~TModalLoop() = default;

void TModalLoop::Exec() {
    F->Loop.exec(QEventLoop::DialogExec);
}

void TModalLoop::Quit() {
    F->Loop.exit();
}

int ExecModal(QDialog *Dialog) {
    return Dialog->exec();
}

int RunApplicationLoop() {
    return QApplication::exec();
}

void EndApplicationLoop() {
    QCoreApplication::quit();
}
