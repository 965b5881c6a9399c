/*
 * Sets up the application object and both global forms, and words the message for a missing
 * display.
 */
#include "StartUp.h"

#include "platform/Application.h"
#include "uMain/uMain.h"
#include "uSetting/uSetting.h"

namespace {

// The program name goes in twice: before the error, and as the command xvfb-run starts.
std::string NoDisplayText(const std::string &program) {
    return program +
           ": no display to open the game window on. To run it without a screen: "
           "xvfb-run -a " +
           program;
}

} // namespace

int StartUp(int argc, char *argv[]) {
    TApplication Application(argc, argv, "FiveGame", NoDisplayText);
    Application.CreateForm(Form1);
    Application.CreateForm(Form2);
    return Application.Run();
}
