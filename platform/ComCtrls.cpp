#include "ComCtrls.h"

TStatusPanel::TStatusPanel(QWidget *AParent) : QLabel(AParent) {
    setTextFormat(Qt::PlainText);
}

TStatusBar::TStatusBar(TForm *AOwner, std::initializer_list<int> PanelWidths) : QStatusBar(AOwner) {
    setFixedHeight(19);
    std::size_t index = 0;
    for (const int width : PanelWidths) {
        auto *panel = new TStatusPanel(this);
        const bool last = ++index == PanelWidths.size();
        if (last) {
            panel->setMinimumWidth(width);
            addWidget(panel, 1);
        } else {
            panel->setFixedWidth(width);
            addWidget(panel);
        }
        FPanels.push_back(panel);
    }
    AOwner->setStatusBar(this);
}
