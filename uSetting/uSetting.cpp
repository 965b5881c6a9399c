#include "uSetting.h"

#include "UComp/UComp.h"
#include "platform/SysUtils.h"
#include "uMain/uMain.h"

namespace {

// What a size box holds when its text is not an integer.
constexpr std::int32_t DefaultSize = 5;

} // namespace

TForm2::TForm2(QWidget *AOwner) : TForm(AOwner) {
    SetCaption(QStringLiteral("Setting"));
    SetBorderStyle(bsDialog);
    SetPosition(poMainFormCenter);
    SetFont(QStringLiteral("Tahoma"), -11);

    QWidget *client = ClientArea();
    lbl1 = new TLabel(client);
    lbl1->SetBounds(8, 8, 28, 13);
    lbl1->SetCaption(QStringLiteral("大小:"));

    edtColumns = new TEdit(client);
    edtColumns->SetBounds(42, 5, 39, 21);
    edtColumns->setAccessibleName(QStringLiteral("列数"));

    lbl2 = new TLabel(client);
    lbl2->SetBounds(87, 8, 6, 13);
    lbl2->SetCaption(QStringLiteral("X"));

    edtRows = new TEdit(client);
    edtRows->SetBounds(99, 5, 39, 21);
    edtRows->setAccessibleName(QStringLiteral("行数"));

    dlgColor1 = new TColorDialog(this);

    // The colour labels: swatches of their own colour, which a click lets the user pick.
    const auto swatch = [&](int top, int width, const QString &caption,
                            void (TForm2::*click)(TObject *)) {
        auto *label = new TLabel(client);
        label->SetBounds(8, top, width, 13);
        label->SetCaption(caption);
        label->SetColor(clBtnFace);
        label->OnClick = Bind(this, click);
        return label;
    };
    lbl3 = swatch(40, 48, QStringLiteral("线条颜色"), &TForm2::lbl3Click);
    lbl4 = swatch(67, 72, QStringLiteral("一号选手颜色"), &TForm2::lbl4Click);
    lbl5 = swatch(96, 72, QStringLiteral("二号选手颜色"), &TForm2::lbl5Click);

    btn1 = new TButton(client);
    btn1->SetBounds(112, 91, 75, 25);
    btn1->SetCaption(QStringLiteral("确定"));
    btn1->OnClick = Bind(this, &TForm2::btn1Click);

    setTabOrder(edtColumns, edtRows);
    setTabOrder(edtRows, btn1);

    OnShow = Bind(this, &TForm2::FormShow);
    SetClientSize(195, 131);
}

void TForm2::ShowColour(TLabel *Label, TColor Value) {
    Label->SetColor(Value);
    // A screen reader hears what the swatch is for and the colour it holds.
    Label->setAccessibleName(Label->Caption() + QStringLiteral("，") + ToQColor(Value).name());
}

void TForm2::PickColour(TLabel *Label) {
    if (dlgColor1->Execute())
        ShowColour(Label, dlgColor1->Color());
}

void TForm2::lbl3Click(TObject * /*Sender*/) {
    PickColour(lbl3);
}

void TForm2::lbl4Click(TObject * /*Sender*/) {
    PickColour(lbl4);
}

void TForm2::lbl5Click(TObject * /*Sender*/) {
    PickColour(lbl5);
}

void TForm2::btn1Click(TObject * /*Sender*/) {
    TFiveGame *B = Form1->FiveGame;
    // A size the board refuses raises here and ends the handler: the later steps are skipped
    // and the dialog stays open with the user's input.
    B->SetRows(StrToIntDef(edtRows->Text(), DefaultSize));
    B->SetColumns(StrToIntDef(edtColumns->Text(), DefaultSize));
    B->SetLineColor(lbl3->Color());
    B->SetPlayerOneColor(lbl4->Color());
    B->SetPlayerTwoColor(lbl5->Color());
    Close();
}

void TForm2::FormShow(TObject * /*Sender*/) {
    TFiveGame *B = Form1->FiveGame;
    edtColumns->SetText(IntToStr(B->Columns()));
    edtRows->SetText(IntToStr(B->Rows()));
    ShowColour(lbl3, B->LineColor());
    ShowColour(lbl4, B->PlayerOneColor());
    ShowColour(lbl5, B->PlayerTwoColor());
}
