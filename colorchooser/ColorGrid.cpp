/*
 * Draws a fixed grid of colour cells, lets the mouse and keyboard choose among them, and presents
 * it to screen readers as a table. Cells are numbered row by row from zero, and CellRect turns a
 * number into pixels for painting, repaint requests and the accessible cells alike. The current
 * cell, which the arrow keys move, is kept apart from the selected one, which Pick sets before it
 * calls OnPick. A move of the current cell also goes to the screen reader while the grid has the
 * focus.
 */
#include "ColorGrid.h"

#include "Drawing.h"

#include "platform/Accessibility.h"
#include "platform/AccessibleLeaf.h"
#include "platform/ReaderGeometry.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <vector>

using namespace ChooserDrawing;

namespace {

constexpr int CellWidth = 28;
constexpr int CellHeight = 22;
// Leaves a swatch of 20 by 14 in a cell of 28 by 22. The margin gives room for the swatch's own
// frame and, outside that, the focus frame along the cell's edge.
constexpr int SwatchInset = 4;

} // namespace

// A grid to screen readers: a table whose cells are named by their colours. Each cell is an
// object of its own, so that a screen reader, which speaks a focus change only to another
// object, speaks every step of the keyboard's current cell.
class TColorCellAccessible : public TAccessibleLeaf {
public:
    TColorCellAccessible(TColorGrid *grid, int index) : FGrid(grid), FIndex(index) {}

    // The pointer clears itself when the grid is destroyed, so a cell outliving its grid reports
    // itself invalid instead of reaching a dead widget.
    bool isValid() const override { return FGrid != nullptr; }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override {
        return FGrid != nullptr ? FGrid->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface *parent() const override {
        return QAccessible::queryAccessibleInterface(FGrid.data());
    }
    QString text(QAccessible::Text t) const override {
        // Read from the grid on each call, so a cell refilled by SetColor gives its new name, such
        // as #ffffff for white.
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
    // One id per cell; 0 marks a cell whose object has not been asked for yet.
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
        // A reference, so that the id registered below is stored for later calls; the vector is
        // mutable because this method is const.
        QAccessible::Id &id = FCells[static_cast<std::size_t>(index)];
        if (id == 0) {
            // Qt's cache owns it from here; the grid's interface deletes it from the cache.
            auto *cell = new TColorCellAccessible(Grid(), index);
            id = QAccessible::registerAccessibleInterface(cell); // NOLINT(*NewDeleteLeaks)
        }
        return QAccessible::accessibleInterface(id);
    }
    int indexOfChild(const QAccessibleInterface *child) const override {
        // Cells without an object are skipped, not created: an interface that was handed out
        // already has its id here.
        for (std::size_t i = 0; i < FCells.size(); ++i)
            if (FCells[i] != 0 && QAccessible::accessibleInterface(FCells[i]) == child)
                return static_cast<int>(i);
        return -1;
    }
    QAccessibleInterface *focusChild() const override {
        return Grid()->hasFocus() ? child(Grid()->Current()) : nullptr;
    }
    QAccessibleInterface *childAt(int x, int y) const override {
        // The reverse of the cell's rect(): from the reader's coordinates to global ones, then to
        // the grid's own.
        const QPoint at = Grid()->mapFromGlobal(PointFromScreenReaders(QPoint(x, y), Grid()));
        for (int i = 0; i < Grid()->Count(); ++i)
            if (Grid()->CellRect(i).contains(at))
                return child(i);
        return nullptr;
    }

private:
    mutable std::vector<QAccessible::Id> FCells;
};

// Returning null for another class leaves the object to other factories. The cast relies on the
// class name matched just before it.
QAccessibleInterface *ChooserFactory(const QString &className, QObject *object) {
    if (className == QLatin1String("TColorGrid") && object != nullptr && object->isWidgetType())
        return new TColorGridAccessible(static_cast<TColorGrid *>(object));
    return nullptr;
}

// Tells screen readers that the grid's current cell holds the focus.
void TellCurrent(TColorGrid *Grid) {
    // Without this check, a change made while the focus is elsewhere would pull the reader over to
    // the grid.
    if (!Grid->hasFocus())
        return;
    QAccessibleEvent event(Grid, QAccessible::Focus);
    event.setChild(Grid->Current());
    NotifyAccessibility(event);
}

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

// A list of another length is ignored whole, so that there is one colour for each cell that
// paintEvent reads.
void TColorGrid::SetColors(const QList<QColor> &Value) {
    if (Value.size() != Count())
        return;
    FColors = Value;
    update();
}

void TColorGrid::SetCurrent(int Index) {
    // Clamping needs at least one cell: with none, the upper bound would fall below the lower.
    Index = std::clamp(Index, 0, Count() - 1);
    update(CellRect(FCurrent));
    const bool moved = Index != FCurrent;
    FCurrent = Index;
    update(CellRect(FCurrent));
    // Told only after FCurrent has changed, since the event takes its cell from there, and only on
    // a real move.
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
            // The focus may have gone again by the time this runs; TellCurrent checks and then
            // says nothing.
            if (grid != nullptr)
                TellCurrent(grid);
        },
        Qt::QueuedConnection);
}

// An index of -1 means no selection; the chooser sets it once its colour no longer matches the
// selected cell.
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
    // With 8 columns, index 10 is column 2 of row 1, so its corner lies at x 56, y 22.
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
    // Negative positions need their own test, because division rounds toward zero: x of -5 gives
    // column 0. The column is tested too, as column 8 of row 0 would otherwise become index 8, the
    // first cell of the next row.
    if (at.x() < 0 || at.y() < 0 || column >= FColumns || row >= FRows)
        return;
    SetCurrent(row * FColumns + column);
    Pick(FCurrent);
}

// Arrows stop at the edges instead of wrapping: with 8 columns, Right on index 7 stays there. They
// move only the current cell; Space picks it.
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

// Picking the selected cell again still calls OnPick, though SetSelected then does nothing. The
// selection comes first, so the handler already sees it and may clear it.
void TColorGrid::Pick(int Index) {
    SetSelected(Index);
    if (OnPick)
        OnPick(Index);
}
