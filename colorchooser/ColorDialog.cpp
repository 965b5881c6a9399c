#include "ColorDialog.h"

#include "ColorChooser.h"

#include "platform/Accessibility.h"
#include "platform/Application.h"
#include "platform/ModalLoop.h"
#include "platform/WindowSystem.h"

TColorDialog::TColorDialog(QWidget *AOwner) : TComponent(AOwner), FOwner(AOwner) {}

bool TColorDialog::Execute() {
    // One showing at a time: a second request is refused while the first runs, also once the
    // chooser has closed and its loop has yet to return (a click that came with the closing).
    if (FRunning)
        return false;
    LetReaderTakeInClick();
    if (FDialog == nullptr)
        FDialog = new TColorChooser(FOwner);
    FDialog->SetCurrentColor(ToQColor(FColor));
    const TKeyboardReturn back;
    FRunning = true;
    const bool confirmed = ExecModal(FDialog) == QDialog::Accepted;
    FRunning = false;
    if (confirmed)
        FColor = FromQColor(FDialog->CurrentColor());
    SettleWindowSystemRecords();
    return confirmed;
}
