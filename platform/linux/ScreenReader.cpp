#include "platform/ScreenReader.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>

#include <optional>
#include <utility>

namespace {

const QString BusService = QStringLiteral("org.a11y.Bus");
const QString BusPath = QStringLiteral("/org/a11y/bus");
const QString RegistryService = QStringLiteral("org.a11y.atspi.Registry");
const QString RegistryPath = QStringLiteral("/org/a11y/atspi/registry");
const QString RegistryInterface = QStringLiteral("org.a11y.atspi.Registry");
const QString Properties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString ConnectionName = QStringLiteral("fivegame-screen-reader");
// A bus that does not answer within this is taken to have no screen reader on it.
constexpr int CallTimeout = 500;

// Whether one of a client's wishes covers the event: the event itself, or a kind that holds it
// ("Window:" holds "Window:Activate:"; an empty wish holds every event).
bool Covers(const QStringList &wishes, const QString &event) {
    for (const QString &wish : wishes)
        if (event.startsWith(wish, Qt::CaseInsensitive))
            return true;
    return false;
}

// Follows the accessibility bus: the desktop's own switch for its screen reader, and the
// events each client has asked the registry for.
class TReaderWatch : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    bool Running() {
        if (!QAccessible::isActive())
            return false;
        if (!FWatching)
            Watch();
        return FSwitchedOn || FReaderRegistered;
    }

private Q_SLOTS:
    void StatusChanged(const QString &interface, const QVariantMap &changed, const QStringList &) {
        const auto on = changed.constFind(QStringLiteral("ScreenReaderEnabled"));
        if (interface == QLatin1String("org.a11y.Status") && on != changed.constEnd())
            FSwitchedOn = on->toBool();
    }
    void ListenersChanged() { AskRegistry(false); }
    // A client that goes takes its wishes along, and the registry does not say so; asked at
    // once, it may not know yet.
    void NameOwnerChanged(const QString &name, const QString &, const QString &owner) {
        if (!owner.isEmpty() || !FWishes.contains(name))
            return;
        FGone.insert(name);
        FWishes.remove(name);
        Judge();
    }

private:
    void Watch() {
        FWatching = true;
        QDBusConnection session = QDBusConnection::sessionBus();
        if (session.isConnected()) {
            QDBusMessage get =
                QDBusMessage::createMethodCall(BusService, BusPath, Properties, "Get");
            get << QStringLiteral("org.a11y.Status") << QStringLiteral("ScreenReaderEnabled");
            const QDBusMessage reply = session.call(get, QDBus::Block, CallTimeout);
            if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
                FSwitchedOn =
                    qvariant_cast<QDBusVariant>(reply.arguments().first()).variant().toBool();
            session.connect(BusService, BusPath, Properties, QStringLiteral("PropertiesChanged"),
                            this, SLOT(StatusChanged(QString, QVariantMap, QStringList)));
        }
        const std::optional<QString> address = BusAddress(session);
        if (!address)
            return;
        FBus = QDBusConnection::connectToBus(*address, ConnectionName);
        if (!FBus->isConnected())
            return;
        for (const char *signal : {"EventListenerRegistered", "EventListenerDeregistered"})
            FBus->connect(RegistryService, RegistryPath, RegistryInterface,
                          QString::fromLatin1(signal), this, SLOT(ListenersChanged()));
        FBus->connect(QStringLiteral("org.freedesktop.DBus"),
                      QStringLiteral("/org/freedesktop/DBus"),
                      QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameOwnerChanged"),
                      this, SLOT(NameOwnerChanged(QString, QString, QString)));
        AskRegistry(true);
    }

    // Where Qt's own bridge finds the bus.
    static std::optional<QString> BusAddress(QDBusConnection &session) {
        const QString given = qEnvironmentVariable("AT_SPI_BUS_ADDRESS");
        if (!given.isEmpty())
            return given;
        if (!session.isConnected())
            return std::nullopt;
        const QDBusMessage reply = session.call(
            QDBusMessage::createMethodCall(BusService, BusPath, BusService, "GetAddress"),
            QDBus::Block, CallTimeout);
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return std::nullopt;
        return reply.arguments().first().toString();
    }

    // The first time in answer to a question, which waits; later on news, which does not. A
    // client registers its events one by one: news that comes while a question is out is
    // asked about once, when the answer has come.
    void AskRegistry(bool wait) {
        if (!FBus || !FBus->isConnected())
            return;
        if (FAsking) {
            FAskAgain = true;
            return;
        }
        const QDBusMessage ask =
            QDBusMessage::createMethodCall(RegistryService, RegistryPath, RegistryInterface,
                                           QStringLiteral("GetRegisteredEvents"));
        if (wait) {
            Take(FBus->call(ask, QDBus::Block, CallTimeout));
            return;
        }
        FAsking = true;
        auto *pending = new QDBusPendingCallWatcher(FBus->asyncCall(ask, CallTimeout), this);
        connect(pending, &QDBusPendingCallWatcher::finished, this,
                [this](QDBusPendingCallWatcher *call) {
                    Take(call->reply());
                    call->deleteLater();
                    FAsking = false;
                    if (std::exchange(FAskAgain, false))
                        AskRegistry(false);
                });
    }

    void Take(const QDBusMessage &reply) {
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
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

    bool FWatching = false;
    bool FSwitchedOn = false;
    bool FReaderRegistered = false;
    bool FAsking = false;
    bool FAskAgain = false;
    QHash<QString, QStringList> FWishes;
    QSet<QString> FGone;
    std::optional<QDBusConnection> FBus;
};

} // namespace

bool ScreenReaderRunning() {
    // Made with the application, and gone with it.
    static QPointer<TReaderWatch> watch;
    if (watch == nullptr && QCoreApplication::instance() != nullptr)
        watch = new TReaderWatch(QCoreApplication::instance());
    return watch != nullptr && watch->Running();
}

#include "ScreenReader.moc"
