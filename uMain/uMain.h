#pragma once
// The main window: the board, the four menu commands, the status bar, and the game flow that
// turns the board's events into texts for the players.

#include "UComp/UComp.h"
#include "platform/ComCtrls.h"
#include "platform/Forms.h"

#include <QString>

// The web page the fourth menu command opens.
inline const QString BlogAddress = QStringLiteral("https://example.org/");

class TForm1 : public TForm {
public:
    explicit TForm1(QWidget *AOwner = nullptr);

    TStatusBar *stat1;
    TMainMenu *mm1;
    TMenuItem *N1;
    TMenuItem *N2;
    TMenuItem *N3;
    TMenuItem *N4;

    void FormCreate(TObject *Sender);
    void N3Click(TObject *Sender);
    void N2Click(TObject *Sender);
    void N1Click(TObject *Sender);
    void N4Click(TObject *Sender);

    TFiveGame *FiveGame = nullptr;

private:
    // Shows the text in the status bar's second panel and tells screen readers.
    void ShowStatus(const QString &Text);
    void GameEnter(TObject *Sender);
    void GameError(TObject *S, TLastPlayer P);
    void GameSuccess(TObject *S, TLastPlayer P);
    void GameWin(TObject *S, TLastPlayer P);
};

extern TForm1 *Form1;
