/*
 * Hands Qt an accessible interface for each QMainWindow it asks about, with role and modality read
 * from the live widget.
 */
#include "FormAccessible.h"

#include "Accessibility.h"
#include "ReaderGeometry.h"

#include <QMainWindow>

namespace {

class TFormAccessible : public TAccessibleWidget {
public:
    explicit TFormAccessible(QMainWindow *form) : TAccessibleWidget(form, QAccessible::Window) {}

    QRect rect() const override {
        ReaderLookedAt(widget());
        return TAccessibleWidget::rect();
    }
    // Computed per query, because SetBorderStyle can change the window type after this interface
    // exists.
    QAccessible::Role role() const override {
        return widget()->windowType() == Qt::Dialog ? QAccessible::Dialog : QAccessible::Window;
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        // ShowModal sets the modality only while it runs, so this flag clears afterwards.
        state.modal = widget()->isModal();
        return state;
    }
};

// A form has no meta-object of its own: Qt asks for it under QMainWindow's name.
QAccessibleInterface *FormFactory(const QString &className, QObject *object) {
    // Null tells Qt to go on to its other factories.
    if (className != QLatin1String("QMainWindow"))
        return nullptr;
    auto *form = qobject_cast<QMainWindow *>(object);
    return form != nullptr ? new TFormAccessible(form) : nullptr;
}

} // namespace

void InstallFormAccessibility() {
    InstallAccessibleFactory(FormFactory);
}
