// For now the program shows the board alone, at the size it has in the game's window.

#include "UComp/UComp.h"

#include <QApplication>

int main(int argc, char *argv[]) {
    QApplication application(argc, argv);
    TFiveGame board;
    board.resize(726, 563);
    board.show();
    return application.exec();
}
