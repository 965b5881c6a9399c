#pragma once
// Modal dialogs of the platform: a colour chooser and the simple message box.

#include "Classes.h"
#include "Graphics.h"

#include <QString>

class TColorChooser;
class QWidget;

// A colour chooser that remembers its colour: each run starts on the last colour confirmed
// in it (black at first), never on a colour given by the caller's controls.
class TColorDialog : public TComponent {
public:
    explicit TColorDialog(QWidget *AOwner);

    TColor Color() const { return FColor; }
    void SetColor(TColor Value) { FColor = Value; }

    // Runs the chooser modally; true when the user confirmed a colour, which Color() then is.
    bool Execute();

private:
    QWidget *FOwner;
    TColor FColor = clBlack;
    // Built on first use, so that it costs nothing at start-up, then kept.
    TColorChooser *FDialog = nullptr;
};

enum TBoxIcon { biNone, biError };

// A modal box with the text, the application title as caption, the icon and an OK button,
// centred on the screen. Returns once the user has closed it.
void ShowModalBox(const QString &Text, TBoxIcon Icon);

// The simple message box: the above without an icon.
void ShowMessage(const QString &Msg);
