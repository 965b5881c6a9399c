#pragma once
// The system's screen readers: whether one runs, as the system says, and what they are shown.

// True while a screen reader runs. Kept up to date from the system's own news, so asking costs
// nothing; what counts on each system: docs/accessibility.md.
bool ScreenReaderRunning();

// Whether screen readers are shown a table's rows and columns (Qt's table interfaces), where
// the systems' readers differ. On Windows they are: Qt makes UI Automation's Grid and GridItem
// of them, by which readers say a cell's row and column and move by rows and columns. On Linux
// they are not: Orca, shown a table's rows, reads a whole row aloud at each move to another row.
bool ReadersTakeTables();
