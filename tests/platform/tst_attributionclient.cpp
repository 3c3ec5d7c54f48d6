/*
 * Exercises a tracking client through its configuration factory, the log it writes below the data
 * root, and the callbacks it makes to a delegate. Callbacks are delivered through the event loop,
 * so a test first checks that nothing has arrived, then calls drainEvents() and compares what
 * came. The delegate reduces each callback to a name, so one list comparison covers both which
 * callbacks came and their order.
 */
#include <QtTest>

#include "DrainEvents.h"
#include "TestSupport.h"
#include "platform/AttributionClient.h"

namespace {
// Records the delegate callbacks by name.
struct RecordingDelegate : AttributionDelegate
{
    // Filled in order of arrival. The payloads are dropped, so the tests hold no expectation about
    // what the callbacks carry.
    QStringList calls;
    void attributionChanged(const std::optional<QVariantMap> &) override { calls << "attribution"; }
    void eventTrackingSucceeded(const std::optional<QVariantMap> &) override { calls << "eventSucceeded"; }
    void eventTrackingFailed(const std::optional<QVariantMap> &) override { calls << "eventFailed"; }
    void sessionTrackingSucceeded(const std::optional<QVariantMap> &) override
    {
        calls << "sessionSucceeded";
    }
    void sessionTrackingFailed(const std::optional<QVariantMap> &) override { calls << "sessionFailed"; }
};

// A log that can't be opened reads as empty, so a test that expects no entry also accepts that no
// log was written at all.
QByteArray logContent(const QString &root)
{
    QFile file(root + "/attribution.jsonl");
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

// The local attribution client: configuration checks, the local log (no token in the
// clear) and the delegate's callbacks.
class TestAttributionClient : public QObject
{
    Q_OBJECT
private slots:
    void configuration_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("environment");
        QTest::addColumn<bool>("created");
        // The accepted baseline: each refused row below changes just one value of it, so a failure
        // points at a single rule.
        QTest::newRow("good") << "abcdef123456"
                              << "production" << true;
        QTest::newRow("sandbox") << "abcdef123456"
                                 << "sandbox" << true;
        QTest::newRow("short") << "abc123"
                               << "production" << false;
        QTest::newRow("upper case") << "ABCDEF123456"
                                    << "production" << false;
        QTest::newRow("empty") << ""
                               << "production" << false;
        QTest::newRow("environment") << "abcdef123456"
                                     << "staging" << false;
    }
    void configuration()
    {
        QFETCH(QString, token);
        QFETCH(QString, environment);
        QFETCH(bool, created);
        QCOMPARE(AttributionConfig::create(token, environment).has_value(), created);
    }

    void startTrackAndLinks()
    {
        ScopedDataRoot root;
        RecordingDelegate delegate;
        AttributionClient client;
        auto config = AttributionConfig::create("abcdef123456", "production");
        // The client gets a plain pointer. The delegate is declared before the client and so is
        // destroyed after it.
        config->delegate = &delegate;
        config->consentWaitSeconds = 90;
        client.start(config);
        QVERIFY(client.isStarted());
        client.trackEvent("xyz789");
        client.processDeepLink(QUrl("https://example.org/path?token=secret#frag"));
        QVERIFY(delegate.calls.isEmpty()); // delivered later
        drainEvents();
        // Both answers to start() come before the event's, and the deep link adds no callback.
        QCOMPARE(delegate.calls, (QStringList { "sessionSucceeded", "attribution", "eventSucceeded" }));

        const QByteArray log = logContent(root.path());
        QVERIFY(!log.contains("abcdef123456"));
        QVERIFY(!log.contains("xyz789"));
        // The event token keeps its first two characters and has the other four masked: "xyz789"
        // becomes "xy****". This check also proves that a log was written, which the negative
        // checks alone would not.
        QVERIFY(log.contains("xy****"));
        QVERIFY(!log.contains("secret"));
        QVERIFY(log.contains("https://example.org/path"));
    }

    void withoutConfigurationNothingIsTracked()
    {
        ScopedDataRoot root;
        AttributionClient client;
        client.start(std::nullopt);
        QVERIFY(!client.isStarted());
        client.trackEvent("xyz789");
        QVERIFY(!logContent(root.path()).contains("\"event\""));
    }

    void consentIsAnsweredOnce()
    {
        AttributionClient client;
        // A list rather than a flag, so that a second answer would fail the comparison below.
        QList<quint32> answers;
        client.requestTrackingAuthorization([&](quint32 status) { answers << status; });
        QVERIFY(answers.isEmpty());
        drainEvents();
        QCOMPARE(answers, QList<quint32> { quint32(TrackingAuthorizationStatus::Denied) });
    }
};

QTEST_GUILESS_MAIN(TestAttributionClient)
#include "tst_attributionclient.moc"
