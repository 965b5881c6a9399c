#pragma once
// Whether a screen reader runs, as the system says. Kept up to date from the system's own news,
// so asking costs nothing; what counts on each system: docs/accessibility.md.

// True while a screen reader runs.
bool ScreenReaderRunning();
