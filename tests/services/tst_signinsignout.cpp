#include <QtTest>

#include "DrainEvents.h"
#include "FakeAuthClient.h"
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

private:
    Preferences m_preferences { KeyValueSuite::standard() };
};

QTEST_GUILESS_MAIN(TestSignInSignOut)
#include "tst_signinsignout.moc"
