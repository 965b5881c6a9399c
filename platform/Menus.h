#pragma once
// A main menu of top-level commands, worked by the mouse, by the keyboard and by screen
// readers.

#include "Classes.h"

#include <QAction>
#include <QMenuBar>
#include <QPointer>

class TMainMenu;

// One top-level command of a main menu: no submenu, no shortcut.
class TMenuItem : public QAction {
    Q_OBJECT

public:
    TMenuItem(TMainMenu *AOwner, const QString &ACaption);

    QString Caption() const { return text(); }
    TNotifyEvent OnClick;
};

// The bar of commands, with the desktop's keys (README.md, "With the keyboard"). A screen
// reader's "Press" runs the command from the event loop, so a dialog it opens does not hold the
// reader waiting.
class TMainMenu : public QMenuBar {
    Q_OBJECT

public:
    explicit TMainMenu(QWidget *AOwner);

    bool KeyboardMode() const { return FKeyboard; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void EnterKeyboardMode();
    void LeaveKeyboardMode();
    // Gives the focus back to the widget that had it before the keyboard mode.
    void HandFocusBack();
    // Makes the command the highlighted one, and tells screen readers.
    void Highlight(QAction *action);
    // The next enabled command from the highlighted one, step -1 or +1, round the ends.
    QAction *Neighbour(int step) const;

    bool FKeyboard = false;
    bool FAltAlone = false;
    QPointer<QWidget> FFocusBefore;
};
