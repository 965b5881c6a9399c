#include "BoardAccessible.h"

#include "UComp.h"

#include "platform/Accessibility.h"
#include "platform/AccessibleLeaf.h"
#include "platform/ReaderGeometry.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QKeyEvent>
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

QStringList BoardActionNames() {
    QStringList names;
    for (const TBoardAction &action : BoardActions)
        names << action.Name();
    return names;
}

// Posts the key of the named action; false for a name that is not the board's.
bool DoBoardAction(TFiveGame *board, const QString &name) {
    for (const TBoardAction &action : BoardActions)
        if (action.Name() == name) {
            if (board != nullptr)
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
void TellFocusCell(TFiveGame *Board);

class TBoardAccessible : public TAccessibleWidget {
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
    QAccessibleInterface *focusChild() const override {
        const auto cell = Board()->FocusCell();
        return Board()->hasFocus() && cell ? Object(*cell) : nullptr;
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

    // The cell's object, made if there is none.
    QAccessibleInterface *Object(const TCell &cell) const;
    // Tells that the cell holds the focus, through a new object if the last one told was its.
    void TellFocus(const TCell &cell);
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

private:
    struct TEntry {
        TCell Cell;
        QAccessible::Id Id;
    };
    bool Showing(const TCell &cell) const {
        const auto showing = Board()->Geometry().CellsShowing(Board()->Width(), Board()->Height());
        return showing && showing->Contains(cell);
    }
    // Drops the objects of cells that no longer show, once for each change of what shows.
    void Sweep() const;
    QAccessible::Id Make(const TCell &cell) const;
    // The cell's entry, made if there is none.
    TEntry &Entry(const TCell &cell) const;

    // The cells' objects, the oldest first.
    mutable std::vector<TEntry> FCells;
    // What showed at the last sweep: the geometry and the board's size.
    mutable std::array<TBoardGeometry::Pixel, 7> FSweptFor{};
    QAccessible::Id FFocusId = 0;
    std::uint64_t FTold = 0;
    mutable std::uint64_t FDescriptionReads = 0;
    std::optional<std::pair<std::int32_t, std::int32_t>> FIntroduced;
    bool FIntroducing = false;
};

// A cell's own object. Its column and row never change; its name follows the cell's content.
class TCellAccessible : public TAccessibleLeaf {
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
        const TBoardGeometry grid = FBoard->Geometry();
        const auto clamp = [](TBoardGeometry::Pixel v) {
            return static_cast<int>(std::clamp<TBoardGeometry::Pixel>(v, -(1 << 28), 1 << 28));
        };
        const QRect square(
            QPoint(clamp(grid.ColumnLeft(FCell.X)), clamp(grid.RowTop(FCell.Y))),
            QPoint(clamp(grid.ColumnLeft(FCell.X + 1)) - 1, clamp(grid.RowTop(FCell.Y + 1)) - 1));
        const QRect shown = square & FBoard->rect();
        return RectForScreenReaders(QRect(FBoard->mapToGlobal(shown.topLeft()), shown.size()),
                                    FBoard);
    }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QStringList actionNames() const override { return BoardActionNames(); }
    void doAction(const QString &name) override { DoBoardAction(FBoard, name); }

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
    const auto showing = Board()->Geometry().CellsShowing(Board()->Width(), Board()->Height());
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

void TBoardAccessible::TellFocus(const TCell &cell) {
    TEntry &entry = Entry(cell);
    if (entry.Id == FFocusId) {
        QAccessible::deleteAccessibleInterface(entry.Id);
        entry.Id = Make(cell);
    }
    FFocusId = entry.Id;
    ++FTold;
    QAccessibleEvent event(Board(), QAccessible::Focus);
    event.setChild(static_cast<int>(&entry - FCells.data()));
    NotifyAccessibility(event);
}

void TBoardAccessible::Introduce() {
    FIntroduced = std::pair(Board()->Columns(), Board()->Rows());
    FIntroducing = true;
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
                             TellFocusCell(Board());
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
// speak: after a key, a move or a refusal, whether or not the cell is another one. Screen
// readers speak a focus change only to another object, so the same cell told again is told
// through a new object for it.
void TellFocusCell(TFiveGame *Board) {
    if (!HoldsFocus(Board))
        return;
    const auto cell = Board->FocusCell();
    TBoardAccessible *board = BoardInterface(Board);
    if (cell && board != nullptr)
        board->TellFocus(*cell);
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
        QMetaObject::invokeMethod(
            Board,
            [target = QPointer<TFiveGame>(Board), told = board->Told()] {
                TBoardAccessible *now = target != nullptr ? BoardInterface(target) : nullptr;
                if (now == nullptr || now->Told() != told || now->Introducing())
                    return;
                if (now->ToIntroduce() && HoldsFocus(target) && ScreenReaderListening())
                    now->Introduce();
                else
                    TellFocusCell(target);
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
