#pragma once
// Telling screen readers what changed. Qt passes such news on only while a screen reader is
// running; a listener set here hears it always, which is how tests follow it.

#include <QAccessible>

#include <functional>

// Sends the event to Qt's accessibility, and to the listener if there is one.
void NotifyAccessibility(QAccessibleEvent &event);

// The listener, or an empty function for none.
void SetAccessibilityListener(std::function<void(QAccessibleEvent &)> listener);
