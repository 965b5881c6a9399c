/*
 * Draws a vertical bar of values for one hue and saturation, with an arrow at the current value,
 * and lets mouse and keys move it. Both kinds of input end in Change, which stores through SetHsv
 * and then calls OnChange; SetHsv called from outside stays silent. ValAt, YOf and the painting
 * all derive from Bar, so hit testing and drawing agree.
 */
#include "ValueStrip.h"

#include "Drawing.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

using namespace ChooserDrawing;

namespace {

constexpr int BarWidth = 20;
constexpr int ArrowWidth = 9;

} // namespace

TValueStrip::TValueStrip(QWidget *AParent) : QWidget(AParent) {
    setFocusPolicy(Qt::StrongFocus);
    // The width is 20 + 4 + 9 + 2 = 35: the arrow's tip lies at 25 and its base at 34. The height
    // is 200 + 4 + 10 = 214.
    setFixedSize(BarWidth + 2 * FrameWidth + ArrowWidth + 2,
                 PickerHeight + 2 * FrameWidth + 2 * Margin);
}

QRect TValueStrip::Bar() const {
    return {0, Margin, BarWidth + 2 * FrameWidth, PickerHeight + 2 * FrameWidth};
}

void TValueStrip::SetHsv(int AHue, int ASat, int AVal) {
    // The bar's colours depend on hue and saturation, so a change drops the picture and the next
    // paint rebuilds it. A change of value alone keeps it and just moves the arrow.
    if (AHue != FHue || ASat != FSat)
        FPicture = QImage();
    FHue = AHue;
    FSat = ASat;
    FVal = AVal;
    setAccessibleDescription(QString::number(FVal));
    update();
}

int TValueStrip::ValAt(int Y) const {
    const QRect inner = Bar().adjusted(FrameWidth, FrameWidth, -FrameWidth, -FrameWidth);
    const int y = std::clamp(Y, inner.top(), inner.bottom()) - inner.top();
    // Row 7, the first inside the frame, gives 255 and row 206 gives 0. With 200 rows for 256
    // values some are skipped: the third row gives 255 - 3 = 252, so 253 is left to the keys.
    return 255 - Rounded(y * 255.0 / (inner.height() - 1));
}

int TValueStrip::YOf(int AVal) const {
    const QRect inner = Bar().adjusted(FrameWidth, FrameWidth, -FrameWidth, -FrameWidth);
    return inner.top() + Rounded((255 - AVal) * (inner.height() - 1) / 255.0);
}

void TValueStrip::paintEvent(QPaintEvent * /*event*/) {
    QPainter painter(this);
    const QRect inner = Bar().adjusted(FrameWidth, FrameWidth, -FrameWidth, -FrameWidth);
    const QSize device = DeviceSize(inner.size(), DeviceScale(painter));
    if (FPicture.size() != device) {
        FPicture = QImage(device, QImage::Format_RGB32);
        const int h = device.height();
        for (int y = 0; y < h; ++y) {
            const double val = h > 1 ? 1.0 - static_cast<double>(y) / (h - 1) : 1.0;
            const QRgb rgb = HsvRgb(FHue, FSat / 255.0, val);
            auto *line = reinterpret_cast<QRgb *>(FPicture.scanLine(y));
            // Value changes only from top to bottom, so one colour fills the whole row.
            std::fill(line, line + device.width(), rgb);
        }
    }
    painter.drawImage(QRectF(inner), FPicture, QRectF(FPicture.rect()));
    PickerFrame(painter, *this, Bar());

    const double tip = Bar().right() + 2;
    // The half pixel puts the tip at the middle of its row, not on the row's upper edge.
    const double y = YOf(FVal) + 0.5;
    QPainterPath arrow;
    arrow.moveTo(tip, y);
    arrow.lineTo(tip + ArrowWidth, y - Margin);
    arrow.lineTo(tip + ArrowWidth, y + Margin);
    arrow.closeSubpath();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(arrow, palette().color(QPalette::WindowText));
}

void TValueStrip::mousePressEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton)
        Change(ValAt(event->position().toPoint().y()));
}

void TValueStrip::mouseMoveEvent(QMouseEvent *event) {
    if (event->buttons().testFlag(Qt::LeftButton))
        Change(ValAt(event->position().toPoint().y()));
}

void TValueStrip::keyPressEvent(QKeyEvent *event) {
    const int step = KeyStep(event);
    switch (event->key()) {
    case Qt::Key_Up:
        Change(std::min(255, FVal + step));
        break;
    case Qt::Key_Down:
        Change(std::max(0, FVal - step));
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void TValueStrip::Change(int AVal) {
    if (AVal == FVal)
        return;
    SetHsv(FHue, FSat, AVal);
    if (OnChange)
        OnChange(FVal);
}
