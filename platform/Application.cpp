#include "Application.h"

#include "Desktop.h"
#include "KeyAnswers.h"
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
    for (auto form = FForms.rbegin(); form != FForms.rend(); ++form)
        delete form->data();
    Running = nullptr;
}

int TApplication::Run() {
    if (FMainForm != nullptr) {
        FMainForm->show();
        // A window manager gives a new window the keyboard; where there is none (a kiosk), the
        // program asks for it itself, or the first keys would reach nothing.
        FMainForm->activateWindow();
    }
    const int status = QApplication::exec();
    LetKeyAnswersIn();
    return status;
}

void TApplication::Terminate() {
    QCoreApplication::quit();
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
