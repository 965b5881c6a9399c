#pragma once
// The application-wide services: its title and its standard error box.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <exception>
#include <memory>
#include <utility>
#include <vector>

class QApplication;

// The application object: it starts the toolkit, creates the forms (the first one created is
// the main form), runs the event loop, and at the end destroys the forms, the last one first.
class TApplication {
public:
    // Where the toolkit finds no display to open windows on, the program says so in one line
    // and ends, instead of failing with the toolkit's own messages.
    TApplication(int &argc, char **argv);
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

private:
    std::unique_ptr<QApplication> FApplication;
    QWidget *FMainForm = nullptr;
    std::vector<QPointer<QWidget>> FForms;
};

// The title derived from a program file name: the name without its folder, cut before its
// first full stop, its first character kept and the rest in lower case.
QString TitleFromFileName(const QString &fileName);

// The title of the running program, by the rule above.
QString ApplicationTitle();

// The text the error box shows for an error: its message with a full stop at the end.
QString ErrorBoxText(const std::exception &error);

// Shows the error box: the text above, the title as caption, an error icon and OK.
void ShowException(const std::exception &error);

// The same box, shown once control is back in the event loop: for errors raised while
// painting, where a nested event loop must not start.
void ShowExceptionLater(const std::exception &error);

// Runs an event handler at the edge between Qt and our code: an error it raises never
// unwinds through Qt, it is shown in the error box and the program goes on.
template <class Handler> void Guarded(Handler &&handler) {
    try {
        std::forward<Handler>(handler)();
    } catch (const std::exception &error) {
        ShowException(error);
    }
}
