// The program's start-up: the application, the main window, the settings dialog (hidden), and
// the event loop until the main window closes or the exit command ends it.

#include "platform/Application.h"
#include "uMain/uMain.h"
#include "uSetting/uSetting.h"

int main(int argc, char *argv[]) {
    TApplication Application(argc, argv);
    Application.CreateForm(Form1);
    Application.CreateForm(Form2);
    return Application.Run();
}
