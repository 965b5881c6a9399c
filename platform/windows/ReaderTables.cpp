/*
 * Tells callers, unconditionally, that screen readers on Windows take tables.
 */
#include "platform/ReaderTables.h"

bool ReadersTakeTables() {
    return true;
}
