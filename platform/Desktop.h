#pragma once
// What the desktop the program runs on asks of it while the toolkit starts.

// Called right before the toolkit starts.
void BeforeToolkitStarts();
// Called once the toolkit has started, before anything reaches the desktop.
void ToolkitStarted();
