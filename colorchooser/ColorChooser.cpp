#include "ColorChooser.h"

#include "Drawing.h"

#include "platform/Guarded.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSpinBox>

#include <array>
#include <iterator>
#include <utility>

using ChooserDrawing::Rounded;

namespace {

// A row of greys evenly spaced in lightness, then eight hues a 45° step apart round a
// perceptually uniform hue circle, starting at pure red: two tints of each hue, its most
// saturated colour, and two shades.
constexpr std::array<QRgb, TColorChooser::BasicCount> BasicRgb = {
    0xffffff, 0xd6d6d6, 0xafafaf, 0x898989, 0x656565, 0x434343, 0x242424, 0x000000,
    0xffc8bd, 0xffe7c7, 0xf4ffce, 0xd2ffea, 0xcff8ff, 0xc0ddff, 0xdac6ff, 0xffc8ec,
    0xff8d7b, 0xffcf8b, 0xe9ff97, 0x9dffd4, 0x98f1ff, 0x7fbaff, 0xb88aff, 0xff8dd8,
    0xff0000, 0xffac01, 0xdcff00, 0x00ffb8, 0x00e5ff, 0x0087ff, 0x9000ff, 0xff01bd,
    0x9e0000, 0x9e6900, 0x889e00, 0x009e71, 0x008e9e, 0x00529e, 0x57009e, 0x9e0074,
    0x550000, 0x553700, 0x485500, 0x00553b, 0x004c55, 0x002955, 0x2c0055, 0x55003d,
};

// Qt's own texts, so that Qt's translations speak the user's language here too.
QString QtText(const char *Text) {
    return QCoreApplication::translate("QColorDialog", Text);
}

// "&Red:" and "红(&R)：" name their field as "Red" and "红".
QString Plain(QString Text) {
    static const QRegularExpression Mnemonic(QStringLiteral("\\(&.\\)|&(?=.)"));
    Text.remove(Mnemonic);
    while (Text.endsWith(u':') || Text.endsWith(QChar(0xFF1A)))
        Text.chop(1);
    return Text.trimmed();
}

} // namespace

TColorChooser::TColorChooser(QWidget *AParent) : QDialog(AParent) {
    FBasicLabel = new QLabel(this);
    FBasic = new TColorGrid(6, 8, Qt::white, this);
    QList<QColor> basic;
    for (const QRgb rgb : BasicRgb)
        basic << QColor::fromRgb(rgb);
    FBasic->SetColors(basic);
    FCustomLabel = new QLabel(this);
    FCustom = new TColorGrid(2, 8, Qt::white, this);
    FAdd = new QPushButton(this);
    // Enter confirms the chooser wherever the focus is.
    FAdd->setAutoDefault(false);

    FField = new THueSatField(this);
    FStrip = new TValueStrip(this);

    auto *swatch = new QFrame(this);
    swatch->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    swatch->setLineWidth(1);
    swatch->setAutoFillBackground(true);
    swatch->setMinimumWidth(64);
    FSwatch = swatch;

    const auto spinBox = [this](int maximum, QLabel *&label) {
        auto *box = new QSpinBox(this);
        box->setRange(0, maximum);
        label = new QLabel(this);
        label->setBuddy(box);
        return box;
    };
    FHueBox = spinBox(359, FHueLabel);
    FHueBox->setWrapping(true);
    FSatBox = spinBox(255, FSatLabel);
    FValBox = spinBox(255, FValLabel);
    FRedBox = spinBox(255, FRedLabel);
    FGreenBox = spinBox(255, FGreenLabel);
    FBlueBox = spinBox(255, FBlueLabel);

    FHtml = new QLineEdit(this);
    FHtml->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("#?[0-9A-Fa-f]{0,6}")), FHtml));
    FHtmlLabel = new QLabel(this);
    FHtmlLabel->setBuddy(FHtml);

    FBasicLabel->setBuddy(FBasic);
    FCustomLabel->setBuddy(FCustom);

    FButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    FButtons->button(QDialogButtonBox::Ok)->setDefault(true);

    // Nested layouts would take the outer one's wide spacing.
    auto *left = new QVBoxLayout;
    left->setSpacing(6);
    left->addWidget(FBasicLabel);
    left->addWidget(FBasic);
    // The custom colours next to the button that fills them, at the bottom.
    left->addStretch(1);
    left->addWidget(FCustomLabel);
    left->addWidget(FCustom);
    left->addWidget(FAdd);

    auto *picker = new QHBoxLayout;
    picker->setSpacing(4);
    picker->addWidget(FField, 0, Qt::AlignVCenter);
    picker->addWidget(FStrip);
    picker->addStretch(1);

    auto *values = new QGridLayout;
    values->setSpacing(6);
    values->addWidget(FSwatch, 0, 0, 4, 1);
    const auto row = [values](int at, int column, QLabel *label, QWidget *field) {
        values->addWidget(label, at, column, Qt::AlignRight);
        values->addWidget(field, at, column + 1);
    };
    row(0, 1, FHueLabel, FHueBox);
    row(1, 1, FSatLabel, FSatBox);
    row(2, 1, FValLabel, FValBox);
    row(0, 3, FRedLabel, FRedBox);
    row(1, 3, FGreenLabel, FGreenBox);
    row(2, 3, FBlueLabel, FBlueBox);
    values->addWidget(FHtmlLabel, 3, 1, Qt::AlignRight);
    values->addWidget(FHtml, 3, 2, 1, 3);
    values->setColumnStretch(2, 1);
    values->setColumnStretch(4, 1);

    auto *right = new QVBoxLayout;
    right->setSpacing(10);
    right->addLayout(picker);
    right->addLayout(values);

    auto *top = new QHBoxLayout;
    top->setSpacing(16);
    top->addLayout(left);
    top->addLayout(right);

    auto *main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addWidget(FButtons);
    main->setSizeConstraint(QLayout::SetFixedSize);

    QWidget *order[] = {FBasic,  FCustom, FAdd,      FField,   FStrip, FHueBox, FSatBox,
                        FValBox, FRedBox, FGreenBox, FBlueBox, FHtml,  FButtons};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    // Qt calls all of these, from the grids' and the field's own handlers too: each runs behind
    // the handler edge, so that an error (running out of memory) never unwinds through Qt.
    FBasic->OnPick = [this](int Index) { Guarded([&] { SetRgb(FBasic->Color(Index), FBasic); }); };
    FCustom->OnPick = [this](int Index) {
        Guarded([&] { SetRgb(FCustom->Color(Index), FCustom); });
    };
    FField->OnChange = [this](int Hue, int Sat) {
        Guarded([&] { SetHsv(Hue, Sat, FVal, FField); });
    };
    FStrip->OnChange = [this](int Val) { Guarded([&] { SetHsv(FHue, FSat, Val, FStrip); }); };
    for (QSpinBox *box : {FHueBox, FSatBox, FValBox})
        connect(box, &QSpinBox::valueChanged, this, [this, box] {
            Guarded([&] { SetHsv(FHueBox->value(), FSatBox->value(), FValBox->value(), box); });
        });
    for (QSpinBox *box : {FRedBox, FGreenBox, FBlueBox})
        connect(box, &QSpinBox::valueChanged, this, [this, box] {
            Guarded([&] {
                SetRgb(QColor(FRedBox->value(), FGreenBox->value(), FBlueBox->value()), box);
            });
        });
    connect(FHtml, &QLineEdit::textEdited, this, [this](const QString &Text) {
        Guarded([&] {
            static const QRegularExpression Full(QStringLiteral("^#?([0-9A-Fa-f]{6})$"));
            const QRegularExpressionMatch match = Full.match(Text);
            if (match.hasMatch())
                SetRgb(QColor::fromRgb(match.captured(1).toUInt(nullptr, 16)), FHtml);
        });
    });
    // Whatever was left half typed, the field shows the colour again once the user leaves it.
    connect(FHtml, &QLineEdit::editingFinished, this, [this] {
        Guarded([&] {
            const QSignalBlocker blocker(FHtml);
            FHtml->setText(FColor.name());
        });
    });
    connect(FAdd, &QPushButton::clicked, this, [this] { Guarded([&] { AddCustom(); }); });
    connect(FButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(FButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    Retranslate();
    ShowColor(nullptr);
    Remember();
}

TColorChooser::~TColorChooser() {
    // QDialog hides the window on its way out, and the HTML field, losing the focus, would
    // report to a chooser that is no longer there.
    disconnect(FHtml, nullptr, this, nullptr);
}

void TColorChooser::Retranslate() {
    setWindowTitle(QtText("Select Color"));
    const std::pair<QLabel *, const char *> labels[] = {
        {FBasicLabel, "&Basic colors"}, {FCustomLabel, "&Custom colors"},
        {FHueLabel, "Hu&e:"},           {FSatLabel, "&Sat:"},
        {FValLabel, "&Val:"},           {FRedLabel, "&Red:"},
        {FGreenLabel, "&Green:"},       {FBlueLabel, "Bl&ue:"},
        {FHtmlLabel, "&HTML:"},
    };
    for (const auto &[label, text] : labels) {
        label->setText(QtText(text));
        label->buddy()->setAccessibleName(Plain(label->text()));
    }
    FAdd->setText(QtText("&Add to Custom Colors"));
    FField->setAccessibleName(Plain(FHueLabel->text()) + QStringLiteral(" / ") +
                              Plain(FSatLabel->text()));
    FStrip->setAccessibleName(Plain(FValLabel->text()));
    FSwatch->setAccessibleName(QCoreApplication::translate("TColorChooser", "Current color"));
}

void TColorChooser::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    QDialog::changeEvent(event);
}

void TColorChooser::SetCurrentColor(const QColor &Value) {
    if (Value.isValid())
        SetRgb(Value, nullptr);
}

QColor TColorChooser::BasicColor(int Index) const {
    return FBasic->Color(Index);
}

QColor TColorChooser::CustomColor(int Index) const {
    return FCustom->Color(Index);
}

void TColorChooser::SetHsv(int AHue, int ASat, int AVal, const QObject *Source) {
    FHue = AHue;
    FSat = ASat;
    FVal = AVal;
    // Eight bits a channel, like every colour the chooser hands out.
    FColor = QColor::fromRgb(QColor::fromHsv(AHue, ASat, AVal).rgb());
    ShowColor(Source);
}

void TColorChooser::SetRgb(const QColor &Value, const QObject *Source) {
    FColor = QColor::fromRgb(Value.rgb());
    // The nearest whole degree; QColor's own hsvHue() cuts the fraction off.
    const float hue = FColor.hsvHueF();
    if (hue >= 0)
        FHue = Rounded(hue * 360.0) % 360;
    FSat = FColor.hsvSaturation();
    FVal = FColor.value();
    ShowColor(Source);
}

void TColorChooser::ShowColor(const QObject *Source) {
    if (Source != FField)
        FField->SetHueSat(FHue, FSat);
    FStrip->SetHsv(FHue, FSat, FVal);
    const std::pair<QSpinBox *, int> boxes[] = {
        {FHueBox, FHue},
        {FSatBox, FSat},
        {FValBox, FVal},
        {FRedBox, FColor.red()},
        {FGreenBox, FColor.green()},
        {FBlueBox, FColor.blue()},
    };
    for (const auto &[box, value] : boxes) {
        // The box being typed in keeps its text and its cursor.
        if (box == Source)
            continue;
        const QSignalBlocker blocker(box);
        box->setValue(value);
    }
    if (Source != FHtml) {
        const QSignalBlocker blocker(FHtml);
        FHtml->setText(FColor.name());
    }
    // Qt's line edit gives screen readers no text to read on focus; the description they read.
    FHtml->setAccessibleDescription(FColor.name());
    QPalette palette = FSwatch->palette();
    palette.setColor(QPalette::Window, FColor);
    FSwatch->setPalette(palette);
    FSwatch->setAccessibleDescription(FColor.name());
    for (TColorGrid *grid : {FBasic, FCustom})
        if (grid->Selected() >= 0 && grid->Color(grid->Selected()) != FColor)
            grid->SetSelected(-1);
}

void TColorChooser::AddCustom() {
    // Into the custom grid's current cell, then on to the next, so that repeated adds fill
    // the cells in turn; picking a cell first chooses where the next one goes.
    const int at = FCustom->Current();
    FCustom->SetColor(at, FColor);
    FCustom->SetSelected(at);
    FCustom->SetCurrent((at + 1) % CustomCount);
}

void TColorChooser::Remember() {
    FAtShow = {FColor, FHue, FSat, FVal, FCustom->Colors(), FCustom->Current()};
}

void TColorChooser::showEvent(QShowEvent *event) {
    if (!event->spontaneous()) {
        Remember();
        // Each showing starts without focus cues, whatever the last one ended with; the first
        // key pressed in it brings them.
        setAttribute(Qt::WA_KeyboardFocusChange, false);
        qApp->installEventFilter(this);
    }
    QDialog::showEvent(event);
}

void TColorChooser::hideEvent(QHideEvent *event) {
    if (!event->spontaneous())
        qApp->removeEventFilter(this);
    QDialog::hideEvent(event);
}

bool TColorChooser::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress && !testAttribute(Qt::WA_KeyboardFocusChange)) {
        auto *target = qobject_cast<QWidget *>(watched);
        if (target != nullptr && target->window() == this) {
            setAttribute(Qt::WA_KeyboardFocusChange);
            if (QWidget *focus = focusWidget())
                focus->update();
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TColorChooser::done(int Result) {
    if (Result != Accepted) {
        FCustom->SetColors(FAtShow.Custom);
        FCustom->SetCurrent(FAtShow.CustomCurrent);
        FColor = FAtShow.Color;
        FHue = FAtShow.Hue;
        FSat = FAtShow.Sat;
        FVal = FAtShow.Val;
        ShowColor(nullptr);
    }
    QDialog::done(Result);
}
