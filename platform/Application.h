#pragma once
// The application object: it starts the toolkit, creates the forms (the first one created is
// the main form), runs the event loop, and at the end destroys the forms, the last one first.

#include <QPointer>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

class QApplication;

class TApplication {
public:
    // The line the program prints, and then ends, where the toolkit finds no display to open
    // windows on; it is given the program's name as it was started.
    using TNoDisplayText = std::string (*)(const std::string &program);

    // The toolkit is given the program's name alone: the command line is not read.
    // fallbackName stands in for the name where the system gives none. The toolkit's own
    // texts (in its stock dialogs and buttons) follow the user's locale where Qt has a
    // translation for it; the layout stays left to right whatever the locale.
    TApplication(int argc, char **argv, const char *fallbackName, TNoDisplayText noDisplay);
    ~TApplication();
    TApplication(const TApplication &) = delete;
    TApplication &operator=(const TApplication &) = delete;

    template <class TFormClass> void CreateForm(TFormClass *&Reference) {
        Reference = new TFormClass(FMainForm);
        if (FMainForm == nullptr)
            FMainForm = Reference;
        FForms.emplace_back(Reference);
    }

    // Shows the main form and runs the event loop until the main form closes or Terminate.
    int Run();
    // Ends the event loop once the current event has been handled.
    static void Terminate();

    // The main form of the running application object, or null when there is none.
    static QWidget *MainForm();

private:
    // QApplication keeps referring to these for its whole life.
    int FArgc = 1;
    std::string FProgram;
    char *FArgv[2] = {nullptr, nullptr};
    std::unique_ptr<QApplication> FApplication;
    int FStatus = 0;
    QWidget *FMainForm = nullptr;
    std::vector<QPointer<QWidget>> FForms;
};

// Held while a modal window of the program's own runs: once it has closed, the window that was
// active before it (or else the main form) has the keyboard again. A window manager gives it
// back; where none runs (a kiosk), no window would be active, for the keys or screen readers.
class TKeyboardReturn {
public:
    TKeyboardReturn();
    ~TKeyboardReturn();
    TKeyboardReturn(const TKeyboardReturn &) = delete;
    TKeyboardReturn &operator=(const TKeyboardReturn &) = delete;

private:
    QPointer<QWidget> FWindow;
};
