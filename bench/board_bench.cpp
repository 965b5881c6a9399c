// What a move, a paint, clearing and a one-row resize cost on boards from 5 x 5 up to
// 5 x 100,000,000 and beyond, all holding the same stones, and what a paint costs at screen
// scales 1, 1.5 and 2; then each cost as a ratio of its cost on the 5 x 5 board, or at scale
// 1, from the same run.

#include "BoardPoints.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// The same twelve stones on every board, in its top left corner, around the empty cell
// (2, 2): a move there by player one walks all four lines and wins on none.
//   x . x . o
//   . x x x .
//   x x * x o
//   . x o x .
//   x . . . o
const char *const Position[] = {"x.x.o", ".xxx.", "xx.xo", ".xox.", "x...o"};

struct Board {
    TFiveGame Game;

    Board(std::int32_t columns, std::int32_t rows) {
        Game.resize(726, 563); // the board's size in the main window as designed
        Game.SetColumns(columns);
        Game.SetRows(rows);
        Lay();
    }

    void Lay() {
        Game.ReStart();
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 5; ++x) {
                if (Position[y][x] == 'x')
                    Game.AddP1Chessman(x, y);
                else if (Position[y][x] == 'o')
                    Game.AddP2Chessman(x, y);
            }
        Game.SetLastPlayer(LpP2);
    }
};

template <class Work> double Seconds(Work &&work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A left-button press on the middle of cell (2, 2), through the board's own mouse handling.
void Move(benchmark::State &state) {
    Board board(static_cast<std::int32_t>(state.range(0)),
                static_cast<std::int32_t>(state.range(1)));
    const QPointF at(CellCentre(board.Game, 2, 2));
    for (auto _ : state) {
        board.Lay();
        QMouseEvent press(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        state.SetIterationTime(Seconds([&] { QCoreApplication::sendEvent(&board.Game, &press); }));
    }
    if (board.Game.Cell(2, 2) != 1)
        state.SkipWithError("the move was not made");
}

void Paint(benchmark::State &state) {
    Board board(static_cast<std::int32_t>(state.range(0)),
                static_cast<std::int32_t>(state.range(1)));
    QImage image(726, 563, QImage::Format_RGB32);
    for (auto _ : state) {
        state.SetIterationTime(Seconds([&] { board.Game.render(&image); }));
        benchmark::DoNotOptimize(image.constBits());
    }
}

// A paint into an image with the scale's device pixel ratio: 1.5 draws 2.25 times the pixels
// of 1, and 2 four times.
void PaintAtScale(benchmark::State &state) {
    Board board(static_cast<std::int32_t>(state.range(0)),
                static_cast<std::int32_t>(state.range(1)));
    const double scale = static_cast<double>(state.range(2)) / 100;
    QImage image(QSize(726, 563) * scale, QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    for (auto _ : state) {
        state.SetIterationTime(Seconds([&] { board.Game.render(&image); }));
        benchmark::DoNotOptimize(image.constBits());
    }
}

void ReStart(benchmark::State &state) {
    Board board(static_cast<std::int32_t>(state.range(0)),
                static_cast<std::int32_t>(state.range(1)));
    for (auto _ : state) {
        board.Lay();
        state.SetIterationTime(Seconds([&] { board.Game.ReStart(); }));
    }
}

// One row more, then one row less again: each iteration times one of the two.
void ResizeOneRow(benchmark::State &state) {
    const auto rows = static_cast<std::int32_t>(state.range(1));
    Board board(static_cast<std::int32_t>(state.range(0)), rows - 1);
    bool grow = true;
    for (auto _ : state) {
        const std::int32_t to = grow ? rows : rows - 1;
        state.SetIterationTime(Seconds([&] { board.Game.SetRows(to); }));
        grow = !grow;
    }
    if (board.Game.Cell(0, 0) != 1)
        state.SkipWithError("the stones did not survive the resizes");
}

void Boards(benchmark::internal::Benchmark *b) {
    b->Args({5, 5})->Args({5, 100000000})->Args({10000, 10000})->Args({100000, 100000});
    b->Args({2147483647, 2147483647});
    b->UseManualTime()->Unit(benchmark::kMicrosecond);
}

// The designed 5 x 5 board, and one whose grid fills the whole board, at scales 1, 1.5 and 2
// (as percentages).
void Scales(benchmark::internal::Benchmark *b) {
    for (const std::int64_t size : {5, 10000})
        for (const std::int64_t percent : {100, 150, 200})
            b->Args({size, size, percent});
    b->UseManualTime()->Unit(benchmark::kMicrosecond);
}

BENCHMARK(Move)->Apply(Boards);
BENCHMARK(Paint)->Apply(Boards);
BENCHMARK(PaintAtScale)->Apply(Scales);
BENCHMARK(ReStart)->Apply(Boards);
BENCHMARK(ResizeOneRow)->Apply(Boards);

// The console report, and each run's time kept for the table of ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    struct Timed {
        std::string Board;
        double Time;
    };
    std::vector<std::pair<std::string, std::vector<Timed>>> Times; // by operation, in run order

    RatioReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run> &runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration)
                continue;
            // "Move/5/100000000/manual_time" is the move on the 5 x 100000000 board;
            // "PaintAtScale/5/5/150/manual_time" the paint of the 5 x 5 board at scale 1.5,
            // compared with the same board at scale 1.
            std::vector<std::string> parts;
            const std::string name = run.benchmark_name();
            for (std::size_t from = 0, to; from <= name.size(); from = to + 1) {
                to = std::min(name.find('/', from), name.size());
                parts.push_back(name.substr(from, to - from));
            }
            std::string group = parts[0], label = parts[1] + " x " + parts[2];
            if (parts.size() > 4) {
                group += " " + label;
                label = "at " + std::to_string(std::stoi(parts[3]) / 100) + "." +
                        std::to_string(std::stoi(parts[3]) % 100 / 10);
            }
            if (Times.empty() || Times.back().first != group)
                Times.push_back({group, {}});
            Times.back().second.push_back({label, run.GetAdjustedRealTime()});
        }
    }
};

} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\nEach cost as a multiple of its cost on the first board, or at scale 1:\n");
    for (const auto &[operation, boards] : reporter.Times) {
        for (const auto &[board, time] : boards)
            std::printf("  %-26s %-26s %8.2f x\n", operation.c_str(), board.c_str(),
                        time / boards.front().Time);
    }
    return 0;
}
