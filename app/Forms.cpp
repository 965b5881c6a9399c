// The two windows' global references, declared beside their classes: the main window shows the
// dialog through Form2, and the dialog reaches the board through Form1->FiveGame.

#include "uMain/uMain.h"
#include "uSetting/uSetting.h"

TForm1 *Form1 = nullptr;
TForm2 *Form2 = nullptr;
