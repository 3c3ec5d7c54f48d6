/*
 * Signs out once per data row against a store holding one food and one weight entry, with a fake
 * client that accepts or refuses, then checks that rows, onboarded flag and sign-in state all went
 * or all stayed.
 */
#include <QtTest>

#include "FakeAuthClient.h"
#include "StoreFixtures.h"
#include "model/Food.h"
#include "services/Preferences.h"
#include "services/UserAuthModel.h"
#include "store/FoodActionsCoreData.h"
#include "store/Persistence.h"

// Sign-out wired to the real store's delete-all, as the app wires it: the local store
// is emptied only when the authentication client accepts the sign-out.
class TestSignInWipe : public QObject
{
    Q_OBJECT
private slots:
    void wipe_data()
    {
        QTest::addColumn<bool>("clientRefuses");
        QTest::newRow("accepted") << false;
        QTest::newRow("refused") << true;
    }
    void wipe()
    {
        QFETCH(bool, clientRefuses);
        ScopedStore store;
        LogCapture log;
        FoodActionsCoreData::addFood(store, sampleFood());
        QVERIFY(store.exec("INSERT INTO \"WeightLogEntity\" (id, weight) VALUES (?, ?)",
            { QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(), 70 }));
        // The food is there beforehand, so a count of 0 later can only come from the sign-out.
        QCOMPARE(store.rows("FoodEntity"), 1);
        Preferences preferences;
        preferences.setOnboarded(true);

        FakeAuthClient auth;
        FakeSignInFlow flow;
        auth.user = FakeAuthClient::makeUser();
        if (clientRefuses)
            auth.signOutError = AuthError { "Network error." };
        // The callback holds the store by reference, so the store is declared first and outlives
        // the model.
        UserAuthModel model([&store] { store.controller().deleteAll(); }, auth, flow, preferences);
        model.performSignOut();

        QCOMPARE(store.rows("FoodEntity"), clientRefuses ? 1 : 0);
        QCOMPARE(store.rows("WeightLogEntity"), clientRefuses ? 1 : 0);
        // The flag follows the data: refused, it stays true; accepted, it is false again.
        QCOMPARE(preferences.onboarded(), clientRefuses);
        QCOMPARE(model.isSignedIn(), clientRefuses);
    }
};

QTEST_GUILESS_MAIN(TestSignInWipe)
#include "tst_signinwipe.moc"
