#include <QtTest>

#include "FakeBackend.h"
#include "backend/APIClientHTTP.h"
#include "backend/APIService.h"
#include "platform/AccountScope.h"

#include <QJsonArray>

namespace {

const QString kAPIServiceKey
    = QStringLiteral("brv_test__0123456789abcdefghijkl_0123456789abcdefghijklmnopqrstuvwxyzabcdefgh");

// A route of the kind a page declares in its own folder: a list of words in, a title and
// lines back, and refusals of its own.
enum class ListingError { nothingToList };

QString rawValue(ListingError)
{
    return QStringLiteral("nothingToList");
}
LogErrorRecoveryAction recoveryAction(ListingError)
{
    return LogErrorRecoveryAction::retry;
}
LogErrorTexts displayTexts(ListingError)
{
    return { QStringLiteral("Nothing to list"), QStringLiteral("Add something first"), QStringLiteral("OK") };
}

} // namespace

template<> std::optional<ListingError> fromRaw<ListingError>(const QString &raw)
{
    if (raw == QLatin1String("nothingToList"))
        return ListingError::nothingToList;
    return std::nullopt;
}

namespace {

struct ListingAnswer
{
    QString title;
    static std::optional<ListingAnswer> fromJson(const QJsonValue &value)
    {
        const QJsonValue title = value.toObject().value(QStringLiteral("title"));
        if (!title.isString())
            return std::nullopt;
        return ListingAnswer { title.toString() };
    }
};

struct ListWords
{
    struct Input
    {
        QStringList words;
        std::optional<QJsonObject> toJson() const
        {
            return QJsonObject { { QStringLiteral("words"), QJsonArray::fromStringList(words) } };
        }
    };
    using InputType = Input;
    using ResponseType = ListingAnswer;
    using ErrorType = ListingError;
    QString path = QStringLiteral("/v2/listWords");
    HTTPMethod method = HTTPMethod::post;
    Input input;
};

// What a page does with an answer: shows the title, or the failure's texts; each answer
// it takes is written down, as a page would keep it.
class ListingReceiver : public QObject
{
public:
    // log: where every page of a test writes too, so that a page gone is seen to write
    // nothing.
    explicit ListingReceiver(QStringList *log = nullptr)
        : m_log(log)
    {
    }

    void ask(const APIService &backend, const QStringList &words)
    {
        backend.request<ListWords>(ListWords { .input = { words } }, this,
            [this](const APIService::Result<ListWords> &result) { take(result); });
    }
    void askFor(const APIService &backend, const AccountScope::Ticket &ticket, const QStringList &words)
    {
        backend.request<ListWords>(ListWords { .input = { words } }, ticket, this,
            [this](const APIService::Result<ListWords> &result) { take(result); });
    }

    QStringList written;

private:
    void take(const APIService::Result<ListWords> &result)
    {
        const LogErrorTexts texts = result.isSuccess() ? LogErrorTexts {} : result.error().displayTexts();
        const QString shown
            = result.isSuccess() ? result.value().title : texts.title + QStringLiteral(": ") + texts.message;
        written << shown;
        if (m_log)
            *m_log << shown;
    }

    QStringList *m_log = nullptr;
};

} // namespace

// The backend service a page calls: the answer reaches the page that asked, a failure is
// said in words, and a request ends with its account or its page, unanswered.
class TestAPIService : public QObject
{
    Q_OBJECT

    FakeBackend m_backend;
    std::unique_ptr<AccountScope> m_accounts;
    std::shared_ptr<APIClientHTTP> m_client;

    APIService service(const AccountScope *accounts) const { return APIService { m_client, accounts }; }

private slots:
    void initTestCase() { QVERIFY(m_backend.start()); }
    void init()
    {
        m_backend.clearRequests();
        m_backend.setReply("/v2/listWords", FakeBackend::success({ { "title", "ignored" } }));
        m_accounts = std::make_unique<AccountScope>();
        m_client = std::make_shared<APIClientHTTP>(nullptr, m_backend.baseUrl(), kAPIServiceKey);
    }
    void cleanup()
    {
        m_client.reset();
        m_accounts.reset();
    }

    void answerReachesThePage_data()
    {
        QTest::addColumn<FakeBackend::Reply>("reply");
        QTest::addColumn<bool>("withAccounts");
        QTest::addColumn<QString>("shown");

        const FakeBackend::Reply soup = FakeBackend::success({ { "title", "Soup for two" } });
        QTest::newRow("answered, signed in") << soup << true << "Soup for two";
        QTest::newRow("answered, no accounts") << soup << false << "Soup for two";
        QTest::newRow("refused by the route")
            << FakeBackend::failure("nothingToList") << true << "Nothing to list: Add something first";
        QTest::newRow("refusal the route does not know") << FakeBackend::failure(
            "somethingElse") << true << "Error processing food: Please check your connection and try again";
        QTest::newRow("answer that is not the route's")
            << FakeBackend::success({ { "name", "Soup" } }) << true
            << "Error processing food: Please check your connection and try again";
        QTest::newRow("connection dropped")
            << FakeBackend::drop() << true << "Connection failed: Please check your connection and try again";
        QTest::newRow("server error page") << FakeBackend::raw("<html>oops</html>", "text/html",
            500) << true << "Error processing food: Please check your connection and try again";
    }
    void answerReachesThePage()
    {
        QFETCH(FakeBackend::Reply, reply);
        QFETCH(bool, withAccounts);
        QFETCH(QString, shown);
        m_backend.setReply("/v2/listWords", reply);
        const APIService backend = service(withAccounts ? m_accounts.get() : nullptr);
        ListingReceiver page;
        page.ask(backend, { "rice", "beans" });
        QTRY_COMPARE_WITH_TIMEOUT(page.written.size(), 1, 20000);
        QCOMPARE(page.written.first(), shown);
        QCOMPARE(m_backend.requests().size(), 1);
        const QJsonObject sent = m_backend.requests().first().json();
        QCOMPARE(sent.value("data").toObject().value("words").toArray(), QJsonArray({ "rice", "beans" }));
        QCOMPARE(sent.value("apiKey").toString(), kAPIServiceKey);
    }

    // A backend that is not set up is said at once, naming what is missing, and nothing
    // is sent.
    void notSetUpIsSaid_data()
    {
        QTest::addColumn<QString>("baseURL");
        QTest::addColumn<QString>("apiKey");
        QTest::newRow("no server") << QString() << kAPIServiceKey;
        QTest::newRow("plain http elsewhere") << "http://example.org" << kAPIServiceKey;
        QTest::newRow("no key") << m_backend.baseUrl() << QString();
    }
    void notSetUpIsSaid()
    {
        QFETCH(QString, baseURL);
        QFETCH(QString, apiKey);
        m_client = std::make_shared<APIClientHTTP>(nullptr, baseURL, apiKey);
        ListingReceiver page;
        page.ask(service(m_accounts.get()), { "rice" });
        QTRY_COMPARE_WITH_TIMEOUT(page.written.size(), 1, 20000);
        QVERIFY2(
            page.written.first().startsWith("Error contacting servers: "), qPrintable(page.written.first()));
        const QString expected
            = APIClientHTTP::notSetUp(baseURL, APIClientHTTP::endpoint(baseURL, "/v2/listWords"), apiKey);
        QVERIFY(!expected.isEmpty());
        QVERIFY2(page.written.first().endsWith(expected), qPrintable(page.written.first()));
        QVERIFY(m_backend.requests().isEmpty());
    }

    // Each way a request's owner goes while it is out: the request is aborted (its
    // connection closed), nothing reaches the page, and the next request, for whoever is
    // signed in then, is answered as usual, also from the same page.
    void requestEndsWithItsOwner_data()
    {
        QTest::addColumn<QString>("ending");
        QTest::newRow("sign-out in flight") << "account";
        QTest::newRow("account ended twice in flight") << "account twice";
        QTest::newRow("page closed in flight") << "page";
        QTest::newRow("page closed, then sign-out") << "page then account";
    }
    void requestEndsWithItsOwner()
    {
        QFETCH(QString, ending);
        m_backend.setReply(
            "/v2/listWords", FakeBackend::held(FakeBackend::success({ { "title", "Late soup" } })));
        const APIService backend = service(m_accounts.get());
        QStringList log;
        auto page = std::make_unique<ListingReceiver>(&log);
        ListingReceiver keeper(&log); // asks next when the first page has gone
        page->ask(backend, { "rice" });
        QTRY_COMPARE_WITH_TIMEOUT(m_backend.heldCount(), 1, 20000);
        QCOMPARE(m_backend.heldOpen(), 1);

        if (ending.startsWith("page"))
            page.reset();
        if (ending.contains("account")) {
            m_accounts->end();
            if (ending.endsWith("twice"))
                m_accounts->end();
        }
        // The client gave up the exchange: its connection is closed.
        QTRY_COMPARE_WITH_TIMEOUT(m_backend.heldOpen(), 0, 20000);
        m_backend.releaseHeld();

        // The next request is answered: the one before it would have been by now.
        m_backend.setReply("/v2/listWords", FakeBackend::success({ { "title", "Next soup" } }));
        ListingReceiver *asker = page ? page.get() : &keeper;
        asker->ask(backend, { "beans" });
        QTRY_VERIFY_WITH_TIMEOUT(!asker->written.isEmpty(), 20000);
        // Only the second answer was taken: the first, released after the end, never came.
        QCOMPARE(asker->written, QStringList({ "Next soup" }));
        QCOMPARE(log, QStringList({ "Next soup" }));
        QCOMPARE(m_backend.requests().size(), 2);
    }

    // A ticket taken before its account ended sends nothing: the work that took it
    // belongs to someone who has gone.
    void deadTicketSendsNothing()
    {
        const APIService backend = service(m_accounts.get());
        const AccountScope::Ticket before = backend.ticket();
        m_accounts->end();
        ListingReceiver page;
        page.askFor(backend, before, { "rice" });
        page.askFor(backend, backend.ticket(), { "beans" });
        QTRY_COMPARE_WITH_TIMEOUT(page.written.size(), 1, 20000);
        QCOMPARE(page.written, QStringList({ "ignored" }));
        QCOMPARE(m_backend.requests().size(), 1);
        QCOMPARE(m_backend.requests().first().json().value("data").toObject().value("words").toArray(),
            QJsonArray({ "beans" }));
    }

    // The context joining the account and the page goes once the answer is in: a page
    // that asks many times leaves nothing behind under the account.
    void answeredRequestLeavesNothingBehind()
    {
        const APIService backend = service(m_accounts.get());
        QObject *session = backend.ticket().session();
        QVERIFY(session);
        ListingReceiver page;
        for (int i = 0; i < 3; ++i)
            page.ask(backend, { QString::number(i) });
        QCOMPARE(session->children().size(), 3);
        QTRY_COMPARE_WITH_TIMEOUT(page.written.size(), 3, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(session->children().size(), 0, 20000);
    }
};

QTEST_GUILESS_MAIN(TestAPIService)
#include "tst_apiservice.moc"
