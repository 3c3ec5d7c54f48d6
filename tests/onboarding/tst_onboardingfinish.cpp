#include <QtTest>

#include "DrainEvents.h"
#include "FullDisk.h"
#include "OnboardingFixture.h"
#include "services/AppConfig.h"

// The finish after a successful sign-up: what is stored, in which order, once per flow,
// and the referral that is marked only when it reached the document store.
class TestOnboardingFinish : public QObject
{
    Q_OBJECT

    static void answerEverything(OnboardingViewModel &vm)
    {
        vm.setGenderText("Female");
        vm.setWorkoutAmountText("3-5");
        vm.setYear(1990);
        vm.setMonth(4);
        vm.setDay(20);
        vm.applyHeightWeight(true, 5, 6, 170, 70, 154);
        vm.setGoalTypeText("Lose weight");
        vm.setSpecificDietText("Vegan");
        vm.setPromoCode("friend1");
        vm.calculatePlan();
    }

    static AuthUser user()
    {
        AuthUser user;
        user.uid = QStringLiteral("u1");
        return user;
    }

private slots:
    void storesTheProfileInOrder()
    {
        OnboardingFixture f;
        answerEverything(f.vm);
        QStringList written;
        connect(&f.preferences, &Preferences::preferenceChanged, this,
            [&](const QString &property) { written.append(property); });
        f.vm.handleSignUp(user());

        QCOMPARE(written.mid(0, 17),
            (QStringList { "weight", "height", "measurementType", "gender", "birthday", "workoutAmount",
                "goal", "calorieGoal", "carbsGoal", "proteinGoal", "fatsGoal", "promoCode", "otherAppOption",
                "targetWantToAchieve", "specificDiet", "reasonNotToReachGoal", "onboarded" }));
        QCOMPARE(f.preferences.height(), qint64(170));
        QCOMPARE(f.preferences.weight(), qint64(70));
        QCOMPARE(f.preferences.measurementType(), MeasurementType::metric);
        QCOMPARE(f.preferences.goal(), qint64(65));
        QCOMPARE(f.preferences.calorieGoal(), f.vm.plan().calories);
        QCOMPARE(f.preferences.birthday().date(), QDate(1990, 5, 20));
        QCOMPARE(f.preferences.specificDiet(), std::optional<SpecificDiet>(SpecificDiet::vegan));
        QCOMPARE(f.preferences.otherAppOption(), std::nullopt);
        QVERIFY(f.preferences.onboarded());
        QCOMPARE(f.weightLogs.size(), 1);
        QCOMPARE(f.weightLogs.first().weight, qint64(70));
        QCOMPARE(f.weightLogs.first().measurementType, MeasurementType::metric);
        QCOMPARE(f.weightLogs.first().date, f.clock.now());
        QVERIFY(f.analyticsClient.eventNames().contains("onboarding_finished"));
        QCOMPARE(f.referrals, QStringList { "FRIEND1" });
        QTRY_VERIFY(f.preferences.hasLoggedPromoCode());
    }

    void imperialHeightIsStoredInInches()
    {
        OnboardingFixture f;
        f.vm.applyHeightWeight(false, 5, 6, 0, 0, 180);
        f.vm.handleSignUp(user());
        QCOMPARE(f.preferences.height(), qint64(66));
        QCOMPARE(f.preferences.measurementType(), MeasurementType::imperial);
    }

    // Over the store the app itself uses (on a fresh installation the app-group suite,
    // which the finish's move into the app group rewrites in place), the height keeps
    // the unit it was given in, also when feet and inches are written later.
    void heightSurvivesTheFinish_data()
    {
        QTest::addColumn<bool>("metric");
        QTest::addColumn<int>("feet");
        QTest::addColumn<int>("inch");
        QTest::addColumn<int>("cm");
        QTest::addColumn<int>("weight");
        QTest::addColumn<qint64>("height");
        QTest::newRow("metric, 179 cm") << true << 5 << 6 << 179 << 80 << qint64(179);
        QTest::newRow("imperial, 5 ft 10 in") << false << 5 << 10 << 0 << 180 << qint64(70);
    }

    void heightSurvivesTheFinish()
    {
        QFETCH(bool, metric);
        QFETCH(int, feet);
        QFETCH(int, inch);
        QFETCH(int, cm);
        QFETCH(int, weight);
        QFETCH(qint64, height);
        const std::shared_ptr<KeyValueSuite> appStore = Preferences::chooseStore();
        QCOMPARE(appStore, KeyValueSuite::suite(AppConfig::appGroupIdentifier()));
        // Each row starts as a fresh installation.
        for (const QString &key : { "onboarded", "migratedToAppGroup", "height", "heightFt", "heightIn",
                 "measurementType", "weight" })
            appStore->remove(key);

        OnboardingFixture f(Segment::testLonger, appStore);
        f.vm.applyHeightWeight(metric, feet, inch, cm, weight, weight);
        f.vm.calculatePlan();
        f.vm.handleSignUp(user());
        QVERIFY(f.preferences.migratedToAppGroup());
        QCOMPARE(f.preferences.height(), height);

        // What the app reads on its next start.
        Preferences reopened(Preferences::chooseStore());
        QCOMPARE(reopened.height(), height);
        QCOMPARE(reopened.measurementType(), metric ? MeasurementType::metric : MeasurementType::imperial);

        if (metric) {
            reopened.setHeightFt(5);
            reopened.setHeightIn(6);
            QCOMPARE(reopened.height(), height);
        }
    }

    // A first weight the store refuses stops the finish before anything is stored: the
    // user stays in onboarding, is told why, and the next sign-up finishes.
    void refusedFirstWeightStoresNothing()
    {
        OnboardingFixture f;
        answerEverything(f.vm);
        QStringList written;
        connect(&f.preferences, &Preferences::preferenceChanged, this,
            [&](const QString &property) { written.append(property); });
        f.weightStoreRefuses = QStringLiteral("disk is full");
        f.vm.handleSignUp(user());
        QCOMPARE(written, QStringList {});
        QVERIFY(!f.preferences.onboarded());
        QVERIFY(f.weightLogs.isEmpty());
        QVERIFY(f.vm.showingAlert());
        QVERIFY(f.vm.signUpError().contains(QStringLiteral("disk is full")));
        QVERIFY(!f.analyticsClient.eventNames().contains("onboarding_finished"));

        f.weightStoreRefuses.clear();
        f.vm.handleSignUp(user());
        QVERIFY(f.preferences.onboarded());
        QCOMPARE(f.weightLogs.size(), 1);
        QCOMPARE(f.preferences.weight(), qint64(70));
    }

    // A profile the preferences file cannot take (the disk is full) does not onboard the
    // user for this run only, to find onboarding again at the next start with weight,
    // goals and height gone: the user stays, is told why, and the next sign-up finishes,
    // with the one first weight entry. A disk with room for the first value of the
    // profile (the weight) and no more leaves the file as it was too, not with the weight
    // alone.
    void profileTheDiskCannotTakeKeepsTheUserInOnboarding_data()
    {
        QTest::addColumn<bool>("roomForTheWeight");
        QTest::newRow("the disk is full") << false;
        QTest::newRow("the disk fills after the weight") << true;
    }
    void profileTheDiskCannotTakeKeepsTheUserInOnboarding()
    {
        QFETCH(bool, roomForTheWeight);
        OnboardingFixture f;
        answerEverything(f.vm);
        const QString file = f.preferences.store()->filePath();
        const auto bytesOf = [&file] {
            QFile stored(file);
            return stored.open(QIODevice::ReadOnly) ? stored.readAll() : QByteArray("<none>");
        };
        const QByteArray before = bytesOf();
        const qint64 calorieGoal = f.preferences.calorieGoal();
        const qint64 room = roomForTheWeight ? jsonFileSizeAfter(file,
                                [](QJsonObject &values) { values.insert(QStringLiteral("weight"), 70); })
                                             : 0;
        {
            ScopedFullDisk disk(room);
            BRIVO_REQUIRE_FULL_DISK(disk);
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("could not be written"));
            f.vm.handleSignUp(user());
        }
        QVERIFY(!f.preferences.onboarded());
        QCOMPARE(f.preferences.calorieGoal(), calorieGoal);
        QCOMPARE(bytesOf(), before);
        QVERIFY(f.vm.showingAlert());
        QCOMPARE(f.vm.signUpError(), QStringLiteral("your profile could not be saved (the disk is full)"));
        QVERIFY(!f.analyticsClient.eventNames().contains("onboarding_finished"));

        f.vm.handleSignUp(user());
        QVERIFY(f.preferences.onboarded());
        QCOMPARE(f.weightLogs.size(), 1);
        QCOMPARE(f.preferences.weight(), qint64(70));
        // What the next start reads.
        Preferences reopened(KeyValueSuite::atPath(f.preferences.store()->filePath()));
        QVERIFY(reopened.onboarded());
        QCOMPARE(reopened.weight(), qint64(70));
    }

    // A second success (or a second tap that also succeeds) finishes nothing again.
    void finishingTwiceWritesOnce()
    {
        OnboardingFixture f;
        answerEverything(f.vm);
        f.vm.handleSignUp(user());
        f.vm.handleSignUp(user());
        QCOMPARE(f.weightLogs.size(), 1);
        QCOMPARE(f.analyticsClient.eventNames().count("onboarding_finished"), 1);
        QCOMPARE(f.referrals.size(), 1);
    }

    void aFailedReferralIsTriedAgain()
    {
        OnboardingFixture f;
        f.referralSettles = false;
        answerEverything(f.vm);
        QSignalSpy settled(f.finisher.get(), &OnboardingFinisher::referralSettled);
        f.vm.handleSignUp(user());
        QTRY_COMPARE(settled.size(), 1);
        QCOMPARE(settled.first().first().toBool(), false);
        QVERIFY(!f.preferences.hasLoggedPromoCode());

        f.referralSettles = true;
        f.finisher->retryReferral();
        QTRY_VERIFY(f.preferences.hasLoggedPromoCode());
        QCOMPARE(f.referrals, (QStringList { "FRIEND1", "FRIEND1" }));
        f.finisher->retryReferral();
        QCOMPARE(f.referrals.size(), 2);
    }

    void aRecordedReferralIsNotSentAgain()
    {
        OnboardingFixture f;
        f.preferences.setHasLoggedPromoCode(true);
        answerEverything(f.vm);
        f.vm.handleSignUp(user());
        QVERIFY(f.referrals.isEmpty());
    }

    void aFailedSignUpShowsTheMessageAndClearsTheOverlay()
    {
        OnboardingFixture f;
        f.vm.handleSignUp(SignInError { QStringLiteral("Sign in with Apple errored: closed") });
        QVERIFY(!f.vm.signingIn());
        QVERIFY(f.vm.showingAlert());
        QCOMPARE(f.vm.signUpError(), QStringLiteral("Sign in with Apple errored: closed"));
        QVERIFY(!f.preferences.onboarded());
        QVERIFY(f.weightLogs.isEmpty());
    }
};

QTEST_MAIN(TestOnboardingFinish)
#include "tst_onboardingfinish.moc"
