#include "platform/ScreenReader.h"

#include <QAccessible>
#include <QApplication>
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace {

const QString BusService = QStringLiteral("org.a11y.Bus");
const QString BusPath = QStringLiteral("/org/a11y/bus");
const QString RegistryService = QStringLiteral("org.a11y.atspi.Registry");
const QString RegistryPath = QStringLiteral("/org/a11y/atspi/registry");
const QString RegistryInterface = QStringLiteral("org.a11y.atspi.Registry");
const QString Properties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString ConnectionName = QStringLiteral("fivegame-screen-reader");
// How long the first answers are waited for as Qt's bridge starts, nothing else running
// meanwhile, so that the bridge is there before the main window's first events: a registry
// that runs answers within a few milliseconds.
constexpr int StartPatience = 100;

// Whether one of a client's wishes covers the event: the event itself, or a kind that holds it
// ("Window:" holds "Window:Activate:"; an empty wish holds every event).
bool Covers(const QStringList &wishes, const QString &event) {
    for (const QString &wish : wishes)
        if (event.startsWith(wish, Qt::CaseInsensitive))
            return true;
    return false;
}

// What the accessibility registry has said: nothing yet (it may hang), an answer, or nothing it
// ever will (no accessibility bus, no registry on it: a question fails at once).
enum class TRegistry { Silent, Answered, Unreachable };

// Follows the session bus and the accessibility bus: the desktop's own switch for its screen
// reader, and the events each client has asked the registry for. Only as it starts does it
// wait for an answer, and briefly; from then on the answers come in as the event loop runs.
class TReaderWatch : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Asks the buses, once, waiting up to `patience` ms for the registry's first answer.
    void Start(int patience) {
        if (std::exchange(FStarted, true))
            return;
        FWaitUntil = QDeadlineTimer(patience);
        QDBusConnection session = QDBusConnection::sessionBus();
        if (session.isConnected()) {
            session.connect(BusService, BusPath, Properties, QStringLiteral("PropertiesChanged"),
                            this, SLOT(StatusChanged(QString, QVariantMap, QStringList)));
            QDBusMessage get =
                QDBusMessage::createMethodCall(BusService, BusPath, Properties, "Get");
            get << QStringLiteral("org.a11y.Status") << QStringLiteral("ScreenReaderEnabled");
            Ask(session, get, [this](const QDBusMessage &reply) {
                if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
                    FSwitchedOn =
                        qvariant_cast<QDBusVariant>(reply.arguments().first()).variant().toBool();
            });
            // An accessibility bus started later, or again, is a bus to follow afresh.
            auto *appears = new QDBusServiceWatcher(
                BusService, session, QDBusServiceWatcher::WatchForRegistration, this);
            connect(appears, &QDBusServiceWatcher::serviceRegistered, this, &TReaderWatch::FindBus);
        }
        FindBus();
        FWaitUntil = QDeadlineTimer();
    }

    bool Running() const {
        return FRegistry != TRegistry::Silent && (FSwitchedOn || FReaderRegistered);
    }
    TRegistry Registry() const { return FRegistry; }

Q_SIGNALS:
    // The registry has answered, or turned out unreachable.
    void RegistryHeard();

private Q_SLOTS:
    void StatusChanged(const QString &interface, const QVariantMap &changed, const QStringList &) {
        const auto on = changed.constFind(QStringLiteral("ScreenReaderEnabled"));
        if (interface == QLatin1String("org.a11y.Status") && on != changed.constEnd())
            FSwitchedOn = on->toBool();
    }
    void ListenersChanged() { AskRegistry(); }
    // A registry that comes (or comes back) is asked at once. A client that goes takes its
    // wishes along, and the registry does not say so; asked at once, it may not know yet.
    void NameOwnerChanged(const QString &name, const QString &, const QString &owner) {
        if (name == RegistryService) {
            if (!owner.isEmpty())
                AskRegistry();
            return;
        }
        if (!owner.isEmpty() || !FWishes.contains(name))
            return;
        FGone.insert(name);
        FWishes.remove(name);
        Judge();
    }

private:
    // The answer (an error, the bus's own timeout's among them) goes to `take`: within the
    // start's patience at once, later as the event loop runs.
    template <typename TTake>
    void Ask(QDBusConnection &bus, const QDBusMessage &question, TTake take) {
        if (!FWaitUntil.hasExpired()) {
            take(bus.call(question, QDBus::Block,
                          static_cast<int>(std::max<qint64>(1, FWaitUntil.remainingTime()))));
            return;
        }
        auto *pending = new QDBusPendingCallWatcher(bus.asyncCall(question), this);
        connect(pending, &QDBusPendingCallWatcher::finished, this,
                [take = std::move(take)](QDBusPendingCallWatcher *call) {
                    call->deleteLater();
                    take(call->reply());
                });
    }

    // Where Qt's own bridge finds the bus.
    void FindBus() {
        const QString given = qEnvironmentVariable("AT_SPI_BUS_ADDRESS");
        if (!given.isEmpty()) {
            Connect(given);
            return;
        }
        QDBusConnection session = QDBusConnection::sessionBus();
        if (!session.isConnected()) {
            Hear(TRegistry::Unreachable);
            return;
        }
        Ask(session, QDBusMessage::createMethodCall(BusService, BusPath, BusService, "GetAddress"),
            [this](const QDBusMessage &reply) {
                if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
                    Connect(reply.arguments().first().toString());
                else
                    Hear(TRegistry::Unreachable);
            });
    }

    void Connect(const QString &address) {
        if (FBus) {
            QDBusConnection::disconnectFromBus(ConnectionName);
            FBus.reset();
            FWishes.clear();
            FGone.clear();
            FAsking = false;
            FAskAgain = false;
            Judge();
        }
        ++FBuses;
        FBus = QDBusConnection::connectToBus(address, ConnectionName);
        if (!FBus->isConnected()) {
            Hear(TRegistry::Unreachable);
            return;
        }
        FRegistry = TRegistry::Silent;
        for (const char *signal : {"EventListenerRegistered", "EventListenerDeregistered"})
            FBus->connect(RegistryService, RegistryPath, RegistryInterface,
                          QString::fromLatin1(signal), this, SLOT(ListenersChanged()));
        FBus->connect(QStringLiteral("org.freedesktop.DBus"),
                      QStringLiteral("/org/freedesktop/DBus"),
                      QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameOwnerChanged"),
                      this, SLOT(NameOwnerChanged(QString, QString, QString)));
        AskRegistry();
    }

    // A client registers its events one by one: news that comes while a question is out is
    // asked about once, when the answer has come. A question the registry lets time out is
    // asked again: a registry that hangs answers the next one once it runs again.
    void AskRegistry() {
        if (!FBus || !FBus->isConnected())
            return;
        if (FAsking) {
            FAskAgain = true;
            return;
        }
        FAsking = true;
        Ask(*FBus,
            QDBusMessage::createMethodCall(RegistryService, RegistryPath, RegistryInterface,
                                           QStringLiteral("GetRegisteredEvents")),
            [this, bus = FBuses](const QDBusMessage &reply) {
                // An answer from a bus followed no longer.
                if (bus != FBuses)
                    return;
                FAsking = false;
                const QString error = reply.errorName();
                const bool unanswered = error == QDBusError::errorString(QDBusError::NoReply) ||
                                        error == QDBusError::errorString(QDBusError::Timeout);
                if (reply.type() == QDBusMessage::ReplyMessage) {
                    Take(reply);
                    Hear(TRegistry::Answered);
                } else if (!unanswered) {
                    Hear(TRegistry::Unreachable);
                }
                if (std::exchange(FAskAgain, false) || unanswered)
                    AskRegistry();
            });
    }

    void Hear(TRegistry registry) {
        FRegistry = registry;
        emit RegistryHeard();
    }

    void Take(const QDBusMessage &reply) {
        if (reply.arguments().isEmpty())
            return;
        QHash<QString, QStringList> wishes;
        const auto events = qvariant_cast<QDBusArgument>(reply.arguments().first());
        events.beginArray();
        while (!events.atEnd()) {
            QString client;
            QString event;
            events.beginStructure();
            events >> client >> event;
            events.endStructure();
            // A bus never gives a client's name to another.
            if (!FGone.contains(client))
                wishes[client] << event;
        }
        events.endArray();
        FWishes = std::move(wishes);
        Judge();
    }

    // A screen reader is a client that asked both for the windows being activated and for the
    // mouse's buttons: what it needs to follow the user into a window a click opens, and what
    // tools that only watch the focus or the text (a magnifier, an on-screen keyboard) do not
    // ask for.
    void Judge() {
        FReaderRegistered = false;
        for (const QStringList &asked : std::as_const(FWishes))
            if (Covers(asked, QStringLiteral("Window:Activate:")) &&
                Covers(asked, QStringLiteral("Mouse:Button:")))
                FReaderRegistered = true;
    }

    bool FStarted = false;
    // Until when an answer is waited for, nothing else running meanwhile.
    QDeadlineTimer FWaitUntil;
    // Counts the accessibility buses followed, one after another.
    int FBuses = 0;
    TRegistry FRegistry = TRegistry::Silent;
    bool FSwitchedOn = false;
    bool FReaderRegistered = false;
    bool FAsking = false;
    bool FAskAgain = false;
    QHash<QString, QStringList> FWishes;
    QSet<QString> FGone;
    std::optional<QDBusConnection> FBus;
};

// Made with the application, and gone with it.
TReaderWatch *Watch() {
    static QPointer<TReaderWatch> watch;
    if (watch == nullptr && QCoreApplication::instance() != nullptr)
        watch = new TReaderWatch(QCoreApplication::instance());
    return watch;
}

// Qt's bridge, as it starts, asks the registry twice and waits for each answer (D-Bus's 25 s
// when the registry hangs), which would freeze the program. It tells its observers it starts
// before it asks: the program lets it ask once the registry has answered a question of the
// program's own, and runs meanwhile. Why: docs/accessibility.md#a-registry-that-hangs.
class TBridgeStart : public QAccessible::ActivationObserver {
public:
    void accessibilityActiveChanged(bool active) override {
        TReaderWatch *watch = Watch();
        if (watch == nullptr)
            return;
        if (!active) {
            // A bridge that stops asks nothing.
            for (QEventLoop *wait : FWaits)
                wait->quit();
            return;
        }
        watch->Start(StartPatience);
        if (watch->Registry() != TRegistry::Silent)
            return;
        QEventLoop wait;
        QObject::connect(watch, &TReaderWatch::RegistryHeard, &wait, &QEventLoop::quit);
        FWaits.push_back(&wait);
        wait.exec();
        FWaits.pop_back();
        // Ended otherwise, the wait was ended by the program's end, which the bridge's questions
        // hold up until they time out: its windows go at once, the process once they have.
        if (watch->Registry() == TRegistry::Silent && QAccessible::isActive()) {
            for (QWidget *window : QApplication::topLevelWidgets())
                window->hide();
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
    }

private:
    std::vector<QEventLoop *> FWaits;
};

void WatchBridgeStart() {
    static TBridgeStart start;
    QAccessible::installActivationObserver(&start);
}

} // namespace

// Before the event loop first runs, where Qt's bridge starts.
Q_COREAPP_STARTUP_FUNCTION(WatchBridgeStart)

bool ScreenReaderRunning() {
    if (!QAccessible::isActive())
        return false;
    const TReaderWatch *watch = Watch();
    return watch != nullptr && watch->Running();
}

bool ReadersTakeTables() {
    return false;
}

#include "ScreenReader.moc"
