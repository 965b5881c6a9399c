#include "platform/ScreenReader.h"

// Qt 6.4 has no bridge from a page to the browser's screen readers: none is ever there for the
// program.
bool ScreenReaderRunning() {
    return false;
}

// The board stays the desktop's simplest shape for a screen reader.
bool ReadersTakeTables() {
    return false;
}
