#pragma once
// A form: a top-level window with a client area for its controls, and optionally a main menu
// above it and a status bar docked at its bottom (ComCtrls). It can be shown modally.

#include "Classes.h"
#include "Menus.h"

#include <QMainWindow>
#include <QPoint>

#include <optional>

class TModalLoop;

enum TBorderStyle {
    bsSizeable, // resizable, with system menu, minimise and maximise buttons
    bsDialog    // fixed size, a title bar with only the close button
};

enum TPosition {
    poDefault,       // the window system places the window
    poMainFormCenter // centred over the main form the first time, then where it was left
};

enum TAlign { alNone, alClient };

enum TModalResult { mrNone = 0, mrOk = 1, mrCancel = 2 };

class TForm : public QMainWindow {
public:
    explicit TForm(QWidget *AOwner = nullptr);

    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString &Value) { setWindowTitle(Value); }

    // The client area excludes the menu bar and includes a docked status bar.
    int ClientWidth() const;
    int ClientHeight() const;
    void SetClientSize(int AWidth, int AHeight);

    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value);
    void SetPosition(TPosition Value) { FPosition = Value; }

    // A negative height is a pixel height, as in the form designs; a positive one is points.
    void SetFont(const QString &Name, int Height);

    void SetMenu(TMainMenu *Value);

    // While the user moves the window, it snaps to the edges of the screen's work area when
    // it comes within SnapBuffer pixels of them.
    bool ScreenSnap() const { return FScreenSnap; }
    void SetScreenSnap(bool Value) { FScreenSnap = Value; }
    int SnapBuffer() const { return FSnapBuffer; }

    // The surface the form's controls are placed on, below the menu bar.
    QWidget *ClientArea() const { return FClient; }
    // Places a control on the client area; alClient makes it fill the part of the client
    // area that the status bar leaves and follow every change of size.
    void InsertControl(QWidget *Control, TAlign Align);

    // Shows the form and returns once it is hidden again, with the input to every other
    // window blocked meanwhile.
    TModalResult ShowModal();
    // Hides the form; a modal form's result becomes mrCancel.
    void Close();
    TModalResult ModalResult() const { return FModalResult; }

    TNotifyEvent OnShow;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void PlaceBeforeShowing();
    void Snap();

    QWidget *FClient;
    TBorderStyle FBorderStyle = bsSizeable;
    TPosition FPosition = poDefault;
    bool FScreenSnap = false;
    int FSnapBuffer = 10;
    std::optional<QPoint> FLeftAt;
    TModalResult FModalResult = mrNone;
    TModalLoop *FModalLoop = nullptr;
};
