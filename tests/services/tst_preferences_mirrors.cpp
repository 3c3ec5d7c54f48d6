/*
 * Drives Preferences through its named properties and its typed setters, with a ProfileRecorder as
 * the analytics collaborator, then compares what the recorder collected with exact expected lists.
 * Single writes end up in the recorder's properties list, while the one-time copy ends up in
 * propertyMaps and identified. Every test creates its data root before Preferences, so that the
 * store is opened under that root. The clock is fixed, which makes ages and birthdays exact, and
 * the recorder is replaced around each test, so no test sees another's entries.
 */
#include <QtTest>

#include "ProfileRecorder.h"
#include "TestSupport.h"
#include "platform/Clock.h"
#include "platform/KeyValueSuite.h"
#include "services/Preferences.h"

namespace {

// Expected ages and birthdays are computed from this instant instead of the real date, so they
// hold on whatever day the tests run: kNow.addYears(-1) gives an age of exactly 1.
const QDateTime kNow(QDate(2026, 3, 14), QTime(9, 30), QTimeZone::utc());

using Mirror = QPair<QString, QVariant>;
using Mirrors = QList<Mirror>;

} // namespace

// The write hooks: what each write sends to the analytics user profile, the height
// recomputation, and the one-time copy of the whole profile.
class TestPreferencesMirrors : public QObject
{
    Q_OBJECT
private:
    FixedClock m_clock { kNow };
    // Preferences receives this as a raw pointer. Each test's Preferences is a local that is
    // destroyed when the test function returns, before cleanup() frees the recorder.
    std::unique_ptr<ProfileRecorder> m_analytics;

    // Call this only after init(), because it hands out the current recorder's address.
    // Collaborators not named here keep their defaults, so no account source is set and the user
    // counts as not signed in.
    Preferences::Collaborators with() { return { .clock = &m_clock, .analytics = m_analytics.get() }; }

private slots:
    // Qt Test calls this before every test function and also before every data row, so a row can
    // compare the whole recorded list and not just its tail.
    void init() { m_analytics = std::make_unique<ProfileRecorder>(); }
    void cleanup() { m_analytics.reset(); }

    // Each row names a property, the value written to it and the complete list of mirrors
    // expected. An empty list is a check as well: that write must send nothing to the profile.
    void writesMirrorTheReadBackValue_data()
    {
        QTest::addColumn<QString>("property");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<Mirrors>("mirrors");
        // The streamed types have to match the columns declared above. The tag and property are
        // plain C strings, which QTest stores as QString, while value stays wrapped as a QVariant
        // because the column is declared that way.
        const auto row = [](const char *tag, const char *property, const QVariant &value,
                             const Mirrors &mirrors) { QTest::newRow(tag) << property << value << mirrors; };
        row("dismissed popup", "isDismissedBurnedPopup", true, {});
        row("burned calories", "isBurnedCalories", true, {});
        row("seed", "seed", qint64(7), { { "seed", qint64(7) } });
        // An invalid QVariant clears the seed, and a cleared seed is not mirrored. Contrast the
        // cleared segment below, which is sent under a substitute text.
        row("no seed", "seed", QVariant(), {});
        row("segment", "segment", QStringLiteral("testLonger"),
            { { "segment", QStringLiteral("testLonger") } });
        // Empty text means no segment. The profile still gets an entry, and it reads "original".
        row("no segment", "segment", QString(), { { "segment", QStringLiteral("original") } });
        row("streaks first", "isStreaksFeatureFirst", false, {});
        row("showed lost", "isShowedLost", true, {});
        row("initial notifications", "initialNotifications", true, { { "initialNotifications", true } });
        row("onboarded", "onboarded", true, { { "onboarded", true } });
        row("gender", "gender", QStringLiteral("Other"), { { "gender", QStringLiteral("Other") } });
        row("workout amount", "workoutAmount", QStringLiteral("3-5"),
            { { "workoutAmount", QStringLiteral("3-5") } });
        row("weight", "weight", qint64(80), { { "weight", qint64(80) } });
        row("goal", "goal", qint64(75), { { "goal", qint64(75) } });
        // The profile does not receive the stored name of the unit system but its weight unit:
        // metric becomes "kg" and imperial becomes "lbs".
        row("metric", "measurementType", QStringLiteral("metric"),
            { { "measurementType", QStringLiteral("kg") } });
        row("imperial", "measurementType", QStringLiteral("imperial"),
            { { "measurementType", QStringLiteral("lbs") } });
        row("height", "height", qint64(180), { { "height", qint64(180) } });
        row("calorie goal", "calorieGoal", qint64(1900), { { "calorieGoal", qint64(1900) } });
        row("protein goal", "proteinGoal", qint64(100), { { "proteinGoal", qint64(100) } });
        row("carbs goal", "carbsGoal", qint64(200), { { "carbsGoal", qint64(200) } });
        row("fats goal", "fatsGoal", qint64(50), { { "fatsGoal", qint64(50) } });
        row("accepted notifications", "acceptedNotifications", true, { { "acceptedNotifications", true } });
        row("weight loss rate", "weightLossRate", 0.8, { { "weightLossRate", 0.8 } });
        row("promo code", "promoCode", QStringLiteral("FIT"), { { "promoCode", QStringLiteral("FIT") } });
        row("logged promo code", "hasLoggedPromoCode", true, { { "hasLoggedPromoCode", true } });
        row("scanned label", "hasScannedFoodLabel", true, { { "hasScannedFoodLabel", true } });
        row("last calorie goal day", "lastDayLoggedCalorieGoal", kNow, {});
        row("other app", "otherAppOption", QStringLiteral("No"),
            { { "otherAppOption", QStringLiteral("No") } });
        // A cleared answer is still sent, as empty text. The whole-profile copy further down
        // represents an unanswered question differently, with an invalid QVariant.
        row("no other app", "otherAppOption", QString(), { { "otherAppOption", QString() } });
        row("target", "targetWantToAchieve", QStringLiteral("Feel better about my body"),
            { { "targetWantToAchieve", QStringLiteral("Feel better about my body") } });
        row("no target", "targetWantToAchieve", QString(), { { "targetWantToAchieve", QString() } });
        row("diet", "specificDiet", QStringLiteral("Pescatarian"),
            { { "specificDiet", QStringLiteral("Pescatarian") } });
        row("reason", "reasonNotToReachGoal", QStringLiteral("Lack of support"),
            { { "reasonNotToReachGoal", QStringLiteral("Lack of support") } });
        row("migrated to analytics", "migratedToAnalytics", true, {});
        row("migrated to app group", "migratedToAppGroup", true, {});
        // One write yields two mirrors in a fixed order, the date and then the age derived from it
        // and the clock. The single write uses the key "$age", whereas the whole-profile copy uses
        // "age".
        row("birthday a year ago", "birthday", kNow.addYears(-1),
            { { "birthday", kNow.addYears(-1) }, { "$age", qint64(1) } });
    }
    void writesMirrorTheReadBackValue()
    {
        QFETCH(QString, property);
        QFETCH(QVariant, value);
        QFETCH(Mirrors, mirrors);
        // Declared before preferences so that it is in place when standard() opens the store and
        // is destroyed after preferences.
        ScopedDataRoot root;
        Preferences preferences(KeyValueSuite::standard(), with());
        preferences.setProperty(property.toLatin1(), value);
        // Comparing lists checks order and repetition as well as content, so an additional or
        // doubled mirror fails the row.
        QCOMPARE(m_analytics->properties, mirrors);
    }

    // Writing an equal value is not filtered out: two identical writes give two identical entries.
    void everyWriteMirrorsAgain()
    {
        ScopedDataRoot root;
        Preferences preferences(KeyValueSuite::standard(), with());
        preferences.setOnboarded(true);
        preferences.setOnboarded(true);
        QCOMPARE(m_analytics->properties, (Mirrors { { "onboarded", true }, { "onboarded", true } }));
    }

    void mirrorFollowsTheStoreNotTheArgument()
    {
        // The store already holds an unreadable value for heightIn's partner: the hook
        // computes from what reads back.
        ScopedDataRoot root;
        Preferences preferences(KeyValueSuite::standard(), with());
        preferences.store()->setValue(QStringLiteral("heightFt"), QStringLiteral("six"));
        preferences.setHeightIn(7);
        // The text "six" cannot be read as a whole number, so feet fall back to their default of 5
        // and the height becomes 5 * 12 + 7 = 67.
        QCOMPARE(m_analytics->properties, (Mirrors { { "height", qint64(67) } }));
    }

    void feetAndInchesRecomputeHeight()
    {
        ScopedDataRoot root;
        Preferences preferences(KeyValueSuite::standard(), with());
        QSignalSpy height(&preferences, &Preferences::heightChanged);
        QSignalSpy any(&preferences, &Preferences::preferenceChanged);
        // Feet are still at the default 5, so this gives 5 * 12 + 7 = 67. The write announces
        // heightIn first and the recomputed height second, which is why the general signal fires
        // twice.
        preferences.setHeightIn(7);
        QCOMPARE(preferences.height(), 67);
        QCOMPARE(height.count(), 1);
        QCOMPARE(any.count(), 2);
        QCOMPARE(any.at(0).at(0).toString(), QStringLiteral("heightIn"));
        QCOMPARE(any.at(1).at(0).toString(), QStringLiteral("height"));
        // The inches written earlier are kept: 6 * 12 + 7 = 79.
        preferences.setHeightFt(6);
        QCOMPARE(preferences.height(), 79);
        // Only the combined height reaches the profile. Neither heightFt nor heightIn has a mirror
        // of its own.
        QCOMPARE(m_analytics->properties, (Mirrors { { "height", qint64(67) }, { "height", qint64(79) } }));

        // Writing height itself leaves feet and inches alone.
        preferences.setHeight(170);
        QCOMPARE(preferences.heightFt(), 6);
        QCOMPARE(preferences.heightIn(), 7);
    }

    void hugeFeetHoldHeightAtTheLimit()
    {
        ScopedDataRoot root;
        Preferences preferences(KeyValueSuite::standard(), with());
        // Half the qint64 range times 12 does not fit into qint64, so the height is held at the
        // maximum instead of wrapping round. The expected warning must be registered before the
        // write, and the test fails if it never arrives.
        QTest::ignoreMessage(QtWarningMsg, "Height out of range; held at the limit");
        preferences.setHeightFt(std::numeric_limits<qint64>::max() / 2);
        QCOMPARE(preferences.height(), std::numeric_limits<qint64>::max());
    }

    void personalValuesAreNotPrinted()
    {
        ScopedDataRoot root;
        Preferences preferences(KeyValueSuite::standard(), with());
        // A plain string passed to ignoreMessage has to equal the whole message. If a log line
        // also carried the value, such as 83, it would not match and the test would fail.
        QTest::ignoreMessage(QtInfoMsg, "📊 Analytics profile: setting weight");
        QTest::ignoreMessage(QtInfoMsg, "📊 Analytics profile: setting calorieGoal");
        QTest::ignoreMessage(QtInfoMsg, "📊 Analytics profile: setting specificDiet");
        preferences.setWeight(83);
        preferences.setCalorieGoal(1900);
        preferences.setSpecificDiet(SpecificDiet::vegan);
    }

    // Without an account the copy ends having sent nothing and leaves the migrated flag false.
    // That flag is what lets a later call, made after signing in, still do the work.
    void profileCopyNeedsASignedInUser()
    {
        ScopedDataRoot root;
        Preferences preferences(KeyValueSuite::standard(), with());
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("not signed in"));
        preferences.migrateToAnalytics().waitForFinished();
        QVERIFY(m_analytics->propertyMaps.isEmpty());
        QVERIFY(m_analytics->identified.isEmpty());
        QCOMPARE(preferences.migratedToAnalytics(), false);

        // Signing in later: the next call copies.
        preferences.setAccountSource(
            [] { return std::optional<PreferencesAccount>(PreferencesAccount { QStringLiteral("uid-2") }); });
        // The call returns a future, so the test waits for it before looking at the recorder or
        // the flag.
        preferences.migrateToAnalytics().waitForFinished();
        QCOMPARE(m_analytics->identified, QStringList { QStringLiteral("uid-2") });
        QCOMPARE(m_analytics->propertyMaps.size(), 1);
        QCOMPARE(preferences.migratedToAnalytics(), true);
    }

    void profileCopySendsTheWholeProfileOnce()
    {
        ScopedDataRoot root;
        // Extends the usual collaborators with an account that has an id and an address but no
        // name. The absent name must appear in the copy as an invalid "$name", not be left out.
        Preferences::Collaborators signedIn = with();
        signedIn.accountSource = [] {
            return std::optional<PreferencesAccount>(PreferencesAccount {
                QStringLiteral("uid-1"), std::nullopt, QStringLiteral("a@example.org") });
        };
        Preferences preferences(KeyValueSuite::standard(), signedIn);
        preferences.setOnboarded(true);
        preferences.setGender(Gender::female);
        preferences.setBirthday(kNow.addYears(-30));
        preferences.setMeasurementType(MeasurementType::metric);
        preferences.setSpecificDiet(SpecificDiet::vegan);
        // The setters above have already mirrored their values. Clearing here lets the later check
        // on properties prove that the copy itself sends no single entries.
        m_analytics->clear();

        preferences.migrateToAnalytics().waitForFinished();
        QCOMPARE(m_analytics->identified, QStringList { QStringLiteral("uid-1") });
        QCOMPARE(m_analytics->propertyMaps.size(), 1);
        // Values never written appear with their defaults, for example a height of 5 * 12 + 6 =
        // 66. Unanswered questions are invalid QVariants, yet an unset promo code is empty text.
        // The age of 30 is derived from the birthday, and the unit is again sent as "kg".
        const QVariantMap expected {
            { "$name", QVariant() },
            { "$email", QStringLiteral("a@example.org") },
            { "initialNotifications", false },
            { "onboarded", true },
            { "gender", QStringLiteral("Female") },
            { "workoutAmount", QStringLiteral("0-2") },
            { "age", qint64(30) },
            { "birthday", kNow.addYears(-30) },
            { "weight", qint64(120) },
            { "goal", qint64(120) },
            { "measurementType", QStringLiteral("kg") },
            { "height", qint64(66) },
            { "calorieGoal", qint64(2000) },
            { "proteinGoal", qint64(60) },
            { "carbsGoal", qint64(90) },
            { "fatsGoal", qint64(30) },
            { "acceptedNotifications", false },
            { "weightLossRate", 1.0 },
            { "promoCode", QString() },
            { "existing", true },
            { "otherAppOption", QVariant() },
            { "targetWantToAchieve", QVariant() },
            { "specificDiet", QStringLiteral("Vegan") },
            { "reasonNotToReachGoal", QVariant() },
        };
        const QVariantMap sent = m_analytics->propertyMaps.at(0);
        // Keys are compared first, so a missing or extra entry shows up as such. The loop then
        // checks values one at a time and names the key that differs.
        QCOMPARE(sent.keys(), expected.keys());
        for (auto it = expected.begin(); it != expected.end(); ++it)
            QVERIFY2(sent.value(it.key()) == it.value(), qPrintable(it.key()));
        QVERIFY(m_analytics->properties.isEmpty());
        QCOMPARE(preferences.migratedToAnalytics(), true);

        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("copied already"));
        // With the flag set, a second call only logs that the profile was copied, so the counts of
        // maps and identifications stay at one.
        preferences.migrateToAnalytics().waitForFinished();
        QCOMPARE(m_analytics->propertyMaps.size(), 1);
        QCOMPARE(m_analytics->identified.size(), 1);
    }
};

// Runs with a core application and no GUI. The .moc include that follows is needed because a
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestPreferencesMirrors)
#include "tst_preferences_mirrors.moc"
