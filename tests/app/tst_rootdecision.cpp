/*
 * Checks which screen ContainerViewModel picks from the stored onboarded flag and the signed-in
 * user, first as a fixed table, then while both change under a live model. Each test builds
 * UserAuthModel and then ContainerViewModel over the same Preferences, so a write through either
 * the preferences or the auth model can move the screen. The fakes replace the auth service and
 * the sign-in prompt, and a test completes a sign-in by calling the recorded completion itself.
 */
#include "DrainEvents.h"
#include "FakeAuthClient.h"
#include "ProfileRecorder.h"
#include "app/ContainerViewModel.h"
#include "platform/KeyValueSuite.h"
#include "platform/Shared.h"
#include "services/Preferences.h"
#include "services/UserAuthModel.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// The root decision between onboarding, sign-up and the main view, and how it follows
// sign-in, sign-out and the end of onboarding.
class TestRootDecision : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // The counter gives each test and each data row its own file (prefs-1.json, prefs-2.json),
        // so a flag stored by one cannot reach the next.
        m_preferences = std::make_unique<Preferences>(
            KeyValueSuite::atPath(m_dir.filePath(QStringLiteral("prefs-%1.json").arg(++m_files))));
        Shared<Preferences>::set(m_preferences.get());
        m_auth = std::make_unique<FakeAuthClient>();
        m_flow = std::make_unique<FakeSignInFlow>();
    }
    void cleanup()
    {
        // The shared pointer is cleared before its object is destroyed, so it never dangles
        // between tests.
        Shared<Preferences>::set(nullptr);
        m_preferences.reset();
    }

    void decision_data()
    {
        QTest::addColumn<bool>("onboarded");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<int>("screen");
        QTest::newRow("new user") << false << false << int(ContainerViewModel::Onboarding);
        // This row fixes the order of the checks: a missing onboarding outweighs a signed-in user.
        QTest::newRow("signed in, not onboarded") << false << true << int(ContainerViewModel::Onboarding);
        QTest::newRow("onboarded, signed out") << true << false << int(ContainerViewModel::SignUp);
        QTest::newRow("onboarded and signed in") << true << true << int(ContainerViewModel::Main);
    }

    void decision()
    {
        QFETCH(bool, onboarded);
        QFETCH(bool, signedIn);
        QFETCH(int, screen);
        m_preferences->setOnboarded(onboarded);
        // The user must be in the fake before UserAuthModel is built, so that the model starts
        // signed in.
        if (signedIn)
            m_auth->user = FakeAuthClient::makeUser();
        UserAuthModel auth({}, *m_auth, *m_flow, *m_preferences);
        ContainerViewModel model(m_preferences.get(), &auth);
        QCOMPARE(int(model.screen()), screen);
        QCOMPARE(int(ContainerViewModel::decide(onboarded, signedIn)), screen);
    }

    void signInThenSignOut()
    {
        ProfileRecorder analytics;
        m_preferences->setOnboarded(true);
        int wipes = 0;
        UserAuthModel auth([&] { ++wipes; }, *m_auth, *m_flow, *m_preferences);
        ContainerViewModel model(m_preferences.get(), &auth);
        QSignalSpy changed(&model, &ContainerViewModel::screenChanged);
        QCOMPARE(model.screen(), ContainerViewModel::SignUp);

        // The sign-up page has no completion of its own: the sign-in alone switches.
        auth.signInWithGoogle();
        // first() needs a non-empty list, so events are drained until the request is recorded.
        QVERIFY(drainUntil([&] { return !m_flow->googleRequests.isEmpty(); }));
        m_flow->googleRequests.first().completion(
            GoogleSignInResult { QStringLiteral("id"), QStringLiteral("access") }, std::nullopt);
        QVERIFY(drainUntil([&] { return model.screen() == ContainerViewModel::Main; }));
        QCOMPARE(changed.count(), 1);

        // Sign-out clears onboarded before the user: onboarding follows, not sign-up.
        auth.performSignOut();
        // Compared without draining events: the screen must have changed by the time
        // performSignOut returns.
        QCOMPARE(model.screen(), ContainerViewModel::Onboarding);
        // One change for the whole sign-out; a passing visit to SignUp would make it 3.
        QCOMPARE(changed.count(), 2);
        QCOMPARE(wipes, 1);
    }

    void finishingOnboardingWhileSignedIn()
    {
        m_auth->user = FakeAuthClient::makeUser();
        UserAuthModel auth({}, *m_auth, *m_flow, *m_preferences);
        ContainerViewModel model(m_preferences.get(), &auth);
        QCOMPARE(model.screen(), ContainerViewModel::Onboarding);
        m_preferences->setOnboarded(true);
        QCOMPARE(model.screen(), ContainerViewModel::Main);
    }

private:
    QTemporaryDir m_dir;
    int m_files = 0;
    std::unique_ptr<Preferences> m_preferences;
    std::unique_ptr<FakeAuthClient> m_auth;
    std::unique_ptr<FakeSignInFlow> m_flow;
};

QTEST_GUILESS_MAIN(TestRootDecision)
#include "tst_rootdecision.moc"
