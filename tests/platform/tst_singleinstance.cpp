#include "ScratchMount.h"
#include "platform/SingleInstance.h"

#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

#include <sys/stat.h>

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
        QVERIFY(received.wait(Deadline::ms(5000)));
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
        QVERIFY(received.wait(Deadline::ms(5000)));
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

    // On a data root mounted read-only, the lock file an earlier run left still takes a
    // lock: the launch goes on (the store then says it cannot write there, not that
    // another app may hold the data), and a second launch is kept out as ever.
    void readOnlyDataRootIsStillLocked_data()
    {
        QTest::addColumn<bool>("lockFileThere");
        QTest::newRow("the lock file of an earlier run") << true;
        QTest::newRow("no lock file") << false;
    }
    void readOnlyDataRootIsStillLocked()
    {
        QFETCH(bool, lockFileThere);
        ScratchMount disk;
        if (!disk.valid())
            QSKIP("mounting a scratch disk needs the superuser");
        if (lockFileThere) {
            SingleInstance earlier(disk.path());
            QCOMPARE(earlier.claim({}), SingleInstance::Claim::first);
        }
        const QString lock = SingleInstance(disk.path()).lockPath();
        QCOMPARE(QFileInfo::exists(lock), lockFileThere);
        QVERIFY(disk.makeReadOnly());

        SingleInstance first(disk.path());
        QCOMPARE(first.claim({}), SingleInstance::Claim::first);
        QVERIFY(first.lockProblem().isEmpty());
        QVERIFY(first.isPrimary());
        QSignalSpy received(&first, &SingleInstance::messagesReceived);
        SingleInstance second(disk.path());
        const QStringList links { QStringLiteral("url:brivowidget://generalinfowidget/scanbarcode") };
        QCOMPARE(second.claim(links), SingleInstance::Claim::handedOver);
        QVERIFY(received.wait(Deadline::ms(5000)));
        QCOMPARE(received.first().first().toStringList(), links);
        if (!lockFileThere)
            return; // where no lock file can be made, the socket alone decides
        // Its socket gone, the app still holds the data root by the lock.
        QVERIFY(QFile::remove(first.socketPath()));
        SingleInstance third(disk.path());
        QCOMPARE(third.claim(links, 200), SingleInstance::Claim::inUse);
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

    // A lock file that is there but cannot be locked (a folder, a link, a pipe) keeps
    // every launch out, the first included, whatever its runtime folder: none could tell
    // whether another app holds the data. Each says why and touches nothing.
    void unusableLockKeepsEveryLaunchOut_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("problem");
        QTest::newRow("a folder") << "folder"
                                  << "is a folder";
        QTest::newRow("a symbolic link to a file") << "link"
                                                   << "is a symbolic link";
        QTest::newRow("a symbolic link to nothing") << "dangling"
                                                    << "is a symbolic link";
        QTest::newRow("a pipe") << "pipe"
                                << "is not a plain file";
    }
    void unusableLockKeepsEveryLaunchOut()
    {
        QFETCH(QString, kind);
        QFETCH(QString, problem);
        QTemporaryDir root;
        QTemporaryDir elsewhere;
        const QString lock = root.filePath(QStringLiteral("brivo.lock"));
        const QString target = elsewhere.filePath(QStringLiteral("target"));
        if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(lock + QStringLiteral("/inside")));
        } else if (kind == QLatin1String("pipe")) {
            QVERIFY(::mkfifo(QFile::encodeName(lock).constData(), 0600) == 0);
        } else {
            if (kind == QLatin1String("link")) {
                QFile file(target);
                QVERIFY(file.open(QIODevice::WriteOnly));
                file.write("someone else's\n");
            }
            QVERIFY(QFile::link(target, lock));
        }
        const auto tree = [&] {
            QStringList entries;
            for (const QString &folder : { root.path(), elsewhere.path() })
                for (const QFileInfo &info : QDir(folder).entryInfoList(
                         QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot))
                    entries.append(info.fileName() + QLatin1Char(' ')
                        + QString::number(info.isSymLink() ? -2 : info.size()));
            return entries;
        };
        const QStringList before = tree();
        QTemporaryDir runtimes[2];
        for (QTemporaryDir &runtimeFolder : runtimes) {
            RuntimeFolder runtime(runtimeFolder.path());
            SingleInstance launch(root.path());
            QCOMPARE(launch.claim({ QStringLiteral("url:brivowidget://generalinfowidget/scanfood") }, 200),
                SingleInstance::Claim::cannotCheck);
            QVERIFY(!launch.isPrimary());
            QCOMPARE(launch.lockProblem(), problem);
            QVERIFY(!QFileInfo::exists(launch.socketPath()));
        }
        QCOMPARE(tree(), before);
        if (kind == QLatin1String("link")) {
            QFile file(target);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), QByteArray("someone else's\n"));
        }
    }

    void oversizedBatchIsDropped()
    {
        QTemporaryDir root;
        SingleInstance first(root.path());
        QCOMPARE(first.claim({}), SingleInstance::Claim::first);
        QSignalSpy received(&first, &SingleInstance::messagesReceived);
        QLocalSocket socket;
        socket.connectToServer(first.socketPath());
        QVERIFY(socket.waitForConnected(Deadline::ms(1000)));
        QSignalSpy closed(&socket, &QLocalSocket::disconnected);
        QByteArray frame;
        QDataStream(&frame, QIODevice::WriteOnly) << quint32(SingleInstance::maxMessageBytes + 1);
        socket.write(frame + QByteArray(1024, 'x'));
        QVERIFY(socket.waitForBytesWritten(Deadline::ms(1000)));
        QVERIFY(closed.wait(Deadline::ms(5000))); // the app hangs up on it
        QCOMPARE(received.count(), 0);
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
