#pragma once
// The standard controls a form places at fixed positions: labels, edit boxes, push buttons.
// Each click handler runs behind the handler edge (Guarded), so an error it raises is shown
// in the error box and the form goes on.

#include "Classes.h"
#include "Graphics.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// A caption that sizes itself to its text. Until it is given a colour of its own it shows
// its parent's background; afterwards it is filled with that colour, caption on top. One with a
// click handler is a button to screen readers, whose "Press" clicks it, even where it takes no
// keyboard focus; its accessible name, when given one, stands for its caption there.
class TLabel : public QLabel {
    Q_OBJECT

public:
    explicit TLabel(QWidget *AParent);

    QString Caption() const { return text(); }
    void SetCaption(const QString &Value);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);

    // A press and release of the left button over the label.
    TNotifyEvent OnClick;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    TColor FColor = clBtnFace;
    bool FPressed = false;
};

// An edit box. Its text is also its accessible description: Qt's line edit gives screen
// readers a text whose attribute runs are empty, so that some (Orca) read no text from it on
// focus, and they read the description instead.
class TEdit : public QLineEdit {
public:
    explicit TEdit(QWidget *AParent);

    QString Text() const { return text(); }
    void SetText(const QString &Value) { setText(Value); }
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
};

// Never a default button: Enter presses it only while it has the focus, like Space.
class TButton : public QPushButton {
public:
    explicit TButton(QWidget *AParent);

    QString Caption() const { return text(); }
    void SetCaption(const QString &Value) { setText(Value); }
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);

    TNotifyEvent OnClick;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};
