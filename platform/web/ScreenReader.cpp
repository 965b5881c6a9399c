#include "platform/ScreenReader.h"

// A page cannot tell whether a screen reader reads it: the program never waits for one there
// (the readers' elements are on the page whether or not one runs, platform/web/PageReader).
bool ScreenReaderRunning() {
    return false;
}

// The board is a grid of cells on the page, as readers take a browser's grids.
bool ReadersTakeTables() {
    return true;
}
