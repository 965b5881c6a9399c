// What the winner's box costs in memory over many games: the real main window plays game after
// game to a win, each box is answered as a player would, and the resident memory and the heap
// in use are read after the first boxes and again after ten times as many. A box that leaves
// something behind each time shows as growth between the two readings.
// Usage: box_memory [games]   (default 2000; the first reading comes after a tenth of them)
// Linux and glibc only: it reads /proc/self/statm and the allocator's statistics.

#include "BoardPoints.h"

#include "uMain/uMain.h"
#include "uSetting/uSetting.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <malloc.h>
#include <unistd.h>

namespace {

struct TMemory {
    double ResidentKiB;
    double HeapKiB;
};

TMemory Measure() {
    // At rest: what the event loop still has to send or hear (to a screen reader, say) is
    // not kept.
    QEventLoop rest;
    QTimer::singleShot(500, &rest, &QEventLoop::quit);
    rest.exec();
    // Freed memory the allocator keeps in its free lists is not growth.
    malloc_trim(0);
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    const struct mallinfo2 heap = mallinfo2();
    return {static_cast<double>(resident) * 4.0, static_cast<double>(heap.uordblks) / 1024.0};
}

void Press(TFiveGame *board, int x, int y) {
    const QPointF at = CellCentre(*board, x, y);
    QMouseEvent press(QEvent::MouseButtonPress, at, board->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(board, &press);
}

// One game from "开始" to the winner's box: the side to move fills row 0, the other row 1.
void PlayToAWin() {
    Form1->N2->trigger();
    TFiveGame *board = Form1->FiveGame;
    for (int x = 0; x < 4; ++x) {
        Press(board, x, 0);
        Press(board, x, 1);
    }
    Press(board, 4, 0);
}

} // namespace

int main(int argc, char *argv[]) {
    // glibc keeps small freed blocks in a cache for each thread, and gives other threads (Qt's
    // D-Bus thread, with a screen reader) arenas of their own, whose free blocks its statistics
    // misreport; with one arena and no caches the heap figure is what the program really holds.
    // (heaptrack agrees: the blocks alive after 200 games and after 2,000 are the same.)
    const char *tunables = "glibc.malloc.tcache_count=0:glibc.malloc.arena_max=1";
    if (const char *set = std::getenv("GLIBC_TUNABLES");
        set == nullptr || std::strstr(set, tunables) == nullptr) {
        setenv("GLIBC_TUNABLES", tunables, 1);
        execv("/proc/self/exe", argv);
    }
    const int games = argc > 1 ? std::max(10, std::atoi(argv[1])) : 2000;
    QApplication application(argc, argv);
    Form1 = new TForm1;
    Form2 = new TForm2(Form1);
    Form1->show();

    // Answers every box once it shows, as a player's click on OK would.
    int answered = 0;
    QTimer answer;
    answer.setInterval(0);
    QObject::connect(&answer, &QTimer::timeout, [&answered] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (box != nullptr && box->isVisible() && !box->buttons().isEmpty()) {
            box->buttons().first()->click();
            ++answered;
        }
    });
    answer.start();

    TMemory first{};
    for (int game = 1; game <= games; ++game) {
        PlayToAWin();
        if (game == games / 10)
            first = Measure();
    }
    const TMemory last = Measure();
    answer.stop();

    std::printf("boxes answered: %d of %d games\n", answered, games);
    std::printf("%-22s %10d %12d %9s\n", "figure", games / 10, games, "growth");
    std::printf("%-22s %8.0f KiB %8.0f KiB %8.2f %%\n", "resident memory", first.ResidentKiB,
                last.ResidentKiB, 100.0 * (last.ResidentKiB / first.ResidentKiB - 1.0));
    std::printf("%-22s %8.0f KiB %8.0f KiB %8.2f %%\n", "heap in use", first.HeapKiB, last.HeapKiB,
                100.0 * (last.HeapKiB / first.HeapKiB - 1.0));
    std::printf("heap per box after the first reading: %.0f bytes (target: growth under 3 %%)\n",
                1024.0 * (last.HeapKiB - first.HeapKiB) / (games - games / 10));
    delete Form2;
    delete Form1;
    return answered == games ? 0 : 1;
}
