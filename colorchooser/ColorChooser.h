#pragma once
// A colour chooser of the game's own, the same on every desktop: basic and custom swatches, a
// hue and saturation field with a value strip, and exact values in spin boxes and an HTML
// field. It reads and writes nothing outside the process: its custom colours last for the run.
//
// Why not Qt's QColorDialog: it keeps its custom colours through QSettings, which could be
// pointed at a folder that cannot be written (QSettings::setPath), with Qt's own dialog forced
// over the desktop's (Qt::AA_DontUseNativeDialogs, before the application starts); but to
// screen readers each of its colour grids is one object with no cell named, and its hue field
// and value strip take no keyboard focus. Here each swatch is a named cell and every part
// works by keyboard.

#include <QColor>
#include <QDialog>
#include <QImage>
#include <QList>

#include <functional>

class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

// A grid of colour cells. A click takes a cell; with the focus, the arrow keys move a current
// cell (framed in the highlight colour) and Space takes it. The taken cell shows sunken.
class TColorGrid : public QWidget {
    Q_OBJECT
public:
    TColorGrid(int ARows, int AColumns, const QColor &AFill, QWidget *AParent);

    int Rows() const { return FRows; }
    int Columns() const { return FColumns; }
    int Count() const { return FRows * FColumns; }

    QColor Color(int Index) const { return FColors.value(Index); }
    void SetColor(int Index, const QColor &Value);
    const QList<QColor> &Colors() const { return FColors; }
    void SetColors(const QList<QColor> &Value);

    // The cell the keyboard is on; screen readers are told of it as the focused cell.
    int Current() const { return FCurrent; }
    void SetCurrent(int Index);
    // The cell last taken, or -1.
    int Selected() const { return FSelected; }
    void SetSelected(int Index);

    QRect CellRect(int Index) const;
    QSize sizeHint() const override;

    // A cell was taken, by the mouse or by Space.
    std::function<void(int Index)> OnPick;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    void Pick(int Index);

    int FRows;
    int FColumns;
    QList<QColor> FColors;
    int FCurrent = 0;
    int FSelected = -1;
};

// Hue from left (0) to right (359), saturation from top (255) to bottom (0), at full value.
// The picture is computed at the device's resolution, so it stays sharp at any scale.
class THueSatField : public QWidget {
    Q_OBJECT
public:
    explicit THueSatField(QWidget *AParent);

    int Hue() const { return FHue; }
    int Sat() const { return FSat; }
    void SetHueSat(int AHue, int ASat);

    // The hue and saturation under a point of the widget, and back.
    int HueAt(int X) const;
    int SatAt(int Y) const;
    QPoint PointOf(int AHue, int ASat) const;

    // The user moved the marker.
    std::function<void(int Hue, int Sat)> OnChange;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QRect Inner() const;
    void Change(int AHue, int ASat);

    int FHue = 0;
    int FSat = 0;
    QImage FPicture;
};

// The value of the current hue and saturation, 255 at the top to 0 at the bottom, with an
// arrow beside it at the current value.
class TValueStrip : public QWidget {
    Q_OBJECT
public:
    explicit TValueStrip(QWidget *AParent);

    int Val() const { return FVal; }
    void SetHsv(int AHue, int ASat, int AVal);

    int ValAt(int Y) const;
    int YOf(int AVal) const;
    // The band that shows the colours; the arrow lies to its right.
    QRect Bar() const;
    // Above and below the bar, room for the arrow's tip at either end.
    static constexpr int Margin = 5;

    std::function<void(int Val)> OnChange;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Change(int AVal);

    int FHue = 0;
    int FSat = 0;
    int FVal = 0;
    QImage FPicture;
};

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
