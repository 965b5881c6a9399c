#pragma once
// The component that runs the colour chooser and keeps its colour, as a form holds it.

#include "platform/Classes.h"
#include "platform/Graphics.h"

class QWidget;
class TColorChooser;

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
    bool FRunning = false;
};
