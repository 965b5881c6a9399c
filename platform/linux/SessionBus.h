#pragma once
// The session bus, where the program meets screen readers and the desktop.

#include <QProcessEnvironment>

// On an X server with no session bus, the bus library would start one for the program
// ("autolaunch") that writes under the home folder and outlives the program. From here on the
// program uses a session bus that is running, one started that way for the display included,
// and starts none. Called once the toolkit has started, before anything reaches the bus.
void UseOnlyRunningSessionBus();

// The environment the program was started with, for the programs it starts: they find the
// session bus, or start one, as they would have without it.
QProcessEnvironment StartingEnvironment();
