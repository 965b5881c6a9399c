#pragma once
// A logging board on screen (offscreen), 400 x 300, its events bound to the log.

#include "BoardPoints.h"
#include "LoggingBoard.h"

#include <QtTest>

#include <utility>

struct BoardFixture {
    LoggingBoard Board;

    explicit BoardFixture(bool withEvents = true) {
        if (withEvents)
            Board.LogEvents();
        Board.resize(400, 300);
        Board.show();
        QVERIFY(QTest::qWaitForWindowExposed(&Board));
        Board.Log.clear();
    }
    ~BoardFixture() { QCOMPARE(Board.ForeignSenders, 0); }
    BoardFixture(const BoardFixture &) = delete;
    BoardFixture &operator=(const BoardFixture &) = delete;

    // The log since the last call.
    QStringList Take() { return std::exchange(Board.Log, {}); }

    void Press(QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(&Board, button, {}, at);
    }
    void Move(int x, int y) { Press(CellCentre(Board, x, y)); }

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
