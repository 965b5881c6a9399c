#include "Accessibility.h"

#include <utility>

namespace {

std::function<void(QAccessibleEvent &)> &Listener() {
    static std::function<void(QAccessibleEvent &)> listener;
    return listener;
}

} // namespace

void NotifyAccessibility(QAccessibleEvent &event) {
    if (Listener())
        Listener()(event);
    QAccessible::updateAccessibility(&event);
}

void SetAccessibilityListener(std::function<void(QAccessibleEvent &)> listener) {
    Listener() = std::move(listener);
}
