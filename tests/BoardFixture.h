#pragma once
// A board on screen (offscreen) whose repaint requests and events are written to one log, in
// the order they happen: "repaint", "success P1", "error P2", "win P1", ...

#include "UComp/UComp.h"

#include <QStringList>
#include <QtTest>

class LoggingBoard : public TFiveGame {
public:
    QStringList Log;
    void Invalidate() override {
        Log << "repaint";
        TFiveGame::Invalidate();
    }
};

inline QString SideName(TLastPlayer p) {
    return p == LpP1 ? "P1" : "P2";
}

struct BoardFixture {
    LoggingBoard Board;

    explicit BoardFixture(bool withEvents = true) {
        if (withEvents) {
            Board.SetSuccessEvent([this](TObject *s, TLastPlayer p) { Record(s, "success", p); });
            Board.SetErrorEvent([this](TObject *s, TLastPlayer p) { Record(s, "error", p); });
            Board.SetWinEvent([this](TObject *s, TLastPlayer p) { Record(s, "win", p); });
        }
        Board.resize(400, 300);
        Board.show();
        QVERIFY(QTest::qWaitForWindowExposed(&Board));
        Board.Log.clear();
    }

    void Record(TObject *sender, const char *event, TLastPlayer p) {
        QCOMPARE(sender, static_cast<TObject *>(&Board));
        Board.Log << QString("%1 %2").arg(event, SideName(p));
    }

    // The log since the last call.
    QStringList Take() { return std::exchange(Board.Log, {}); }

    QPoint CellCentre(int x, int y) const {
        const int w = Board.CellWidth();
        return {Board.HDistance() + x * w + w / 2, Board.VDistance() + y * w + w / 2};
    }
    void Press(QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(&Board, button, {}, at);
    }
    void Move(int x, int y) { Press(CellCentre(x, y)); }

    // Lays out a position: one string a row, 'x' player one, 'o' player two, '.' empty.
    // Returns the cell marked '*', left empty.
    QPoint Setup(const QStringList &art) {
        Board.SetRows(static_cast<int>(art.size()));
        Board.SetColumns(static_cast<int>(art.first().size()));
        Board.ReStart();
        QPoint marked(-1, -1);
        for (int y = 0; y < art.size(); ++y)
            for (int x = 0; x < art[y].size(); ++x) {
                if (art[y][x] == 'x')
                    Board.AddP1Chessman(x, y);
                else if (art[y][x] == 'o')
                    Board.AddP2Chessman(x, y);
                else if (art[y][x] == '*')
                    marked = QPoint(x, y);
            }
        Take();
        return marked;
    }

    int StoneCount() const {
        int count = 0;
        for (int x = 0; x < Board.Columns(); ++x)
            for (int y = 0; y < Board.Rows(); ++y)
                count += Board.Cell(x, y) != 0;
        return count;
    }
};
