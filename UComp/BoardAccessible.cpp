#include "BoardAccessible.h"

#include "UComp.h"

#include "platform/Accessibility.h"
#include "platform/AccessibleLeaf.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>

namespace {

class TCursorCellAccessible;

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

class TBoardAccessible : public QAccessibleWidget {
public:
    explicit TBoardAccessible(TFiveGame *board)
        : QAccessibleWidget(board, QAccessible::Table, QStringLiteral("棋盘")) {}
    ~TBoardAccessible() override;
    TBoardAccessible(const TBoardAccessible &) = delete;
    TBoardAccessible &operator=(const TBoardAccessible &) = delete;

    TFiveGame *Board() const { return static_cast<TFiveGame *>(widget()); }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Description)
            return QStringLiteral("%1列 × %2行").arg(Board()->Columns()).arg(Board()->Rows());
        return QAccessibleWidget::text(t);
    }
    int childCount() const override { return HasCell() ? 1 : 0; }
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *focusChild() const override {
        return Board()->hasFocus() ? child(0) : nullptr;
    }
    QAccessibleInterface *childAt(int x, int y) const override;

    QStringList actionNames() const override {
        return BoardActionNames() + QAccessibleWidget::actionNames();
    }
    void doAction(const QString &name) override {
        if (!DoBoardAction(Board(), name))
            QAccessibleWidget::doAction(name);
    }

    // The cursor's cell, when there is one that exists.
    bool HasCell() const {
        const auto cell = Board()->CursorCell();
        return cell && cell->X < Board()->Columns() && cell->Y < Board()->Rows();
    }

private:
    mutable QAccessible::Id FCellId = 0;
};

// The cell under the keyboard cursor: one object that follows the cursor.
class TCursorCellAccessible : public TAccessibleLeaf {
public:
    explicit TCursorCellAccessible(TFiveGame *board) : FBoard(board) {}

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
        const auto cell = FBoard != nullptr ? FBoard->CursorCell() : std::nullopt;
        if (t != QAccessible::Name || !cell)
            return {};
        return BoardAccessibility::CellName(
            cell->X, cell->Y,
            FBoard->Cell(static_cast<std::int32_t>(cell->X), static_cast<std::int32_t>(cell->Y)));
    }
    QRect rect() const override {
        const auto cell = FBoard != nullptr ? FBoard->CursorCell() : std::nullopt;
        if (!cell)
            return {};
        const TBoardGeometry grid = FBoard->Geometry();
        const auto clamp = [](TBoardGeometry::Pixel v) {
            return static_cast<int>(std::clamp<TBoardGeometry::Pixel>(v, -(1 << 28), 1 << 28));
        };
        const QRect square(
            QPoint(clamp(grid.ColumnLeft(cell->X)), clamp(grid.RowTop(cell->Y))),
            QPoint(clamp(grid.ColumnLeft(cell->X + 1)) - 1, clamp(grid.RowTop(cell->Y + 1)) - 1));
        const QRect shown = square & FBoard->rect();
        return QRect(FBoard->mapToGlobal(shown.topLeft()), shown.size());
    }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QStringList actionNames() const override { return BoardActionNames(); }
    void doAction(const QString &name) override { DoBoardAction(FBoard, name); }

    QAccessible::State state() const override {
        QAccessible::State state;
        state.focusable = true;
        state.selectable = true;
        state.focused = FBoard != nullptr && FBoard->hasFocus();
        state.disabled = FBoard == nullptr || !FBoard->isEnabled();
        return state;
    }

private:
    QPointer<TFiveGame> FBoard;
};

TBoardAccessible::~TBoardAccessible() {
    if (FCellId != 0)
        QAccessible::deleteAccessibleInterface(FCellId);
}

QAccessibleInterface *TBoardAccessible::child(int index) const {
    if (index != 0 || !HasCell())
        return nullptr;
    if (FCellId == 0) {
        // Qt's cache owns it from here; the board's interface deletes it from the cache.
        auto *cell = new TCursorCellAccessible(Board());
        FCellId = QAccessible::registerAccessibleInterface(cell); // NOLINT(*NewDeleteLeaks)
    }
    return QAccessible::accessibleInterface(FCellId);
}

int TBoardAccessible::indexOfChild(const QAccessibleInterface *child) const {
    return FCellId != 0 && child == QAccessible::accessibleInterface(FCellId) ? 0 : -1;
}

QAccessibleInterface *TBoardAccessible::childAt(int x, int y) const {
    QAccessibleInterface *cell = child(0);
    return cell != nullptr && cell->rect().contains(x, y) ? cell : nullptr;
}

QAccessibleInterface *BoardFactory(const QString &className, QObject *object) {
    if (className == QLatin1String("TFiveGame") && object != nullptr && object->isWidgetType())
        return new TBoardAccessible(static_cast<TFiveGame *>(object));
    return nullptr;
}

void Notify(TFiveGame *board, QAccessible::Event type) {
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(board);
    if (iface == nullptr || iface->childCount() == 0)
        return;
    QAccessibleEvent event(board, type);
    event.setChild(0);
    NotifyAccessibility(event);
}

} // namespace

void InstallBoardAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(BoardFactory);
        return true;
    }();
    (void)installed;
}

namespace BoardAccessibility {

QString CellName(long long X, long long Y, int Value) {
    const QString content = Value == 1   ? PlayerOneName
                            : Value == 2 ? PlayerTwoName
                                         : QStringLiteral("空");
    return QStringLiteral("第%1列第%2行，%3").arg(X + 1).arg(Y + 1).arg(content);
}

void CursorMoved(TFiveGame *Board) {
    if (Board->hasFocus())
        Notify(Board, QAccessible::Focus);
    Notify(Board, QAccessible::NameChanged);
}

void CellChanged(TFiveGame *Board) {
    Notify(Board, QAccessible::NameChanged);
}

} // namespace BoardAccessibility
