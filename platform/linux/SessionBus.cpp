#include "platform/linux/SessionBus.h"

#include "platform/WindowSystem.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#if QT_CONFIG(xcb)
#include <pwd.h>
#include <unistd.h>
#endif

namespace {

const char *const AddressVariable = "DBUS_SESSION_BUS_ADDRESS";

QProcessEnvironment &Starting() {
    static QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    return environment;
}

// Whether a bus that the bus library started for this X display is running: it owns a
// selection named after the user and the machine.
bool AutolaunchedBusRunning() {
#if QT_CONFIG(xcb)
    QByteArray machine;
    for (const char *path : {"/var/lib/dbus/machine-id", "/etc/machine-id"}) {
        QFile file(QString::fromLatin1(path));
        if (file.open(QIODevice::ReadOnly)) {
            machine = file.readLine().trimmed();
            break;
        }
    }
    const passwd *user = getpwuid(getuid());
    if (machine.isEmpty() || user == nullptr)
        return false;
    return XSelectionOwned("_DBUS_SESSION_BUS_SELECTION_" + QByteArray(user->pw_name) + '_' +
                           machine);
#else
    return false;
#endif
}

} // namespace

void UseOnlyRunningSessionBus() {
    Starting();
    if (qEnvironmentVariableIsSet(AddressVariable))
        return;
    // Where the bus library looks when the address is not given.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus")))
        return;
    if (AutolaunchedBusRunning())
        return;
    // An address that leads nowhere: a connection to it fails at once, and nothing is started.
    qputenv(AddressVariable, "unix:path=/dev/null/no-session-bus");
}

QProcessEnvironment StartingEnvironment() {
    return Starting();
}
