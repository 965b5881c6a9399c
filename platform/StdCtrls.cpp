#include "StdCtrls.h"

#include "Guarded.h"
#include "Modality.h"

#include <QKeyEvent>
#include <QMouseEvent>

TLabel::TLabel(QWidget *AParent) : QLabel(AParent) {
    setTextFormat(Qt::PlainText);
}

void TLabel::SetCaption(const QString &Value) {
    setText(Value);
    adjustSize();
}

void TLabel::SetColor(TColor Value) {
    FColor = Value;
    QPalette swatch = palette();
    swatch.setColor(QPalette::Window, ToQColor(Value));
    setPalette(swatch);
    setAutoFillBackground(true);
}

void TLabel::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    setGeometry(ALeft, ATop, AWidth, AHeight);
    if (!text().isEmpty())
        adjustSize();
}

void TLabel::mousePressEvent(QMouseEvent *event) {
    FPressed = event->button() == Qt::LeftButton;
}

void TLabel::mouseReleaseEvent(QMouseEvent *event) {
    const bool click = FPressed && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    FPressed = false;
    if (click && !BlockedByModal(this))
        FireGuarded(OnClick, this);
}

TEdit::TEdit(QWidget *AParent) : QLineEdit(AParent) {}

void TEdit::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    setGeometry(ALeft, ATop, AWidth, AHeight);
}

TButton::TButton(QWidget *AParent) : QPushButton(AParent) {
    setAutoDefault(false);
    setDefault(false);
    // A screen reader can press a button of a window that a modal window blocks: refused.
    connect(this, &QPushButton::clicked, this, [this] {
        if (!BlockedByModal(this))
            FireGuarded(OnClick, this);
    });
}

void TButton::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    setGeometry(ALeft, ATop, AWidth, AHeight);
}

void TButton::keyPressEvent(QKeyEvent *event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}
