#pragma once
// A grid of colour swatches, each a named cell to screen readers.

#include <QColor>
#include <QList>
#include <QWidget>

#include <functional>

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
