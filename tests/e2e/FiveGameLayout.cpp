// Prints the game's layout as its own classes lay it out, as shell assignments, for the harness
// that drives the real program from outside (scripts/lib/xgame.sh): where the board's cells
// lie, the sizes of the windows and the middles of the settings dialog's controls, in the
// pixels of their windows at screen scale 1. So the harness copies no number of the design.
// Run offscreen: QT_QPA_PLATFORM=offscreen FiveGameLayout

#include "uMain/uMain.h"
#include "uSetting/uSetting.h"

#include <QApplication>
#include <QTextStream>

namespace {

QString Pair(const QPoint &at) {
    return QStringLiteral("(%1 %2)").arg(at.x()).arg(at.y());
}

// The middle of a control, in its window's pixels.
QString Middle(const QWidget *control) {
    return Pair(control->mapTo(control->window(), control->rect().center()));
}

QString TopLeft(const QWidget *control) {
    return Pair(control->mapTo(control->window(), QPoint(0, 0)));
}

} // namespace

int main(int argc, char *argv[]) {
    QApplication application(argc, argv);
    Form1 = new TForm1;
    Form2 = new TForm2(Form1);
    Form1->show();
    Form2->show();
    QApplication::processEvents();
    const TFiveGame *board = Form1->FiveGame;
    QTextStream out(stdout);
    out << "board_margin_x=" << board->HDistance() << '\n'
        << "board_margin_y=" << board->VDistance() << '\n'
        << "board_cell=" << board->CellWidth() << '\n'
        << "board_width=" << board->Width() << '\n'
        << "board_height=" << board->Height() << '\n'
        << "main_width=" << Form1->width() << '\n'
        << "main_height=" << Form1->height() << '\n'
        << "menu_height=" << Form1->menuWidget()->height() << '\n'
        << "status_height=" << Form1->stat1->height() << '\n'
        << "dialog_width=" << Form2->width() << '\n'
        << "dialog_height=" << Form2->height() << '\n'
        << "dialog_columns_box=" << Middle(Form2->edtColumns) << '\n'
        << "dialog_rows_box=" << Middle(Form2->edtRows) << '\n'
        << "dialog_ok=" << Middle(Form2->btn1) << '\n'
        << "dialog_line_colour=" << Middle(Form2->lbl3) << '\n'
        << "dialog_player_two_colour_at=" << TopLeft(Form2->lbl5) << '\n';
    delete Form2;
    delete Form1;
    return 0;
}
