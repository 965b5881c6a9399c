#include "ColorDialog.h"

#include "ColorChooser.h"

#include "platform/WindowSystem.h"

TColorDialog::TColorDialog(QWidget *AOwner) : TComponent(AOwner), FOwner(AOwner) {}

bool TColorDialog::Execute() {
    // One showing at a time: a second request while it is open is refused.
    if (FDialog != nullptr && FDialog->isVisible())
        return false;
    if (FDialog == nullptr)
        FDialog = new TColorChooser(FOwner);
    FDialog->SetCurrentColor(ToQColor(FColor));
    const bool confirmed = FDialog->exec() == QDialog::Accepted;
    if (confirmed)
        FColor = FromQColor(FDialog->CurrentColor());
    SettleWindowSystemRecords();
    return confirmed;
}
