/*
 * Asks the desktop portal over D-Bus for its file chooser and reports the outcome as chosen,
 * cancelled or unavailable. A request is first recorded under a number, then checkThenSend looks
 * for a bus and a portal with a chooser, and send makes the call. The user's answer comes apart
 * from the call's reply, as a Response signal matched to the request by its handle. m_pending ties
 * these steps together: whatever ends a request takes its entry out, and later callbacks that find
 * no entry do nothing.
 */
#include "platform/PortalFileChooser.h"

#include "platform/PlatformLog.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFile>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QWindow>
#include <QXmlStreamReader>

#include <functional>
#include <optional>

// The portal's filter list, a(sa(us)): named filters, each a list of rules (0 a glob
// pattern, 1 a MIME type).
struct PortalFilterRule
{
    uint kind = 0;
    QString pattern;
};
struct PortalFilter
{
    QString name;
    QList<PortalFilterRule> rules;
};
Q_DECLARE_METATYPE(PortalFilterRule)
Q_DECLARE_METATYPE(PortalFilter)

QDBusArgument &operator<<(QDBusArgument &argument, const PortalFilterRule &rule)
{
    // The order of the fields gives the wire type (us), so the reading operator must take them in
    // the same order.
    argument.beginStructure();
    argument << rule.kind << rule.pattern;
    argument.endStructure();
    return argument;
}
// Registering a type with QtDBus needs a reader as well as a writer, though filters are only sent
// here.
const QDBusArgument &operator>>(const QDBusArgument &argument, PortalFilterRule &rule)
{
    argument.beginStructure();
    argument >> rule.kind >> rule.pattern;
    argument.endStructure();
    return argument;
}
QDBusArgument &operator<<(QDBusArgument &argument, const PortalFilter &filter)
{
    argument.beginStructure();
    argument << filter.name << filter.rules;
    argument.endStructure();
    return argument;
}
const QDBusArgument &operator>>(const QDBusArgument &argument, PortalFilter &filter)
{
    argument.beginStructure();
    argument >> filter.name >> filter.rules;
    argument.endStructure();
    return argument;
}

// Takes the portal's Response signals off the bus (the bus names a slot to call) and hands
// each on with the path of the request object it came from.
class PortalResponses : public QObject
{
    Q_OBJECT

public:
    std::function<void(const QString &handle, uint response, const QVariantMap &results)> handler;

public slots:
    // QtDBus fills a last QDBusMessage parameter with the signal itself; its path is the only
    // thing here that tells which request was answered.
    void response(uint response, const QVariantMap &results, const QDBusMessage &message)
    {
        handler(message.path(), response, results);
    }
};

namespace {

// How long the bus may take to start the portal and answer whether it has a chooser.
constexpr int kIntrospectTimeoutMs = 10000;

// Broken or empty XML also ends the loop, since atEnd turns true on a parse error, and so counts
// as having no chooser.
bool hasChooserInterface(const QString &introspection)
{
    QXmlStreamReader xml(introspection);
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("interface")
            && xml.attributes().value(QLatin1String("name")) == PortalFileChooser::interface)
            return true;
    return false;
}

} // namespace

const QString PortalFileChooser::service = QStringLiteral("org.freedesktop.portal.Desktop");
// Also the start of the request handles that send builds.
const QString PortalFileChooser::objectPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString PortalFileChooser::interface = QStringLiteral("org.freedesktop.portal.FileChooser");
const QString PortalFileChooser::requestInterface = QStringLiteral("org.freedesktop.portal.Request");

FileChooserRequest FileChooserRequest::fromMap(const QVariantMap &map)
{
    FileChooserRequest request;
    request.title = map.value(QStringLiteral("title")).toString();
    request.saveMode = map.value(QStringLiteral("saveMode")).toBool();
    request.acceptLabel = map.value(QStringLiteral("acceptLabel")).toString();
    request.nameFilters = map.value(QStringLiteral("nameFilters")).toStringList();
    request.filterLabel = map.value(QStringLiteral("filterLabel")).toString();
    request.fileName = map.value(QStringLiteral("fileName")).toString();
    const QUrl folder = map.value(QStringLiteral("currentFolder")).toUrl();
    // A folder that is not local is dropped, and send then leaves the starting folder to the
    // portal.
    if (folder.isLocalFile())
        request.folder = folder.toLocalFile();
    return request;
}

PortalFileChooser::PortalFileChooser(QObject *parent)
    : QObject(parent)
    , m_responses(std::make_unique<PortalResponses>())
{
    m_responses->handler = [this](const QString &handle, uint response, const QVariantMap &results) {
        onResponse(handle, response, results);
    };
    // Done once per process and before any filter is sent: QtDBus cannot marshal the filter option
    // until the structures and the lists of them are registered.
    static const bool registered = [] {
        qDBusRegisterMetaType<PortalFilterRule>();
        qDBusRegisterMetaType<QList<PortalFilterRule>>();
        qDBusRegisterMetaType<PortalFilter>();
        qDBusRegisterMetaType<QList<PortalFilter>>();
        return true;
    }();
    Q_UNUSED(registered);
}

PortalFileChooser::~PortalFileChooser()
{
    // A copy of the numbers, because withdraw erases from m_pending while the loop runs.
    const QList<int> open = m_pending.keys();
    for (int id : open)
        withdraw(id);
}

void PortalFileChooser::setBus(const QDBusConnection &bus)
{
    m_bus = std::make_unique<QDBusConnection>(bus);
    // What was learnt of the portal on the former bus need not hold on this one.
    m_portalKnown = false;
}

namespace {

// The bus handed in, else the desktop session's; none when not connected.
std::optional<QDBusConnection> busOf(const QDBusConnection *given)
{
    // A given bus that is not connected yields none; the session bus does not step in for it.
    if (given)
        return given->isConnected() ? std::optional<QDBusConnection>(*given) : std::nullopt;
    // No session bus address: no desktop session (offscreen, a bare X server). Connecting
    // anyway would have the bus library try to start a bus of its own.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return std::nullopt;
    QDBusConnection session = QDBusConnection::sessionBus();
    return session.isConnected() ? std::optional<QDBusConnection>(session) : std::nullopt;
}

} // namespace

int PortalFileChooser::ask(const QVariantMap &request, QObject *window)
{
    return ask(FileChooserRequest::fromMap(request), qobject_cast<QWindow *>(window));
}

// Records the request and returns its number at once. On X11 the parent is named by its window id
// in hexadecimal, so id 60817415 becomes "x11:3a00007"; otherwise the name stays empty and the
// dialog has no parent.
int PortalFileChooser::ask(const FileChooserRequest &request, QWindow *window)
{
    const int id = ++m_lastId;
    // The handle stays empty until send fills it, which is how withdraw knows that the portal has
    // nothing to close.
    Pending pending { .request = request, .parentWindow = {}, .handle = {} };
    // The portal places its dialog over the window it is told of; only X11 windows can be
    // named without the compositor's help.
    if (window && QGuiApplication::platformName() == QLatin1String("xcb"))
        pending.parentWindow = QStringLiteral("x11:") + QString::number(window->winId(), 16);
    m_pending.insert(id, pending);
    // The answer always comes after the caller has the number, whichever it is.
    QMetaObject::invokeMethod(
        this, [this, id] { checkThenSend(id); }, Qt::QueuedConnection);
    return id;
}

void PortalFileChooser::checkThenSend(int id)
{
    // The request may have been withdrawn while this call waited in the event loop.
    if (!m_pending.contains(id))
        return;
    const std::optional<QDBusConnection> connection = busOf(m_bus.get());
    if (!connection) {
        fail(id, QStringLiteral("no session bus"));
        return;
    }
    if (m_portalKnown) {
        send(id);
        return;
    }
    QDBusMessage introspect = QDBusMessage::createMethodCall(service, objectPath,
        QStringLiteral("org.freedesktop.DBus.Introspectable"), QStringLiteral("Introspect"));
    // Asynchronous, so the interface stays responsive while the portal starts; a timeout arrives
    // below as an error reply.
    auto *watcher
        = new QDBusPendingCallWatcher(connection->asyncCall(introspect, kIntrospectTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, id](QDBusPendingCallWatcher *call) {
        call->deleteLater();
        const QDBusPendingReply<QString> reply = *call;
        if (reply.isError()) {
            fail(id, reply.error().message());
            return;
        }
        if (!hasChooserInterface(reply.value())) {
            fail(id, QStringLiteral("the desktop portal has no file chooser"));
            return;
        }
        // Kept even if this request was withdrawn meanwhile, as it spares later requests the
        // check.
        m_portalKnown = true;
        // send looks the entry up with operator[], which would create an empty one for a withdrawn
        // request.
        if (m_pending.contains(id))
            send(id);
    });
}

void PortalFileChooser::send(int id)
{
    const std::optional<QDBusConnection> connection = busOf(m_bus.get());
    if (!connection) {
        fail(id, QStringLiteral("no session bus"));
        return;
    }
    Pending &pending = m_pending[id];
    const FileChooserRequest &request = pending.request;
    // Drawn once per process, so tokens of different runs differ although the numbers start over.
    // With instance 0x1a2b, request 3 gets the token "brivo1a2b_3".
    static const quint32 instance = QRandomGenerator::system()->generate();
    const QString token = QStringLiteral("brivo%1_%2").arg(instance, 0, 16).arg(id);

    QVariantMap options;
    options.insert(QStringLiteral("handle_token"), token);
    options.insert(QStringLiteral("modal"), true);
    if (!request.acceptLabel.isEmpty())
        options.insert(QStringLiteral("accept_label"), request.acceptLabel);
    if (!request.nameFilters.isEmpty()) {
        PortalFilter filter;
        filter.name = request.filterLabel.isEmpty() ? request.nameFilters.join(u' ') : request.filterLabel;
        // "*.jpg" and "*.PNG" give three rules: "*.jpg", "*.JPG" and "*.PNG", the last being upper
        // case already.
        for (const QString &glob : request.nameFilters) {
            filter.rules.append({ 0, glob });
            // A desktop may match globs as written: "IMG_1.JPG" is offered by "*.JPG".
            if (glob.toUpper() != glob)
                filter.rules.append({ 0, glob.toUpper() });
        }
        options.insert(QStringLiteral("filters"), QVariant::fromValue(QList<PortalFilter> { filter }));
        // The very filter offered above, so that the preselected one is in the list.
        options.insert(QStringLiteral("current_filter"), QVariant::fromValue(filter));
    }
    // Sent as bytes in the file system's encoding with a closing zero, the form the portal takes
    // for paths, rather than as a D-Bus string.
    if (!request.folder.isEmpty())
        options.insert(QStringLiteral("current_folder"), QFile::encodeName(request.folder) + '\0');
    if (request.saveMode)
        options.insert(QStringLiteral("current_name"), request.fileName);
    else
        options.insert(QStringLiteral("multiple"), false);

    // Listened for before the call, so an answer that comes at once is not missed. The
    // portal makes the request object under the caller's unique name, ":" left out and
    // "." turned into "_".
    QString sender = connection->baseService();
    // The unique name ":1.42" becomes "1_42", and the handle ends in "/request/1_42/brivo1a2b_3".
    // It must equal the portal's own path exactly, or the early answer is not heard.
    sender.remove(0, sender.startsWith(u':') ? 1 : 0);
    sender.replace(u'.', u'_');
    pending.handle = objectPath + QStringLiteral("/request/") + sender + u'/' + token;
    watch(pending.handle);
    QDBusMessage call = QDBusMessage::createMethodCall(service, objectPath, interface,
        request.saveMode ? QStringLiteral("SaveFile") : QStringLiteral("OpenFile"));
    call << pending.parentWindow << request.title << options;
    // This reply brings only the request's handle, not the user's choice.
    auto *watcher = new QDBusPendingCallWatcher(connection->asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
        [this, id](QDBusPendingCallWatcher *finished) { onCallFinished(id, finished); });
}

void PortalFileChooser::onCallFinished(int id, QDBusPendingCallWatcher *call)
{
    call->deleteLater();
    // The Response may have come before this reply and ended the request, or the caller may have
    // withdrawn it.
    if (!m_pending.contains(id))
        return;
    const QDBusPendingReply<QDBusObjectPath> reply = *call;
    if (reply.isError()) {
        // Asked again next time: the portal may have gone, or come back changed.
        m_portalKnown = false;
        // Before fail, which removes the entry and the handle with it.
        unwatch(m_pending.value(id).handle);
        fail(id, reply.error().message());
        return;
    }
    // An older portal names its request object itself.
    const QString handle = reply.value().path();
    Pending &pending = m_pending[id];
    // The subscription moves to the path the portal returned; onResponse compares with the stored
    // handle, so both must change together.
    if (handle != pending.handle) {
        unwatch(pending.handle);
        pending.handle = handle;
        watch(handle);
    }
}

void PortalFileChooser::watch(const QString &handle)
{
    if (auto connection = busOf(m_bus.get()))
        connection->connect(service, handle, requestInterface, QStringLiteral("Response"), m_responses.get(),
            SLOT(response(uint, QVariantMap, QDBusMessage)));
}

void PortalFileChooser::unwatch(const QString &handle)
{
    // The arguments must mirror those in watch, since QtDBus removes only a subscription that
    // matches them.
    if (auto connection = busOf(m_bus.get()); connection && !handle.isEmpty())
        connection->disconnect(service, handle, requestInterface, QStringLiteral("Response"),
            m_responses.get(), SLOT(response(uint, QVariantMap, QDBusMessage)));
}

void PortalFileChooser::onResponse(const QString &handle, uint response, const QVariantMap &results)
{
    // 0 stands for no match, so ask must never give it out as a number.
    int id = 0;
    for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it)
        if (it->handle == handle)
            id = it.key();
    if (!id)
        return;
    // Taken out before any signal is emitted, so a slot that asks anew or withdraws finds this
    // request already over.
    unwatch(m_pending.take(id).handle);
    // The portal answers 0 for a choice, 1 when the user cancelled and another value when the
    // dialog ended some other way.
    if (response == 1) {
        emit cancelled(id);
        return;
    }
    const QStringList uris = results.value(QStringLiteral("uris")).toStringList();
    const QUrl file = uris.isEmpty() ? QUrl() : QUrl(uris.constFirst());
    if (response != 0) {
        qCWarning(lcPlatform).noquote()
            << "The desktop's file chooser ended without an answer; the app's own opens";
        emit unavailable(id, QStringLiteral("the desktop's file chooser failed"));
    } else if (!file.isLocalFile()) {
        // Nothing chosen, or a place this app cannot read or write as a file.
        emit cancelled(id);
    } else {
        emit chosen(id, file);
    }
}

// Ends a request without emitting a signal; an unknown or finished number does nothing.
void PortalFileChooser::withdraw(int id)
{
    const auto it = m_pending.constFind(id);
    if (it == m_pending.cend())
        return;
    // Copied, because erasing the entry invalidates the iterator.
    const QString handle = it->handle;
    m_pending.erase(it);
    if (handle.isEmpty())
        return;
    unwatch(handle);
    // Closes the dialog without waiting for a reply, so this also works from the destructor.
    if (const auto connection = busOf(m_bus.get()))
        connection->asyncCall(
            QDBusMessage::createMethodCall(service, handle, requestInterface, QStringLiteral("Close")));
}

void PortalFileChooser::fail(int id, const QString &reason)
{
    // Removal doubles as the check: a request already answered or withdrawn is not reported a
    // second time.
    if (!m_pending.remove(id))
        return;
    qCDebug(lcPlatform).noquote()
        << QStringLiteral("No desktop file chooser (%1); the app's own opens").arg(reason);
    emit unavailable(id, reason);
}

#include "PortalFileChooser.moc"
