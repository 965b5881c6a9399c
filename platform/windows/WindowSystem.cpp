#include "platform/WindowSystem.h"

// Qt talks to Windows' own window system directly, which keeps no records for it to settle.
void SettleWindowSystemRecords() {}
