#include "platform/SingleInstance.h"

#include <QDataStream>
#include <QFileInfo>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// One running app per user: a second launch hands its deep links over and ends.
class TestSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void secondLaunchHandsItsLinksOver()
    {
        SingleInstance first(QStringLiteral("brivo-test"));
        QVERIFY(first.claim({}));
        QVERIFY(first.isPrimary());
        QSignalSpy received(&first, &SingleInstance::messagesReceived);

        SingleInstance second(QStringLiteral("brivo-test"));
        const QStringList links { QStringLiteral("url:brivowidget://generalinfowidget/scanfood") };
        QVERIFY(!second.claim(links));
        QVERIFY(!second.isPrimary());
        QVERIFY(received.wait(5000));
        QCOMPARE(received.first().first().toStringList(), links);
    }

    void socketLivesInAPrivateFolder()
    {
        SingleInstance instance(QStringLiteral("brivo-test-folder"));
        QVERIFY(instance.claim({}));
        const QFileInfo folder(QFileInfo(instance.socketPath()).absolutePath());
        QCOMPARE(folder.permissions()
                & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                    | QFile::WriteOther | QFile::ExeOther),
            QFile::Permissions());
    }

    void noRuntimeFolderFallsBackToAnOwnFolder()
    {
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        qunsetenv("XDG_RUNTIME_DIR");
        SingleInstance instance(QStringLiteral("brivo-test-fallback"));
        const QString path = instance.socketPath();
        qputenv("XDG_RUNTIME_DIR", runtime);
        QVERIFY(!path.isEmpty());
        QVERIFY(
            QFileInfo(path).absolutePath().endsWith(QStringLiteral("/brivo-") + QString::number(::getuid())));
    }

    void staleSocketIsReplaced()
    {
        QString path;
        {
            SingleInstance crashed(QStringLiteral("brivo-test-stale"));
            path = crashed.socketPath();
        }
        QFile stale(path);
        QVERIFY(stale.open(QIODevice::WriteOnly)); // a file nobody listens on
        stale.close();
        SingleInstance next(QStringLiteral("brivo-test-stale"));
        QVERIFY(next.claim({ QStringLiteral("url:x") }));
        QVERIFY(next.isPrimary());
    }

    void oversizedBatchIsDropped()
    {
        SingleInstance first(QStringLiteral("brivo-test-big"));
        QVERIFY(first.claim({}));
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
