#pragma once
// The application's standard error box, for an error that ended an event handler.

#include <QString>

#include <exception>

// The text the box shows for an error: its message with a full stop at the end.
QString ErrorBoxText(const std::exception &error);

// Shows the box: the text above, the title as caption, an error icon and OK.
void ShowException(const std::exception &error);

// The same box, shown once control is back in the event loop: for errors raised while
// painting, where a nested event loop must not start.
void ShowExceptionLater(const std::exception &error);
