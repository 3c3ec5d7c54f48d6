#include "platform/SingleInstance.h"

#include <QDataStream>
#include <QFileInfo>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

namespace {
// Sets XDG_RUNTIME_DIR while it lives, as a launch from another session or shell has it.
class RuntimeFolder
{
public:
    explicit RuntimeFolder(const QString &path)
        : m_previous(qgetenv("XDG_RUNTIME_DIR"))
    {
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(path));
    }
    ~RuntimeFolder() { qputenv("XDG_RUNTIME_DIR", m_previous); }

private:
    QByteArray m_previous;
};
} // namespace

// One running app per data root: a second launch hands its deep links over and ends.
class TestSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void secondLaunchHandsItsLinksOver()
    {
        QTemporaryDir root;
        SingleInstance first(root.path());
        QCOMPARE(first.claim({}), SingleInstance::Claim::first);
        QVERIFY(first.isPrimary());
        QSignalSpy received(&first, &SingleInstance::messagesReceived);

        SingleInstance second(root.path());
        const QStringList links { QStringLiteral("url:brivowidget://generalinfowidget/scanfood") };
        QCOMPARE(second.claim(links), SingleInstance::Claim::handedOver);
        QVERIFY(!second.isPrimary());
        QVERIFY(received.wait(5000));
        QCOMPARE(received.first().first().toStringList(), links);
    }

    // The data root decides, not the runtime folder a launch was given: a launch from a
    // shell without the desktop session's folder finds the app through the data root and
    // hands over; when it cannot reach it, it is told the data is in use and takes nothing.
    void launchesOfOneDataRootMeetWhateverTheirRuntimeFolder()
    {
        QTemporaryDir root;
        QTemporaryDir sessionRuntime;
        QTemporaryDir shellRuntime;
        std::optional<RuntimeFolder> runtime(std::in_place, sessionRuntime.path());
        SingleInstance first(root.path());
        QCOMPARE(first.claim({}), SingleInstance::Claim::first);
        QSignalSpy received(&first, &SingleInstance::messagesReceived);
        const QString firstSocket = first.socketPath();
        runtime.emplace(shellRuntime.path());

        SingleInstance second(root.path());
        QVERIFY(second.socketPath() != firstSocket);
        const QStringList links { QStringLiteral("url:brivowidget://generalinfowidget/logcalories") };
        QCOMPARE(second.claim(links), SingleInstance::Claim::handedOver);
        QVERIFY(received.wait(5000));
        QCOMPARE(received.first().first().toStringList(), links);
        QVERIFY(!QFileInfo::exists(second.socketPath()));

        // Its socket gone (its runtime folder cleared), the app still holds the data root.
        QVERIFY(QFile::remove(firstSocket));
        const QByteArray lockBefore = [&] {
            QFile file(first.lockPath());
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        SingleInstance third(root.path());
        QCOMPARE(third.claim(links, 200), SingleInstance::Claim::inUse);
        QVERIFY(!third.isPrimary());
        QVERIFY(!QFileInfo::exists(third.socketPath()));
        QFile lock(first.lockPath());
        QVERIFY(lock.open(QIODevice::ReadOnly));
        QCOMPARE(lock.readAll(), lockBefore);
    }

    void socketLivesInAPrivateFolder()
    {
        QTemporaryDir root;
        SingleInstance instance(root.path());
        QCOMPARE(instance.claim({}), SingleInstance::Claim::first);
        const QFileInfo folder(QFileInfo(instance.socketPath()).absolutePath());
        QCOMPARE(folder.permissions()
                & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                    | QFile::WriteOther | QFile::ExeOther),
            QFile::Permissions());
    }

    void noRuntimeFolderFallsBackToAnOwnFolder()
    {
        QTemporaryDir root;
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        qunsetenv("XDG_RUNTIME_DIR");
        SingleInstance instance(root.path());
        const QString path = instance.socketPath();
        qputenv("XDG_RUNTIME_DIR", runtime);
        QVERIFY(!path.isEmpty());
        QVERIFY(
            QFileInfo(path).absolutePath().endsWith(QStringLiteral("/brivo-") + QString::number(::getuid())));
    }

    // What a crashed run leaves (its socket file, its lock file) keeps no later launch out.
    void staleSocketIsReplaced()
    {
        QTemporaryDir root;
        QString path;
        {
            SingleInstance crashed(root.path());
            path = crashed.socketPath();
            QFile lock(crashed.lockPath());
            QVERIFY(lock.open(QIODevice::WriteOnly));
            lock.write(QFile::encodeName(path) + '\n');
        }
        QFile stale(path);
        QVERIFY(stale.open(QIODevice::WriteOnly)); // a file nobody listens on
        stale.close();
        SingleInstance next(root.path());
        QCOMPARE(next.claim({ QStringLiteral("url:x") }), SingleInstance::Claim::first);
        QVERIFY(next.isPrimary());
    }

    void oversizedBatchIsDropped()
    {
        QTemporaryDir root;
        SingleInstance first(root.path());
        QCOMPARE(first.claim({}), SingleInstance::Claim::first);
        QSignalSpy received(&first, &SingleInstance::messagesReceived);
        QLocalSocket socket;
        socket.connectToServer(first.socketPath());
        QVERIFY(socket.waitForConnected(1000));
        QSignalSpy closed(&socket, &QLocalSocket::disconnected);
        QByteArray frame;
        QDataStream(&frame, QIODevice::WriteOnly) << quint32(SingleInstance::maxMessageBytes + 1);
        socket.write(frame + QByteArray(1024, 'x'));
        QVERIFY(socket.waitForBytesWritten(1000));
        QVERIFY(closed.wait(5000)); // the app hangs up on it
        QCOMPARE(received.count(), 0);
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
