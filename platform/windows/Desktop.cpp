#include "platform/Desktop.h"

#include <QWidget>

// Windows has no session bus to keep from starting and no GTK to keep from screen readers.
void BeforeToolkitStarts() {}

void ToolkitStarted() {}

void ShowMainForm(QWidget *Form) {
    Form->show();
    Form->activateWindow();
}

void ToolkitEnded(int /*Status*/) {}
