/*
 * Tests which store Preferences picks, how migrateToAppGroup() moves values from the standard
 * store into the app-group suite, and whether a second process and the app see each other's
 * writes. The binary plays both roles: main() acts as the second process when given a child
 * argument and runs the tests otherwise. Preferences in the tests mostly get a fixed clock and a
 * recorder through with(), so the mirrored analytics properties can be compared.
 */
#include <QtTest>

#include "ProfileRecorder.h"
#include "TestSupport.h"
#include "platform/Clock.h"
#include "platform/KeyValueSuite.h"
#include "services/AppConfig.h"
#include "services/Preferences.h"

#include <QProcess>

namespace {

const QDateTime kNow(QDate(2026, 3, 14), QTime(9, 30), QTimeZone::utc());
const char kChildRead[] = "--child-read";
const char kChildWriteOnboarded[] = "--child-write-onboarded";

// Tests compare the returned pointer with the one Preferences holds, so repeated calls have to
// yield the same instance.
std::shared_ptr<KeyValueSuite> appGroupSuite()
{
    return KeyValueSuite::suite(AppConfig::appGroupIdentifier());
}

// The move test compares this list, as a set, with the names announced by preferenceChanged, so a
// property added to Preferences has to be added here too.
QStringList allPropertyNames()
{
    return { "isDismissedBurnedPopup", "isBurnedCalories", "seed", "segment", "isStreaksFeatureFirst",
        "isShowedLost", "initialNotifications", "onboarded", "gender", "workoutAmount", "birthday", "weight",
        "goal", "measurementType", "heightFt", "heightIn", "height", "calorieGoal", "proteinGoal",
        "carbsGoal", "fatsGoal", "acceptedNotifications", "weightLossRate", "promoCode", "hasLoggedPromoCode",
        "hasScannedFoodLabel", "lastDayLoggedCalorieGoal", "otherAppOption", "targetWantToAchieve",
        "specificDiet", "reasonNotToReachGoal", "unitsGiven", "migratedToAnalytics", "migratedToAppGroup" };
}

// Runs this test binary again as the widget would: a second process on the same data root.
QByteArray runChild(const QStringList &arguments)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), arguments);
    // A child that does not start, runs past 30 seconds, crashes or returns non-zero gives one
    // text that matches no expected answer, so the caller's comparison fails. The exit code means
    // something only after a normal exit, hence the order.
    if (!child.waitForFinished(30000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return QByteArrayLiteral("<child failed>");
    return child.readAllStandardOutput().trimmed();
}

} // namespace

// Which store the shared preferences use, the one-time move into the app-group suite,
// and the suite as a second process sees it.
class TestPreferencesMigration : public QObject
{
    Q_OBJECT
private:
    FixedClock m_clock { kNow };
    std::unique_ptr<ProfileRecorder> m_analytics;

    // Passes bare pointers to members of this class. It is valid only between init() and
    // cleanup(), and a Preferences built from it must not outlive the test function.
    Preferences::Collaborators with() { return { .clock = &m_clock, .analytics = m_analytics.get() }; }

private slots:
    void init() { m_analytics = std::make_unique<ProfileRecorder>(); }
    void cleanup() { m_analytics.reset(); }

    // The rows spell out the rule: if the suite has the migration flag, only a real Boolean true
    // selects the suite. If the flag is absent, any onboarded value in the standard store, even
    // false or unreadable, selects the standard store. With neither, the suite is used.
    void storeChoice_data()
    {
        QTest::addColumn<QJsonValue>("suiteFlag");
        QTest::addColumn<QJsonValue>("standardOnboarded");
        QTest::addColumn<bool>("usesSuite");
        // Undefined, unlike a JSON null, stands for a value that is not there.
        const QJsonValue none(QJsonValue::Undefined);
        QTest::newRow("fresh installation") << none << none << true;
        QTest::newRow("suite flag true") << QJsonValue(true) << QJsonValue(true) << true;
        QTest::newRow("suite flag false") << QJsonValue(false) << none << false;
        QTest::newRow("suite flag not a boolean") << QJsonValue(QStringLiteral("true")) << none << false;
        QTest::newRow("older installation") << none << QJsonValue(true) << false;
        QTest::newRow("older installation, not onboarded") << none << QJsonValue(false) << false;
        QTest::newRow("onboarded unreadable still counts")
            << none << QJsonValue(QStringLiteral("x")) << false;
    }
    void storeChoice()
    {
        QFETCH(QJsonValue, suiteFlag);
        QFETCH(QJsonValue, standardOnboarded);
        QFETCH(bool, usesSuite);
        ScopedDataRoot root;
        appGroupSuite()->setValue(QStringLiteral("migratedToAppGroup"), suiteFlag);
        // Ordinary data in the suite must not sway the choice: the older installation rows still
        // expect the standard store.
        appGroupSuite()->setValue(QStringLiteral("calorieGoal"), 1500);
        KeyValueSuite::standard()->setValue(QStringLiteral("onboarded"), standardOnboarded);
        const auto expected = usesSuite ? appGroupSuite() : KeyValueSuite::standard();
        QCOMPARE(Preferences::chooseStore(), expected);
        Preferences preferences;
        QCOMPARE(preferences.store(), expected);
    }

    void notOnboardedOnlyLogs()
    {
        ScopedDataRoot root;
        Preferences preferences(with());
        // Both messages have to be registered before the call. With nobody onboarded they are the
        // only effect: no mirrored property, no flag and no key in the suite.
        QTest::ignoreMessage(QtInfoMsg, "migrating to app group");
        QTest::ignoreMessage(QtInfoMsg, "migration state: false");
        preferences.migrateToAppGroup();
        QVERIFY(m_analytics->properties.isEmpty());
        QCOMPARE(preferences.migratedToAppGroup(), false);
        QVERIFY(appGroupSuite()->keys().isEmpty());
    }

    // Here the preferences already use the suite, so the migration writes the values back to the
    // same store, mirrors them and sets the flag. The second call finds the flag and only logs.
    void freshInstallationRewritesTheSuiteOnce()
    {
        ScopedDataRoot root;
        Preferences preferences(with());
        QCOMPARE(preferences.store(), appGroupSuite());
        preferences.setOnboarded(true);
        // Drops what setOnboarded() recorded, leaving only the migration's own properties to
        // compare.
        m_analytics->clear();

        preferences.migrateToAppGroup();
        // Order and repeats both count. Birthday is followed by "$age", and height comes three
        // times in the place where allPropertyNames() has heightFt, heightIn and height.
        // Properties such as unitsGiven are not expected to be mirrored.
        const QStringList mirrored { "initialNotifications", "onboarded", "gender", "workoutAmount",
            "birthday", "$age", "weight", "goal", "measurementType", "height", "height", "height",
            "calorieGoal", "proteinGoal", "carbsGoal", "fatsGoal", "acceptedNotifications", "weightLossRate",
            "promoCode", "hasLoggedPromoCode", "hasScannedFoodLabel", "seed", "segment", "otherAppOption",
            "targetWantToAchieve", "specificDiet", "reasonNotToReachGoal" };
        QCOMPARE(m_analytics->propertyKeys(), mirrored);
        QCOMPARE(preferences.migratedToAppGroup(), true);
        QCOMPARE(preferences.store(), appGroupSuite());

        m_analytics->clear();
        QTest::ignoreMessage(QtInfoMsg, "migrating to app group");
        QTest::ignoreMessage(QtInfoMsg, "migration state: true");
        preferences.migrateToAppGroup();
        QVERIFY(m_analytics->properties.isEmpty());
    }

    void olderInstallationMovesIntoTheSuite()
    {
        ScopedDataRoot root;
        const auto standard = KeyValueSuite::standard();
        const QDateTime lastDay = kNow.addDays(-5);
        {
            // Names the standard store outright, because with both stores empty the default choice
            // would be the suite. The block ends this instance before the migrating one is
            // created.
            Preferences old(standard, with());
            old.setOnboarded(true);
            old.setCalorieGoal(1800);
            old.setHeightFt(6);
            old.setHeightIn(1);
            old.setHeight(185);
            old.setMeasurementType(MeasurementType::metric);
            old.setGender(Gender::female);
            old.setWeightLossRate(0.7);
            old.setSegment(Segment::testLonger);
            // An empty optional has to survive the move as an explicit null, which is checked on
            // the suite's raw bytes further down.
            old.setSeed(std::nullopt);
            old.setMigratedToAnalytics(true);
            old.setLastDayLoggedCalorieGoal(lastDay);
            old.setOtherAppOption(OtherAppOption::yes);
        }

        Preferences preferences(with());
        // The onboarded value written above, with no flag in the suite, makes this an older
        // installation.
        QCOMPARE(preferences.store(), standard);
        // The spies have to be attached before the migration, or its signals would be missed.
        QSignalSpy announced(&preferences, &Preferences::preferenceChanged);
        QSignalSpy calories(&preferences, &Preferences::calorieGoalChanged);
        preferences.migrateToAppGroup();

        const auto suite = appGroupSuite();
        QCOMPARE(preferences.store(), suite);
        // A separate instance opened on the suite shows that the values were really stored there,
        // not just held by the migrating object.
        Preferences moved(suite, with());
        QCOMPARE(moved.onboarded(), true);
        QCOMPARE(moved.calorieGoal(), 1800);
        QCOMPARE(moved.heightFt(), 6);
        QCOMPARE(moved.heightIn(), 1);
        QCOMPARE(moved.height(), 185);
        QCOMPARE(moved.measurementType(), MeasurementType::metric);
        QCOMPARE(moved.gender(), Gender::female);
        QCOMPARE(moved.weightLossRate(), 0.7);
        QCOMPARE(moved.segment(), std::optional<Segment>(Segment::testLonger));
        QCOMPARE(moved.seed(), std::nullopt);
        QCOMPARE(moved.migratedToAnalytics(), true);
        QCOMPARE(moved.lastDayLoggedCalorieGoal(), lastDay);
        QCOMPARE(moved.otherAppOption(), std::optional<OtherAppOption>(OtherAppOption::yes));
        QCOMPARE(moved.migratedToAppGroup(), true);
        QCOMPARE(suite->data(QStringLiteral("seed")), QByteArray("null"));
        // The old store keeps its values and learns that it was moved.
        QCOMPARE(Preferences(standard, with()).migratedToAppGroup(), true);
        QCOMPARE(Preferences(standard, with()).calorieGoal(), 1800);

        // Every property is announced, so bindings re-read from the suite.
        QSet<QString> names;
        // The first signal argument is the property name. A set is used because a property may be
        // announced more than once.
        for (const QList<QVariant> &signal : announced)
            names.insert(signal.at(0).toString());
        const QStringList all = allPropertyNames();
        QCOMPARE(names, QSet<QString>(all.begin(), all.end()));
        QVERIFY(calories.count() >= 1);

        // Writes through the same instance now land in the suite, not the abandoned store.
        preferences.setCalorieGoal(1700);
        // The raw bytes show the split: the suite takes the new 1700 while the old store stays at
        // 1800.
        QCOMPARE(suite->data(QStringLiteral("calorieGoal")), QByteArray("1700"));
        QCOMPARE(standard->data(QStringLiteral("calorieGoal")), QByteArray("1800"));

        // The next launch opens the suite.
        QCOMPARE(Preferences::chooseStore(), suite);
    }

    void unopenableSuiteLeavesEverythingForALaterTry()
    {
        ScopedDataRoot root;
        // Without this value the default store would be the suite and the migration would only
        // log, so the failing move would never be tried.
        KeyValueSuite::standard()->setValue(QStringLiteral("onboarded"), true);
        // A plain file takes the AppGroup path under the data root, which keeps the suite from
        // being opened there.
        QFile blocker(root.path() + QStringLiteral("/AppGroup"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();

        Preferences preferences(with());
        QCOMPARE(preferences.store(), KeyValueSuite::standard());
        // A failed move must leave both the flag and the current store alone, since a set flag
        // would stop later tries.
        preferences.migrateToAppGroup();
        QCOMPARE(preferences.migratedToAppGroup(), false);
        QCOMPARE(preferences.store(), KeyValueSuite::standard());

        // Once the obstacle is gone the same instance can migrate, with no restart needed.
        QVERIFY(QFile::remove(blocker.fileName()));
        preferences.migrateToAppGroup();
        QCOMPARE(preferences.migratedToAppGroup(), true);
        QCOMPARE(preferences.store(), appGroupSuite());
    }

    void secondProcessReadsWhatTheAppWrote()
    {
        Preferences preferences(appGroupSuite(), with());
        preferences.setCalorieGoal(1234);
        preferences.setMeasurementType(MeasurementType::metric);
        // The child reads as soon as the setter has returned, so the write has to be visible to
        // other processes by then. The enum arrives as its name, not as a number.
        QCOMPARE(runChild({ kChildRead, QStringLiteral("calorieGoal") }), QByteArray("1234"));
        QCOMPARE(runChild({ kChildRead, QStringLiteral("measurementType") }), QByteArray("metric"));
    }

    void appSeesWhatASecondProcessWrote()
    {
        Preferences preferences(appGroupSuite(), with());
        // Starts from false so that the true read at the end can only come from the child. The
        // same instance is asked again, so the getter must not answer from an old copy.
        preferences.setOnboarded(false);
        QCOMPARE(runChild({ kChildWriteOnboarded }), QByteArray("ok"));
        QCOMPARE(preferences.onboarded(), true);
    }
};

// Written by hand instead of using a QTEST macro, because the child arguments have to be handled
// before Qt Test parses the command line and rejects them.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The size is checked first, as at(1) on a shorter list would be out of range.
    if (args.size() >= 2
        && (args.at(1) == QLatin1String(kChildRead) || args.at(1) == QLatin1String(kChildWriteOnboarded))) {
        // Keeps the mirrors of this process off the analytics log.
        ProfileRecorder analytics;
        Preferences preferences(appGroupSuite(), { .analytics = &analytics });
        QTextStream out(stdout);
        if (args.at(1) == QLatin1String(kChildRead)) {
            // value(2) gives an empty name if the argument is missing, so the child then prints
            // nothing instead of failing on the index.
            out << preferences.property(args.value(2).toLatin1()).toString();
        } else {
            preferences.setOnboarded(true);
            // Tells the parent that the setter was reached; the stream is flushed when it is
            // destroyed on return.
            out << "ok";
        }
        return 0;
    }
    TestPreferencesMigration test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_preferences_migration.moc"
