#include "platform/Desktop.h"

#include "platform/linux/SessionBus.h"

#include <QtGlobal>

namespace {
bool BridgeSwitchWasSet = false;
} // namespace

void BeforeToolkitStarts() {
    // A platform theme that brings GTK in (GNOME, XFCE, ...) would have GTK register a second,
    // empty application with screen readers; this is GTK's own switch for that. It is put back
    // once the toolkit has started, so that programs started from here do not inherit it.
    BridgeSwitchWasSet = qEnvironmentVariableIsSet("NO_AT_BRIDGE");
    if (!BridgeSwitchWasSet)
        qputenv("NO_AT_BRIDGE", "1");
}

void ToolkitStarted() {
    if (!BridgeSwitchWasSet)
        qunsetenv("NO_AT_BRIDGE");
    UseOnlyRunningSessionBus();
}

void ToolkitEnded(int /*Status*/) {}
