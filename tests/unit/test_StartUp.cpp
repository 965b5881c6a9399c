// The real start-up routine, run as the program runs it, with Qt's own options on its command
// line: the forms it creates, the options it does not read, the end by the main window's
// title-bar button, and the order in which the forms go.

#include "app/StartUp.h"
#include "platform/Application.h"
#include "uMain/uMain.h"
#include "uSetting/uSetting.h"

#include <QApplication>
#include <QStyle>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <string>
#include <vector>

namespace {

int Failures = 0;
std::vector<std::string> Destroyed;

void Check(bool ok, const char *what) {
    if (!ok) {
        std::fprintf(stderr, "FAIL: %s\n", what);
        ++Failures;
    }
}

// Once the event loop runs: the forms as the routine left them, then a close from the title bar.
void WhileRunning() {
    Check(Form1 != nullptr && Form2 != nullptr, "both forms exist");
    if (Form1 == nullptr || Form2 == nullptr) {
        QCoreApplication::exit(3);
        return;
    }
    Check(TApplication::MainForm() == Form1, "Form1 is the main form");
    Check(Form1->isVisible(), "the main form is shown");
    Check(Form2->isHidden(), "Form2 starts hidden");
    Check(Form2->parentWidget() == Form1, "Form2 belongs to Form1");
    Check(Form1->FiveGame != nullptr && Form1->FiveGame->parent() != nullptr,
          "the board is created and owned");
    // The options on the command line had no effect.
    Check(QCoreApplication::arguments().size() == 1, "the toolkit sees the program's name alone");
    Check(Form1->windowTitle() == QLatin1String("Form1"), "-qwindowtitle is not read");
    Check(QGuiApplication::layoutDirection() == Qt::LeftToRight, "-reverse is not read");
    Check(QApplication::style()->name().compare(QLatin1String("windows"), Qt::CaseInsensitive) != 0,
          "-style is not read");
    // Qt's own texts follow the locale the test runs under (LANG).
    const bool chinese = qgetenv("LANG").startsWith("zh_CN");
    Check(QCoreApplication::translate("QColorDialog", "Select Color") ==
              (chinese ? QStringLiteral("选择颜色") : QStringLiteral("Select Color")),
          "the colour chooser's title is in the user's language");
    Check(QCoreApplication::translate("QPlatformTheme", "OK") ==
              (chinese ? QStringLiteral("确定") : QStringLiteral("OK")),
          "the boxes' OK button is in the user's language");
    Check(Form1->mm1->actions().first()->text() == QStringLiteral("设置"),
          "the program's own texts never change");
    const auto record = [](const char *name) { return [name] { Destroyed.emplace_back(name); }; };
    QObject::connect(Form1, &QObject::destroyed, record("Form1"));
    QObject::connect(Form2, &QObject::destroyed, record("Form2"));
    QObject::connect(Form1->FiveGame, &QObject::destroyed, record("FiveGame"));
    // What the title bar's close button does: a close request from the window system.
    Form1->windowHandle()->close();
}

void WatchStartUp() {
    QTimer::singleShot(0, WhileRunning);
    // A start-up that never reaches its event loop's end fails instead of hanging.
    QTimer::singleShot(10000, [] { QCoreApplication::exit(4); });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(WatchStartUp)

int main(int, char *argv[]) {
    std::string program = argv[0];
    std::string options[] = {"-reverse", "-qwindowtitle", "Other", "-style", "windows", "--size=9"};
    char *args[] = {program.data(),    options[0].data(), options[1].data(), options[2].data(),
                    options[3].data(), options[4].data(), options[5].data(), nullptr};
    const int status = StartUp(7, args);
    Check(status == 0, "closing the main window ends the program with status 0");
    // The board goes with its form: Qt reports a widget destroyed, then deletes its children.
    Check(Destroyed == std::vector<std::string>{"Form2", "Form1", "FiveGame"},
          "the forms go in the reverse order of their creation, the board with its form");
    if (Failures != 0)
        for (const std::string &name : Destroyed)
            std::fprintf(stderr, "destroyed: %s\n", name.c_str());
    std::fprintf(stderr, "%s\n", Failures == 0 ? "PASS" : "FAILED");
    return Failures == 0 ? 0 : 1;
}
