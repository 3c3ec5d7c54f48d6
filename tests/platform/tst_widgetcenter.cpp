#include "DrainEvents.h"
#include "ManualScheduler.h"
#include "TestSupport.h"
#include "platform/WidgetCenter.h"

#include <QFileInfo>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

// The app's reload request to the widget process over the per-user socket.
class TestWidgetCenter : public QObject
{
    Q_OBJECT

    ManualScheduler m_scheduler;

    // A name of this test's own: the runtime folder is per test, but be explicit.
    static QString name() { return QStringLiteral("brivo-widget-test"); }

private slots:
    void withoutAWidgetNothingHappens()
    {
        WidgetCenter center(name(), &m_scheduler);
        QSignalSpy sent(&center, &WidgetCenter::reloadSent);
        center.reloadAllTimelines();
        drainEvents();
        m_scheduler.advance(std::chrono::milliseconds(WidgetCenter::connectionTimeoutMs));
        drainEvents();
        QCOMPARE(sent.size(), 0);
        // The failed attempt leaves no socket behind.
        QTRY_COMPARE(center.findChildren<QLocalSocket *>().size(), 0);
    }

    void aRunningWidgetIsAskedToReload()
    {
        WidgetTimelineListener widget(name());
        QVERIFY(widget.listen());
        QSignalSpy reloads(&widget, &WidgetTimelineListener::reloadRequested);
        WidgetCenter center(name(), &m_scheduler);
        center.reloadAllTimelines();
        center.reloadAllTimelines();
        QTRY_COMPARE(reloads.size(), 2);
        // Owner-only socket.
        const QFileInfo socket(center.socketPath());
        QVERIFY(socket.exists());
        QCOMPARE(socket.permissions()
                & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
            QFile::Permissions());
    }

    // An app reloads the widgets of its own data root only: one started with another
    // BRIVO_DATA_ROOT shows other data and must not be asked.
    void eachDataRootHasItsOwnSocket()
    {
        ScopedDataRoot first;
        const QString firstName = WidgetCenter::defaultSocketName();
        WidgetTimelineListener widget(firstName + QStringLiteral("-small")); // as the widget names its own
        QVERIFY(widget.listen());
        QSignalSpy reloads(&widget, &WidgetTimelineListener::reloadRequested);
        {
            ScopedDataRoot second;
            QVERIFY(WidgetCenter::defaultSocketName() != firstName);
            WidgetCenter other(WidgetCenter::defaultSocketName(), &m_scheduler);
            QVERIFY(other.widgetSocketPaths().isEmpty());
            other.reloadAllTimelines();
            drainEvents();
            m_scheduler.advance(std::chrono::milliseconds(WidgetCenter::connectionTimeoutMs));
            drainEvents();
            QCOMPARE(reloads.size(), 0);
        }
        // The same folder however it is spelled.
        qputenv("BRIVO_DATA_ROOT", QFile::encodeName(first.path() + QStringLiteral("/./")));
        QCOMPARE(WidgetCenter::defaultSocketName(), firstName);
        qputenv("BRIVO_DATA_ROOT", QFile::encodeName(first.path()));
        WidgetCenter own(WidgetCenter::defaultSocketName(), &m_scheduler);
        own.reloadAllTimelines();
        QTRY_COMPARE(reloads.size(), 1);
    }

    void otherBytesAreNotARequest_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("reloads");
        QTest::newRow("the request") << WidgetCenter::reloadMessage() << 1;
        QTest::newRow("garbage") << QByteArray("rm -rf /\n") << 0;
        QTest::newRow("cut short") << QByteArray("reloadAll") << 0;
        QTest::newRow("empty") << QByteArray() << 0;
    }

    void otherBytesAreNotARequest()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, reloads);
        WidgetTimelineListener widget(name());
        QVERIFY(widget.listen());
        QSignalSpy spy(&widget, &WidgetTimelineListener::reloadRequested);
        QLocalSocket client;
        client.connectToServer(WidgetCenter(name()).socketPath());
        QVERIFY(client.waitForConnected(Deadline::ms(1000)));
        client.write(bytes);
        client.flush();
        client.disconnectFromServer();
        // The listener has read whatever arrived once the client is gone on its side.
        QTRY_VERIFY(widget.findChildren<QLocalSocket *>().isEmpty());
        drainEvents();
        QCOMPARE(spy.size(), reloads);
    }

    void oneWidgetListensAtATime()
    {
        WidgetTimelineListener first(name());
        QVERIFY(first.listen());
        WidgetTimelineListener second(name());
        QVERIFY(!second.listen());
    }
};

QTEST_GUILESS_MAIN(TestWidgetCenter)
#include "tst_widgetcenter.moc"
