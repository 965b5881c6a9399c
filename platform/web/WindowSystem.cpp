#include "platform/WindowSystem.h"

// The browser's windows are Qt's own, drawn on the page: no window system keeps records of
// them.
void SettleWindowSystemRecords() {}
