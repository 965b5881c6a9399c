#include "Dialogs.h"

#include "Application.h"

#include <QColorDialog>
#include <QMessageBox>

TColorDialog::TColorDialog(QWidget *AOwner) : TComponent(AOwner), FOwner(AOwner) {}

bool TColorDialog::Execute() {
    if (FDialog == nullptr)
        FDialog = new QColorDialog(FOwner);
    FDialog->setCurrentColor(ToQColor(FColor));
    const bool confirmed = FDialog->exec() == QDialog::Accepted;
    if (confirmed)
        FColor = FromQColor(FDialog->selectedColor());
    return confirmed;
}

void ShowMessage(const QString &Msg) {
    // Without a parent the box centres on the screen rather than over a window.
    QMessageBox box(QMessageBox::NoIcon, ApplicationTitle(), Msg, QMessageBox::Ok);
    box.exec();
}
