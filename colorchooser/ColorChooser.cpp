#include "ColorChooser.h"

#include "platform/Accessibility.h"
#include "platform/AccessibleLeaf.h"
#include "platform/ReaderGeometry.h"

#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSpinBox>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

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

constexpr int CellWidth = 28;
constexpr int CellHeight = 22;
constexpr int SwatchInset = 4;
// The field's and the strip's picture, in logical pixels, inside a two-pixel frame.
constexpr int FieldWidth = 240;
constexpr int PickerHeight = 200;
constexpr int FrameWidth = 2;
constexpr int BarWidth = 20;
constexpr int ArrowWidth = 9;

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

// How many device pixels one logical pixel covers on the painter's surface: the ratio of a
// window's backing store, or of the image a widget is rendered into.
qreal DeviceScale(const QPainter &Painter) {
    const QTransform t = Painter.deviceTransform();
    const qreal scale = std::hypot(t.m11(), t.m12());
    return scale > 0 ? scale : 1.0;
}

QSize DeviceSize(const QSize &Logical, qreal Scale) {
    return {std::max(1, static_cast<int>(std::lround(Logical.width() * Scale))),
            std::max(1, static_cast<int>(std::lround(Logical.height() * Scale)))};
}

// A frame `Width` pixels wide just inside `r`.
void FillFrame(QPainter &Painter, const QRect &r, int Width, const QColor &Color) {
    Painter.fillRect(QRect(r.left(), r.top(), r.width(), Width), Color);
    Painter.fillRect(QRect(r.left(), r.bottom() - Width + 1, r.width(), Width), Color);
    Painter.fillRect(QRect(r.left(), r.top() + Width, Width, r.height() - 2 * Width), Color);
    Painter.fillRect(QRect(r.right() - Width + 1, r.top() + Width, Width, r.height() - 2 * Width),
                     Color);
}

// The desktop's convention: the focus is shown once the keyboard has been used in the window,
// which Qt records on the window for its own controls.
bool FocusCueShown(const QWidget &Widget) {
    return Widget.hasFocus() && Widget.window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

// The frame of the field and the strip: the highlight colour while they show the focus.
void PickerFrame(QPainter &Painter, const QWidget &Widget, const QRect &Outer) {
    const QPalette &palette = Widget.palette();
    if (FocusCueShown(Widget)) {
        FillFrame(Painter, Outer, FrameWidth, palette.color(QPalette::Highlight));
    } else {
        FillFrame(Painter, Outer, FrameWidth - 1, palette.color(QPalette::Window));
        FillFrame(Painter,
                  Outer.adjusted(FrameWidth - 1, FrameWidth - 1, 1 - FrameWidth, 1 - FrameWidth), 1,
                  palette.color(QPalette::Dark));
    }
}

int Rounded(double Value) {
    return static_cast<int>(std::lround(Value));
}

// Hue in degrees, saturation and value from 0 to 1; in doubles, for the pictures' gradients.
QRgb HsvRgb(double Hue, double Sat, double Val) {
    const double h = Hue / 60.0;
    const auto channel = [&](double n) {
        const double k = std::fmod(n + h, 6.0);
        const double dip = std::max(0.0, std::min({k, 4.0 - k, 1.0}));
        return Rounded(255.0 * Val * (1.0 - Sat * dip));
    };
    return qRgb(channel(5), channel(3), channel(1));
}

// Steps of the arrow keys: one unit, ten with Shift.
int KeyStep(const QKeyEvent *Event) {
    return Event->modifiers().testFlag(Qt::ShiftModifier) ? 10 : 1;
}

} // namespace

// A grid to screen readers: a table whose cells are named by their colours. Each cell is an
// object of its own, so that a screen reader, which speaks a focus change only to another
// object, speaks every step of the keyboard's current cell.
class TColorCellAccessible : public TAccessibleLeaf {
public:
    TColorCellAccessible(TColorGrid *grid, int index) : FGrid(grid), FIndex(index) {}

    bool isValid() const override { return FGrid != nullptr; }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override {
        return FGrid != nullptr ? FGrid->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface *parent() const override {
        return QAccessible::queryAccessibleInterface(FGrid.data());
    }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name && FGrid != nullptr ? FGrid->Color(FIndex).name() : QString();
    }
    QRect rect() const override {
        if (FGrid == nullptr)
            return {};
        const QRect cell = FGrid->CellRect(FIndex);
        return RectForScreenReaders({FGrid->mapToGlobal(cell.topLeft()), cell.size()}, FGrid);
    }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.focusable = true;
        state.selectable = true;
        state.focused = FGrid != nullptr && FGrid->hasFocus() && FGrid->Current() == FIndex;
        state.selected = FGrid != nullptr && FGrid->Selected() == FIndex;
        return state;
    }
    QStringList actionNames() const override { return {}; }
    void doAction(const QString &) override {}

private:
    QPointer<TColorGrid> FGrid;
    int FIndex;
};

class TColorGridAccessible : public TAccessibleWidget {
public:
    explicit TColorGridAccessible(TColorGrid *grid)
        : TAccessibleWidget(grid, QAccessible::Table),
          FCells(static_cast<std::size_t>(grid->Count()), 0) {}
    ~TColorGridAccessible() override {
        for (const QAccessible::Id id : FCells)
            if (id != 0)
                QAccessible::deleteAccessibleInterface(id);
    }
    TColorGridAccessible(const TColorGridAccessible &) = delete;
    TColorGridAccessible &operator=(const TColorGridAccessible &) = delete;

    TColorGrid *Grid() const { return static_cast<TColorGrid *>(widget()); }

    int childCount() const override { return static_cast<int>(FCells.size()); }
    QAccessibleInterface *child(int index) const override {
        if (index < 0 || index >= childCount())
            return nullptr;
        QAccessible::Id &id = FCells[static_cast<std::size_t>(index)];
        if (id == 0) {
            // Qt's cache owns it from here; the grid's interface deletes it from the cache.
            auto *cell = new TColorCellAccessible(Grid(), index);
            id = QAccessible::registerAccessibleInterface(cell); // NOLINT(*NewDeleteLeaks)
        }
        return QAccessible::accessibleInterface(id);
    }
    int indexOfChild(const QAccessibleInterface *child) const override {
        for (std::size_t i = 0; i < FCells.size(); ++i)
            if (FCells[i] != 0 && QAccessible::accessibleInterface(FCells[i]) == child)
                return static_cast<int>(i);
        return -1;
    }
    QAccessibleInterface *focusChild() const override {
        return Grid()->hasFocus() ? child(Grid()->Current()) : nullptr;
    }
    QAccessibleInterface *childAt(int x, int y) const override {
        const QPoint at = Grid()->mapFromGlobal(PointFromScreenReaders(QPoint(x, y), Grid()));
        for (int i = 0; i < Grid()->Count(); ++i)
            if (Grid()->CellRect(i).contains(at))
                return child(i);
        return nullptr;
    }

private:
    mutable std::vector<QAccessible::Id> FCells;
};

QAccessibleInterface *ChooserFactory(const QString &className, QObject *object) {
    if (className == QLatin1String("TColorGrid") && object != nullptr && object->isWidgetType())
        return new TColorGridAccessible(static_cast<TColorGrid *>(object));
    return nullptr;
}

// Tells screen readers that the grid's current cell holds the focus.
void TellCurrent(TColorGrid *Grid) {
    if (!Grid->hasFocus())
        return;
    QAccessibleEvent event(Grid, QAccessible::Focus);
    event.setChild(Grid->Current());
    NotifyAccessibility(event);
}

// ---------------------------------------------------------------------------------------------

TColorGrid::TColorGrid(int ARows, int AColumns, const QColor &AFill, QWidget *AParent)
    : QWidget(AParent), FRows(ARows), FColumns(AColumns),
      FColors(static_cast<qsizetype>(ARows) * AColumns, AFill) {
    InstallAccessibleFactory(ChooserFactory);
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(FColumns * CellWidth, FRows * CellHeight);
    SetCurrent(0);
}

void TColorGrid::SetColor(int Index, const QColor &Value) {
    if (Index < 0 || Index >= Count())
        return;
    FColors[Index] = Value;
    update(CellRect(Index));
}

void TColorGrid::SetColors(const QList<QColor> &Value) {
    if (Value.size() != Count())
        return;
    FColors = Value;
    update();
}

void TColorGrid::SetCurrent(int Index) {
    Index = std::clamp(Index, 0, Count() - 1);
    update(CellRect(FCurrent));
    const bool moved = Index != FCurrent;
    FCurrent = Index;
    update(CellRect(FCurrent));
    if (moved)
        TellCurrent(this);
}

void TColorGrid::focusInEvent(QFocusEvent *event) {
    QWidget::focusInEvent(event);
    // Queued: the toolkit tells of the grid's own focus after this, and a screen reader would
    // then stay on the grid.
    QMetaObject::invokeMethod(
        this,
        [grid = QPointer<TColorGrid>(this)] {
            if (grid != nullptr)
                TellCurrent(grid);
        },
        Qt::QueuedConnection);
}

void TColorGrid::SetSelected(int Index) {
    if (Index < -1 || Index >= Count() || Index == FSelected)
        return;
    if (FSelected >= 0)
        update(CellRect(FSelected));
    FSelected = Index;
    if (FSelected >= 0)
        update(CellRect(FSelected));
}

QRect TColorGrid::CellRect(int Index) const {
    return {(Index % FColumns) * CellWidth, (Index / FColumns) * CellHeight, CellWidth, CellHeight};
}

QSize TColorGrid::sizeHint() const {
    return {FColumns * CellWidth, FRows * CellHeight};
}

void TColorGrid::paintEvent(QPaintEvent *event) {
    QPainter painter(this);
    const QPalette &palette = this->palette();
    for (int i = 0; i < Count(); ++i) {
        const QRect cell = CellRect(i);
        if (!event->rect().intersects(cell))
            continue;
        const QRect swatch = cell.adjusted(SwatchInset, SwatchInset, -SwatchInset, -SwatchInset);
        painter.fillRect(swatch, FColors[i]);
        if (i == FSelected) {
            // Sunken: a dark edge two pixels wide, the colour inside it.
            FillFrame(painter, swatch.adjusted(-1, -1, 1, 1), 2, palette.color(QPalette::Text));
        } else {
            FillFrame(painter, swatch.adjusted(-1, -1, 1, 1), 1, palette.color(QPalette::Dark));
        }
        if (i == FCurrent && FocusCueShown(*this))
            FillFrame(painter, cell, 2, palette.color(QPalette::Highlight));
    }
}

void TColorGrid::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    const int column = at.x() / CellWidth;
    const int row = at.y() / CellHeight;
    if (at.x() < 0 || at.y() < 0 || column >= FColumns || row >= FRows)
        return;
    SetCurrent(row * FColumns + column);
    Pick(FCurrent);
}

void TColorGrid::keyPressEvent(QKeyEvent *event) {
    const int row = FCurrent / FColumns;
    const int column = FCurrent % FColumns;
    switch (event->key()) {
    case Qt::Key_Left:
        SetCurrent(row * FColumns + std::max(0, column - 1));
        break;
    case Qt::Key_Right:
        SetCurrent(row * FColumns + std::min(FColumns - 1, column + 1));
        break;
    case Qt::Key_Up:
        SetCurrent(std::max(0, row - 1) * FColumns + column);
        break;
    case Qt::Key_Down:
        SetCurrent(std::min(FRows - 1, row + 1) * FColumns + column);
        break;
    case Qt::Key_Space:
        Pick(FCurrent);
        break;
    default:
        // Enter and Escape go on to the dialog.
        QWidget::keyPressEvent(event);
    }
}

void TColorGrid::Pick(int Index) {
    SetSelected(Index);
    if (OnPick)
        OnPick(Index);
}

// ---------------------------------------------------------------------------------------------

THueSatField::THueSatField(QWidget *AParent) : QWidget(AParent) {
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(FieldWidth + 2 * FrameWidth, PickerHeight + 2 * FrameWidth);
    setCursor(Qt::CrossCursor);
    setAccessibleDescription(QStringLiteral("%1 / %2").arg(FHue).arg(FSat));
}

QRect THueSatField::Inner() const {
    return rect().adjusted(FrameWidth, FrameWidth, -FrameWidth, -FrameWidth);
}

void THueSatField::SetHueSat(int AHue, int ASat) {
    if (AHue == FHue && ASat == FSat)
        return;
    FHue = AHue;
    FSat = ASat;
    // Its values, in the order of its name; a screen reader speaks the change while it has
    // the focus.
    setAccessibleDescription(QStringLiteral("%1 / %2").arg(FHue).arg(FSat));
    update();
}

int THueSatField::HueAt(int X) const {
    const QRect inner = Inner();
    const int x = std::clamp(X, inner.left(), inner.right()) - inner.left();
    return Rounded(x * 359.0 / (inner.width() - 1));
}

int THueSatField::SatAt(int Y) const {
    const QRect inner = Inner();
    const int y = std::clamp(Y, inner.top(), inner.bottom()) - inner.top();
    return 255 - Rounded(y * 255.0 / (inner.height() - 1));
}

QPoint THueSatField::PointOf(int AHue, int ASat) const {
    const QRect inner = Inner();
    return {inner.left() + Rounded(AHue * (inner.width() - 1) / 359.0),
            inner.top() + Rounded((255 - ASat) * (inner.height() - 1) / 255.0)};
}

void THueSatField::paintEvent(QPaintEvent * /*event*/) {
    QPainter painter(this);
    const QRect inner = Inner();
    const QSize device = DeviceSize(inner.size(), DeviceScale(painter));
    if (FPicture.size() != device) {
        FPicture = QImage(device, QImage::Format_RGB32);
        const int w = device.width();
        const int h = device.height();
        for (int y = 0; y < h; ++y) {
            const double sat = h > 1 ? 1.0 - static_cast<double>(y) / (h - 1) : 1.0;
            auto *line = reinterpret_cast<QRgb *>(FPicture.scanLine(y));
            for (int x = 0; x < w; ++x)
                line[x] = HsvRgb(w > 1 ? x * 359.0 / (w - 1) : 0.0, sat, 1.0);
        }
    }
    painter.drawImage(QRectF(inner), FPicture, QRectF(FPicture.rect()));
    PickerFrame(painter, *this, rect());

    painter.setClipRect(inner);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF at = QPointF(PointOf(FHue, FSat)) + QPointF(0.5, 0.5);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, 1.5));
    painter.drawEllipse(at, 6.0, 6.0);
    painter.setPen(QPen(Qt::white, 1.5));
    painter.drawEllipse(at, 4.5, 4.5);
}

void THueSatField::mousePressEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton)
        Change(HueAt(event->position().toPoint().x()), SatAt(event->position().toPoint().y()));
}

void THueSatField::mouseMoveEvent(QMouseEvent *event) {
    if (event->buttons().testFlag(Qt::LeftButton))
        Change(HueAt(event->position().toPoint().x()), SatAt(event->position().toPoint().y()));
}

void THueSatField::keyPressEvent(QKeyEvent *event) {
    const int step = KeyStep(event);
    switch (event->key()) {
    case Qt::Key_Left:
        Change(std::max(0, FHue - step), FSat);
        break;
    case Qt::Key_Right:
        Change(std::min(359, FHue + step), FSat);
        break;
    case Qt::Key_Up:
        Change(FHue, std::min(255, FSat + step));
        break;
    case Qt::Key_Down:
        Change(FHue, std::max(0, FSat - step));
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void THueSatField::Change(int AHue, int ASat) {
    if (AHue == FHue && ASat == FSat)
        return;
    SetHueSat(AHue, ASat);
    if (OnChange)
        OnChange(FHue, FSat);
}

// ---------------------------------------------------------------------------------------------

TValueStrip::TValueStrip(QWidget *AParent) : QWidget(AParent) {
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(BarWidth + 2 * FrameWidth + ArrowWidth + 2,
                 PickerHeight + 2 * FrameWidth + 2 * Margin);
}

QRect TValueStrip::Bar() const {
    return {0, Margin, BarWidth + 2 * FrameWidth, PickerHeight + 2 * FrameWidth};
}

void TValueStrip::SetHsv(int AHue, int ASat, int AVal) {
    if (AHue != FHue || ASat != FSat)
        FPicture = QImage();
    FHue = AHue;
    FSat = ASat;
    FVal = AVal;
    setAccessibleDescription(QString::number(FVal));
    update();
}

int TValueStrip::ValAt(int Y) const {
    const QRect inner = Bar().adjusted(FrameWidth, FrameWidth, -FrameWidth, -FrameWidth);
    const int y = std::clamp(Y, inner.top(), inner.bottom()) - inner.top();
    return 255 - Rounded(y * 255.0 / (inner.height() - 1));
}

int TValueStrip::YOf(int AVal) const {
    const QRect inner = Bar().adjusted(FrameWidth, FrameWidth, -FrameWidth, -FrameWidth);
    return inner.top() + Rounded((255 - AVal) * (inner.height() - 1) / 255.0);
}

void TValueStrip::paintEvent(QPaintEvent * /*event*/) {
    QPainter painter(this);
    const QRect inner = Bar().adjusted(FrameWidth, FrameWidth, -FrameWidth, -FrameWidth);
    const QSize device = DeviceSize(inner.size(), DeviceScale(painter));
    if (FPicture.size() != device) {
        FPicture = QImage(device, QImage::Format_RGB32);
        const int h = device.height();
        for (int y = 0; y < h; ++y) {
            const double val = h > 1 ? 1.0 - static_cast<double>(y) / (h - 1) : 1.0;
            const QRgb rgb = HsvRgb(FHue, FSat / 255.0, val);
            auto *line = reinterpret_cast<QRgb *>(FPicture.scanLine(y));
            std::fill(line, line + device.width(), rgb);
        }
    }
    painter.drawImage(QRectF(inner), FPicture, QRectF(FPicture.rect()));
    PickerFrame(painter, *this, Bar());

    const double tip = Bar().right() + 2;
    const double y = YOf(FVal) + 0.5;
    QPainterPath arrow;
    arrow.moveTo(tip, y);
    arrow.lineTo(tip + ArrowWidth, y - Margin);
    arrow.lineTo(tip + ArrowWidth, y + Margin);
    arrow.closeSubpath();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(arrow, palette().color(QPalette::WindowText));
}

void TValueStrip::mousePressEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton)
        Change(ValAt(event->position().toPoint().y()));
}

void TValueStrip::mouseMoveEvent(QMouseEvent *event) {
    if (event->buttons().testFlag(Qt::LeftButton))
        Change(ValAt(event->position().toPoint().y()));
}

void TValueStrip::keyPressEvent(QKeyEvent *event) {
    const int step = KeyStep(event);
    switch (event->key()) {
    case Qt::Key_Up:
        Change(std::min(255, FVal + step));
        break;
    case Qt::Key_Down:
        Change(std::max(0, FVal - step));
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void TValueStrip::Change(int AVal) {
    if (AVal == FVal)
        return;
    SetHsv(FHue, FSat, AVal);
    if (OnChange)
        OnChange(FVal);
}

// ---------------------------------------------------------------------------------------------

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

    FBasic->OnPick = [this](int Index) { SetRgb(FBasic->Color(Index), FBasic); };
    FCustom->OnPick = [this](int Index) { SetRgb(FCustom->Color(Index), FCustom); };
    FField->OnChange = [this](int Hue, int Sat) { SetHsv(Hue, Sat, FVal, FField); };
    FStrip->OnChange = [this](int Val) { SetHsv(FHue, FSat, Val, FStrip); };
    for (QSpinBox *box : {FHueBox, FSatBox, FValBox})
        connect(box, &QSpinBox::valueChanged, this,
                [this, box] { SetHsv(FHueBox->value(), FSatBox->value(), FValBox->value(), box); });
    for (QSpinBox *box : {FRedBox, FGreenBox, FBlueBox})
        connect(box, &QSpinBox::valueChanged, this, [this, box] {
            SetRgb(QColor(FRedBox->value(), FGreenBox->value(), FBlueBox->value()), box);
        });
    connect(FHtml, &QLineEdit::textEdited, this, [this](const QString &Text) {
        static const QRegularExpression Full(QStringLiteral("^#?([0-9A-Fa-f]{6})$"));
        const QRegularExpressionMatch match = Full.match(Text);
        if (match.hasMatch())
            SetRgb(QColor::fromRgb(match.captured(1).toUInt(nullptr, 16)), FHtml);
    });
    // Whatever was left half typed, the field shows the colour again once the user leaves it.
    connect(FHtml, &QLineEdit::editingFinished, this, [this] {
        const QSignalBlocker blocker(FHtml);
        FHtml->setText(FColor.name());
    });
    connect(FAdd, &QPushButton::clicked, this, [this] { AddCustom(); });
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
