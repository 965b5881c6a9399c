#include "platform/ProgramFile.h"

// In a browser the program is the WebAssembly file the page loads; the runtime knows it by no
// name of its own (its file system is in memory, its first argument a placeholder), so the
// build names it (FIVEGAME_PROGRAM_FILE).
QString ProgramFileName() {
    return QStringLiteral(FIVEGAME_PROGRAM_FILE);
}
