/*
 * Brings the toolkit up, runs the event loop and takes everything down in reverse. The constructor
 * builds the QApplication before forms can be created; Run shows the first form created and keeps
 * the loop's result in FStatus, which the destructor passes on once the QApplication is gone. The
 * file-level pointer lets static callers find the live object.
 */
#include "Application.h"

#include "Desktop.h"
#include "KeyAnswers.h"
#include "ModalLoop.h"
#include "StartupMessages.h"
#include "Translations.h"

#include <QApplication>

namespace {

TApplication *Running = nullptr;

} // namespace

TApplication::TApplication(int argc, char **argv, const char *fallbackName,
                           TNoDisplayText noDisplay)
    : FProgram(argc > 0 && argv[0] != nullptr && argv[0][0] != '\0' ? argv[0] : fallbackName) {
    FArgv[0] = FProgram.data();
    {
        const TStartupMessages held(noDisplay(FProgram));
        BeforeToolkitStarts();
        FApplication = std::make_unique<QApplication>(FArgc, FArgv);
        ToolkitStarted();
        UseToolkitTranslations(FApplication.get());
    }
    Running = this;
}

TApplication::~TApplication() {
    // Widgets must go before the QApplication. The guarded pointers read null for a form already
    // deleted, which delete ignores.
    for (auto form = FForms.rbegin(); form != FForms.rend(); ++form)
        delete form->data();
    Running = nullptr;
    FApplication.reset();
    ToolkitEnded(FStatus);
}

int TApplication::Run() {
    if (FMainForm != nullptr)
        ShowMainForm(FMainForm);
    FStatus = RunApplicationLoop();
    LetKeyAnswersIn();
    return FStatus;
}

void TApplication::Terminate() {
    EndApplicationLoop();
}

QWidget *TApplication::MainForm() {
    return Running != nullptr ? Running->FMainForm : nullptr;
}

TKeyboardReturn::TKeyboardReturn() : FWindow(QApplication::activeWindow()) {
    if (FWindow == nullptr)
        FWindow = TApplication::MainForm();
}

TKeyboardReturn::~TKeyboardReturn() {
    if (FWindow != nullptr && FWindow->isVisible() && QApplication::activeWindow() != FWindow)
        FWindow->activateWindow();
}
