#pragma once
// A colour chooser of the game's own, the same on every desktop: basic and custom swatches, a
// hue and saturation field with a value strip, and exact values in spin boxes and an HTML
// field. It reads and writes nothing outside the process: its custom colours last for the run.
// Why not Qt's QColorDialog: docs/architecture.md, "The colour chooser".

#include "ColorGrid.h"
#include "HueSatField.h"
#include "ValueStrip.h"

#include <QColor>
#include <QDialog>
#include <QList>

class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

// A modal colour chooser. Its current colour and its custom colours carry over from one
// showing to the next; a showing that ends in Cancel leaves both as they were before it.
class TColorChooser : public QDialog {
    Q_OBJECT
public:
    static constexpr int BasicCount = 48;
    static constexpr int CustomCount = 16;

    explicit TColorChooser(QWidget *AParent = nullptr);
    ~TColorChooser() override;
    TColorChooser(const TColorChooser &) = delete;
    TColorChooser &operator=(const TColorChooser &) = delete;

    QColor CurrentColor() const { return FColor; }
    void SetCurrentColor(const QColor &Value);
    QColor BasicColor(int Index) const;
    QColor CustomColor(int Index) const;

    // Its parts, for whoever drives it from outside.
    TColorGrid *BasicGrid() const { return FBasic; }
    TColorGrid *CustomGrid() const { return FCustom; }
    THueSatField *Field() const { return FField; }
    TValueStrip *Strip() const { return FStrip; }
    QWidget *Swatch() const { return FSwatch; }
    QSpinBox *HueBox() const { return FHueBox; }
    QSpinBox *SatBox() const { return FSatBox; }
    QSpinBox *ValBox() const { return FValBox; }
    QSpinBox *RedBox() const { return FRedBox; }
    QSpinBox *GreenBox() const { return FGreenBox; }
    QSpinBox *BlueBox() const { return FBlueBox; }
    QLineEdit *HtmlEdit() const { return FHtml; }
    QPushButton *AddButton() const { return FAdd; }
    QDialogButtonBox *Buttons() const { return FButtons; }

    void done(int Result) override;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;
    // Hears the first key pressed in the chooser, which brings the focus cues.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Retranslate();
    // What a showing that ends in Cancel returns to.
    void Remember();
    void SetHsv(int AHue, int ASat, int AVal, const QObject *Source);
    void SetRgb(const QColor &Value, const QObject *Source);
    // Brings every part but the one the change came from in step with the colour.
    void ShowColor(const QObject *Source);
    void AddCustom();

    QColor FColor = Qt::black;
    // Kept apart from the colour: a grey has no hue and black no saturation of its own, and
    // the field's marker should not jump when the user passes through them.
    int FHue = 0;
    int FSat = 0;
    int FVal = 0;

    struct TShowing {
        QColor Color;
        int Hue = 0, Sat = 0, Val = 0;
        QList<QColor> Custom;
        int CustomCurrent = 0;
    } FAtShow;

    TColorGrid *FBasic;
    TColorGrid *FCustom;
    THueSatField *FField;
    TValueStrip *FStrip;
    QWidget *FSwatch;
    QSpinBox *FHueBox, *FSatBox, *FValBox, *FRedBox, *FGreenBox, *FBlueBox;
    QLineEdit *FHtml;
    QPushButton *FAdd;
    QDialogButtonBox *FButtons;
    QLabel *FBasicLabel, *FCustomLabel, *FHueLabel, *FSatLabel, *FValLabel, *FRedLabel,
        *FGreenLabel, *FBlueLabel, *FHtmlLabel;
};
