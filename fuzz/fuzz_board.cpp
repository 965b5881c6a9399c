// The board under any sequence of operations: moves by mouse, direct placements, resizes to
// any size, clearing, property writes and paints. A plain model of the rules predicts every
// cell, every repaint request and every event; any difference aborts.

#include "BoardPoints.h"
#include "LoggingBoard.h"
#include "RulesModel.h"
#include "platform/Errors.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using Pixel = std::int64_t;

// The forward steps of the four lines through a cell.
constexpr int Directions[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};

// Whether a point can be named in the board's 32-bit coordinates.
bool Fits(Pixel x, Pixel y) {
    // Both bounds are included. Callers hold points in 64 bits and ask here before narrowing,
    // since a cast first would wrap a far point onto some other cell.
    return x >= INT32_MIN && x <= INT32_MAX && y >= INT32_MIN && y <= INT32_MAX;
}

// Aborting makes the fuzzer keep the input that led here.
[[noreturn]] void Fail(const std::string &what) {
    std::fprintf(stderr, "board and model disagree: %s\n", what.c_str());
    std::abort();
}

void Check(bool ok, const std::string &what) {
    if (!ok)
        Fail(what);
}

// One board and its model, driven side by side. Each operation is applied to both, and the log
// entries the model predicts are appended to Expected; an operation that appends nothing thereby
// claims that the board logs nothing.
struct Run {
    LoggingBoard Board;
    TRulesModel M;
    bool Enabled = true;
    QStringList Expected;

    Run() {
        Board.LogEvents();
        // This replaces the success handler LogEvents has just bound, so it must come after it and
        // has to record the event itself. The entry is written before the turn is handed over.
        Board.SetSuccessEvent([this](TObject *s, TLastPlayer p) {
            Board.Record(s, "success", p);
            if (M.SuccessHandsTurnTo)
                Board.SetLastPlayer(*M.SuccessHandsTurnTo);
        });
        Board.resize(160, 120);
    }

    // A press at (x, y), when a mouse event can carry that point.
    void Press(Pixel x, Pixel y, Qt::MouseButton button, bool doubleClick) {
        if (!Fits(x, y))
            return;
        const QPointF at(static_cast<int>(x), static_cast<int>(y));
        QMouseEvent event(doubleClick ? QEvent::MouseButtonDblClick : QEvent::MouseButtonPress, at,
                          Board.mapToGlobal(at), button, button, Qt::NoModifier);
        QCoreApplication::sendEvent(&Board, &event);
        // Qt does not deliver mouse presses to a disabled widget, and other buttons make no move,
        // so in those cases the model is not told and the board's log must not grow. A double
        // click is predicted exactly like a press.
        if (Enabled && button == Qt::LeftButton)
            Expected << M.Press(x, y);
    }

    // A press on the middle of cell (x, y).
    void PressCell(Pixel x, Pixel y, FuzzedDataProvider &in) {
        const TBoardPoint middle = CellMiddle(Board, x, y);
        Press(middle.X, middle.Y, Qt::LeftButton, in.ConsumeBool());
    }

    // Stones along one of the four lines with one cell left open, then a move into it: the
    // shapes in which a wrong step or bound of the five-in-a-row test shows.
    void LineThenMove(FuzzedDataProvider &in) {
        const auto &d = Directions[in.ConsumeIntegralInRange(0, 3)];
        const Pixel x0 = in.ConsumeIntegralInRange(-1, 12), y0 = in.ConsumeIntegralInRange(-1, 12);
        const int length = in.ConsumeIntegralInRange(2, 7), gap = in.ConsumeIntegralInRange(0, 6);
        // The stones belong mostly to the side that did not move last, so that the closing press
        // is that side's move.
        const std::uint8_t mover = M.LastPlayer == LpP2 ? 1 : 2;
        for (int k = 0; k < length; ++k) {
            // With start (3, 3), direction {1, 1}, length 5 and gap 2, stones go to (3, 3), (4,
            // 4), (6, 6) and (7, 7), and the press on (5, 5) completes five. A gap equal to the
            // length extends the line at its end; a larger one leaves a hole before the move.
            // About one stone in eight is the other side's, as 3 - mover swaps 1 and 2.
            if (k != gap)
                Place(x0 + k * d[0], y0 + k * d[1],
                      in.ConsumeIntegralInRange(0, 7) ? mover : 3 - mover);
        }
        PressCell(x0 + gap * d[0], y0 + gap * d[1], in);
    }

    // The coordinates must already fit in 32 bits. Nothing is appended to Expected, so a placement
    // that asks for a repaint fails the next Compare.
    void Place(Pixel x, Pixel y, std::uint8_t value) {
        const bool placed =
            value == 1
                ? Board.AddP1Chessman(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y))
                : Board.AddP2Chessman(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
        Check(placed == M.Place(x, y, value), "a placement's answer");
    }

    void Resize(bool rows, std::int32_t value) {
        bool threw = false;
        try {
            if (rows)
                Board.SetRows(value);
            else
                Board.SetColumns(value);
        } catch (const ERangeError &) {
            threw = true;
        }
        const TRulesModel::TResize expected = M.Resize(rows, value);
        Check(threw == expected.Throws, "a resize fails exactly when it writes a negative size");
        // The model's entries are appended even when the resize throws, so what the board logged
        // before failing is compared too.
        Expected << expected.Log;
    }

    void ReStart() {
        Board.ReStart();
        Expected << M.ReStart();
    }

    template <class T> void Write(void (TFiveGame::*setter)(T), T value, T before) {
        (Board.*setter)(value);
        // Writing the value already held must log nothing, and a new value exactly one repaint.
        // The model is not touched here: callers update it for the properties it tracks.
        if (value != before)
            Expected << QStringLiteral("repaint");
    }

    void Paint(FuzzedDataProvider &in) {
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(Qt::gray);
        // The part may lie partly or wholly off the board. The pixels are not read back; the aim
        // is that painting neither crashes nor logs a repaint nor changes the state that Compare
        // checks.
        const QRect part(in.ConsumeIntegralInRange(-100, 400), in.ConsumeIntegralInRange(-100, 400),
                         in.ConsumeIntegralInRange(1, 64), in.ConsumeIntegralInRange(1, 48));
        Board.render(&image, QPoint(), QRegion(part), QWidget::DrawChildren);
    }

    // The log, the sizes and the turn; the cells the model knows, and a few around them and
    // at the edges; every cell of a small board when asked to.
    void Compare(FuzzedDataProvider &in, bool everyCell) {
        // The log is never cleared, so this compares the whole history of the run, order included.
        Check(Board.Log == Expected, "events: got " + Board.Log.join(';').toStdString() +
                                         " expected " + Expected.join(';').toStdString());
        Check(Board.ForeignSenders == 0, "every event's sender is the board");
        Check(Board.Rows() == M.Rows && Board.Columns() == M.Columns, "the sizes");
        Check(Board.LastPlayer() == M.LastPlayer, "the turn");
        const auto probe = [&](Pixel x, Pixel y) {
            if (!Fits(x, y))
                return;
            const std::uint8_t got =
                Board.Cell(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
            const std::uint8_t want = M.Reads(x, y);
            if (got > 2 || got != want)
                Fail("cell (" + std::to_string(x) + ", " + std::to_string(y) + ") holds " +
                     std::to_string(got) + ", expected " + std::to_string(want));
        };
        // The loops run from -1 to the size inclusive, so a ring of cells just outside the board
        // is read as well. The limit of 64 keeps this to at most 66 * 66 reads.
        if (everyCell && M.Columns >= 0 && M.Rows >= 0 && M.Columns <= 64 && M.Rows <= 64) {
            for (Pixel x = -1; x <= M.Columns; ++x)
                for (Pixel y = -1; y <= M.Rows; ++y)
                    probe(x, y);
        }
        // Reading the eight neighbours as well catches a stone stored one cell off or written
        // twice. The sums are 64-bit, and probe skips those that leave the 32-bit range.
        for (const auto &[at, value] : M.Stones)
            for (Pixel dx = -1; dx <= 1; ++dx)
                for (Pixel dy = -1; dy <= 1; ++dy)
                    probe(at.first + dx, at.second + dy);
        probe(M.Columns - 1, M.Rows - 1);
        probe(in.ConsumeIntegral<std::int32_t>(), in.ConsumeIntegral<std::int32_t>());
    }
};

// Sizes: mostly small, sometimes far, negative or the largest there are.
std::int32_t Size(FuzzedDataProvider &in) {
    // Two draws in three give a size from 0 to 12, where lines and edges are met often.
    switch (in.ConsumeIntegralInRange(0, 5)) {
    case 0:
        return in.ConsumeIntegral<std::int32_t>();
    case 1:
        return in.PickValueInArray<std::int32_t>({0, -1, INT32_MIN, INT32_MAX, 100000, 100000000});
    default:
        return in.ConsumeIntegralInRange(0, 12);
    }
}

// A coordinate near the grid, or anywhere.
std::int32_t Coordinate(FuzzedDataProvider &in) {
    return in.ConsumeBool() ? in.ConsumeIntegral<std::int32_t>()
                            : in.ConsumeIntegralInRange(-2, 14);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    // Qt picks its platform plugin while QApplication is constructed, so this must come first. The
    // offscreen one needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: at exit Qt's own statics may already be gone.
    static auto *application = new QApplication(*argc, *argv);
    (void)application;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    Run run;
    // The step limit bounds the time one input can take, as the log is compared in full after
    // every step.
    for (int step = 0; step < 200 && in.remaining_bytes() > 0; ++step) {
        switch (in.ConsumeIntegralInRange(0, 15)) {
        case 14:
        case 15:
            run.LineThenMove(in);
            break;
        case 0:
        case 1:
        case 2: { // a press on a cell's line, half a cell either side of it, or anywhere
            // Taking half off the middle gives the cell's left or top line, so the offsets reach
            // that line and half a cell to either side. With width 30 they are -15, 0 and 15 from
            // the line. The model's width equals the board's here, so both halves round alike.
            const Pixel half = run.M.CellWidth / 2;
            const TBoardPoint middle = CellMiddle(run.Board, Coordinate(in), Coordinate(in));
            Pixel x = middle.X - half + in.ConsumeIntegralInRange(-1, 1) * half;
            Pixel y = middle.Y - half + in.ConsumeIntegralInRange(-1, 1) * half;
            // One press in eight goes to any 32-bit point instead.
            if (in.ConsumeIntegralInRange(0, 7) == 0) {
                x = in.ConsumeIntegral<int>();
                y = in.ConsumeIntegral<int>();
            }
            const Qt::MouseButton button =
                in.PickValueInArray({Qt::LeftButton, Qt::LeftButton, Qt::LeftButton,
                                     Qt::RightButton, Qt::MiddleButton});
            run.Press(x, y, button, in.ConsumeBool());
            break;
        }
        case 3:
            run.Place(Coordinate(in), Coordinate(in), in.ConsumeBool() ? 1 : 2);
            break;
        case 4:
            run.Resize(in.ConsumeBool(), Size(in));
            break;
        case 5:
            run.ReStart();
            break;
        case 6: {
            // Zero and negative widths test the division of a point into cells. Four widths of 1
            // << 29 make 2^31, one more than a 32-bit coordinate holds.
            const std::int32_t w = in.PickValueInArray<std::int32_t>({30, 1, 0, -7, 2, 1 << 29});
            run.Write(&TFiveGame::SetCellWidth, w, run.Board.CellWidth());
            // The model follows after the write, so that the next press is predicted with the new
            // width.
            run.M.CellWidth = w;
            break;
        }
        case 7: {
            const bool vertical = in.ConsumeBool();
            const std::int32_t d = in.ConsumeBool() ? in.ConsumeIntegralInRange(-40, 40)
                                                    : in.ConsumeIntegral<std::int32_t>();
            if (vertical) {
                run.Write(&TFiveGame::SetVDistance, d, run.Board.VDistance());
                run.M.VDistance = d;
            } else {
                run.Write(&TFiveGame::SetHDistance, d, run.Board.HDistance());
                run.M.HDistance = d;
            }
            break;
        }
        case 8: {
            const TColor c = in.PickValueInArray<TColor>({clRed, clBlack, clYellow, clGreen});
            switch (in.ConsumeIntegralInRange(0, 2)) {
            case 0:
                // The model keeps no colours: what is checked is the repaint a change must
                // request.
                run.Write(&TFiveGame::SetLineColor, c, run.Board.LineColor());
                break;
            case 1:
                run.Write(&TFiveGame::SetPlayerOneColor, c, run.Board.PlayerOneColor());
                break;
            default:
                run.Write(&TFiveGame::SetPlayerTwoColor, c, run.Board.PlayerTwoColor());
                break;
            }
            break;
        }
        case 9:
            run.Write(&TFiveGame::SetAutoSize, in.ConsumeBool(), run.Board.AutoSize());
            break;
        case 10:
            run.M.LastPlayer = in.ConsumeBool() ? LpP1 : LpP2;
            // Setting the turn is expected to log nothing, unlike the properties that go through
            // Write.
            run.Board.SetLastPlayer(run.M.LastPlayer);
            break;
        case 11:
            run.Enabled = in.ConsumeBool();
            run.Board.SetEnabled(run.Enabled);
            break;
        case 12:
            switch (in.ConsumeIntegralInRange(0, 2)) {
            case 0:
                // The board's success handler reads this same field when the event fires, so one
                // write changes both sides. Empty means the handler leaves the turn alone.
                run.M.SuccessHandsTurnTo.reset();
                break;
            case 1:
                run.M.SuccessHandsTurnTo = LpP1;
                break;
            default:
                run.M.SuccessHandsTurnTo = LpP2;
                break;
            }
            break;
        case 13:
            run.Paint(in);
            break;
        }
        // Comparing after each step makes a difference show at the operation that caused it.
        run.Compare(in, false);
    }
    // The last comparison reads every cell of a small board, and also covers an input too short
    // for a single step.
    run.Compare(in, true);
    return 0;
}
