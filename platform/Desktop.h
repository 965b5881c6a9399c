#pragma once
// What the desktop the program runs on asks of it while the toolkit starts and ends, and how
// it shows the main form.

class QWidget;

// Called right before the toolkit starts.
void BeforeToolkitStarts();
// Called once the toolkit has started, before anything reaches the desktop.
void ToolkitStarted();
// Shows the main form as this desktop shows a program's main window, and gives it the keyboard.
void ShowMainForm(QWidget *Form);
// Called once the toolkit has ended, with the program's exit status.
void ToolkitEnded(int Status);
