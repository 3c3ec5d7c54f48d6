/*
 * Runs the referral conversion service against a recording document store, a fake sign-in and a
 * fixed clock, then checks what was written and logged. Each test function or data row gets fresh
 * fixtures, while Qt's messages go to one list shared through a global. Simple cases start a
 * conversion, run the event loop until its future ends, and then read the store's journal, the
 * stored documents and the files under the data root. The timing cases hold the store's writes
 * back to look at the state between the first write and the second.
 */
#include <QtTest>

#include "DrainEvents.h"
#include "FakeAuthClient.h"
#include "RecordingCloudStores.h"
#include "TestSupport.h"
#include "platform/AccountScope.h"
#include "platform/Clock.h"
#include "services/ReferralCodes.h"

namespace {
// Global because a Qt message handler is a plain function and cannot carry the fixture with it;
// init() empties it before each test.
QStringList g_log;
// Records messages of whatever type without printing them, so an unrelated warning during a test
// also counts in the log size checks.
void capture(QtMsgType, const QMessageLogContext &, const QString &message)
{
    g_log.append(message);
}
} // namespace

// Referral conversions: which codes are written, where, with what fields, and that
// every failure is one log line and nothing more.
class TestReferralCodes : public QObject
{
    Q_OBJECT

    FixedClock m_clock { QDateTime(QDate(2026, 5, 6), QTime(7, 8, 9), Qt::UTC) };
    std::unique_ptr<ScopedDataRoot> m_root;
    std::unique_ptr<RecordingDocumentStore> m_store;
    std::unique_ptr<FakeAuthClient> m_auth;
    QtMessageHandler m_previous = nullptr;

    // A failing QVERIFY here returns from this helper alone, and the calling test goes on to its
    // own checks. The last drain lets work still queued run, so that a late write or log line
    // shows up in the counts.
    void registerAndWait(const QString &code)
    {
        QFuture<void> future = referrals().registerConversion(code);
        QVERIFY(drainUntil([&] { return future.isFinished(); }));
        drainEvents();
    }

    // Makes a new service for each call. The temporary is gone before the future is waited for, so
    // the conversion has to carry on without it; the store, sign-in and clock must live until it
    // ends.
    ReferralCodes referrals() const { return ReferralCodes(*m_store, *m_auth, m_clock); }

    static DocumentPath codeDoc(const QString &code)
    {
        return DocumentPath::root().collection("referrals").document(code);
    }

private slots:
    void init()
    {
        m_root = std::make_unique<ScopedDataRoot>();
        m_store = std::make_unique<RecordingDocumentStore>();
        m_auth = std::make_unique<FakeAuthClient>();
        g_log.clear();
        m_previous = qInstallMessageHandler(capture);
    }
    void cleanup()
    {
        // The handler goes back first, so messages from the teardown are not captured. The store
        // is then dropped before the data root its files lie under.
        qInstallMessageHandler(m_previous);
        m_store.reset();
        m_auth.reset();
        m_root.reset();
    }

    void codes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("written");
        QTest::addColumn<bool>("logged");
        QTest::newRow("empty") << "" << false << false;
        QTest::newRow("one character") << "A" << false << false;
        // A letter and a combining accent are two UTF-16 units but one visible character, so this
        // is as short as "A". The emoji below takes four units and is still one character.
        QTest::newRow("one combined character") << QStringLiteral("e\u0301") << false << false;
        QTest::newRow("one emoji with modifier") << QStringLiteral("👍🏽") << false << false;
        QTest::newRow("two characters") << "AB" << true << false;
        QTest::newRow("usual") << "SUMMER25" << true << false;
        // Long enough, but the code becomes one segment of a document path, so separators and ".."
        // are refused with a log line, while codes that are too short are dropped silently.
        QTest::newRow("slash alone") << "//" << false << true;
        QTest::newRow("slash inside") << "AB/CD" << false << true;
        QTest::newRow("parent") << ".." << false << true;
        QTest::newRow("backslash") << "A\\B" << false << true;
    }
    void codes()
    {
        QFETCH(QString, code);
        QFETCH(bool, written);
        QFETCH(bool, logged);
        registerAndWait(code);
        // An accepted code makes two writes, the code document and the conversion below it. A
        // refused one must not reach even the first.
        QCOMPARE(m_store->journal->size(), written ? 2 : 0);
        QCOMPARE(g_log.size(), logged ? 1 : 0);
        if (logged)
            QVERIFY(g_log.first().startsWith("Could not refer conversion to code <redacted>: "));
        // The directory appears with the first stored document, so its absence shows that a
        // refused code left nothing on disk.
        QCOMPARE(QDir(m_root->path() + "/clouddb").exists(), written);
    }

    void conversionDocument_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::newRow("signed in") << true;
        QTest::newRow("nobody signed in") << false;
    }
    void conversionDocument()
    {
        QFETCH(bool, signedIn);
        if (signedIn)
            m_auth->user = FakeAuthClient::makeUser("UID-7", "seven@example.org");
        registerAndWait("AB");

        // The code document is stored but has no fields. An optional holding an empty map differs
        // from an empty optional, which would mean no document.
        QCOMPARE(m_store->stored(codeDoc("AB")), std::optional<QVariantMap>(QVariantMap()));
        QCOMPARE(m_store->journal->at(0), QStringLiteral("doc.set referrals/AB"));
        const QString prefix = QStringLiteral("doc.set referrals/AB/conversions/");
        QVERIFY(m_store->journal->at(1).startsWith(prefix));
        // The id is new for each conversion, so it is cut out of the journal entry and then used
        // to find the document.
        const QString id = m_store->journal->at(1).mid(prefix.size());
        QCOMPARE(id, id.toUpper());
        // 32 hexadecimal digits and 4 hyphens make 36, the length of a UUID written without
        // braces.
        QCOMPARE(id.size(), 36);

        const auto doc = m_store->stored(codeDoc("AB").collection("conversions").document(id));
        QVERIFY(doc);
        QCOMPARE(doc->value("id").toString(), id);
        QCOMPARE(doc->value("date").toDateTime(), m_clock.now().toUTC());
        QCOMPARE(doc->value("code").toString(), QStringLiteral("AB"));
        // toString() gives an empty string for a null value too, so with nobody signed in this
        // accepts either form.
        QCOMPARE(doc->value("email").toString(), signedIn ? QStringLiteral("seven@example.org") : QString());
        QCOMPARE(doc->value("user_id").toString(), signedIn ? QStringLiteral("UID-7") : QString());
        // For a signed-in user the five fields checked above are the whole document; with nobody
        // signed in the count must not shrink.
        QCOMPARE(doc->size(), 5);
    }

    void sameCodeTwiceGivesTwoConversions()
    {
        registerAndWait("PROMO");
        registerAndWait("PROMO");
        // The second registration sets the code document again, which must leave the conversion
        // already stored beneath it in place.
        QCOMPARE(m_store->stored(codeDoc("PROMO")), std::optional<QVariantMap>(QVariantMap()));
        const QDir conversions(m_root->path() + "/clouddb/referrals/PROMO/conversions");
        QCOMPARE(conversions.entryList(QDir::Files).size(), 2);
    }

    void failures_data()
    {
        QTest::addColumn<int>("failingWrite");
        QTest::addColumn<int>("writesAsked");
        // The first number is the zero-based index of the write that fails, the second how many
        // writes are asked for in total. A failed code document stops the conversion there, so 0
        // goes with 1.
        QTest::newRow("code document") << 0 << 1;
        QTest::newRow("conversion document") << 1 << 2;
    }
    void failures()
    {
        QFETCH(int, failingWrite);
        QFETCH(int, writesAsked);
        int writes = 0;
        m_store->failWith = [&](const QString &, const DocumentPath &) -> std::optional<DocumentError> {
            // Compares before counting up: with failingWrite 1 the first write sees 0 and passes,
            // the second sees 1 and fails. The journal lists the failed write as well.
            if (writes++ == failingWrite)
                return DocumentError { DocumentError::Code::Unavailable, "The service is unavailable." };
            return std::nullopt;
        };
        registerAndWait("AB");
        QCOMPARE(m_store->journal->size(), writesAsked);
        QCOMPARE(g_log,
            QStringList { "Could not refer conversion to code <redacted>: The service is unavailable." });
    }

    // The conversion is the record of the user signed in as it starts: it names them,
    // whoever is signed in by the time it is written; and once their account ended it is
    // not written at all, and the answer says it is not settled. While their account is
    // held (a deletion of it runs) it waits, asking nothing, to learn which.
    void conversionEndsWithItsAccount_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("another user signed in by the time it is written") << "another signs in";
        QTest::newRow("the account ended before it is written") << "ended";
        QTest::newRow("held while the account may go, then released") << "held, released";
        QTest::newRow("held while the account may go, then ended") << "held, ended";
    }
    void conversionEndsWithItsAccount()
    {
        QFETCH(QString, way);
        // The row text is read by its start and end: "held, ended" sets both flags, "another signs
        // in" neither.
        const bool held = way.startsWith(QLatin1String("held"));
        const bool accountEnds = way.endsWith(QLatin1String("ended"));
        AccountScope accounts;
        m_auth->user = FakeAuthClient::makeUser("UID-7", "seven@example.org");
        // Keeps the first write pending, which leaves room to change the account before the
        // conversion document is written.
        m_store->held.hold = true;
        QFuture<bool> settled = ReferralCodes(*m_store, *m_auth, m_clock, &accounts).recordConversion("AB");
        drainEvents();
        QCOMPARE(m_store->journal->size(), 1);
        if (held)
            accounts.hold();
        else if (accountEnds)
            accounts.end();
        if (!held)
            m_auth->user = FakeAuthClient::makeUser("UID-8", "eight@example.org");
        // Holding is switched off before the release, so that the second write is not held in its
        // turn.
        m_store->held.hold = false;
        m_store->held.releaseAll();
        if (held) {
            drainEvents();
            QVERIFY(!settled.isFinished());
            // The first write is done, yet the second has not been asked for: the conversion is
            // waiting on the account, not on the store.
            QCOMPARE(m_store->journal->size(), 1);
            if (accountEnds)
                accounts.end();
            else
                accounts.release();
        }
        QVERIFY(drainUntil([&] { return settled.isFinished(); }));
        drainEvents();
        QCOMPARE(settled.result(), !accountEnds);
        const QDir conversions(m_root->path() + "/clouddb/referrals/AB/conversions");
        const QStringList written = conversions.entryList(QDir::Files);
        QCOMPARE(written.size(), accountEnds ? 0 : 1);
        if (accountEnds) {
            QCOMPARE(*m_store->journal, QStringList { "doc.set referrals/AB" });
            QCOMPARE(g_log,
                QStringList {
                    "Could not refer conversion to code <redacted>: the account it was for signed out." });
        } else {
            // The file name is the document id plus a five-character suffix, which chopped(5)
            // removes.
            const auto doc = m_store->stored(
                codeDoc("AB").collection("conversions").document(written.constFirst().chopped(5)));
            QVERIFY(doc);
            QCOMPARE(doc->value("user_id").toString(), QStringLiteral("UID-7"));
            QCOMPARE(doc->value("email").toString(), QStringLiteral("seven@example.org"));
        }
    }

    void futureWaitsForBothWrites()
    {
        // Stays on for the whole test, so each write needs its own releaseNext() and the future
        // can be checked after the first.
        m_store->held.hold = true;
        QFuture<void> future = referrals().registerConversion("AB");
        drainEvents();
        QVERIFY(!future.isFinished());
        QCOMPARE(m_store->journal->size(), 1);
        m_store->held.releaseNext();
        drainEvents();
        // The second write starts only after the first one completed.
        QCOMPARE(m_store->journal->size(), 2);
        QVERIFY(!future.isFinished());
        m_store->held.releaseNext();
        QVERIFY(drainUntil([&] { return future.isFinished(); }));
    }
};

QTEST_GUILESS_MAIN(TestReferralCodes)
#include "tst_referralcodes.moc"
