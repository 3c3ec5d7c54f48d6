/*
 * Runs a private D-Bus daemon and plays the desktop portal's file chooser on it. A test starts the
 * bus, opens a connection and publishes the portal there; calls that then arrive are recorded with
 * their filters decoded. Unless told to reply with an error, each call gets back the path of a
 * request object, and the result follows as a Response signal from that path, either queued at
 * once or sent by the test for a held call. The bus connection is stored by publishing, so that
 * must come before any answer.
 */
#include "FakePortal.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QFile>
#include <QUrl>

namespace {

const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");

} // namespace

PrivateSessionBus::PrivateSessionBus()
{
    if (!m_dir.isValid())
        return;
    const QString config = m_dir.filePath(QStringLiteral("session.conf"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return;
    // The socket is created inside the temporary folder, and the policy lets any connection own
    // any name, which is what allows a test to take the portal's name.
    file.write(
        QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                       " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                       "<busconfig>\n"
                       "  <type>session</type>\n"
                       "  <listen>unix:dir=%1</listen>\n"
                       "  <policy context=\"default\">\n"
                       "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                       "    <allow eavesdrop=\"true\"/>\n"
                       "    <allow own=\"*\"/>\n"
                       "  </policy>\n"
                       "</busconfig>\n")
            .arg(m_dir.path())
            .toUtf8());
    // Closing writes the buffered text to disk before the daemon reads the file.
    file.close();
    m_daemon.setProgram(QStringLiteral("dbus-daemon"));
    // Without forking, the daemon stays the process m_daemon controls, so the destructor can end
    // it. Its address goes to standard output, while errors are forwarded and cannot mix with that
    // line.
    m_daemon.setArguments({ QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
        QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1") });
    m_daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_daemon.start();
    if (!m_daemon.waitForStarted(5000))
        return;
    // The first line the daemon prints is its address.
    while (!m_daemon.canReadLine() && m_daemon.waitForReadyRead(Deadline::ms(5000))) { }
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
}

PrivateSessionBus::~PrivateSessionBus()
{
    if (m_daemon.state() == QProcess::NotRunning)
        return;
    m_daemon.terminate();
    // Asks politely first and kills only after 3 seconds; the last wait collects the killed
    // process before its QProcess is destroyed.
    if (!m_daemon.waitForFinished(3000))
        m_daemon.kill();
    m_daemon.waitForFinished(Deadline::ms(1000));
}

QDBusConnection PrivateSessionBus::connect(const QString &name) const
{
    return QDBusConnection::connectToBus(m_address, name);
}

FakeFileChooserPortal::FakeFileChooserPortal(QObject *parent)
    : QObject(parent)
{
}

FakeFileChooserPortal::~FakeFileChooserPortal()
{
    if (!m_bus)
        return;
    m_bus->unregisterService(kPortalService);
    // The whole tree goes, which takes the request objects registered below the portal path with
    // it.
    m_bus->unregisterObject(kPortalPath, QDBusConnection::UnregisterTree);
}

bool FakeFileChooserPortal::publish(const QDBusConnection &bus, bool withChooser)
{
    m_bus = std::make_unique<QDBusConnection>(bus);
    QObject *object = withChooser ? static_cast<QObject *>(this) : &m_other;
    // The object is registered before the name is taken, so whoever sees the service appear finds
    // its object in place. The checks stop at the first failure.
    return m_bus->isConnected() && m_bus->registerObject(kPortalPath, object, QDBusConnection::ExportAllSlots)
        && m_bus->registerService(kPortalService);
}

QDBusObjectPath FakeFileChooserPortal::OpenFile(
    const QString &parentWindow, const QString &title, const QVariantMap &options)
{
    return take(QStringLiteral("OpenFile"), parentWindow, title, options);
}

QDBusObjectPath FakeFileChooserPortal::SaveFile(
    const QString &parentWindow, const QString &title, const QVariantMap &options)
{
    return take(QStringLiteral("SaveFile"), parentWindow, title, options);
}

QDBusObjectPath FakeFileChooserPortal::take(
    const QString &method, const QString &parentWindow, const QString &title, const QVariantMap &options)
{
    Call call { .method = method, .parentWindow = parentWindow, .title = title, .options = options };
    // Where the portal makes the request object: under the caller's unique name, with
    // the caller's token.
    QString sender = message().service().mid(1);
    // A caller ":1.42" with token "abc" gets a handle ending in "/request/1_42/abc": the colon is
    // cut off and dots, not allowed in object paths, become underscores. This needs the D-Bus
    // message, so it works only within a call from the bus.
    sender.replace(u'.', u'_');
    call.handle = kPortalPath + QStringLiteral("/request/") + sender + u'/'
        + options.value(QStringLiteral("handle_token")).toString();
    const QVariant filters = options.value(QStringLiteral("filters"));
    if (filters.canConvert<QDBusArgument>()) {
        const QDBusArgument argument = filters.value<QDBusArgument>();
        // Read before the array is entered, since the signature describes the element at the
        // current position.
        call.filtersSignature = argument.currentSignature();
        argument.beginArray();
        while (!argument.atEnd()) {
            QString name;
            QList<QPair<uint, QString>> rules;
            argument.beginStructure();
            argument >> name;
            argument.beginArray();
            while (!argument.atEnd()) {
                // The reads must follow the wire order exactly: per filter a name, then an array
                // of structures holding a number and a string.
                uint kind = 0;
                QString pattern;
                argument.beginStructure();
                argument >> kind >> pattern;
                argument.endStructure();
                rules.append({ kind, pattern });
            }
            argument.endArray();
            argument.endStructure();
            call.filters.append({ name, rules });
        }
        argument.endArray();
    }
    // Recorded ahead of the answer, so calls that end in an error reply are listed too, with a
    // handle but no request object.
    calls.append(call);

    if (answer == Answer::ErrorReply) {
        sendErrorReply(QDBusError::Failed, QStringLiteral("The file chooser could not be shown"));
        return {};
    }
    // Registered before the handle is returned, so the caller can close the request as soon as it
    // knows the path.
    m_bus->registerObject(
        call.handle, new FakePortalRequest(closed, call.handle, this), QDBusConnection::ExportAllSlots);
    if (answer != Answer::Hold) {
        // File gives 0, Cancel 1 and Fail 2. The file itself is read when the queued call runs, so
        // a change made before then still counts.
        const uint response = answer == Answer::File ? 0 : answer == Answer::Cancel ? 1 : 2;
        // Answered after the reply, as a dialog the user closes is.
        QMetaObject::invokeMethod(
            this, [this, handle = call.handle, response] { respond(handle, response, file); },
            Qt::QueuedConnection);
    }
    return QDBusObjectPath(call.handle);
}

void FakeFileChooserPortal::respond(const QString &handle, uint response, const QString &chosen)
{
    QDBusMessage signal = QDBusMessage::createSignal(
        handle, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
    QVariantMap results;
    if (response == 0)
        results.insert(QStringLiteral("uris"), QStringList { QUrl::fromLocalFile(chosen).toString() });
    signal << response << results;
    m_bus->send(signal);
}
