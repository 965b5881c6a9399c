#include "platform/Desktop.h"

// Windows has no session bus to keep from starting and no GTK to keep from screen readers.
void BeforeToolkitStarts() {}

void ToolkitStarted() {}

void ToolkitEnded(int /*Status*/) {}
