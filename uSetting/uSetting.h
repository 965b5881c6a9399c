#pragma once
// The settings dialog: the board's size and its three colours, read from the board when shown
// and written back only by "确定".

#include "colorchooser/ColorDialog.h"
#include "platform/Forms.h"
#include "platform/StdCtrls.h"

class TForm2 : public TForm {
public:
    explicit TForm2(QWidget *AOwner = nullptr);

    TLabel *lbl1;
    TEdit *edtColumns;
    TEdit *edtRows;
    TLabel *lbl2;
    TColorDialog *dlgColor1;
    TLabel *lbl3;
    TLabel *lbl4;
    TLabel *lbl5;
    TButton *btn1;

    void lbl3Click(TObject *Sender);
    void lbl4Click(TObject *Sender);
    void lbl5Click(TObject *Sender);
    void btn1Click(TObject *Sender);
    void FormShow(TObject *Sender);

private:
    void ShowColour(TLabel *Label, TColor Value);
    void PickColour(TLabel *Label);
};

extern TForm2 *Form2;
