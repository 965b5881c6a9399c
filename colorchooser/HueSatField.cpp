/*
 * Draws a picker of hue and saturation and turns clicks, drags and arrow keys into a new pair.
 * Mouse points are converted by HueAt and SatAt, keys step the stored pair, and both end in
 * Change, which stores through SetHueSat and then calls OnChange. A caller that uses SetHueSat
 * directly gets no callback, so other controls can be kept in step without a loop. The cached
 * picture depends on the device size alone, so moving the marker never recomputes it.
 */
#include "HueSatField.h"

#include "Drawing.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

using namespace ChooserDrawing;

namespace {

constexpr int FieldWidth = 240;

} // namespace

THueSatField::THueSatField(QWidget *AParent) : QWidget(AParent) {
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(FieldWidth + 2 * FrameWidth, PickerHeight + 2 * FrameWidth);
    setCursor(Qt::CrossCursor);
    // SetHueSat returns early for the starting pair 0, 0, so the first description has to be set
    // here.
    setAccessibleDescription(QStringLiteral("%1 / %2").arg(FHue).arg(FSat));
}

QRect THueSatField::Inner() const {
    return rect().adjusted(FrameWidth, FrameWidth, -FrameWidth, -FrameWidth);
}

void THueSatField::SetHueSat(int AHue, int ASat) {
    if (AHue == FHue && ASat == FSat)
        return;
    FHue = AHue;
    FSat = ASat;
    // Its values, in the order of its name; a screen reader speaks the change while it has
    // the focus.
    setAccessibleDescription(QStringLiteral("%1 / %2").arg(FHue).arg(FSat));
    update();
}

int THueSatField::HueAt(int X) const {
    const QRect inner = Inner();
    const int x = std::clamp(X, inner.left(), inner.right()) - inner.left();
    // Dividing by the width less one makes the last column give exactly 359. The 240 columns
    // cannot name all 360 hues: column 1 gives 1.502, so hue 2, and hue 1 is left to the keys.
    return Rounded(x * 359.0 / (inner.width() - 1));
}

int THueSatField::SatAt(int Y) const {
    const QRect inner = Inner();
    const int y = std::clamp(Y, inner.top(), inner.bottom()) - inner.top();
    return 255 - Rounded(y * 255.0 / (inner.height() - 1));
}

QPoint THueSatField::PointOf(int AHue, int ASat) const {
    const QRect inner = Inner();
    return {inner.left() + Rounded(AHue * (inner.width() - 1) / 359.0),
            inner.top() + Rounded((255 - ASat) * (inner.height() - 1) / 255.0)};
}

void THueSatField::paintEvent(QPaintEvent * /*event*/) {
    QPainter painter(this);
    const QRect inner = Inner();
    const QSize device = DeviceSize(inner.size(), DeviceScale(painter));
    // A null image has size 0 by 0 and DeviceSize gives at least 1 by 1, so the first paint always
    // fills the picture.
    if (FPicture.size() != device) {
        FPicture = QImage(device, QImage::Format_RGB32);
        const int w = device.width();
        const int h = device.height();
        for (int y = 0; y < h; ++y) {
            const double sat = h > 1 ? 1.0 - static_cast<double>(y) / (h - 1) : 1.0;
            auto *line = reinterpret_cast<QRgb *>(FPicture.scanLine(y));
            for (int x = 0; x < w; ++x)
                line[x] = HsvRgb(w > 1 ? x * 359.0 / (w - 1) : 0.0, sat, 1.0);
        }
    }
    painter.drawImage(QRectF(inner), FPicture, QRectF(FPicture.rect()));
    PickerFrame(painter, *this, rect());

    // Near an edge the marker's rings would reach over the frame just drawn; the clip cuts them
    // off there.
    painter.setClipRect(inner);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF at = QPointF(PointOf(FHue, FSat)) + QPointF(0.5, 0.5);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, 1.5));
    painter.drawEllipse(at, 6.0, 6.0);
    painter.setPen(QPen(Qt::white, 1.5));
    painter.drawEllipse(at, 4.5, 4.5);
}

void THueSatField::mousePressEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton)
        Change(HueAt(event->position().toPoint().x()), SatAt(event->position().toPoint().y()));
}

void THueSatField::mouseMoveEvent(QMouseEvent *event) {
    // A move event reports no button of its own, so the held buttons are tested instead.
    if (event->buttons().testFlag(Qt::LeftButton))
        Change(HueAt(event->position().toPoint().x()), SatAt(event->position().toPoint().y()));
}

void THueSatField::keyPressEvent(QKeyEvent *event) {
    const int step = KeyStep(event);
    switch (event->key()) {
    case Qt::Key_Left:
        Change(std::max(0, FHue - step), FSat);
        break;
    case Qt::Key_Right:
        Change(std::min(359, FHue + step), FSat);
        break;
    case Qt::Key_Up:
        Change(FHue, std::min(255, FSat + step));
        break;
    case Qt::Key_Down:
        Change(FHue, std::max(0, FSat - step));
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void THueSatField::Change(int AHue, int ASat) {
    if (AHue == FHue && ASat == FSat)
        return;
    SetHueSat(AHue, ASat);
    if (OnChange)
        OnChange(FHue, FSat);
}
