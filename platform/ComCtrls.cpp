/*
 * Lays text panels edge to edge in a form's status bar and shows each to screen readers as static
 * text. Creating a panel registers the factory that Qt asks for its accessible object; the bar
 * places the panels itself, once when built and again on every resize.
 */
#include "ComCtrls.h"

#include "Accessibility.h"
#include "ReaderGeometry.h"

#include <QSizeGrip>

#include <algorithm>

namespace {

class TStatusPanelAccessible : public TAccessibleWidget {
public:
    explicit TStatusPanelAccessible(TStatusPanel *panel)
        : TAccessibleWidget(panel, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return static_cast<const TStatusPanel *>(widget())->Text();
        return TAccessibleWidget::text(t);
    }
};

QAccessibleInterface *StatusPanelFactory(const QString &className, QObject *object) {
    // The class name must match before the cast below, since Qt offers the factory other objects
    // too.
    if (className == QLatin1String("TStatusPanel") && object != nullptr && object->isWidgetType())
        return new TStatusPanelAccessible(static_cast<TStatusPanel *>(object));
    return nullptr;
}

} // namespace

TStatusPanel::TStatusPanel(QWidget *AParent) : QLabel(AParent) {
    InstallAccessibleFactory(StatusPanelFactory);
    setTextFormat(Qt::PlainText);
    setIndent(TextIndent);
}

TStatusBar::TStatusBar(TForm *AOwner, std::initializer_list<int> PanelWidths)
    : QStatusBar(AOwner), FWidths(PanelWidths) {
    setFixedHeight(19);
    for (std::size_t i = 0; i < FWidths.size(); ++i)
        FPanels.push_back(new TStatusPanel(this));
    AOwner->setStatusBar(this);
    LayOutPanels();
}

void TStatusBar::resizeEvent(QResizeEvent *event) {
    QStatusBar::resizeEvent(event);
    LayOutPanels();
}

void TStatusBar::LayOutPanels() {
    const auto *grip = findChild<QSizeGrip *>();
    const int end = grip != nullptr && grip->isVisible() ? grip->x() : width();
    int left = 0;
    for (std::size_t i = 0; i < FPanels.size(); ++i) {
        const bool last = i + 1 == FPanels.size();
        // With widths 100 and 50 and the end at 300, the last panel gets 200; with the end at 120
        // it keeps 50 and runs past the end.
        const int panelWidth = last ? std::max(FWidths[i], end - left) : FWidths[i];
        FPanels[i]->setGeometry(left, 0, panelWidth, height());
        left += panelWidth;
    }
}
