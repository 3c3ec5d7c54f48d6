/*
 * Checks how the remote configuration client fetches, activates, ages and keeps its values, using
 * small local files and an HTTP server on the loopback address as sources. The source is named by
 * an environment variable, which is state of the whole process, so the tests clear it again when
 * they end. A helper starts a fetch, runs the event loop until the completion arrives and returns
 * the outcome. Fetched values form a layer of their own that readers see after activation, above
 * the registered defaults.
 */
#include <QtTest>

#include "TestSupport.h"
#include "platform/Clock.h"
#include "platform/RemoteConfigClient.h"

#include <QTcpServer>
#include <QTcpSocket>

using Status = RemoteConfigClient::FetchStatus;

namespace {
// Until done is true, the status and error are just initial values and say nothing about the
// fetch.
struct Outcome
{
    bool done = false;
    Status status = Status::NoFetchYet;
    std::optional<QString> error;
};

// Writes a source file and names it in the setting the client reads.
class SourceFile
{
public:
    // The file closes as the constructor ends, so its content is complete before a client can read
    // it through the setting.
    explicit SourceFile(const QByteArray &content)
    {
        QFile file(m_dir.filePath("config.json"));
        file.open(QIODevice::WriteOnly);
        file.write(content);
        qputenv("BRIVO_REMOTE_CONFIG_SOURCE", file.fileName().toLocal8Bit());
    }
    ~SourceFile() { qunsetenv("BRIVO_REMOTE_CONFIG_SOURCE"); }
    QString path() const { return m_dir.filePath("config.json"); }

private:
    QTemporaryDir m_dir;
};

// Answers every connection with one canned HTTP response.
class OneAnswerServer : public QTcpServer
{
public:
    explicit OneAnswerServer(QByteArray response)
        : m_response(std::move(response))
    {
        // Port 0 lets the system choose a free port, which url() then reads back.
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            QTcpSocket *socket = nextPendingConnection();
            // Replies as soon as data arrives, whatever the request asks for. disconnectFromHost()
            // still sends the bytes waiting to be written before it closes.
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                socket->readAll();
                socket->write(m_response);
                socket->disconnectFromHost();
            });
        });
    }
    // The token in the query gives httpFailureHidesTheAddress() something to look for in the error
    // text.
    QString url(const QString &path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2?token=secret-value").arg(serverPort()).arg(path);
    }

private:
    QByteArray m_response;
};

// Passes start a completion that fills a shared outcome; sharing keeps it alive for as long as the
// client holds the completion. The helper returns a value, so it cannot use QVERIFY, and a missing
// completion ends the whole test program through qFatal.
Outcome run(const std::function<void(RemoteConfigClient::FetchCompletion)> &start)
{
    auto outcome = std::make_shared<Outcome>();
    start([outcome](Status status, const std::optional<QString> &error) {
        outcome->done = true;
        outcome->status = status;
        outcome->error = error;
    });
    // Completions never arrive inside the call that started them.
    if (outcome->done)
        qFatal("completion delivered synchronously");
    if (!QTest::qWaitFor([&] { return outcome->done; }, Deadline::ms(5000)))
        qFatal("fetch did not complete");
    return *outcome;
}
} // namespace

// The stand-in remote configuration: layers of values, sources, failures, expiration
// and values kept across restarts.
class TestRemoteConfigClient : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // A new data root for each test keeps values activated in one from reaching the next,
        // since the client stores them across instances.
        m_root = std::make_unique<ScopedDataRoot>();
        m_clock = std::make_unique<FixedClock>(QDateTime(QDate(2026, 5, 1), QTime(9, 0), Qt::UTC));
        // The client reads the installed clock to age its last fetch.
        m_installedClock = std::make_unique<ScopedClock>(m_clock.get());
    }
    void cleanup()
    {
        // Refers to m_clock, so it is uninstalled while that clock still exists.
        m_installedClock.reset();
        // The HTTP tests set the variable directly, without a SourceFile to clear it.
        qunsetenv("BRIVO_REMOTE_CONFIG_SOURCE");
        m_root.reset();
    }

    void withoutSourceTheFetchFailsAndDefaultsApply()
    {
        RemoteConfigClient client;
        client.setClock(*m_clock);
        client.setDefaults({ { "force_update_current_version", "1.1.6(17)" } });
        const Outcome outcome = run([&](auto done) { client.fetchAndActivate(done); });
        QCOMPARE(outcome.status, Status::Failure);
        QVERIFY(outcome.error && !outcome.error->isEmpty());
        QCOMPARE(client.stringValue("force_update_current_version"), "1.1.6(17)");
        // An unknown key reads as an empty string here, while value() tells it apart by being
        // invalid.
        QCOMPARE(client.stringValue("segment"), QString()); // no default, nothing fetched
        QVERIFY(!client.value("segment").isValid());
    }

    void fetchedValuesWaitForActivation()
    {
        SourceFile source("{\"segment\":\"original\",\"force_update_current_version\":\"1.2.0(3)\","
                          "\"rollout\":0.25,\"on\":true}");
        RemoteConfigClient client;
        client.setClock(*m_clock);
        client.setDefaults({ { "force_update_current_version", "1.1.6(17)" } });
        // An expiration of zero makes the client read the source whatever the age of its last
        // fetch.
        QCOMPARE(
            run([&](auto done) { client.fetch(std::chrono::seconds(0), done); }).status, Status::Success);
        // The fetch has succeeded, but the default still answers until activate() puts the fetched
        // layer above it.
        QCOMPARE(client.stringValue("force_update_current_version"), "1.1.6(17)");
        client.activate();
        QCOMPARE(client.stringValue("force_update_current_version"), "1.2.0(3)");
        QCOMPARE(client.stringValue("segment"), "original");
        QCOMPARE(client.numberValue("rollout"), 0.25);
        QVERIFY(client.boolValue("on"));
        // The JSON value is a boolean, and its text form is the lower-case word.
        QCOMPARE(client.stringValue("on"), "true");
    }

    void fetchAndActivateActivates()
    {
        SourceFile source("{\"segment\":\"testLonger\"}");
        RemoteConfigClient client;
        client.setClock(*m_clock);
        QCOMPARE(run([&](auto done) { client.fetchAndActivate(done); }).status, Status::Success);
        QCOMPARE(client.stringValue("segment"), "testLonger");
    }

    void badSourcesFailAndKeepActiveValues_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("not JSON") << QByteArray("segment=original");
        // Valid JSON, but the top level has to be an object with the keys.
        QTest::newRow("array") << QByteArray("[\"original\"]");
        QTest::newRow("truncated") << QByteArray("{\"segment\":\"orig");
        // Well-formed JSON that is 10 bytes over the limit: 8 before the padding and 2 after it.
        // Size is therefore the one reason to refuse it.
        QTest::newRow("too large") << QByteArray("{\"pad\":\"")
                + QByteArray(RemoteConfigClient::maxSourceSize, 'x') + QByteArray("\"}");
    }
    void badSourcesFailAndKeepActiveValues()
    {
        QFETCH(QByteArray, content);
        RemoteConfigClient client;
        client.setClock(*m_clock);
        {
            // This block must end before the bad source is made, because the SourceFile destructor
            // clears the setting that the next one writes.
            SourceFile good("{\"segment\":\"original\"}");
            QCOMPARE(run([&](auto done) { client.fetchAndActivate(done); }).status, Status::Success);
        }
        SourceFile bad(content);
        const Outcome outcome = run([&](auto done) { client.fetch(std::chrono::seconds(0), done); });
        QCOMPARE(outcome.status, Status::Failure);
        // Activating after a failed fetch must neither clear nor replace what the good fetch made
        // active.
        client.activate();
        QCOMPARE(client.stringValue("segment"), "original");
    }

    void missingFileFailsWithoutNamingIt()
    {
        SourceFile source("{}");
        // The setting still names the path, so the client is configured but finds no file there.
        QFile::remove(source.path());
        RemoteConfigClient client;
        client.setClock(*m_clock);
        const Outcome outcome = run([&](auto done) { client.fetchAndActivate(done); });
        QCOMPARE(outcome.status, Status::Failure);
        QVERIFY(!outcome.error->contains(source.path()));
    }

    // A fetch younger than the expiration answers from what it has; 0 always reads the source.
    void expirationDecidesWhetherTheSourceIsRead()
    {
        RemoteConfigClient client;
        client.setClock(*m_clock);
        auto source = std::make_unique<SourceFile>("{\"segment\":\"original\"}");
        QCOMPARE(
            run([&](auto done) { client.fetch(std::chrono::seconds(0), done); }).status, Status::Success);
        source = std::make_unique<SourceFile>("not json");
        m_clock->advanceSeconds(60);
        // The last success is 60 seconds old, well inside the hour, so the client reports success
        // from what it already has.
        QCOMPARE(run([&](auto done) { client.fetch(std::chrono::hours(1), done); }).status, Status::Success);
        QCOMPARE(
            run([&](auto done) { client.fetch(std::chrono::seconds(0), done); }).status, Status::Failure);
        // The last success now lies 60 + 3600 = 3660 seconds back, past the hour, so the client
        // can no longer answer from it.
        m_clock->advanceSeconds(3600);
        QCOMPARE(run([&](auto done) { client.fetch(std::chrono::hours(1), done); }).status, Status::Failure);
    }

    void activatedValuesSurviveARestart()
    {
        {
            SourceFile source("{\"force_update_current_version\":\"2.0.0(1)\"}");
            RemoteConfigClient client;
            client.setClock(*m_clock);
            run([&](auto done) { client.fetchAndActivate(done); });
        }
        // The first client and its source are gone and this one never fetches, so the value can
        // come only from what was kept under the data root. It also has to win over the default
        // registered next.
        RemoteConfigClient restarted;
        restarted.setDefaults({ { "force_update_current_version", "1.1.6(17)" } });
        QCOMPARE(restarted.stringValue("force_update_current_version"), "2.0.0(1)");
    }

    void httpSource()
    {
        // Content-Length is the exact size of the body, {"segment":"original"}, which is 22 bytes;
        // change the two together.
        OneAnswerServer server("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 22\r\n"
                               "Connection: close\r\n\r\n{\"segment\":\"original\"}");
        QVERIFY(server.isListening());
        qputenv("BRIVO_REMOTE_CONFIG_SOURCE", server.url("/config").toUtf8());
        RemoteConfigClient client;
        client.setClock(*m_clock);
        QCOMPARE(run([&](auto done) { client.fetchAndActivate(done); }).status, Status::Success);
        QCOMPARE(client.stringValue("segment"), "original");
    }

    // The address is a deployment setting (it may carry a token): errors never show it.
    void httpFailureHidesTheAddress()
    {
        OneAnswerServer server("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        qputenv("BRIVO_REMOTE_CONFIG_SOURCE", server.url("/missing").toUtf8());
        RemoteConfigClient client;
        client.setClock(*m_clock);
        const Outcome outcome = run([&](auto done) { client.fetchAndActivate(done); });
        QCOMPARE(outcome.status, Status::Failure);
        QVERIFY(outcome.error);
        // Looks for the host and the token separately, since an error could leak one without the
        // other.
        QVERIFY2(!outcome.error->contains("127.0.0.1") && !outcome.error->contains("secret-value"),
            qPrintable(*outcome.error));
    }

private:
    std::unique_ptr<ScopedDataRoot> m_root;
    std::unique_ptr<FixedClock> m_clock;
    std::unique_ptr<ScopedClock> m_installedClock;
};

QTEST_GUILESS_MAIN(TestRemoteConfigClient)
#include "tst_remoteconfigclient.moc"
