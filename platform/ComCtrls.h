#pragma once
// A status bar of panels, docked at the bottom of its form.

#include "Forms.h"

#include <QLabel>
#include <QStatusBar>

#include <cstddef>
#include <initializer_list>
#include <vector>

// One panel of a status bar: a text at a fixed width. Screen readers see a label named by
// the text, placed in the screen's pixels (ReaderGeometry).
class TStatusPanel : public QLabel {
    Q_OBJECT

public:
    explicit TStatusPanel(QWidget *AParent);

    QString Text() const { return text(); }
    void SetText(const QString &Value) { setText(Value); }

    // How far in from the panel's left edge its text starts.
    static constexpr int TextIndent = 2;
};

// A status bar docked at the bottom of its form, in the system's status font. The panels lie
// edge to edge from its left end, each at its given width; the last reaches to the size grip.
class TStatusBar : public QStatusBar {
public:
    TStatusBar(TForm *AOwner, std::initializer_list<int> PanelWidths);

    TStatusPanel *Panels(int Index) const { return FPanels.at(static_cast<std::size_t>(Index)); }
    int PanelCount() const { return static_cast<int>(FPanels.size()); }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Qt's own arrangement of a status bar's widgets puts spacing before and between them.
    void LayOutPanels();

    std::vector<TStatusPanel *> FPanels;
    std::vector<int> FWidths;
};
