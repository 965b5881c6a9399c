#include "BoardAccessible.h"

#include "UComp.h"

#include "platform/Accessibility.h"
#include "platform/AccessibleLeaf.h"
#include "platform/Modality.h"
#include "platform/ReaderGeometry.h"
#include "platform/ScreenReader.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

// What a screen reader (or a switch) can do to the board without a keyboard: play the cursor's
// cell and move the cursor. Each action is the key that does it, posted to the board, so it
// takes the keyboard's own way, with its edges, refusals and events, and answers at once.
struct TBoardAction {
    QString (*Name)();
    Qt::Key Key;
};
const TBoardAction BoardActions[] = {
    {[] { return QAccessibleActionInterface::pressAction(); }, Qt::Key_Space},
    {[] { return QAccessibleActionInterface::scrollLeftAction(); }, Qt::Key_Left},
    {[] { return QAccessibleActionInterface::scrollRightAction(); }, Qt::Key_Right},
    {[] { return QAccessibleActionInterface::scrollUpAction(); }, Qt::Key_Up},
    {[] { return QAccessibleActionInterface::scrollDownAction(); }, Qt::Key_Down},
};

// The board's cells that show, or nothing.
std::optional<TBoardGeometry::TRange> CellsShowing(const TFiveGame &board) {
    return board.Geometry().CellsShowing(board.Width(), board.Height());
}

QStringList BoardActionNames() {
    QStringList names;
    for (const TBoardAction &action : BoardActions)
        names << action.Name();
    return names;
}

// Posts the key of the named action, unless a modal window holds the input; false for a name
// that is not the board's.
bool DoBoardAction(TFiveGame *board, const QString &name) {
    for (const TBoardAction &action : BoardActions)
        if (action.Name() == name) {
            if (board != nullptr && !RefusedByModal(board))
                QCoreApplication::postEvent(
                    board, new QKeyEvent(QEvent::KeyPress, action.Key, Qt::NoModifier));
            return true;
        }
    return false;
}

using TCell = TBoardGeometry::TCell;

// How long after a screen reader's last reading of the board its focus cell is told, and how
// long the cell waits at most, for a reader that does not read the board, in milliseconds.
constexpr qint64 ReadMoment = 100;
constexpr qint64 UnreadWait = 1000;

class TCellAccessible;
void TellFocusCell(TFiveGame *Board, bool Again = true);

// The board as a table whose rows and columns are those that show, as far as the system's
// screen readers are shown tables (ReadersTakeTables).
class TBoardAccessible : public TAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit TBoardAccessible(TFiveGame *board)
        : TAccessibleWidget(board, QAccessible::Table, QStringLiteral("棋盘")) {}
    ~TBoardAccessible() override;
    TBoardAccessible(const TBoardAccessible &) = delete;
    TBoardAccessible &operator=(const TBoardAccessible &) = delete;

    TFiveGame *Board() const { return static_cast<TFiveGame *>(widget()); }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Description) {
            ++FDescriptionReads;
            return QStringLiteral("%1列 × %2行").arg(Board()->Columns()).arg(Board()->Rows());
        }
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.disabled = !Board()->Enabled();
        return state;
    }
    int childCount() const override {
        Sweep();
        // The cell the next key starts from is always there, focused or not, so that a
        // screen reader finds it even where the window never gets the focus.
        if (const auto cell = Board()->FocusCell())
            Object(*cell);
        return static_cast<int>(FCells.size());
    }
    QAccessibleInterface *child(int index) const override {
        return index >= 0 && index < childCount()
                   ? QAccessible::accessibleInterface(FCells[static_cast<std::size_t>(index)].Id)
                   : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override;
    // The focused cell's object. None while the board itself is to be named, as Qt's UI
    // Automation bridge tells a focus on the board as one on this child. While the window comes
    // back to the front, before the board has the keyboard again: the object the board's focus
    // will be told on. Why: docs/accessibility.md#windows-ui-automation.
    QAccessibleInterface *focusChild() const override {
        const auto cell = Board()->FocusCell();
        const bool focused = Board()->hasFocus();
        const bool returning = !focused && Board()->window()->focusWidget() == Board();
        if (!cell || !(focused || returning) || FIntroducing || FAwaitingIntroduction ||
            (returning && ToIntroduce() && ScreenReaderListening()))
            return nullptr;
        return QAccessible::accessibleInterface(returning ? FocusEntry(*cell, false).Id
                                                          : Entry(*cell).Id);
    }
    QAccessibleInterface *childAt(int x, int y) const override {
        const QPoint at = Board()->mapFromGlobal(PointFromScreenReaders(QPoint(x, y), Board()));
        const auto cell = Board()->Geometry().CellAt(at.x(), at.y());
        return cell && Showing(*cell) ? Object(*cell) : nullptr;
    }

    QStringList actionNames() const override {
        return BoardActionNames() + QAccessibleWidget::actionNames();
    }
    void doAction(const QString &name) override {
        if (!DoBoardAction(Board(), name))
            QAccessibleWidget::doAction(name);
    }

    void *interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableInterface && ReadersTakeTables())
            return static_cast<QAccessibleTableInterface *>(this);
        return TAccessibleWidget::interface_cast(type);
    }

    int rowCount() const override {
        const auto shown = CellsShowing(*Board());
        return shown ? static_cast<int>(shown->Last.Y - shown->First.Y + 1) : 0;
    }
    int columnCount() const override {
        const auto shown = CellsShowing(*Board());
        return shown ? static_cast<int>(shown->Last.X - shown->First.X + 1) : 0;
    }
    QAccessibleInterface *cellAt(int row, int column) const override {
        const auto shown = CellsShowing(*Board());
        if (!shown || row < 0 || column < 0)
            return nullptr;
        const TCell cell{shown->First.X + column, shown->First.Y + row};
        return shown->Contains(cell) ? Object(cell) : nullptr;
    }
    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    QString columnDescription(int) const override { return {}; }
    QString rowDescription(int) const override { return {}; }
    // Nothing is selected on the board: the cursor is its focus.
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface *> selectedCells() const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent *) override {}

    // The cell's object, made if there is none.
    QAccessibleInterface *Object(const TCell &cell) const;
    // Tells that the cell holds the focus. Again: a screen reader may be on the cell's object
    // already (after a key or a move there), and takes it up again only as another object.
    // Otherwise (the focus coming back) the object stays, unless what the cell holds has
    // changed since it was told.
    void TellFocus(const TCell &cell, bool again = true);
    // Tells what the cell holds now, as its focus told again, or as a notice when a window
    // is about to open: a screen reader drops a focus event that a newer one closely follows.
    void TellContent(const TCell &cell, bool windowFollows);
    // How many times the focus was told, so that a later telling can see it is not needed.
    std::uint64_t Told() const { return FTold; }
    // Whether a screen reader is yet to hear the board itself at this size.
    bool ToIntroduce() const {
        return FIntroduced != std::pair(Board()->Columns(), Board()->Rows());
    }
    // Tells that the board itself holds the focus, and once a screen reader has read it (its
    // name and its size), that the focus cell does; the texts announced meanwhile wait.
    void Introduce();
    // Whether the focus cell is yet to follow an introduction.
    bool Introducing() const { return FIntroducing; }
    // The focus is coming in, and is told once the event loop runs: the board, if it is to be
    // named, or its focus cell, whose object the toolkit may tell meanwhile as the board's
    // focus child, and which is made ready for that now.
    void FocusComing();
    // The queued telling that follows has come: the board is no longer awaiting it.
    void EndAwaiting() { FAwaitingIntroduction = false; }

private:
    struct TEntry {
        TCell Cell;
        QAccessible::Id Id;
    };
    bool Showing(const TCell &cell) const {
        const auto showing = CellsShowing(*Board());
        return showing && showing->Contains(cell);
    }
    // Drops the objects of cells that no longer show, once for each change of what shows.
    void Sweep() const;
    QAccessible::Id Make(const TCell &cell) const;
    // The cell's entry, made if there is none.
    TEntry &Entry(const TCell &cell) const;
    // The cell's entry as the focus is told on it, again or not (TellFocus), counted as told.
    TEntry &FocusEntry(const TCell &cell, bool again) const;

    // The cells' objects, the oldest first.
    mutable std::vector<TEntry> FCells;
    // What showed at the last sweep: the geometry and the board's size.
    mutable std::array<TBoardGeometry::Pixel, 7> FSweptFor{};
    // The object the focus was told on last, and what its cell held then.
    mutable QAccessible::Id FFocusId = 0;
    mutable int FFocusValue = -1;
    std::uint64_t FTold = 0;
    mutable std::uint64_t FDescriptionReads = 0;
    std::optional<std::pair<std::int32_t, std::int32_t>> FIntroduced;
    bool FIntroducing = false;
    bool FAwaitingIntroduction = false;
};

// A cell's own object. Its column and row never change; its name follows the cell's content.
// Its "Press" plays it, as a click on it would; its "SetFocus" moves the cursor to it.
class TCellAccessible : public TAccessibleLeaf, public QAccessibleTableCellInterface {
public:
    TCellAccessible(TFiveGame *board, TCell cell) : FBoard(board), FCell(cell) {}

    bool isValid() const override { return FBoard != nullptr; }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override {
        return FBoard != nullptr && FBoard->window() != nullptr ? FBoard->window()->windowHandle()
                                                                : nullptr;
    }
    QAccessibleInterface *parent() const override {
        return QAccessible::queryAccessibleInterface(FBoard.data());
    }

    QString text(QAccessible::Text t) const override {
        if (FBoard == nullptr || t != QAccessible::Name)
            return {};
        return BoardAccessibility::CellName(
            FCell.X, FCell.Y,
            FBoard->Cell(static_cast<std::int32_t>(FCell.X), static_cast<std::int32_t>(FCell.Y)));
    }
    QRect rect() const override {
        if (FBoard == nullptr)
            return {};
        const QRect shown = ShownPart(*FBoard, FCell);
        return RectForScreenReaders(QRect(FBoard->mapToGlobal(shown.topLeft()), shown.size()),
                                    FBoard);
    }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QStringList actionNames() const override { return BoardActionNames(); }
    void doAction(const QString &name) override {
        if (FBoard == nullptr || RefusedByModal(FBoard))
            return;
        if (name == QAccessibleActionInterface::pressAction())
            Queue(TStep::Click);
        else if (name == QAccessibleActionInterface::setFocusAction())
            Queue(TStep::Focus);
        else
            DoBoardAction(FBoard, name);
    }
    void *interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableCellInterface && ReadersTakeTables())
            return static_cast<QAccessibleTableCellInterface *>(this);
        return TAccessibleLeaf::interface_cast(type);
    }

    int rowIndex() const override {
        const auto shown = Range();
        return shown && shown->Contains(FCell) ? static_cast<int>(FCell.Y - shown->First.Y) : -1;
    }
    int columnIndex() const override {
        const auto shown = Range();
        return shown && shown->Contains(FCell) ? static_cast<int>(FCell.X - shown->First.X) : -1;
    }
    int rowExtent() const override { return 1; }
    int columnExtent() const override { return 1; }
    QList<QAccessibleInterface *> rowHeaderCells() const override { return {}; }
    QList<QAccessibleInterface *> columnHeaderCells() const override { return {}; }
    bool isSelected() const override { return false; }
    QAccessibleInterface *table() const override { return parent(); }

    QAccessible::State state() const override {
        QAccessible::State state;
        state.focusable = true;
        state.selectable = true;
        const auto focus = FBoard != nullptr ? FBoard->FocusCell() : std::nullopt;
        state.focused = FBoard != nullptr && FBoard->hasFocus() && focus == FCell;
        state.disabled = FBoard == nullptr || !FBoard->Enabled();
        return state;
    }

private:
    std::optional<TBoardGeometry::TRange> Range() const {
        return FBoard != nullptr ? CellsShowing(*FBoard) : std::nullopt;
    }
    // The part of a cell's square that shows, in the board's pixels.
    static QRect ShownPart(const TFiveGame &board, const TCell &cell) {
        const TBoardGeometry grid = board.Geometry();
        const auto clamp = [](TBoardGeometry::Pixel v) {
            return static_cast<int>(std::clamp<TBoardGeometry::Pixel>(v, -(1 << 28), 1 << 28));
        };
        const QRect square(
            QPoint(clamp(grid.ColumnLeft(cell.X)), clamp(grid.RowTop(cell.Y))),
            QPoint(clamp(grid.ColumnLeft(cell.X + 1)) - 1, clamp(grid.RowTop(cell.Y + 1)) - 1));
        return square & board.rect();
    }
    // What the cell's actions do from the event loop, so that they answer at once: a click in
    // the middle of what shows of the cell (the focus, as a click gives it, then the press and
    // the release, which take a click's way with their refusals, a stopped board, and their
    // events), or the cursor put on the cell with the keyboard's focus on the board. While the
    // input is held they wait, and a modal window that then holds the input refuses them, as a
    // click.
    enum class TStep { Click, Focus };
    static void Carry(TFiveGame *board, const TCell &cell, TStep step) {
        const QRect shown = board != nullptr ? ShownPart(*board, cell) : QRect();
        if (shown.isEmpty())
            return;
        if (step == TStep::Focus) {
            board->SetCursorCell(cell);
            return;
        }
        board->setFocus(Qt::MouseFocusReason);
        const QPointF at = QRectF(shown).center();
        const QPointF screen = board->mapToGlobal(at);
        QMouseEvent press(QEvent::MouseButtonPress, at, screen, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(board, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, screen, Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(board, &release);
    }
    void Queue(TStep step) const {
        QMetaObject::invokeMethod(
            FBoard.data(),
            [board = FBoard, cell = FCell, step] {
                RunUnlessBlocked(board, [board, cell, step] { Carry(board, cell, step); });
            },
            Qt::QueuedConnection);
    }

    QPointer<TFiveGame> FBoard;
    TCell FCell;
};

TBoardAccessible::~TBoardAccessible() {
    for (const TEntry &entry : FCells)
        QAccessible::deleteAccessibleInterface(entry.Id);
}

int TBoardAccessible::indexOfChild(const QAccessibleInterface *child) const {
    for (std::size_t i = 0; i < FCells.size(); ++i)
        if (QAccessible::accessibleInterface(FCells[i].Id) == child)
            return static_cast<int>(i);
    return -1;
}

void TBoardAccessible::Sweep() const {
    const TFiveGame *board = Board();
    const TBoardGeometry grid = board->Geometry();
    const std::array<TBoardGeometry::Pixel, 7> now{grid.HDistance, grid.VDistance, grid.CellWidth,
                                                   grid.Columns,   grid.Rows,      board->Width(),
                                                   board->Height()};
    if (now == FSweptFor)
        return;
    FSweptFor = now;
    std::erase_if(FCells, [this](const TEntry &entry) {
        if (Showing(entry.Cell))
            return false;
        QAccessible::deleteAccessibleInterface(entry.Id);
        return true;
    });
}

QAccessible::Id TBoardAccessible::Make(const TCell &cell) const {
    // Qt's cache owns it from here; the board's interface deletes it from the cache.
    auto *object = new TCellAccessible(Board(), cell);
    return QAccessible::registerAccessibleInterface(object); // NOLINT(*NewDeleteLeaks)
}

TBoardAccessible::TEntry &TBoardAccessible::Entry(const TCell &cell) const {
    Sweep();
    for (TEntry &entry : FCells)
        if (entry.Cell == cell)
            return entry;
    // At most as many as show: the oldest gives way.
    const auto showing = CellsShowing(*Board());
    const TBoardGeometry::Pixel most = showing ? showing->Count() : 0;
    if (!FCells.empty() && static_cast<TBoardGeometry::Pixel>(FCells.size()) >= most) {
        QAccessible::deleteAccessibleInterface(FCells.front().Id);
        FCells.erase(FCells.begin());
    }
    return FCells.emplace_back(TEntry{cell, Make(cell)});
}

QAccessibleInterface *TBoardAccessible::Object(const TCell &cell) const {
    return QAccessible::accessibleInterface(Entry(cell).Id);
}

TBoardAccessible::TEntry &TBoardAccessible::FocusEntry(const TCell &cell, bool again) const {
    TEntry &entry = Entry(cell);
    const int value =
        Board()->Cell(static_cast<std::int32_t>(cell.X), static_cast<std::int32_t>(cell.Y));
    if (entry.Id == FFocusId && (again || value != FFocusValue)) {
        QAccessible::deleteAccessibleInterface(entry.Id);
        entry.Id = Make(cell);
    }
    FFocusId = entry.Id;
    FFocusValue = value;
    return entry;
}

void TBoardAccessible::FocusComing() {
    if (ToIntroduce()) {
        FAwaitingIntroduction = true;
        return;
    }
    if (const auto cell = Board()->FocusCell())
        FocusEntry(*cell, false);
}

void TBoardAccessible::TellFocus(const TCell &cell, bool again) {
    FAwaitingIntroduction = false;
    TEntry &entry = FocusEntry(cell, again);
    ++FTold;
    QAccessibleEvent event(Board(), QAccessible::Focus);
    event.setChild(static_cast<int>(&entry - FCells.data()));
    NotifyAccessibility(event);
}

void TBoardAccessible::Introduce() {
    FIntroduced = std::pair(Board()->Columns(), Board()->Rows());
    FIntroducing = true;
    FAwaitingIntroduction = false;
    const std::uint64_t told = FTold;
    QAccessibleEvent event(Board(), QAccessible::Focus);
    NotifyAccessibility(event);
    // The cell follows once the reader has stopped reading the board for a moment (a second
    // at most): docs/accessibility.md, "The board named once a size".
    auto *wait = new QTimer(Board());
    auto hold = std::make_shared<TAnnouncementHold>();
    QElapsedTimer since;
    since.start();
    std::uint64_t reads = FDescriptionReads;
    std::optional<qint64> readAt;
    wait->setInterval(10);
    QObject::connect(wait, &QTimer::timeout, wait,
                     [this, wait, hold, since, readAt, told, reads]() mutable {
                         if (FDescriptionReads != reads) {
                             reads = FDescriptionReads;
                             readAt = since.elapsed();
                         }
                         const bool ready = (readAt && since.elapsed() - *readAt >= ReadMoment) ||
                                            since.elapsed() >= UnreadWait;
                         if (FTold == told && !ready)
                             return;
                         wait->stop();
                         wait->deleteLater();
                         FIntroducing = false;
                         if (FTold == told)
                             TellFocusCell(Board(), false);
                         hold.reset();
                     });
    wait->start();
}

void TBoardAccessible::TellContent(const TCell &cell, bool windowFollows) {
    if (!windowFollows) {
        TellFocus(cell);
        return;
    }
    AnnounceNow(Object(cell)->text(QAccessible::Name), true);
}

QAccessibleInterface *BoardFactory(const QString &className, QObject *object) {
    if (className == QLatin1String("TFiveGame") && object != nullptr && object->isWidgetType())
        return new TBoardAccessible(static_cast<TFiveGame *>(object));
    return nullptr;
}

TBoardAccessible *BoardInterface(TFiveGame *board) {
    return dynamic_cast<TBoardAccessible *>(QAccessible::queryAccessibleInterface(board));
}

// Tells a screen reader, while the board has the focus, that its focus cell is the one to
// speak: after a key, a move or a refusal (Again), whether or not the cell is another one, and
// when the focus comes back (TBoardAccessible::TellFocus).
void TellFocusCell(TFiveGame *Board, bool Again) {
    if (!HoldsFocus(Board))
        return;
    const auto cell = Board->FocusCell();
    TBoardAccessible *board = BoardInterface(Board);
    if (cell && board != nullptr)
        board->TellFocus(*cell, Again);
}

class TBoardReader : public TBoardWatcher {
public:
    void FocusCellChanged(TFiveGame *Board) override { TellFocusCell(Board); }

    // What the focus cell holds after a move or a refusal there.
    void CellPlayed(TFiveGame *Board, bool Won) override {
        if (!HoldsFocus(Board))
            return;
        const auto cell = Board->FocusCell();
        TBoardAccessible *board = BoardInterface(Board);
        if (cell && board != nullptr)
            board->TellContent(*cell, Won);
    }

    // Queued, after the toolkit's own news of the board's focus. At a new size the board is
    // introduced first (docs/accessibility.md, "The board named once a size"); a key, a move
    // or an introduction under way makes this unneeded.
    void FocusEntered(TFiveGame *Board) override {
        TBoardAccessible *board = BoardInterface(Board);
        if (board == nullptr)
            return;
        board->FocusComing();
        QMetaObject::invokeMethod(
            Board,
            [target = QPointer<TFiveGame>(Board), told = board->Told()] {
                TBoardAccessible *now = target != nullptr ? BoardInterface(target) : nullptr;
                if (now != nullptr)
                    now->EndAwaiting();
                if (now == nullptr || now->Told() != told || now->Introducing())
                    return;
                if (now->ToIntroduce() && HoldsFocus(target) && ScreenReaderListening())
                    now->Introduce();
                else
                    TellFocusCell(target, false);
            },
            Qt::QueuedConnection);
    }
};

} // namespace

void InstallBoardAccessibility() {
    InstallAccessibleFactory(BoardFactory);
    static TBoardReader reader;
    TFiveGame::SetWatcher(&reader);
}

namespace BoardAccessibility {

QString CellName(long long X, long long Y, int Value) {
    const QString content = Value == 1   ? SideName(LpP1)
                            : Value == 2 ? SideName(LpP2)
                                         : QStringLiteral("空");
    return QStringLiteral("第%1列第%2行，%3").arg(X + 1).arg(Y + 1).arg(content);
}

} // namespace BoardAccessibility
