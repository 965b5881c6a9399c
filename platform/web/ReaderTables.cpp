#include "platform/ReaderTables.h"

// No screen reader reaches the page (Qt 6.4 has no bridge to the browser's): the board stays
// the desktop's simplest shape for one.
bool ReadersTakeTables() {
    return false;
}
