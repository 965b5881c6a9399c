// The board under any sequence of operations: moves by mouse, direct placements, resizes to
// any size, clearing, property writes and paints. A plain model of the rules predicts every
// cell, every repaint request and every event; any difference aborts.

#include "UComp/UComp.h"
#include "platform/Errors.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>

namespace {

using Pixel = std::int64_t;
using Position = std::pair<Pixel, Pixel>;

// The forward steps of the four lines through a cell.
constexpr int Directions[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};

// Whether a point can be named in the board's 32-bit coordinates.
bool Fits(Pixel x, Pixel y) {
    return x >= INT32_MIN && x <= INT32_MAX && y >= INT32_MIN && y <= INT32_MAX;
}

[[noreturn]] void Fail(const std::string &what) {
    std::fprintf(stderr, "board and model disagree: %s\n", what.c_str());
    std::abort();
}

// What the board writes down as it works: repaint requests and events, in order.
class RecordingBoard : public TFiveGame {
public:
    std::string Log;
    void Invalidate() override {
        Log += "repaint;";
        TFiveGame::Invalidate();
    }
};

std::string Event(const char *name, TLastPlayer p) {
    return std::string(name) + (p == LpP1 ? " P1;" : " P2;");
}

// The rules, written plainly: stones in a map, sizes as the properties hold them.
struct Model {
    Pixel Columns = 5, Rows = 5, CellWidth = 30, HDistance = 20, VDistance = 20;
    TLastPlayer LastPlayer = LpP2;
    bool Enabled = true;
    std::map<Position, std::uint8_t> Stones;

    // While a size is negative no cell is addressable; otherwise the cells match the sizes.
    bool Exists(Pixel x, Pixel y) const { return x >= 0 && y >= 0 && x < Columns && y < Rows; }
    std::uint8_t At(Pixel x, Pixel y) const {
        const auto found = Stones.find({x, y});
        return found == Stones.end() ? 0 : found->second;
    }

    // Does some window of five cells along one of the four lines through (x, y) hold v in
    // every cell, (x, y) counting as v?
    bool FiveThrough(Pixel x, Pixel y, std::uint8_t v) const {
        for (const auto &d : Directions) {
            for (int start = -4; start <= 0; ++start) {
                bool all = true;
                for (int k = start; k < start + 5 && all; ++k) {
                    const Pixel cx = x + k * d[0], cy = y + k * d[1];
                    all = k == 0 || (Exists(cx, cy) && At(cx, cy) == v);
                }
                if (all)
                    return true;
            }
        }
        return false;
    }
};

struct Run {
    RecordingBoard Board;
    Model M;
    std::string Expected;
    // What the success handler does to LastPlayer: nothing, or write the value held here.
    int SuccessWrites = -1;

    Run() {
        Board.SetSuccessEvent([this](TObject *s, TLastPlayer p) {
            Check(s == &Board, "the success event's sender is the board");
            Board.Log += Event("success", p);
            if (SuccessWrites >= 0)
                Board.SetLastPlayer(static_cast<TLastPlayer>(SuccessWrites));
        });
        Board.SetErrorEvent([this](TObject *s, TLastPlayer p) {
            Check(s == &Board, "the error event's sender is the board");
            Board.Log += Event("error", p);
        });
        Board.SetWinEvent([this](TObject *s, TLastPlayer p) {
            Check(s == &Board, "the win event's sender is the board");
            Board.Log += Event("win", p);
        });
        Board.resize(160, 120);
    }

    static void Check(bool ok, const std::string &what) {
        if (!ok)
            Fail(what);
    }

    void MoveAt(Pixel x, Pixel y) {
        const std::uint8_t mover = M.LastPlayer == LpP2 ? 1 : 2;
        if (!M.Exists(x, y) || M.At(x, y) != 0) {
            Expected += Event("error", M.LastPlayer);
            return;
        }
        M.Stones[{x, y}] = mover;
        M.LastPlayer = static_cast<TLastPlayer>(mover - 1);
        Expected += "repaint;" + Event("success", M.LastPlayer);
        if (SuccessWrites >= 0)
            M.LastPlayer = static_cast<TLastPlayer>(SuccessWrites);
        if (M.FiveThrough(x, y, static_cast<std::uint8_t>(M.LastPlayer + 1)))
            Expected += Event("win", M.LastPlayer);
    }

    // A press at (x, y), when a mouse event can carry that point.
    void Press(Pixel x, Pixel y, Qt::MouseButton button, bool doubleClick) {
        if (!Fits(x, y))
            return;
        const QPointF at(static_cast<int>(x), static_cast<int>(y));
        QMouseEvent event(doubleClick ? QEvent::MouseButtonDblClick : QEvent::MouseButtonPress, at,
                          Board.mapToGlobal(at), button, button, Qt::NoModifier);
        QCoreApplication::sendEvent(&Board, &event);
        if (!M.Enabled || button != Qt::LeftButton)
            return;
        const Pixel h = M.HDistance, v = M.VDistance, w = M.CellWidth;
        if (x < h || x > h + M.Columns * w || y < v || y > v + M.Rows * w || w == 0)
            return;
        MoveAt((x - h) / w, (y - v) / w);
    }

    // A press on the middle of cell (x, y).
    void PressCell(Pixel x, Pixel y, FuzzedDataProvider &in) {
        const Pixel w = M.CellWidth;
        Press(M.HDistance + x * w + w / 2, M.VDistance + y * w + w / 2, Qt::LeftButton,
              in.ConsumeBool());
    }

    // Stones along one of the four lines with one cell left open, then a move into it: the
    // shapes in which a wrong step or bound of the five-in-a-row test shows.
    void LineThenMove(FuzzedDataProvider &in) {
        const auto &d = Directions[in.ConsumeIntegralInRange(0, 3)];
        const Pixel x0 = in.ConsumeIntegralInRange(-1, 12), y0 = in.ConsumeIntegralInRange(-1, 12);
        const int length = in.ConsumeIntegralInRange(2, 7), gap = in.ConsumeIntegralInRange(0, 6);
        const std::uint8_t mover = M.LastPlayer == LpP2 ? 1 : 2;
        for (int k = 0; k < length; ++k) {
            if (k != gap)
                Place(x0 + k * d[0], y0 + k * d[1],
                      in.ConsumeIntegralInRange(0, 7) ? mover : 3 - mover);
        }
        PressCell(x0 + gap * d[0], y0 + gap * d[1], in);
    }

    void Place(Pixel x, Pixel y, std::uint8_t value) {
        const bool placed =
            value == 1
                ? Board.AddP1Chessman(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y))
                : Board.AddP2Chessman(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
        const bool expected = M.Exists(x, y) && M.At(x, y) == 0;
        Check(placed == expected, "a placement's answer");
        if (expected)
            M.Stones[{x, y}] = value;
    }

    void Resize(bool rows, std::int32_t value) {
        Pixel &field = rows ? M.Rows : M.Columns;
        const bool changes = value != field;
        field = value;
        bool threw = false;
        try {
            if (rows)
                Board.SetRows(value);
            else
                Board.SetColumns(value);
        } catch (const ERangeError &) {
            threw = true;
        }
        const bool fails = changes && (M.Rows < 0 || M.Columns < 0);
        Check(threw == fails, "a resize fails exactly when a size is negative");
        if (changes && !fails) {
            std::erase_if(M.Stones, [&](const auto &stone) {
                return stone.first.first >= M.Columns || stone.first.second >= M.Rows;
            });
            Expected += "repaint;";
        }
    }

    void ReStart() {
        Board.ReStart();
        if (M.Columns >= 0 && M.Rows >= 0)
            M.Stones.clear();
        Expected += "repaint;";
    }

    template <class T> void Write(void (TFiveGame::*setter)(T), T value, T before) {
        (Board.*setter)(value);
        if (value != before)
            Expected += "repaint;";
    }

    void Paint(FuzzedDataProvider &in) {
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(Qt::gray);
        const QRect part(in.ConsumeIntegralInRange(-100, 400), in.ConsumeIntegralInRange(-100, 400),
                         in.ConsumeIntegralInRange(1, 64), in.ConsumeIntegralInRange(1, 48));
        Board.render(&image, QPoint(), QRegion(part), QWidget::DrawChildren);
    }

    // The log, the sizes and the turn; the cells the model knows, and a few around them and
    // at the edges; every cell of a small board when asked to.
    void Compare(FuzzedDataProvider &in, bool everyCell) {
        Check(Board.Log == Expected, "events: got " + Board.Log + " expected " + Expected);
        Check(Board.Rows() == M.Rows && Board.Columns() == M.Columns, "the sizes");
        Check(Board.LastPlayer() == M.LastPlayer, "the turn");
        const auto probe = [&](Pixel x, Pixel y) {
            if (!Fits(x, y))
                return;
            const std::uint8_t got =
                Board.Cell(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
            const std::uint8_t want = M.Exists(x, y) ? M.At(x, y) : 0;
            if (got > 2 || got != want)
                Fail("cell (" + std::to_string(x) + ", " + std::to_string(y) + ") holds " +
                     std::to_string(got) + ", expected " + std::to_string(want));
        };
        if (everyCell && M.Columns >= 0 && M.Rows >= 0 && M.Columns <= 64 && M.Rows <= 64) {
            for (Pixel x = -1; x <= M.Columns; ++x)
                for (Pixel y = -1; y <= M.Rows; ++y)
                    probe(x, y);
        }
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
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: at exit Qt's own statics may already be gone.
    static auto *application = new QApplication(*argc, *argv);
    (void)application;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    Run run;
    for (int step = 0; step < 200 && in.remaining_bytes() > 0; ++step) {
        switch (in.ConsumeIntegralInRange(0, 15)) {
        case 14:
        case 15:
            run.LineThenMove(in);
            break;
        case 0:
        case 1:
        case 2: { // a press on a cell's middle, or near a line, or anywhere
            const Pixel w = run.M.CellWidth;
            Pixel x =
                run.M.HDistance + Coordinate(in) * w + in.ConsumeIntegralInRange(-1, 1) * w / 2;
            Pixel y =
                run.M.VDistance + Coordinate(in) * w + in.ConsumeIntegralInRange(-1, 1) * w / 2;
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
            const std::int32_t w = in.PickValueInArray<std::int32_t>({30, 1, 0, -7, 2, 1 << 29});
            run.Write(&TFiveGame::SetCellWidth, w, run.Board.CellWidth());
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
            run.Board.SetLastPlayer(run.M.LastPlayer);
            break;
        case 11:
            run.M.Enabled = in.ConsumeBool();
            run.Board.SetEnabled(run.M.Enabled);
            break;
        case 12:
            run.SuccessWrites = in.ConsumeIntegralInRange(-1, 1);
            break;
        case 13:
            run.Paint(in);
            break;
        }
        run.Compare(in, false);
    }
    run.Compare(in, true);
    return 0;
}
