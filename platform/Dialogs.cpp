#include "Dialogs.h"

#include "Accessibility.h"
#include "Application.h"
#include "ModalLoop.h"
#include "Placement.h"
#include "Title.h"
#include "WindowSystem.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>

namespace {

// How long a closed box stays, well past the time Qt waits for a screen reader's answer to a
// key (100 ms).
constexpr int ClosedBoxLingers = 1000;

// The window a box belongs to, which the window system keeps it above and with: the modal
// window that holds the input, or else the main form.
QWidget *BoxOwner() {
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget *mainForm = TApplication::MainForm())
        return mainForm;
    return QApplication::activeWindow();
}

// Centred on the whole screen its owner is on (panels and docks included), not over the owner
// as a dialog with an owner would be, and kept there once the window system has told its real
// frame.
class TScreenCentredBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent *event) override {
        QMessageBox::showEvent(event);
        if (event->spontaneous())
            return;
        QWidget *near = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
        QScreen *where = near != nullptr ? near->screen() : QGuiApplication::primaryScreen();
        const QRect screen = where->geometry();
        KeepFramePlaced(
            this, [screen](QSize frame) { return CentredOn(screen, frame); }, near);
    }
};

} // namespace

void ShowModalBox(const QString &Text, TBoxIcon Icon) {
    LetReaderTakeInClick();
    const TKeyboardReturn back;
    // On the heap: should its owner go while it is open, the box goes with it.
    QPointer<QMessageBox> box =
        new TScreenCentredBox(Icon == biError ? QMessageBox::Critical : QMessageBox::NoIcon,
                              ApplicationTitle(), Text, QMessageBox::Ok, BoxOwner());
    // The platform's OK button is a plain one.
    box->button(QMessageBox::Ok)->setIcon(QIcon());
    ExecModal(box);
    // Under a screen reader Qt hands every key to it first and delivers the key to its widget
    // when the answer comes, within a tenth of a second; a key whose widget has gone by then
    // is lost with its memory. The box goes a moment later, after any such answer.
    if (box != nullptr)
        QTimer::singleShot(ClosedBoxLingers, box.data(), SLOT(deleteLater()));
    SettleWindowSystemRecords();
}

void ShowMessage(const QString &Msg) {
    ShowModalBox(Msg, biNone);
}
