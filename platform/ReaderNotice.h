#pragma once
// A passing message for screen readers to speak at once, given the way the system's readers
// take one: on Linux (AT-SPI) a notification object that shows, whose text the reader reads
// back; on Windows a UI Automation notification event that carries the text. Why each:
// docs/accessibility.md#windows-ui-automation.

#include <QAccessible>
#include <QString>

#include <functional>
#include <optional>

// Gives screen readers the text, through the events it passes to Send; returns the notice.
QAccessible::Id GiveNotice(const QString &Text,
                           const std::function<void(QAccessibleEvent &)> &Send);
// Whether a screen reader has taken the notice in.
bool NoticeTaken(QAccessible::Id Notice);
// The text an event gives screen readers to speak at once, if it is such an event: for a
// listener that follows what they are told.
std::optional<QString> NoticeText(const QAccessibleEvent &Event);
