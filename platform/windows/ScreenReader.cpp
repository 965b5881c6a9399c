#include "platform/ScreenReader.h"

#include <windows.h>

// Screen readers raise this flag while they run (Narrator, NVDA and JAWS among them); reading
// it is one call, cheap enough to make each time.
bool ScreenReaderRunning() {
    BOOL running = FALSE;
    return SystemParametersInfoW(SPI_GETSCREENREADER, 0, &running, 0) != FALSE && running != FALSE;
}

bool ReadersTakeTables() {
    return true;
}
