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
        UserAuthModel model([&] { ++wipes; }, auth, flow, m_preferences);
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
        QCOMPARE(model.isSignedIn(), clientRefuses);
        QCOMPARE(m_preferences.onboarded(), clientRefuses);
        QCOMPARE(wipes, clientRefuses ? 0 : 1);
        QCOMPARE(changed.size(), clientRefuses ? 0 : 1);
    }

    void onboardedIsWrittenBeforeTheWipe()
    {
        FakeAuthClient auth;
        FakeSignInFlow flow;
        auth.user = FakeAuthClient::makeUser();
        m_preferences.setOnboarded(true);
        std::optional<bool> onboardedAtWipe;
        std::optional<bool> signedInAtWipe;
        UserAuthModel *self = nullptr;
        UserAuthModel model(
            [&] {
                onboardedAtWipe = m_preferences.onboarded();
                signedInAtWipe = self->isSignedIn();
            },
            auth, flow, m_preferences);
        self = &model;
        model.performSignOut();
        QCOMPARE(onboardedAtWipe, std::optional<bool>(false));
        QCOMPARE(signedInAtWipe, std::optional<bool>(false));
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
        AccountScope::Ticket started;
        UserAuthModel model([&] { liveAtWipe = started.live(); }, auth, flow, m_preferences);
        model.setAccounts(&accounts);
        started = accounts.ticket();
        connect(
            &m_preferences, &Preferences::onboardedChanged, this, [&] { liveAtOnboarded = started.live(); });
        if (how == QLatin1String("refused")) {
            auth.signOutError = AuthError { "Network error." };
            QTest::ignoreMessage(QtInfoMsg, "Network error.");
        }
        if (how == QLatin1String("sign-out") || how == QLatin1String("refused")) {
            model.performSignOut();
        } else {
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
            QCOMPARE(liveAtOnboarded, std::optional<bool>(false));
            QCOMPARE(liveAtWipe, std::optional<bool>(false));
        }
        // The next account's work is its own.
        QVERIFY(accounts.ticket().live());
        disconnect(&m_preferences, &Preferences::onboardedChanged, this, nullptr);
    }

private:
    Preferences m_preferences { KeyValueSuite::standard() };
};

QTEST_GUILESS_MAIN(TestSignInSignOut)
#include "tst_signinsignout.moc"
