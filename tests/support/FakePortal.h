#pragma once

#include <QByteArray>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusObjectPath>
#include <QList>
#include <QObject>
#include <QPair>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>

#include <memory>

// A session bus of the test's own: a dbus-daemon started with its own configuration in a
// temporary folder, ended when this goes. Nothing of the machine's buses is touched.
class PrivateSessionBus
{
public:
    PrivateSessionBus();
    ~PrivateSessionBus();
    // Empty when the daemon could not be started.
    QString address() const { return m_address; }
    // A connection of its own to the bus, under that name.
    QDBusConnection connect(const QString &name) const;

private:
    QTemporaryDir m_dir;
    QProcess m_daemon;
    QString m_address;
};

// A request object of the stand-in below: Close() is recorded.
class FakePortalRequest : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Request")

public:
    FakePortalRequest(QStringList &closed, const QString &handle, QObject *parent)
        : QObject(parent)
        , m_closed(closed)
        , m_handle(handle)
    {
    }

public slots:
    void Close() { m_closed.append(m_handle); }

private:
    QStringList &m_closed;
    QString m_handle;
};

// A portal without a file chooser (another of the portal's interfaces only).
class FakeOtherPortal : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.OpenURI")

public:
    using QObject::QObject;

public slots:
    QDBusObjectPath OpenURI(const QString &, const QString &, const QVariantMap &) { return {}; }
};

// A stand-in for the desktop portal's file chooser (org.freedesktop.portal.FileChooser on
// org.freedesktop.portal.Desktop): it records each OpenFile and SaveFile call as it
// arrives on the bus (the filters decoded from their wire form) and answers through the
// call's request object as told: a file, a cancel, a failure, or an error reply.
class FakeFileChooserPortal : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.FileChooser")

public:
    // What the portal does with each call.
    enum class Answer { File, Cancel, Fail, ErrorReply, Hold };

    struct Call
    {
        QString method;
        QString parentWindow;
        QString title;
        QVariantMap options;
        // "filters", decoded: each filter's name and its (kind, pattern) rules; and the
        // signature the filters came in.
        QList<QPair<QString, QList<QPair<uint, QString>>>> filters;
        QString filtersSignature;
        QString handle;
    };

    explicit FakeFileChooserPortal(QObject *parent = nullptr);
    ~FakeFileChooserPortal() override;

    // Takes the portal's name on the bus, with the file chooser on the portal object, or,
    // withChooser false, with another portal interface only.
    bool publish(const QDBusConnection &bus, bool withChooser = true);

    Answer answer = Answer::File;
    // The file a File answer gives.
    QString file;
    QList<Call> calls;
    // The request objects a caller closed.
    QStringList closed;

    // Answers a held call now (response 0 with file, 1 cancel, 2 failure).
    void respond(const QString &handle, uint response, const QString &file = {});

public slots:
    QDBusObjectPath OpenFile(const QString &parentWindow, const QString &title, const QVariantMap &options);
    QDBusObjectPath SaveFile(const QString &parentWindow, const QString &title, const QVariantMap &options);

private:
    QDBusObjectPath take(
        const QString &method, const QString &parentWindow, const QString &title, const QVariantMap &options);

    std::unique_ptr<QDBusConnection> m_bus;
    FakeOtherPortal m_other;
};
