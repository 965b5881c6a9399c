/*
 * Brings clicks from mouse, keyboard and screen reader to a control's OnClick, dropping those a
 * modal window blocks and running the handler through FireGuarded. A label works out its click
 * from press and release itself, and a screen reader's press reaches it through the event queue. A
 * button sends every way of pressing it through Qt's clicked signal, where the one check stands.
 */
#include "StdCtrls.h"

#include "Accessibility.h"
#include "Guarded.h"
#include "Modality.h"
#include "ReaderGeometry.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>

namespace {

// Role and actions are worked out from OnClick at each query, so a label given a handler later
// becomes a button without a new object.
class TLabelAccessible : public TAccessibleWidget {
public:
    explicit TLabelAccessible(TLabel *label) : TAccessibleWidget(label) {}

    TLabel *Label() const { return static_cast<TLabel *>(widget()); }
    bool Clickable() const { return static_cast<bool>(Label()->OnClick); }

    QAccessible::Role role() const override {
        return Clickable() ? QAccessible::Button : QAccessible::StaticText;
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return !Label()->accessibleName().isEmpty() ? Label()->accessibleName()
                                                        : Label()->Caption();
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override {
        return Clickable() ? QStringList{pressAction()} : QStringList{};
    }
    void doAction(const QString &name) override {
        // Checked here and again when the queued call runs, as a modal window may open in between.
        if (name != pressAction() || !Clickable() || RefusedByModal(Label()))
            return;
        // Queued: the call returns before the click runs, so that a modal window it opens does
        // not hold the screen reader waiting.
        QMetaObject::invokeMethod(
            Label(),
            [label = QPointer<TLabel>(Label())] {
                // Refused if a modal window took the input before it came, as a click is.
                if (label != nullptr)
                    RunUnlessBlocked(label, [label] {
                        // The QPointer turns null if the label is destroyed, so it is tested again
                        // right before use.
                        if (label != nullptr)
                            FireGuarded(label->OnClick, label.data());
                    });
            },
            Qt::QueuedConnection);
    }
};

// The name matches because TLabel has Q_OBJECT; a null result leaves the object to Qt's other
// factories.
QAccessibleInterface *LabelFactory(const QString &className, QObject *object) {
    if (className == QLatin1String("TLabel") && object != nullptr && object->isWidgetType())
        return new TLabelAccessible(static_cast<TLabel *>(object));
    return nullptr;
}

} // namespace

TLabel::TLabel(QWidget *AParent) : QLabel(AParent) {
    InstallAccessibleFactory(LabelFactory);
    // Otherwise Qt would guess the format, and a caption such as "<b>x</b>" would lose its tags.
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
    // Without this the palette's Window colour would not be painted behind the caption.
    setAutoFillBackground(true);
}

void TLabel::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    setGeometry(ALeft, ATop, AWidth, AHeight);
    // A label with text takes its size from the text, so AWidth and AHeight last only for an empty
    // one, such as a plain colour swatch.
    if (!text().isEmpty())
        adjustSize();
}

void TLabel::mousePressEvent(QMouseEvent *event) {
    // Pressing another button while the left is down clears the flag, so that left release is no
    // click.
    FPressed = event->button() == Qt::LeftButton;
}

void TLabel::mouseReleaseEvent(QMouseEvent *event) {
    const bool click = FPressed && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    // Used up before the handler runs and on every path, so a later release needs a press of its
    // own.
    FPressed = false;
    if (!click || BlockedByModal(this))
        return;
    const TReaderClick reader(window());
    FireGuarded(OnClick, this);
}

TEdit::TEdit(QWidget *AParent) : QLineEdit(AParent) {
    // textChanged also fires for setText, unlike textEdited, so text set by the program reaches
    // the description too.
    connect(this, &QLineEdit::textChanged, this,
            [this](const QString &Text) { setAccessibleDescription(Text); });
}

void TEdit::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    setGeometry(ALeft, ATop, AWidth, AHeight);
}

TButton::TButton(QWidget *AParent) : QPushButton(AParent) {
    // In a dialog Qt makes push buttons auto-default, and Enter in another field could then press
    // one.
    setAutoDefault(false);
    setDefault(false);
    // A screen reader can press a button of a window that a modal window blocks: refused.
    connect(this, &QPushButton::clicked, this,
            [this] { RunUnlessBlocked(this, [this] { FireGuarded(OnClick, this); }); });
}

void TButton::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    setGeometry(ALeft, ATop, AWidth, AHeight);
}

void TButton::keyPressEvent(QKeyEvent *event) {
    // The keypad's Enter carries KeypadModifier, so that is masked out; Shift+Enter and the like
    // go on to Qt. click() emits clicked, so the modal check still applies.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void TButton::mouseReleaseEvent(QMouseEvent *event) {
    // The release clicks, which may open a modal window (the error box).
    const TReaderClick click(window());
    QPushButton::mouseReleaseEvent(event);
}
