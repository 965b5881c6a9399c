#include "Dialogs.h"

#include "Application.h"
#include "Forms.h"
#include "Title.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

namespace {

// Qt places a parentless box before it has settled its size, and over the active window;
// this one centres itself on the whole screen the main window is on (panels and docks
// included) once its size is known.
class TScreenCentredBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent *event) override {
        QMessageBox::showEvent(event);
        QWidget *mainForm = TApplication::MainForm();
        QWidget *near = mainForm != nullptr ? mainForm : QApplication::activeWindow();
        QScreen *where = near != nullptr ? near->screen() : QGuiApplication::primaryScreen();
        MoveFrameTo(this, CentredFramePosition(this, where->geometry(), near), near);
    }
};

} // namespace

void ShowModalBox(const QString &Text, TBoxIcon Icon) {
    TScreenCentredBox box(Icon == biError ? QMessageBox::Critical : QMessageBox::NoIcon,
                          ApplicationTitle(), Text, QMessageBox::Ok);
    box.exec();
}

void ShowMessage(const QString &Msg) {
    ShowModalBox(Msg, biNone);
}
