#pragma once
// The program's start-up routine.

// Initialises the application object, creates the main window and then the settings dialog
// (hidden), and runs the event loop until the main window closes or the exit command ends it;
// returns the program's exit status.
int StartUp(int argc, char *argv[]);
