#include "platform/ScreenReader.h"

// Qt 6.4 has no bridge from a page to the browser's screen readers: none is ever there for the
// program.
bool ScreenReaderRunning() {
    return false;
}

// The page tells what screen readers are told of the board (pageAccessible(), docs/web.md) as
// a table of cells, as a browser's grid would be.
bool ReadersTakeTables() {
    return true;
}
