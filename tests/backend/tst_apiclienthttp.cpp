/*
 * Sends real requests from the HTTP client to a fake backend on this machine, then checks both
 * ends: the bytes the backend recorded and the result the caller got. One fake is started for the
 * whole run and its recorded requests are cleared before every test row, so a test sets the reply
 * it needs, builds its own client and can count requests from zero. Answers travel through call(),
 * which turns the client's callback into a return value by running the event loop until it fires.
 * Table-driven tests reduce a result to a short text, "success" or the error's description, so
 * that one column can hold either outcome. Other tests cover time-outs, cancellation, settings,
 * redirects and what reaches the log.
 */
#include <QtTest>

#include "FakeBackend.h"
#include "backend/APIClientHTTP.h"
#include "backend/FixFood.h"
#include "platform/AuthClient.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace std::chrono_literals;

namespace {

// The tests look for this exact text in the request header, in the request body and in the
// captured log lines, so it has to stay distinctive enough not to turn up in a log line by chance.
const QString kAPIClientHTTPKey
    = QStringLiteral("brv_test__0123456789abcdefghijkl_0123456789abcdefghijklmnopqrstuvwxyzabcdefgh");

// An identity source with a fixed answer.
class FixedUserInfo : public UserInfoServiceProtocol
{
public:
    explicit FixedUserInfo(UserInfo info)
        : m_info(std::move(info))
    {
    }
    UserInfo getUserInfo() const override { return m_info; }

private:
    UserInfo m_info;
};

// An authentication client with a settable user.
class FakeAuth : public AuthClient
{
public:
    std::optional<AuthUser> currentUser() const override { return user; }
    std::optional<AuthUser> user;
};

// Holds the six keys a food answer needs, so it can be wrapped as a good answer as it stands.
// Tests that need other values change a copy.
const QJsonObject kAPIClientHTTPFood { { "carbs", 30 }, { "fats", 10 }, { "protein", 20 },
    { "calories", 300 }, { "name", "Soup" }, { "servings", 1 } };

} // namespace

// The backend client against a local fake backend: the bytes it sends and every kind of
// answer it can get back.
class TestAPIClientHTTP : public QObject
{
    Q_OBJECT

    template<class Route> APIClient::Result<Route> call(APIClientHTTP &client, const Route &route)
    {
        // Stays empty until the callback runs, so has_value() means "answered", whether with a
        // success or a failure.
        std::optional<APIClient::Result<Route>> out;
        client.request<Route>(route, this, [&out](const APIClient::Result<Route> &r) { out = r; });
        // The QTRY macros contain a bare "return;", which does not compile in a function that
        // returns a value. The lambda gives them a void function to leave, and control then goes
        // on to the line below.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(out.has_value(), 10000); }();
        // After a time-out the macro has already marked the test as failed; the fallback only
        // gives the caller something to hold. It is also a kind that some tests expect, so those
        // tests check a message text or a request count besides the kind.
        return out.value_or(ErrorResponse<typename Route::ErrorType>::responseFetchError());
    }

    // Shared by all tests, so a reply set for a path in one test can still be there in the next.
    // Set the reply for each path a new test uses.
    FakeBackend m_backend;
    // Keeps its user between tests. requestBytes() is the only one to set it and its signed-in row
    // comes last, so in a full run the tests after it send that user's identity.
    FakeAuth m_auth;

private slots:
    // Qt Test runs none of the test functions when initTestCase() fails, so a fake that cannot
    // start is reported once and not as a failure of every test.
    void initTestCase() { QVERIFY(m_backend.start()); }
    // Runs before each data row too, not just before each function, which is why a row can expect
    // exactly one request.
    void init() { m_backend.clearRequests(); }

    void requestBytes_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::newRow("signed out") << false;
        QTest::newRow("signed in") << true;
    }
    void requestBytes()
    {
        QFETCH(bool, signedIn);
        // The first branch names the optional type because std::nullopt and a bare AuthUser have
        // no common type for the conditional operator.
        m_auth.user = signedIn
            ? std::optional<AuthUser>(AuthUser { "uid-7", "apple.com", "ann@example.org", {} })
            : std::nullopt;
        APIClientHTTP client(
            std::make_shared<UserInfoService>(m_auth), m_backend.baseUrl(), kAPIClientHTTPKey);
        m_backend.setReply("/v2/describeMeal", FakeBackend::success(kAPIClientHTTPFood));
        const auto result = call(client, DescribeMeal { .input = { QStringLiteral("two eggs") } });
        QVERIFY(result.isSuccess());
        // Checked before first() is used: QCOMPARE leaves the function on a mismatch, so an empty
        // list is never read.
        QCOMPARE(m_backend.requests().size(), 1);
        const FakeBackend::Request &request = m_backend.requests().first();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.path, QByteArray("/v2/describeMeal"));
        QCOMPARE(request.headers.value("content-type"), QByteArray("application/json"));
        QCOMPARE(request.headers.value("authorization"), "Bearer " + kAPIClientHTTPKey.toUtf8());
        const QJsonObject body = request.json();
        QCOMPARE(body.value("apiKey").toString(), kAPIClientHTTPKey);
        // The parentheses around the expected object are needed: the preprocessor does not treat
        // braces as grouping, so the comma inside them would otherwise split the macro's
        // arguments.
        QCOMPARE(body.value("data").toObject(), (QJsonObject { { "text", "two eggs" } }));
        const QJsonObject info = body.value("userInfo").toObject();
        QVERIFY(info.value("version").isString());
        // Compared with the running build's own environment, not a fixed text, so the test holds
        // in a development build and in any other.
        QCOMPARE(info.value("environment").toString(), rawValue(AppConfig::environment()));
        if (signedIn) {
            QCOMPARE(info.value("userId").toString(), QStringLiteral("uid-7"));
            QCOMPARE(info.value("email").toString(), QStringLiteral("ann@example.org"));
        } else {
            // Compares the whole set of keys, so a signed-out request must leave userId and email
            // out altogether; sending them empty would fail as well. Sorting makes the comparison
            // independent of the order of the keys.
            QStringList keys = info.keys();
            keys.sort();
            QCOMPARE(keys, (QStringList { QStringLiteral("environment"), QStringLiteral("version") }));
        }
        // Catches an absent value written as JSON null anywhere in the body. It is a plain search
        // for the letters, so the meal text, key and identity used in this test must not contain
        // them.
        QVERIFY(!request.body.contains("null"));
    }

    void routePathsAndInputs()
    {
        // Uses a fixed, empty identity in place of UserInfoService, which adds a version and an
        // environment even when nobody is signed in.
        APIClientHTTP client(
            std::make_shared<FixedUserInfo>(UserInfo {}), m_backend.baseUrl(), kAPIClientHTTPKey);
        m_backend.setDefaultReply(FakeBackend::success(kAPIClientHTTPFood));
        // call() waits for each answer before the next request goes out, so the requests are
        // recorded in this order and the indexes 0, 1 and 2 below belong to the image, label and
        // barcode scans.
        call(client, ScanImage { .input = { QStringLiteral("AAAA") } });
        call(client, ScanLabel { .input = { QStringLiteral("BBBB") } });
        call(client, ScanBarcode { .input = { QStringLiteral("4006381333931") } });
        QCOMPARE(m_backend.requests().size(), 3);
        QCOMPARE(m_backend.requests().at(0).path, QByteArray("/v2/scanImage"));
        QCOMPARE(m_backend.requests().at(0).json().value("data").toObject(),
            (QJsonObject { { "imageData", "AAAA" } }));
        QCOMPARE(m_backend.requests().at(1).path, QByteArray("/v2/scanLabel"));
        QCOMPARE(m_backend.requests().at(2).json().value("data").toObject(),
            (QJsonObject { { "barcode", "4006381333931" } }));
        // An empty identity record still travels, as an empty object.
        QCOMPARE(m_backend.requests().at(2).json().value("userInfo").toObject(), QJsonObject());
        // The default reply is shared state like the rest of the fake, so the success set above is
        // replaced by a refusal before the next test runs.
        m_backend.setDefaultReply(FakeBackend::failure(QStringLiteral("noFoodDetected")));
    }

    // Every kind of answer the food routes can get.
    void foodAnswers_data()
    {
        // Each row pairs a reply with its outcome. "server(...)" is a refusal the route knows,
        // "invalidDataFormat" an answer that arrived but could not be accepted, and "network" an
        // answer that never arrived whole.
        QTest::addColumn<FakeBackend::Reply>("reply");
        QTest::addColumn<QString>("expected"); // "success" or the failure's description
        QTest::newRow("success") << FakeBackend::success(kAPIClientHTTPFood) << "success";
        QTest::newRow("success extra keys") << FakeBackend::json(
            R"({"success":true,"extra":1,"data":{"carbs":1,"fats":1,"protein":1,"calories":1,"name":"x","servings":1,"more":[]}})")
                                            << "success";
        QTest::newRow("refusal") << FakeBackend::failure("barcodeNotFound") << "server(barcodeNotFound)";
        // In this row and the ones down to the 404, the body decides and the HTTP status does not:
        // a well-formed refusal keeps its meaning under 400, 401, 500 or 503, and a well-formed
        // success stays one under 404.
        QTest::newRow("refusal with status 500")
            << FakeBackend::failure("noFoodDetected", 500) << "server(noFoodDetected)";
        QTest::newRow("refusal with status 400")
            << FakeBackend::failure("noLabelDetected", 400) << "server(noLabelDetected)";
        QTest::newRow("refusal with status 401")
            << FakeBackend::failure("useLabelScanner", 401) << "server(useLabelScanner)";
        QTest::newRow("refusal with status 503")
            << FakeBackend::failure("barcodeNotFound", 503) << "server(barcodeNotFound)";
        QTest::newRow("success with status 404")
            << FakeBackend::success(kAPIClientHTTPFood, 404) << "success";
        // An error status does not make a failure of its own kind: with no body to read, the
        // answer counts as badly formed, not as a network failure.
        QTest::newRow("500 without body") << FakeBackend::raw({}, {}, 500) << "invalidDataFormat";
        QTest::newRow("502 with html")
            << FakeBackend::raw("<html>Bad gateway</html>", "text/html", 502) << "invalidDataFormat";
        QTest::newRow("html page") << FakeBackend::raw("<html><body>Hello</body></html>", "text/html")
                                   << "invalidDataFormat";
        QTest::newRow("malformed json")
            << FakeBackend::json(R"({"success":true,"data":{)") << "invalidDataFormat";
        QTest::newRow("array body") << FakeBackend::json("[1,2]") << "invalidDataFormat";
        QTest::newRow("success missing") << FakeBackend::json(R"({"data":{}})") << "invalidDataFormat";
        // The flag must be a JSON boolean. The text "true" counts neither as a success nor as a
        // refusal, even though the error beside it is one the route knows.
        QTest::newRow("success as text")
            << FakeBackend::json(R"({"success":"true","error":"noFoodDetected"})") << "invalidDataFormat";
        QTest::newRow("true without data") << FakeBackend::json(R"({"success":true})") << "invalidDataFormat";
        QTest::newRow("false without error")
            << FakeBackend::json(R"({"success":false,"data":{}})") << "invalidDataFormat";
        // Error texts are matched with their case: "noFoodDetected" is known to this route,
        // "NoFoodDetected" is not.
        QTest::newRow("unknown error text") << FakeBackend::failure("NoFoodDetected") << "invalidDataFormat";
        // The text is valid for the exercise route, as exerciseAnswers() shows. Each route accepts
        // only its own set of errors.
        QTest::newRow("error of another route")
            << FakeBackend::failure("invalidExercise") << "invalidDataFormat";
        QTest::newRow("error as number")
            << FakeBackend::json(R"({"success":false,"error":3})") << "invalidDataFormat";
        // Here carbs is the text "1"; text is not converted to a number.
        QTest::newRow("wrong field type") << FakeBackend::json(
            R"({"success":true,"data":{"carbs":"1","fats":1,"protein":1,"calories":1,"name":"x","servings":1}})")
                                          << "invalidDataFormat";
        // 1e40 is a valid JSON number, but carbs is a whole number of 64 bits, which ends near
        // 9.2e18. The answer is refused, not clamped to the limit.
        QTest::newRow("whole number too large") << FakeBackend::json(
            R"({"success":true,"data":{"carbs":1e40,"fats":1,"protein":1,"calories":1,"name":"x","servings":1}})")
                                                << "invalidDataFormat";
        // Not JSON, though a lenient parser would take it.
        QTest::newRow("raw NUL inside a string") << FakeBackend::json(QByteArray(
            R"({"success":true,"data":{"carbs":1,"fats":1,"protein":1,"calories":1,"name":"x~y","servings":1}})")
                                                                          .replace('~', '\0'))
                                                 << "invalidDataFormat";
        // An ordinary C++ literal, not a raw one, so \t puts a real tab byte into the name. JSON
        // allows control characters in a string only in escaped form.
        QTest::newRow("raw tab inside a string") << FakeBackend::json(
            "{\"success\":true,\"data\":{\"carbs\":1,\"fats\":1,\"protein\":1,\"calories\":1,\"name\":"
            "\"x\ty\",\"servings\":1}}") << "invalidDataFormat";
        QTest::newRow("number ending in a point") << FakeBackend::json(
            R"({"success":true,"data":{"carbs":1,"fats":1,"protein":1,"calories":1,"name":"x","servings":5.}})")
                                                  << "invalidDataFormat";
        QTest::newRow("number starting with a point") << FakeBackend::json(
            R"({"success":true,"data":{"carbs":1,"fats":1,"protein":1,"calories":1,"name":"x","servings":.5}})")
                                                      << "invalidDataFormat";
        QTest::newRow("number with a leading zero") << FakeBackend::json(
            R"({"success":true,"data":{"carbs":1,"fats":1,"protein":1,"calories":1,"name":"x","servings":05}})")
                                                    << "invalidDataFormat";
        QTest::newRow("bad escape") << FakeBackend::json(
            R"({"success":true,"data":{"carbs":1,"fats":1,"protein":1,"calories":1,"name":"x\q","servings":1}})")
                                    << "invalidDataFormat";
        // The accepted counterpart of the rows above, so that strict checking does not turn away
        // valid JSON. The doubled backslashes reach the client as JSON escapes, and 0.5E+1 is a
        // legal way to write 5.
        QTest::newRow("valid escapes and exponent")
            << FakeBackend::json("{\"success\":true,\"data\":{\"carbs\":1,\"fats\":1,\"protein\":1,"
                                 "\"calories\":1,\"name\":\"x\\u00e9\\n\\\"\",\"servings\":0.5E+1}}")
            << "success";
        // The byte 0xFF cannot occur anywhere in UTF-8, so the body is refused as text before its
        // structure matters.
        QTest::newRow("body not utf-8")
            << FakeBackend::raw("\xff\xfe\x00{", "application/json") << "invalidDataFormat";
        // The whole body would be a valid success. Because the connection ends early the outcome
        // is "network", whereas the malformed row above arrives complete and is
        // "invalidDataFormat".
        QTest::newRow("truncated body") << FakeBackend::truncated(
            R"({"success":true,"data":{"carbs":1,"fats":1,"protein":1,"calories":1,"name":"x","servings":1}})")
                                        << "network";
        QTest::newRow("dropped connection") << FakeBackend::drop() << "network";
        // A redirect that names no usable target is not followed, or the analysis would be
        // sent again to the URL it came from: it is read by its body as any other answer.
        const auto withoutLocation = [](int status, FakeBackend::Reply reply) {
            // The reply is taken by value, so only a copy gets the new status and the refusal
            // below can serve two rows.
            reply.status = status;
            return reply;
        };
        const FakeBackend::Reply refusal = FakeBackend::failure(QStringLiteral("noFoodDetected"));
        QTest::newRow("307, no Location, a refusal")
            << withoutLocation(307, refusal) << "server(noFoodDetected)";
        QTest::newRow("308, no Location, a refusal")
            << withoutLocation(308, refusal) << "server(noFoodDetected)";
        QTest::newRow("307, no Location, no body") << FakeBackend::redirect(307, {}) << "invalidDataFormat";
        QTest::newRow("308, no Location, no body") << FakeBackend::redirect(308, {}) << "invalidDataFormat";
        QTest::newRow("302, no Location, no body") << FakeBackend::redirect(302, {}) << "invalidDataFormat";
        // The bracket that opens the IPv6 host is never closed, so there is a Location header but
        // no URL can be made from it.
        QTest::newRow("308, a Location that does not parse")
            << FakeBackend::redirect(308, "http://[::1") << "invalidDataFormat";
    }
    void foodAnswers()
    {
        QFETCH(FakeBackend::Reply, reply);
        QFETCH(QString, expected);
        m_backend.setReply("/v2/scanImage", reply);
        APIClientHTTP client(
            std::make_shared<UserInfoService>(m_auth), m_backend.baseUrl(), kAPIClientHTTPKey);
        const auto result = call(client, ScanImage { .input = { QStringLiteral("AAAA") } });
        // One text stands for either outcome, so a row that expects a success and gets a failure
        // shows which failure it was.
        QCOMPARE(result.isSuccess() ? QStringLiteral("success") : result.error().description(), expected);
        if (result.isSuccess())
            QCOMPARE(result.value().name.isEmpty(), false);
        // Whatever the answer, the analysis was sent once (the backend records a request
        // before it answers it).
        QCOMPARE(m_backend.requests().size(), 1);
    }

    // Every literal past 64 bits is a number: a decimal field takes it as the nearest
    // double, the same for every such literal, while a whole field refuses it. The parser
    // gives the smallest 64-bit number for the literals just below it too, so a whole
    // field refuses that one value with them.
    void numberLiterals_data()
    {
        // "taken" tells whether the field accepts the literal; a literal that is not taken must
        // give invalidDataFormat.
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<QByteArray>("literal");
        QTest::addColumn<bool>("taken");
        // The literals sit at the edges of the signed 64-bit range, -2^63 to 2^63-1, and at 2^64,
        // where a wrapping conversion would give 0. The one ending in 6833 lies 1025 below -2^63:
        // doubles there are 2048 apart, so it is just past half way and rounds to the next double,
        // while the one ending in 5809 rounds to -2^63 itself.
        const struct
        {
            const char *literal;
            bool fitsWhole;
        } literals[] = {
            { "-9223372036854775809", false },
            { "-9223372036854775808", false },
            { "-9223372036854775807", true },
            { "-9223372036854776833", false },
            { "-18446744073709551617", false },
            { "9223372036854775807", true },
            { "9223372036854775808", false },
            { "18446744073709551616", false },
            { "-1e30", false },
            { "1e30", false },
        };
        // Each literal makes two rows, one per kind of field. The decimal row always expects it to
        // be taken; the whole row follows fitsWhole.
        for (const auto &row : literals) {
            QTest::addRow("decimal field, %s", row.literal)
                << QByteArray("servings") << QByteArray(row.literal) << true;
            QTest::addRow("whole field, %s", row.literal)
                << QByteArray("carbs") << QByteArray(row.literal) << row.fitsWhole;
        }
    }
    void numberLiterals()
    {
        QFETCH(QByteArray, field);
        QFETCH(QByteArray, literal);
        QFETCH(bool, taken);
        QByteArray body
            = R"({"success":true,"data":{"carbs":1,"fats":1,"protein":1,"calories":1,"name":"x","servings":1}})";
        // Puts the literal in as text, because building the body from a number would already round
        // it. For "servings" and 1e30, the piece "servings":1 becomes "servings":1e30. The pattern
        // needs each field of the template to have the value 1 with no space after the colon.
        body.replace("\"" + field + "\":1", "\"" + field + "\":" + literal);
        m_backend.setReply("/v2/scanImage", FakeBackend::json(body));
        APIClientHTTP client(
            std::make_shared<UserInfoService>(m_auth), m_backend.baseUrl(), kAPIClientHTTPKey);
        const auto result = call(client, ScanImage { .input = { QStringLiteral("AAAA") } });
        QCOMPARE(result.isSuccess() ? QStringLiteral("success") : result.error().description(),
            taken ? QStringLiteral("success") : QStringLiteral("invalidDataFormat"));
        // A refused answer has no value, so the comparisons below apply only to the accepted rows.
        if (!taken)
            return;
        // Each kind of field is compared in its own type. As doubles, 9223372036854775807 and
        // 9223372036854775808 are equal, so a whole number that had passed through a double would
        // go unnoticed if carbs were compared that way.
        if (field == "servings")
            QCOMPARE(result.value().servings, std::strtod(literal.constData(), nullptr));
        else
            QCOMPARE(result.value().carbs, literal.toLongLong());
    }

    void exerciseAnswers_data()
    {
        QTest::addColumn<FakeBackend::Reply>("reply");
        QTest::addColumn<QString>("expected");
        QTest::newRow("success") << FakeBackend::success({ { "name", "Rowing" }, { "metRate", 7 },
            { "intensity", 0.5 }, { "category", "cardio" }, { "duration", 30 } })
                                 << "success";
        QTest::newRow("invalidExercise")
            << FakeBackend::failure("invalidExercise", 400) << "server(invalidExercise)";
        QTest::newRow("internalServerError")
            << FakeBackend::failure("internalServerError", 500) << "server(internalServerError)";
        // The reverse of the "error of another route" row in foodAnswers_data(): a food error
        // means nothing to this route.
        QTest::newRow("food error text") << FakeBackend::failure("noFoodDetected") << "invalidDataFormat";
        // Differs from the success row only in the capital C, so category names are matched with
        // their case as well.
        QTest::newRow("bad category") << FakeBackend::success({ { "name", "Rowing" }, { "metRate", 7 },
            { "intensity", 0.5 }, { "category", "Cardio" }, { "duration", 30 } })
                                      << "invalidDataFormat";
    }
    void exerciseAnswers()
    {
        QFETCH(FakeBackend::Reply, reply);
        QFETCH(QString, expected);
        m_backend.setReply("/v2/customExercise", reply);
        APIClientHTTP client(
            std::make_shared<UserInfoService>(m_auth), m_backend.baseUrl(), kAPIClientHTTPKey);
        const auto result
            = call(client, GetCustomExerciseInfo { .input = { QStringLiteral("rowed 30 minutes") } });
        QCOMPARE(result.isSuccess() ? QStringLiteral("success") : result.error().description(), expected);
    }

    void stalledAnswerTimesOut()
    {
        m_backend.setReply("/v2/scanBarcode", FakeBackend::stall());
        APIClientHTTP client(
            std::make_shared<UserInfoService>(m_auth), m_backend.baseUrl(), kAPIClientHTTPKey);
        // Has to stay well below the 10 seconds call() waits. Otherwise call() would give up first
        // and return its own fallback, which is not of the network kind checked below.
        client.setTransferTimeout(200ms);
        const auto result = call(client, ScanBarcode { .input = { QStringLiteral("1") } });
        QVERIFY(!result.isSuccess());
        QCOMPARE(result.error().kind(), ErrorResponse<AnalysisError>::Kind::network);
    }

    // A request whose context goes (the account it was sent for ended) ends at once: its
    // connection is closed, and nothing comes back, also when the answer comes after all.
    void requestEndsWithItsContext()
    {
        // The held reply keeps the request in flight until releaseHeld(), which lets the test
        // choose what happens before the answer.
        m_backend.setReply("/v2/describeMeal", FakeBackend::held(FakeBackend::success(kAPIClientHTTPFood)));
        APIClientHTTP client(
            std::make_shared<UserInfoService>(m_auth), m_backend.baseUrl(), kAPIClientHTTPKey);
        // A context of its own, since call() passes the test object, which lives through the whole
        // run and so cannot be destroyed half way.
        auto context = std::make_unique<QObject>();
        int answers = 0;
        client.request<DescribeMeal>(DescribeMeal { .input = { QStringLiteral("soup") } }, context.get(),
            [&answers](const APIClient::Result<DescribeMeal> &) { ++answers; });
        // Waits until the backend holds the request. If the context went earlier, the request
        // might not have been sent yet, and the test would say nothing about one in flight.
        QTRY_COMPARE(m_backend.heldCount(), 1);
        context.reset();
        // The close is seen from the backend's side: the connection must go while the answer is
        // still held, so it is the end of the context that closes it and not the end of the
        // exchange.
        QTRY_COMPARE_WITH_TIMEOUT(m_backend.heldOpen(), 0, 10000);
        m_backend.releaseHeld();
        // What the client had under way for it is over: a request sent now is answered.
        m_backend.setReply("/v2/describeMeal", FakeBackend::success(kAPIClientHTTPFood));
        // Also runs the event loop for a full exchange, which gives a stray answer to the ended
        // request time to show up before the counter is checked.
        QVERIFY(call(client, DescribeMeal { .input = { QStringLiteral("soup") } }).isSuccess());
        QCOMPARE(answers, 0);
    }

    void refusedConnectionIsNetwork()
    {
        // Listening on port 0 makes the system choose a free port. Once the server is closed
        // nothing listens there, so a connection to it is refused.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
        // Read before close(), because serverPort() returns 0 for a server that is not listening.
        const QString url = QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort());
        closed.close();
        APIClientHTTP client(std::make_shared<UserInfoService>(m_auth), url, kAPIClientHTTPKey);
        const auto result = call(client, ScanBarcode { .input = { QStringLiteral("1") } });
        QCOMPARE(result.error().kind(), ErrorResponse<AnalysisError>::Kind::network);
    }

    // Nothing is sent when no usable endpoint or key is configured.
    void unusableConfiguration_data()
    {
        QTest::addColumn<QString>("baseUrl");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("why"); // the card's message, and the log's reason
        const QString noServer = QStringLiteral("No analysis server is set up.");
        const QString badAddress
            = QStringLiteral("The analysis server's address is not a usable https address.");
        // With both settings empty the missing server is the one reported, so the address is
        // judged before the key.
        QTest::newRow("nothing configured") << ""
                                            << "" << noServer;
        QTest::newRow("no base url") << "" << kAPIClientHTTPKey << noServer;
        // "LOCAL" is a marker that the test function replaces with the fake backend's address.
        // This row needs a usable address so that the key is the only thing wrong.
        QTest::newRow("no key") << "LOCAL"
                                << ""
                                << QStringLiteral(
                                       "The analysis server's API key is missing (backendApiKey).");
        QTest::newRow("not a url") << "ht tp://bad host" << kAPIClientHTTPKey << badAddress;
        // Plain http is refused here because of the host; the refused-connection test above gets
        // as far as connecting over http to the local machine.
        QTest::newRow("plain http to another host") << "http://192.0.2.1" << kAPIClientHTTPKey << badAddress;
        // A local host does not help when the scheme is neither http nor https.
        QTest::newRow("other scheme") << "ftp://127.0.0.1" << kAPIClientHTTPKey << badAddress;
    }
    void unusableConfiguration()
    {
        QFETCH(QString, baseUrl);
        QFETCH(QString, key);
        QFETCH(QString, why);
        if (baseUrl == QLatin1String("LOCAL"))
            baseUrl = m_backend.baseUrl();
        // Building the client with unusable settings raises no error; the reason comes out only
        // when a request is made.
        APIClientHTTP client(std::make_shared<UserInfoService>(m_auth), baseUrl, key);
        // The log names what is missing, never the address or the key.
        QTest::ignoreMessage(
            QtWarningMsg, qPrintable(QStringLiteral("Request to /v2/scanBarcode not sent: ") + why));
        // The warning has to appear during this call: a test fails when a message announced with
        // ignoreMessage() never arrives, so the log line is required here, not merely tolerated.
        const auto result = call(client, ScanBarcode { .input = { QStringLiteral("1") } });
        QCOMPARE(result.error().kind(), ErrorResponse<AnalysisError>::Kind::responseFetchError);
        const LogErrorTexts texts = result.error().displayTexts();
        QCOMPARE(texts.title, QStringLiteral("Error contacting servers"));
        // This text sets the client's own refusal apart from the fallback in call(), which has the
        // same kind.
        QCOMPARE(texts.message, why);
        QCOMPARE(texts.buttonLabel, QStringLiteral("Retry"));
        // Means most in the "no key" row, where the address is the fake's own and a request sent
        // anyway would be recorded here.
        QVERIFY(m_backend.requests().isEmpty());
    }

    void settingsChooseTheBackend()
    {
        // The two addresses differ so that picking the wrong variable shows up in the comparison.
        qputenv("BRIVO_BACKEND_BASE_URL", "https://api.example.test");
        qputenv("BRIVO_BACKEND_TEST_BASE_URL", "https://test.example.test");
        qputenv("BRIVO_BACKEND_API_KEY", kAPIClientHTTPKey.toUtf8());
        // A development build must take the test address and any other build the main one, so one
        // run covers only the branch of the build it runs in.
        const bool development = AppConfig::environment() == EnvironmentType::development;
        QCOMPARE(APIClientHTTP::configuredBaseURL(),
            development ? QStringLiteral("https://test.example.test")
                        : QStringLiteral("https://api.example.test"));
        QCOMPARE(APIClientHTTP::fromSettings(std::make_shared<FixedUserInfo>(UserInfo {}))->baseURL(),
            APIClientHTTP::configuredBaseURL());
        QCOMPARE(APIClientHTTP::configuredApiKey(), kAPIClientHTTPKey);
        // Environment variables belong to the whole process, so they are removed again for the
        // tests that follow.
        qunsetenv("BRIVO_BACKEND_BASE_URL");
        qunsetenv("BRIVO_BACKEND_TEST_BASE_URL");
        qunsetenv("BRIVO_BACKEND_API_KEY");
    }

    void unencodableInputSendsNothing()
    {
        FixFood route;
        route.input.issue = QStringLiteral("too big");
        // JSON has no way to write NaN, so the route cannot be encoded. That failure must come
        // back through the callback like any other, with no request made.
        route.input.foodData.servings = std::numeric_limits<double>::quiet_NaN();
        APIClientHTTP client(
            std::make_shared<UserInfoService>(m_auth), m_backend.baseUrl(), kAPIClientHTTPKey);
        const auto result = call(client, route);
        QCOMPARE(result.error().kind(), ErrorResponse<AnalysisError>::Kind::invalidDataFormat);
        QVERIFY(m_backend.requests().isEmpty());
    }

    // Neither the key nor what the answer names (a food, its calories) reaches the log:
    // one line through the backend's category gives the route, status and size.
    void keyAndAnswerAreNeverPrinted()
    {
        QStringList lines;
        QStringList categories;
        // A message handler is a plain function pointer, so the lambda cannot capture anything. It
        // reaches the local lists through these static pointers, which must be set before the
        // handler is installed.
        static QStringList *sink = nullptr;
        static QStringList *categorySink = nullptr;
        sink = &lines;
        categorySink = &categories;
        const auto previous
            = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &context, const QString &m) {
                  sink->append(m);
                  categorySink->append(QString::fromLatin1(context.category));
              });
        // Changes a copy to a name and a number that no log line would hold for another reason, so
        // finding either one means the answer's content was printed.
        QJsonObject food = kAPIClientHTTPFood;
        food.insert(QStringLiteral("name"), QStringLiteral("Quokka Tagine"));
        food.insert(QStringLiteral("calories"), 7311);
        const FakeBackend::Reply reply = FakeBackend::success(food);
        m_backend.setReply("/v2/scanImage", reply);
        APIClientHTTP client(
            std::make_shared<UserInfoService>(m_auth), m_backend.baseUrl(), kAPIClientHTTPKey);
        QVERIFY(call(client, ScanImage { .input = { QStringLiteral("AAAA") } }).isSuccess());
        qInstallMessageHandler(previous);
        // The size is that of the body as the fake sends it, so the logged count must match it to
        // the byte.
        const QString expected
            = QStringLiteral("Answer from /v2/scanImage: HTTP 200, %1 bytes").arg(reply.body.size());
        // The handler appends to both lists for every message, so the index of a line also finds
        // its category.
        const qsizetype line = lines.indexOf(expected);
        QVERIFY2(line >= 0, qPrintable(lines.join(QLatin1Char('\n'))));
        QCOMPARE(categories.at(line), QStringLiteral("brivo.backend"));
        // Goes through every captured line, whatever its category or level, not just the backend's
        // own.
        for (const QString &printed : std::as_const(lines)) {
            // Checked first and without a message: a line that holds the key ends the test here,
            // before the next check could repeat that line in the test's output.
            QVERIFY(!printed.contains(kAPIClientHTTPKey));
            QVERIFY2(!printed.contains(QStringLiteral("Quokka")) && !printed.contains(QStringLiteral("7311")),
                qPrintable(printed));
        }
    }

    // The backend moved: to the same origin the request follows (307 and 308 keep the
    // method and the body, 303 asks with GET); to another origin the key is never sent.
    void redirects_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("sameOrigin");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QByteArray>("followedWith"); // the method the new address got; empty: none
        QTest::newRow("307, same origin") << 307 << true << "success" << QByteArray("POST");
        QTest::newRow("308, same origin") << 308 << true << "success" << QByteArray("POST");
        QTest::newRow("303, same origin") << 303 << true << "success" << QByteArray("GET");
        QTest::newRow("307 to another origin") << 307 << false << "responseFetchError" << QByteArray();
        QTest::newRow("308 to another origin") << 308 << false << "responseFetchError" << QByteArray();
        QTest::newRow("302 to another origin") << 302 << false << "responseFetchError" << QByteArray();
    }
    void redirects()
    {
        QFETCH(int, status);
        QFETCH(bool, sameOrigin);
        QFETCH(QString, expected);
        QFETCH(QByteArray, followedWith);
        // Answers every path with a success, so a client that followed the redirect would report
        // "success" and leave a request here; both are checked.
        FakeBackend other; // another port: another origin
        QVERIFY(other.start());
        other.setDefaultReply(FakeBackend::success(kAPIClientHTTPFood));
        // For the same origin the target is only a path, which the client must resolve against the
        // address it asked; the other origin needs a full URL.
        const QByteArray target
            = sameOrigin ? QByteArray("/v3/scanImage") : other.baseUrl().toUtf8() + "/v3/scanImage";
        m_backend.setReply("/v2/scanImage", FakeBackend::redirect(status, target));
        m_backend.setReply("/v3/scanImage", FakeBackend::success(kAPIClientHTTPFood));
        APIClientHTTP client(
            std::make_shared<UserInfoService>(m_auth), m_backend.baseUrl(), kAPIClientHTTPKey);
        const auto result = call(client, ScanImage { .input = { QStringLiteral("AAAA") } });
        QCOMPARE(result.isSuccess() ? QStringLiteral("success") : result.error().description(), expected);
        QVERIFY(other.requests().isEmpty());
        // The backend records the original request in either case, and a followed redirect adds a
        // second one.
        QCOMPARE(m_backend.requests().size(), followedWith.isEmpty() ? 1 : 2);
        if (followedWith.isEmpty())
            return;
        const FakeBackend::Request &first = m_backend.requests().at(0);
        const FakeBackend::Request &moved = m_backend.requests().at(1);
        QCOMPARE(moved.path, QByteArray("/v3/scanImage"));
        QCOMPARE(moved.method, followedWith);
        // Within the same origin the key must travel along, or the new address could not accept
        // the request.
        QCOMPARE(moved.headers.value("authorization"), "Bearer " + kAPIClientHTTPKey.toUtf8());
        // A followed POST must repeat the first body byte for byte; the GET after a 303 carries
        // none, since its method has changed.
        QCOMPARE(moved.body, followedWith == "POST" ? first.body : QByteArray());
    }

    void endlessRedirectsEnd()
    {
        // The target is the path that redirects, so every request that follows gets the same
        // answer and only the client's own limit ends the chain.
        m_backend.setReply("/v2/scanImage", FakeBackend::redirect(307, "/v2/scanImage"));
        APIClientHTTP client(
            std::make_shared<UserInfoService>(m_auth), m_backend.baseUrl(), kAPIClientHTTPKey);
        const auto result = call(client, ScanImage { .input = { QStringLiteral("AAAA") } });
        QCOMPARE(result.error().description(), QStringLiteral("responseFetchError"));
        QCOMPARE(m_backend.requests().size(), 6); // the request and five redirects followed
    }
};

// Supplies main() with a QCoreApplication, which has the event loop that the sockets and timers
// need but no display. The .moc include after it is required because a class with Q_OBJECT is
// defined in a source file.
QTEST_GUILESS_MAIN(TestAPIClientHTTP)
#include "tst_apiclienthttp.moc"
