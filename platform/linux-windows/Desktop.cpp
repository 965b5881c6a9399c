#include "platform/Desktop.h"

#include <QWidget>

void ShowMainForm(QWidget *Form) {
    Form->show();
    // A window manager gives a new window the keyboard; where there is none (a kiosk), the
    // program asks for it itself, or the first keys would reach nothing.
    Form->activateWindow();
}
