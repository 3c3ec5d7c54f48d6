/*
 * Follows UserAuthModel as it ends an account, by a plain sign-out with a wipe callback or by
 * endAccount with an AccountEnding that records the end and removes the local data. The fakes and
 * signal handlers write down what happens, or the state at that moment, so the tests can check the
 * order of the steps and not just the final state. Refusals are prepared in the fake client or the
 * fake ending before the end is started. The preferences are shared by all the tests, so each one
 * sets the onboarded flag itself before it begins.
 */
#include <QtTest>

#include "DrainEvents.h"
#include "FakeAuthClient.h"
#include "platform/AccountScope.h"
#include "platform/KeyValueSuite.h"
#include "services/Preferences.h"
#include "services/UserAuthModel.h"

// Sign-out: only a sign-out the authentication client accepts clears the user, sets
// onboarded to false and wipes the local store.
class TestSignInSignOut : public QObject
{
    Q_OBJECT
private slots:
    void signOutWipes_data()
    {
        QTest::addColumn<bool>("clientRefuses");
        QTest::newRow("accepted") << false;
        QTest::newRow("refused") << true;
    }
    void signOutWipes()
    {
        QFETCH(bool, clientRefuses);
        FakeAuthClient auth;
        FakeSignInFlow flow;
        auth.user = FakeAuthClient::makeUser();
        if (clientRefuses)
            auth.signOutError = AuthError { "Network error." };
        int wipes = 0;
        // The first argument is the wipe of the local store; counting its calls shows both a
        // missing wipe and a double one.
        UserAuthModel model([&] { ++wipes; }, auth, flow, m_preferences);
        // Set before signing out, because a flag that was already false could not show whether the
        // sign-out cleared it.
        m_preferences.setOnboarded(true);
        QSignalSpy changed(&model, &UserAuthModel::userChanged);

        if (clientRefuses)
            QTest::ignoreMessage(QtInfoMsg, "Network error.");
        model.signOut();
        // Scheduled, not done yet.
        QCOMPARE(auth.signOutCalls, 0);
        QVERIFY(model.isSignedIn());
        drainEvents();

        QCOMPARE(auth.signOutCalls, 1);
        // A refusal leaves everything as it was, so clientRefuses is itself the expected value for
        // being signed in and for the flag.
        QCOMPARE(model.isSignedIn(), clientRefuses);
        QCOMPARE(m_preferences.onboarded(), clientRefuses);
        QCOMPARE(wipes, clientRefuses ? 0 : 1);
        QCOMPARE(changed.size(), clientRefuses ? 0 : 1);
    }

    // The account's data goes while it is still the one shown: the screens change (the
    // onboarded flag, the user) only once nothing of it is left.
    void theDataGoesBeforeTheScreensChange()
    {
        FakeAuthClient auth;
        FakeSignInFlow flow;
        auth.user = FakeAuthClient::makeUser();
        m_preferences.setOnboarded(true);
        // Optional, so that a wipe that never ran (no value) differs from one that ran and found
        // false.
        std::optional<bool> onboardedAtWipe;
        std::optional<bool> signedInAtWipe;
        // The wipe callback is written before the model exists, so it reaches the model through
        // this pointer, which has to be set before the sign-out.
        UserAuthModel *self = nullptr;
        UserAuthModel model(
            [&] {
                onboardedAtWipe = m_preferences.onboarded();
                signedInAtWipe = self->isSignedIn();
            },
            auth, flow, m_preferences);
        self = &model;
        // Does the work at once, where signOut only schedules it, so no events need draining
        // before the checks.
        model.performSignOut();
        QCOMPARE(onboardedAtWipe, std::optional<bool>(true));
        QCOMPARE(signedInAtWipe, std::optional<bool>(true));
        QVERIFY(!m_preferences.onboarded());
        QVERIFY(!model.isSignedIn());
    }

    // The end is on the disk before the sign-out and goes last; whatever stops the end on
    // its way leaves the record that the next start reads (or none, when the account goes
    // on), and a second end asked for meanwhile ends nothing twice.
    void anEndIsRecordedAroundItsSignOut_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("happens");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("signedIn");
        const QStringList whole = TestSignInSignOut::whole();
        QTest::newRow("sign-out") << "sign-out"
                                  << "" << whole << false;
        QTest::newRow("deletion") << "deletion"
                                  << "" << whole << false;
        QTest::newRow("sign-out, asked twice") << "sign-out"
                                               << "twice" << whole << false;
        // The account goes on after a refused sign-out, so its record is taken back and the list
        // ends there: no work ends and no data goes.
        QTest::newRow("sign-out refused by the client")
            << "sign-out"
            << "refused" << QStringList { "record local UID-1", "client signs out", "record goes" } << true;
        // Unlike a refused sign-out, a refused deletion keeps its record, which moves from the
        // local stage to the online one.
        QTest::newRow("deletion refused by the client")
            << "deletion"
            << "refused" << QStringList { "record local UID-1", "client signs out", "record online UID-1" }
            << true;
        // The record is a condition for the rest: if it cannot be written, the client is not even
        // asked and the user stays.
        QTest::newRow("the record cannot be written")
            << "sign-out"
            << "unrecorded" << QStringList { "record local UID-1" } << true;
        // The client has already signed out, so the user goes although data is left behind. The
        // missing last step is the point of this row: the record stays.
        QTest::newRow("the local data cannot all go")
            << "deletion"
            << "stays"
            << QStringList { "record local UID-1", "client signs out", "work ends", "remove local data",
                   "onboarded false", "user none" }
            << false;
    }
    void anEndIsRecordedAroundItsSignOut()
    {
        QFETCH(QString, kind);
        QFETCH(QString, happens);
        QFETCH(QStringList, steps);
        QFETCH(bool, signedIn);
        // Each step as the model asks for it, in one list.
        struct Recorded : AccountEnding
        {
            // Shared with the auth client and the signal handlers of the test, so that steps from
            // different objects end up in one order.
            QStringList *steps = nullptr;
            bool refuseRecord = false;
            std::optional<QString> failure;
            // The callback is kept and not called, which holds the end open until the test
            // finishes it with or without a failure.
            Done pending;
            std::optional<QString> record(Kind, const QString &account, Stage stage) override
            {
                steps->append(
                    QStringLiteral("record %1 %2").arg(stage == Stage::local ? "local" : "online", account));
                return refuseRecord ? std::optional<QString>(QStringLiteral("the disk is full"))
                                    : std::nullopt;
            }
            std::optional<QString> forget() override
            {
                steps->append(QStringLiteral("record goes"));
                return std::nullopt;
            }
            void removeLocalData(Kind, Done done) override
            {
                steps->append(QStringLiteral("remove local data"));
                pending = std::move(done);
            }
        };
        // The client's sign-out, in the same list.
        struct RecordingAuth : FakeAuthClient
        {
            QStringList *steps = nullptr;
            std::optional<AuthError> signOut() override
            {
                // Noted before the base class decides, so a refused sign-out is listed as a step
                // as well.
                steps->append(QStringLiteral("client signs out"));
                return FakeAuthClient::signOut();
            }
        };
        QStringList taken;
        RecordingAuth auth;
        auth.steps = &taken;
        FakeSignInFlow flow;
        auth.user = FakeAuthClient::makeUser(QStringLiteral("UID-1"));
        m_preferences.setOnboarded(true);
        AccountScope accounts;
        // Stands for work started for the account; it stays live until the scope ends that
        // account's work.
        const AccountScope::Ticket started = accounts.ticket();
        Recorded ending;
        ending.steps = &taken;
        ending.refuseRecord = happens == QLatin1String("unrecorded");
        if (happens == QLatin1String("stays"))
            ending.failure = QStringLiteral("1 food photo on this device could not be deleted.");
        UserAuthModel model({}, auth, flow, m_preferences);
        model.setAccounts(&accounts);
        // With an ending set, the local data goes through removeLocalData, so the wipe callback
        // above is left empty.
        model.setEnding(&ending);
        // The handler refers to local variables while m_preferences outlives this function, hence
        // the disconnect at the end. It notes only the change to false, since the test itself sets
        // the flag to true again later.
        connect(&m_preferences, &Preferences::onboardedChanged, this, [&] {
            if (!m_preferences.onboarded())
                taken.append(QStringLiteral("onboarded false"));
        });
        // The signal comes on signing in as well; only the loss of the user is a step of an end.
        connect(&model, &UserAuthModel::userChanged, this, [&] {
            if (!model.isSignedIn())
                taken.append(QStringLiteral("user none"));
        });
        const int before = auth.signOutCalls;
        connect(&accounts, &AccountScope::ended, this, [&] { taken.append(QStringLiteral("work ends")); });
        if (happens == QLatin1String("refused")) {
            auth.signOutError = AuthError { "Network error." };
            QTest::ignoreMessage(QtInfoMsg, "Network error.");
        }
        if (happens == QLatin1String("unrecorded"))
            QTest::ignoreMessage(QtInfoMsg, "the disk is full");
        const auto endKind = kind == QLatin1String("deletion") ? AccountEnding::Kind::deletion
                                                               : AccountEnding::Kind::signOut;
        QList<std::optional<QString>> outcomes;
        const auto done = [&](const std::optional<QString> &failure) { outcomes.append(failure); };
        // An error returned here means that the end did not begin, and then done is not called.
        // Otherwise the end is under way and waits for the removal of the data.
        const std::optional<AuthError> error = model.endAccount(endKind, done);
        QCOMPARE(bool(error), happens == QLatin1String("refused") || happens == QLatin1String("unrecorded"));
        if (happens == QLatin1String("twice")) {
            QVERIFY(model.ending());
            // The second request returns no error and joins the end under way: its done is added,
            // but the client's count stays at one more than before.
            QVERIFY(!model.endAccount(endKind, done));
            QCOMPARE(auth.signOutCalls, before + 1);
        }
        // Empty when the client or the record stopped the end, because the data removal was never
        // reached. In the other rows this call completes the end.
        if (ending.pending)
            ending.pending(ending.failure);
        QCOMPARE(taken, steps);
        QCOMPARE(model.isSignedIn(), signedIn);
        QCOMPARE(m_preferences.onboarded(), signedIn);
        QVERIFY(!model.ending());
        // The ticket has to die in just those rows whose steps include the end of the work.
        QCOMPARE(started.live(), !steps.contains(QStringLiteral("work ends")));
        // Every caller of an end that began hears how it ended, once.
        if (!error)
            QCOMPARE(outcomes,
                QList<std::optional<QString>>(happens == QLatin1String("twice") ? 2 : 1, ending.failure));
        else
            QVERIFY(outcomes.isEmpty());

        // The second end in the same process, once nothing stands in its way: the account
        // tried again, or the next one signed in after the first ended, ends whole and alone.
        auth.signOutError.reset();
        ending.refuseRecord = false;
        ending.failure.reset();
        // Still signed in after a refusal, UID-1 is ended again; otherwise UID-2 signs in first
        // and is ended in its place.
        QString next = QStringLiteral("UID-1");
        if (!model.isSignedIn()) {
            next = QStringLiteral("UID-2");
            auth.signInUser = FakeAuthClient::makeUser(next);
            const auto signIn = [&] {
                // Cleared so that a callback found afterwards can only come from this sign-in.
                ending.pending = nullptr;
                model.signInWithGoogle();
                QVERIFY(!flow.googleRequests.isEmpty());
                // The latest request, since the unfinished end makes the test sign in twice.
                flow.googleRequests.constLast().completion(
                    GoogleSignInResult { QStringLiteral("id-token"), QStringLiteral("access-token") },
                    std::nullopt);
            };
            if (happens == QLatin1String("stays")) {
                // The end left unfinished is tried again before anyone signs in; while it
                // still cannot finish, the sign-in is refused with its cause.
                QSignalSpy answered(&model, &UserAuthModel::signInFinished);
                signIn();
                // The sign-in itself has started the removal again and now waits for it.
                QVERIFY(ending.pending);
                ending.pending(QStringLiteral("1 food photo on this device could not be deleted: busy"));
                QCOMPARE(answered.size(), 1);
                // The signal carries whether the sign-in succeeded, then the message.
                QCOMPARE(answered.constFirst().at(0).toBool(), false);
                QCOMPARE(answered.constFirst().at(1).toString(),
                    QStringLiteral("1 food photo on this device could not be deleted: busy"));
                QVERIFY(!model.isSignedIn());
                // The client has no user either, so the refusal did not leave it signed in behind
                // the model's back.
                QVERIFY(!auth.user);
                signIn();
                QVERIFY(ending.pending);
                QVERIFY(!model.isSignedIn());
                // With the old data gone, the waiting sign-in may go on; the check before this
                // line shows that it had not done so earlier.
                ending.pending(std::nullopt);
            } else {
                signIn();
            }
            // The sign-in completes through the event loop, so the comparison is repeated until it
            // holds or times out.
            QTRY_COMPARE(model.userId(), next);
        }
        m_preferences.setOnboarded(true);
        // Retrying the unfinished end and signing in may have added steps of their own; the second
        // end has to be compared alone.
        taken.clear();
        outcomes.clear();
        // The callback from the first end would otherwise still be here and satisfy the check that
        // a new removal was asked for.
        ending.pending = nullptr;
        QVERIFY(!model.endAccount(endKind, done));
        QVERIFY(ending.pending);
        ending.pending(std::nullopt);
        QStringList again = whole();
        // whole() is written for UID-1 and only its first step names the account, so after a new
        // sign-in that step becomes "record local UID-2".
        again.first() = QStringLiteral("record local ") + next;
        QCOMPARE(taken, again);
        QVERIFY(!model.isSignedIn());
        QVERIFY(!m_preferences.onboarded());
        QVERIFY(!model.ending());
        QCOMPARE(outcomes, QList<std::optional<QString>>(1, std::nullopt));
        disconnect(&m_preferences, &Preferences::onboardedChanged, this, nullptr);
        disconnect(&accounts, nullptr, this, nullptr);
    }

    // What was started for the account ends with its sign-out, before anything follows it
    // (the onboarded flag, whose change lets the main view go, and the wipe), so that
    // nothing started for it can land in the wiped store; a refused sign-out ends
    // nothing. Another account signed in over it ends it too.
    void theAccountsWorkEndsFirst_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("ends");
        QTest::newRow("signed out") << "sign-out" << true;
        QTest::newRow("the sign-out refused") << "refused" << false;
        QTest::newRow("another account signed in over it") << "another account" << true;
        QTest::newRow("the same account signed in again") << "same account" << false;
    }
    void theAccountsWorkEndsFirst()
    {
        QFETCH(QString, how);
        QFETCH(bool, ends);
        FakeAuthClient auth;
        FakeSignInFlow flow;
        auth.user = FakeAuthClient::makeUser(QStringLiteral("UID-1"));
        m_preferences.setOnboarded(true);
        AccountScope accounts;
        std::optional<bool> liveAtOnboarded;
        std::optional<bool> liveAtWipe;
        // Declared before the model because the wipe callback refers to it, but filled only once
        // the scope has been handed to the model.
        AccountScope::Ticket started;
        UserAuthModel model([&] { liveAtWipe = started.live(); }, auth, flow, m_preferences);
        model.setAccounts(&accounts);
        started = accounts.ticket();
        // Connected after the flag was set to true above, so the value noted belongs to the change
        // made by the sign-out.
        connect(
            &m_preferences, &Preferences::onboardedChanged, this, [&] { liveAtOnboarded = started.live(); });
        if (how == QLatin1String("refused")) {
            auth.signOutError = AuthError { "Network error." };
            QTest::ignoreMessage(QtInfoMsg, "Network error.");
        }
        if (how == QLatin1String("sign-out") || how == QLatin1String("refused")) {
            model.performSignOut();
        } else {
            // The client returns this user whatever the credential says, so the uid alone decides
            // whether the account changes.
            auth.signInUser = FakeAuthClient::makeUser(
                how == QLatin1String("another account") ? QStringLiteral("UID-2") : QStringLiteral("UID-1"));
            model.signInWithGoogle();
            QCOMPARE(flow.googleRequests.size(), 1);
            flow.googleRequests.constFirst().completion(
                GoogleSignInResult { QStringLiteral("id-token"), QStringLiteral("access-token") },
                std::nullopt);
            QTRY_COMPARE(model.userId(), auth.signInUser.uid);
        }
        QCOMPARE(started.live(), !ends);
        if (how == QLatin1String("sign-out")) {
            // False means that the handler ran and found the work already ended; no value would
            // mean that it never ran.
            QCOMPARE(liveAtOnboarded, std::optional<bool>(false));
            QCOMPARE(liveAtWipe, std::optional<bool>(false));
        }
        // The next account's work is its own.
        QVERIFY(accounts.ticket().live());
        disconnect(&m_preferences, &Preferences::onboardedChanged, this, nullptr);
    }

private:
    // Every step of an end that goes through, in order, for the account UID-1.
    static QStringList whole()
    {
        // The expected lists of the successful rows and of the second end come from here, so a
        // change in the order of steps is made here and in the shortened lists of the failing
        // rows.
        return { "record local UID-1", "client signs out", "work ends", "remove local data",
            "onboarded false", "user none", "record goes" };
    }

    Preferences m_preferences { KeyValueSuite::standard() };
};

QTEST_GUILESS_MAIN(TestSignInSignOut)
#include "tst_signinsignout.moc"
