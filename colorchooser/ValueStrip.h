#pragma once
// The chooser's strip of value.

#include <QImage>
#include <QWidget>

#include <functional>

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
