/*
 * Answers ReadersTakeTables() with a constant false on Linux, querying no screen reader.
 */
#include "platform/ReaderTables.h"

bool ReadersTakeTables() {
    return false;
}
