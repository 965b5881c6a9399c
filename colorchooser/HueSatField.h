#pragma once
// The chooser's field of hue and saturation.

#include <QImage>
#include <QWidget>

#include <functional>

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
