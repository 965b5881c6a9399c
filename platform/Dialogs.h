#pragma once
// The platform's simple modal message boxes.

#include <QString>

enum TBoxIcon { biNone, biError };

// A modal box with the text, the application title as caption, the icon and an OK button,
// centred on the screen. Returns once the user has closed it.
void ShowModalBox(const QString &Text, TBoxIcon Icon);

// The simple message box: the above without an icon.
void ShowMessage(const QString &Msg);
