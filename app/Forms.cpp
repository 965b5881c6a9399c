// The two windows' global references, where the main window and the settings dialog meet:
// each reaches the other through these alone.

#include "uMain/uMain.h"
#include "uSetting/uSetting.h"

TForm1 *Form1 = nullptr;
TForm2 *Form2 = nullptr;
