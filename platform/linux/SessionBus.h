#pragma once
// The session bus, where the program meets screen readers and the desktop.

#include <QProcessEnvironment>

// From here on the program uses a running session bus and starts none (why: docs/desktops.md).
// Called once the toolkit has started, before anything reaches the bus.
void UseOnlyRunningSessionBus();

// The environment the program was started with, for the programs it starts: they find the
// session bus, or start one, as they would have without it.
QProcessEnvironment StartingEnvironment();
