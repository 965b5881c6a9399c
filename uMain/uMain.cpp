#include "uMain.h"

#include "UComp/BoardAccessible.h"
#include "platform/Accessibility.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/Shell.h"
#include "platform/SysUtils.h"
#include "uSetting/uSetting.h"

namespace {

const QString &NameOfSideToMove(TLastPlayer LastPlayer) {
    return SideName(SideToMove(LastPlayer));
}

QString WinnerText(TLastPlayer Winner) {
    return SideName(Winner) + QStringLiteral("赢了");
}

const QString PromptFormat = QStringLiteral("请%S出棋");
const QString RefusalFormat = QStringLiteral("%S出棋错误,请重新出棋");

} // namespace

TForm1::TForm1(QWidget *AOwner) : TForm(AOwner) {
    SetCaption(QStringLiteral("Form1"));
    SetBorderStyle(bsSizeable);
    SetFont(QStringLiteral("Tahoma"), -11);
    SetScreenSnap(true);

    stat1 = new TStatusBar(this, {50, 50});
    stat1->Panels(0)->SetText(QStringLiteral("状态:"));

    mm1 = new TMainMenu(this);
    N1 = new TMenuItem(mm1, QStringLiteral("设置"));
    N2 = new TMenuItem(mm1, QStringLiteral("开始"));
    N3 = new TMenuItem(mm1, QStringLiteral("退出"));
    N4 = new TMenuItem(mm1, QStringLiteral("我的博客"));
    N1->OnClick = Bind(this, &TForm1::N1Click);
    N2->OnClick = Bind(this, &TForm1::N2Click);
    N3->OnClick = Bind(this, &TForm1::N3Click);
    N4->OnClick = Bind(this, &TForm1::N4Click);
    SetMenu(mm1);

    SetClientSize(726, 582);
    FormCreate(this);
}

void TForm1::FormCreate(TObject * /*Sender*/) {
    FiveGame = new TFiveGame(this);
    InsertControl(FiveGame, alClient);
    FiveGame->SetWinEvent(Bind(this, &TForm1::GameWin));
    FiveGame->SetErrorEvent(Bind(this, &TForm1::GameError));
    FiveGame->SetSuccessEvent(Bind(this, &TForm1::GameSuccess));
    FiveGame->OnEnter = Bind(this, &TForm1::GameEnter);
    InstallBoardAccessibility();
}

void TForm1::N3Click(TObject * /*Sender*/) {
    TApplication::Terminate();
}

void TForm1::N2Click(TObject * /*Sender*/) {
    FiveGame->ReStart();
    ShowStatus(Format(PromptFormat, NameOfSideToMove(FiveGame->LastPlayer())));
    FiveGame->SetEnabled(true);
}

void TForm1::N1Click(TObject * /*Sender*/) {
    Form2->ShowModal();
}

void TForm1::N4Click(TObject * /*Sender*/) {
    ShellOpen(BlogAddress);
}

void TForm1::ShowStatus(const QString &Text) {
    stat1->Panels(1)->SetText(Text);
    // Each time, also when the text stays the same: a second refusal is news too.
    Announce(Text);
}

void TForm1::GameEnter(TObject * /*Sender*/) {
    // Before the first move the panel stays empty; a screen reader is told who opens the game.
    const QString shown = stat1->Panels(1)->Text();
    // Said only while the board still has the focus then: when a menu command takes the
    // focus away at once, that command is what a screen reader should say.
    Announce(!shown.isEmpty() ? shown
                              : Format(PromptFormat, NameOfSideToMove(FiveGame->LastPlayer())),
             FiveGame);
}

void TForm1::GameError(TObject * /*S*/, TLastPlayer /*P*/) {
    ShowStatus(Format(RefusalFormat, NameOfSideToMove(FiveGame->LastPlayer())));
}

void TForm1::GameSuccess(TObject * /*S*/, TLastPlayer /*P*/) {
    ShowStatus(Format(PromptFormat, NameOfSideToMove(FiveGame->LastPlayer())));
}

void TForm1::GameWin(TObject * /*S*/, TLastPlayer P) {
    // The winning stone is followed by the box, not by the prompt for a side that will not
    // move.
    CancelAnnouncement();
    ShowMessage(WinnerText(P));
    FiveGame->SetEnabled(false);
}
