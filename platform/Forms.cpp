#include "Forms.h"

#include "Accessibility.h"
#include "Application.h"
#include "FormAccessible.h"
#include "Guarded.h"
#include "ModalLoop.h"
#include "Placement.h"
#include "Snap.h"
#include "WindowSystem.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

TForm::TForm(QWidget *AOwner) : QMainWindow(AOwner), FClient(new QWidget(this)) {
    InstallFormAccessibility();
    auto *layout = new QVBoxLayout(FClient);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setCentralWidget(FClient);
}

int TForm::ClientWidth() const {
    return width();
}

int TForm::ClientHeight() const {
    return height() - (menuWidget() != nullptr ? menuWidget()->height() : 0);
}

void TForm::SetClientSize(int AWidth, int AHeight) {
    // The height the form's layout gives the menu bar, with the space some styles (Windows')
    // leave below it, which its size hint leaves out.
    int menu = menuWidget() != nullptr ? menuWidget()->heightForWidth(AWidth) : 0;
    if (menu < 0)
        menu = menuWidget()->sizeHint().height();
    if (FBorderStyle == bsDialog)
        setFixedSize(AWidth, AHeight + menu);
    else
        resize(AWidth, AHeight + menu);
}

void TForm::SetBorderStyle(TBorderStyle Value) {
    FBorderStyle = Value;
    if (Value == bsDialog) {
        // Windows draws a border that resizes unless told it is a fixed dialog's.
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                       Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
        setFixedSize(size());
    } else {
        setWindowFlags(Qt::Window);
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
}

void TForm::SetFont(const QString &Name, int Height) {
    QFont font(Name);
    if (Height < 0)
        font.setPixelSize(-Height);
    else
        font.setPointSize(Height);
    FClient->setFont(font);
}

void TForm::SetMenu(TMainMenu *Value) {
    setMenuBar(Value);
}

void TForm::InsertControl(QWidget *Control, TAlign Align) {
    Control->setParent(FClient);
    if (Align == alClient)
        FClient->layout()->addWidget(Control);
    Control->show();
}

TModalResult TForm::ShowModal() {
    // Already showing modally (a command that arrived late, say): one showing at a time, from
    // the moment it is asked for, as showing runs the form's own handler.
    if (FModalLoop != nullptr)
        return mrNone;
    LetReaderTakeInClick();
    const TKeyboardReturn back;
    TModalLoop loop;
    FModalLoop = &loop;
    FModalResult = mrNone;
    setWindowModality(Qt::ApplicationModal);
    show();
    if (isVisible())
        loop.Exec();
    FModalLoop = nullptr;
    setWindowModality(Qt::NonModal);
    SettleWindowSystemRecords();
    return FModalResult;
}

void TForm::Close() {
    close();
}

void TForm::showEvent(QShowEvent *event) {
    QMainWindow::showEvent(event);
    if (event->spontaneous())
        return;
    PlaceBeforeShowing();
    FireGuarded(OnShow, this);
}

void TForm::hideEvent(QHideEvent *event) {
    QMainWindow::hideEvent(event);
    if (event->spontaneous())
        return;
    FLeftAt = pos();
    if (FModalLoop != nullptr)
        FModalLoop->Quit();
}

void TForm::closeEvent(QCloseEvent *event) {
    if (FModalLoop != nullptr && FModalResult == mrNone)
        FModalResult = mrCancel;
    QMainWindow::closeEvent(event);
}

void TForm::moveEvent(QMoveEvent *event) {
    QMainWindow::moveEvent(event);
    Snap();
}

void TForm::PlaceBeforeShowing() {
    // Qt keeps a hidden window's place, but the window system may choose anew when it is
    // mapped again; asking for the place explicitly keeps it where the user left it.
    if (FLeftAt) {
        move(*FLeftAt);
        return;
    }
    if (FPosition != poMainFormCenter)
        return;
    QWidget *mainForm = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
    QScreen *where = mainForm != nullptr ? mainForm->screen() : screen();
    const QRect over = mainForm != nullptr ? mainForm->frameGeometry() : where->availableGeometry();
    const QRect desktop = where->virtualGeometry();
    KeepFramePlaced(
        this,
        [over, desktop](QSize frame) {
            const QPoint at = CentredOn(over, frame);
            return QPoint(std::max(at.x(), desktop.left()), std::max(at.y(), desktop.top()));
        },
        mainForm);
}

void TForm::Snap() {
    // Some window systems (Wayland) keep the placing of windows to themselves.
    if (!FScreenSnap || !isVisible() ||
        (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) ||
        QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return;
    const QRect frame = frameGeometry();
    const QPoint snapped = SnappedFrame(frame, screen()->availableGeometry(), FSnapBuffer);
    if (snapped != frame.topLeft())
        move(snapped);
}
