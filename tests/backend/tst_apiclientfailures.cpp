#include <QtTest>

#include "DrainEvents.h"
#include "FakeBackend.h"
#include "backend/APIClientHTTP.h"
#include "platform/AuthClient.h"

#include <QJsonDocument>

using namespace std::chrono_literals;

namespace {

const QString kKey
    = QStringLiteral("brv_test__0123456789abcdefghijkl_0123456789abcdefghijklmnopqrstuvwxyzabcdefgh");

class SignedOut : public AuthClient
{
public:
    std::optional<AuthUser> currentUser() const override { return std::nullopt; }
};

const QJsonObject kFood { { "carbs", 30 }, { "fats", 10 }, { "protein", 20 }, { "calories", 300 },
    { "name", "Soup" }, { "servings", 1 } };

QString outcome(const APIClient::Result<ScanImage> &result)
{
    return result.isSuccess() ? QStringLiteral("success") : result.error().description();
}

} // namespace

// How the backend client behaves when the network or the backend misbehaves: one bad
// answer stays one failure, nothing is sent twice, and no answer may run without bound.
class TestAPIClientFailures : public QObject
{
    Q_OBJECT

    FakeBackend m_backend;
    SignedOut m_auth;

    std::unique_ptr<APIClientHTTP> client()
    {
        return std::make_unique<APIClientHTTP>(
            std::make_shared<UserInfoService>(m_auth), m_backend.baseUrl(), kKey);
    }

    // Sends `count` image scans at once and waits for every answer.
    QList<QString> sendAll(APIClientHTTP &client, int count)
    {
        QList<QString> outcomes(count);
        int answered = 0;
        for (int i = 0; i < count; ++i) {
            client.request<ScanImage>(ScanImage { .input = { QStringLiteral("AAAA") } }, this,
                [&outcomes, &answered, i](const APIClient::Result<ScanImage> &r) {
                    outcomes[i] = outcome(r);
                    ++answered;
                });
        }
        [&] { QTRY_COMPARE_WITH_TIMEOUT(answered, count, 20000); }();
        return outcomes;
    }

private slots:
    void initTestCase() { QVERIFY(m_backend.start()); }
    void init()
    {
        m_backend.clearRequests();
        m_backend.setDefaultReply(FakeBackend::success(kFood));
    }

    // Many analyses in flight; one of them gets a broken answer. Only that one fails.
    void oneBrokenAnswerFailsOnlyItsRequest_data()
    {
        QTest::addColumn<FakeBackend::Reply>("broken");
        QTest::addColumn<QString>("expected"); // the broken one's outcome
        const QByteArray body = FakeBackend::success(kFood).body;
        QTest::newRow("closes before the length it announced")
            << FakeBackend::cutOff(body, body.size() + 1000) << "network";
        QTest::newRow("announces a huge length")
            << FakeBackend::cutOff(body, 1000000000) << "invalidDataFormat";
        QTest::newRow("closes half way") << FakeBackend::truncated(body) << "network";
        QTest::newRow("dropped before answering") << FakeBackend::drop() << "network";
    }
    void oneBrokenAnswerFailsOnlyItsRequest()
    {
        QFETCH(FakeBackend::Reply, broken);
        QFETCH(QString, expected);
        // The fake answers by path: the one broken answer is the only barcode scan.
        m_backend.setReply("/v2/scanImage", FakeBackend::success(kFood));
        m_backend.setReply("/v2/scanBarcode", broken);
        auto api = client();
        const int count = 30;
        QList<QString> outcomes(count);
        int answered = 0;
        for (int i = 0; i < count; ++i) {
            if (i == count / 2) {
                api->request<ScanBarcode>(ScanBarcode { .input = { QStringLiteral("1") } }, this,
                    [&outcomes, &answered, i](const APIClient::Result<ScanBarcode> &r) {
                        outcomes[i] = r.isSuccess() ? QStringLiteral("success") : r.error().description();
                        ++answered;
                    });
                continue;
            }
            api->request<ScanImage>(ScanImage { .input = { QStringLiteral("AAAA") } }, this,
                [&outcomes, &answered, i](const APIClient::Result<ScanImage> &r) {
                    outcomes[i] = outcome(r);
                    ++answered;
                });
        }
        QTRY_COMPARE_WITH_TIMEOUT(answered, count, 20000);
        // The others first: they must all have been answered, whatever the broken one got.
        const QString brokenOutcome = outcomes.takeAt(count / 2);
        QCOMPARE(outcomes, QList<QString>(count - 1, QStringLiteral("success")));
        QCOMPARE(brokenOutcome, expected);
        m_backend.setReply("/v2/scanBarcode", FakeBackend::success(kFood));
    }

    // An analysis is not idempotent: a dropped connection is a failure, never a re-send.
    void droppedConnectionSendsOnce_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("parallel");
        QTest::newRow("one") << 1 << false;
        QTest::newRow("sequential") << 5 << false;
        QTest::newRow("parallel") << 10 << true;
    }
    void droppedConnectionSendsOnce()
    {
        QFETCH(int, count);
        QFETCH(bool, parallel);
        m_backend.setReply("/v2/scanImage", FakeBackend::drop());
        auto api = client();
        QList<QString> outcomes;
        if (parallel) {
            outcomes = sendAll(*api, count);
        } else {
            for (int i = 0; i < count; ++i)
                outcomes += sendAll(*api, 1);
        }
        for (const QString &o : std::as_const(outcomes))
            QCOMPARE(o, QStringLiteral("network"));
        // A late re-send is counted too: with the client gone, nothing more can be sent, and
        // once the server has seen each of its connections close it has read every request
        // sent on one.
        api.reset();
        QVERIFY(deliverPosted());
        QTRY_VERIFY_WITH_TIMEOUT(m_backend.allConnectionsClosed(), Deadline::ms(10000));
        QCOMPARE(m_backend.requests().size(), count);
    }

    // A backend that keeps sending a byte now and then never trips the silence time-out;
    // the overall limit ends the request as a network failure.
    void slowDripEndsAtTheOverallLimit()
    {
        m_backend.setReply("/v2/scanImage", FakeBackend::drip(FakeBackend::success(kFood).body, 50));
        auto api = client();
        api->setTransferTimeout(1000ms);
        api->setOverallTimeout(400ms);
        QElapsedTimer timer;
        timer.start();
        const QList<QString> outcomes = sendAll(*api, 1);
        QCOMPARE(outcomes, QList<QString> { QStringLiteral("network") });
        // The whole body would take several seconds at this pace.
        QVERIFY2(timer.elapsed() < 3000, QByteArray::number(timer.elapsed()));
    }

    void answerWithinTheOverallLimitArrives()
    {
        m_backend.setReply("/v2/scanImage", FakeBackend::success(kFood));
        auto api = client();
        api->setOverallTimeout(5000ms);
        QCOMPARE(sendAll(*api, 1), QList<QString> { QStringLiteral("success") });
    }

    // An answer over the size cap is refused without being kept or printed whole.
    void oversizedAnswerIsRefused_data()
    {
        QTest::addColumn<FakeBackend::Reply>("reply");
        QTest::addColumn<QString>("expected");
        const QByteArray padding(20000, 'x');
        const QByteArray big = "{\"success\":true,\"pad\":\"" + padding
            + "\",\"data\":" + QJsonDocument(kFood).toJson(QJsonDocument::Compact) + "}";
        QTest::newRow("announced length over the cap") << FakeBackend::json(big) << "invalidDataFormat";
        QTest::newRow("no length, body over the cap") << FakeBackend::unannounced(big) << "invalidDataFormat";
        QTest::newRow("announced over the cap, cut off")
            << FakeBackend::cutOff("{", 1000000000) << "invalidDataFormat";
        QTest::newRow("under the cap") << FakeBackend::success(kFood) << "success";
        QTest::newRow("no length, under the cap")
            << FakeBackend::unannounced(FakeBackend::success(kFood).body) << "success";
    }
    void oversizedAnswerIsRefused()
    {
        QFETCH(FakeBackend::Reply, reply);
        QFETCH(QString, expected);
        m_backend.setReply("/v2/scanImage", reply);
        auto api = client();
        api->setMaximumAnswerSize(16 * 1024);
        static QStringList *sink = nullptr;
        QStringList lines;
        sink = &lines;
        const auto previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &, const QString &m) { sink->append(m); });
        const QList<QString> outcomes = sendAll(*api, 1);
        qInstallMessageHandler(previous);
        QCOMPARE(outcomes, QList<QString> { expected });
        for (const QString &line : std::as_const(lines))
            QVERIFY2(!line.contains(QStringLiteral("xxxxxxxxxxxxxxxx")), qPrintable(line.left(80)));
    }

    // Whatever the size, nothing of an answer's body is printed: its route, status and size.
    void answerBodyIsNeverPrinted()
    {
        const QByteArray padding(3000, 'y');
        const QByteArray body = "{\"success\":true,\"pad\":\"" + padding
            + "\",\"data\":" + QJsonDocument(kFood).toJson(QJsonDocument::Compact) + "}";
        m_backend.setReply("/v2/scanImage", FakeBackend::json(body));
        auto api = client();
        static QStringList *sink = nullptr;
        QStringList lines;
        sink = &lines;
        const auto previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &, const QString &m) { sink->append(m); });
        const QList<QString> outcomes = sendAll(*api, 1);
        qInstallMessageHandler(previous);
        QCOMPARE(outcomes, QList<QString> { QStringLiteral("success") });
        QVERIFY(
            lines.contains(QStringLiteral("Answer from /v2/scanImage: HTTP 200, %1 bytes").arg(body.size())));
        for (const QString &line : std::as_const(lines))
            QVERIFY2(!line.contains(QStringLiteral("yyyy")) && !line.contains(QStringLiteral("success")),
                qPrintable(line.left(80)));
    }
};

QTEST_GUILESS_MAIN(TestAPIClientFailures)
#include "tst_apiclientfailures.moc"
