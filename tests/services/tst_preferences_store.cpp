/*
 * Checks Preferences against its key-value store in both directions: the JSON each write leaves
 * behind, and what each property reads when the stored value is missing, of the wrong kind or
 * unreadable. Most cases are data tables run through the named properties, with typed setters and
 * getters checked alongside. Tests put damaged values straight into the store, past the setters,
 * and then read them through Preferences. The remaining tests cover change signals, rejected input
 * and the age computed from the fixed clock.
 */
#include <QtTest>

#include "ProfileRecorder.h"
#include "TestSupport.h"
#include "platform/Clock.h"
#include "platform/KeyValueSuite.h"
#include "services/Preferences.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <limits>

namespace {

// The default birthday, the default last-logged day and all ages are relative to this instant, so
// the tables can state them exactly.
const QDateTime kPreferencesStoreNow(QDate(2026, 3, 14), QTime(9, 30), QTimeZone::utc());

// QJsonDocument parses only an object or an array at the top level, so the text is wrapped in
// brackets and the first element taken out. This way "null" or "2e3" can be written in a table
// just as it would be stored.
QJsonValue json(const QByteArray &text)
{
    return QJsonDocument::fromJson("[" + text + "]").array().at(0);
}

} // namespace

// What each preference stores, how stored values read back (defaults for anything
// unusable), and the change signals of writes.
class TestPreferencesStore : public QObject
{
    Q_OBJECT
private:
    FixedClock m_clock { kPreferencesStoreNow };
    // Shared by all tests in this class and not reset between them, so a test that inspects it has
    // to call clear() first.
    ProfileRecorder m_analytics;

    Preferences::Collaborators with() { return { .clock = &m_clock, .analytics = &m_analytics }; }

private slots:

    // Expected values are what the property system returns, so enums appear as their texts and an
    // optional without a value appears as an empty string.
    void defaultsOfEveryKey_data()
    {
        QTest::addColumn<QString>("property");
        QTest::addColumn<QVariant>("expected");
        const auto row
            = [](const char *name, const QVariant &value) { QTest::newRow(name) << name << value; };
        row("isDismissedBurnedPopup", false);
        row("isBurnedCalories", false);
        row("seed", qint64(0));
        row("segment", QString());
        row("isStreaksFeatureFirst", true);
        row("isShowedLost", false);
        row("initialNotifications", false);
        row("onboarded", false);
        row("gender", QStringLiteral("Male"));
        row("workoutAmount", QStringLiteral("0-2"));
        // With no birthday stored the clock's current time is used, which is why the default age
        // at the end of this table is 0.
        row("birthday", kPreferencesStoreNow);
        row("weight", qint64(120));
        row("goal", qint64(120));
        row("measurementType", QStringLiteral("imperial"));
        row("heightFt", qint64(5));
        row("heightIn", qint64(6));
        // Matches the default feet and inches: 5 * 12 + 6 = 66.
        row("height", qint64(66));
        row("calorieGoal", qint64(2000));
        row("proteinGoal", qint64(60));
        row("carbsGoal", qint64(90));
        row("fatsGoal", qint64(30));
        row("acceptedNotifications", false);
        row("weightLossRate", 1.0);
        row("promoCode", QString());
        row("hasLoggedPromoCode", false);
        row("hasScannedFoodLabel", false);
        // Defaults to one day before the clock's time, so the current day does not count as
        // logged.
        row("lastDayLoggedCalorieGoal", kPreferencesStoreNow.addDays(-1));
        row("otherAppOption", QString());
        row("targetWantToAchieve", QString());
        row("specificDiet", QString());
        row("reasonNotToReachGoal", QString());
        row("migratedToAnalytics", false);
        row("migratedToAppGroup", false);
        row("age", qint64(0));
    }
    void defaultsOfEveryKey()
    {
        QFETCH(QString, property);
        QFETCH(QVariant, expected);
        ScopedDataRoot root;
        Preferences preferences(KeyValueSuite::standard(), with());
        QCOMPARE(preferences.property(property.toLatin1()), expected);
        // Reading a default must not write it, so the store still has no keys after the read.
        QVERIFY(preferences.store()->keys().isEmpty());
    }

    void typedDefaults()
    {
        ScopedDataRoot root;
        Preferences preferences(KeyValueSuite::standard(), with());
        // The default seed is a present 0, which differs from no seed at all. Only a stored null
        // reads as none, as later tests show.
        QCOMPARE(preferences.seed(), std::optional<qint64>(0));
        QCOMPARE(preferences.segment(), std::nullopt);
        QCOMPARE(preferences.gender(), Gender::male);
        QCOMPARE(preferences.workoutAmount(), WorkoutAmount::low);
        QCOMPARE(preferences.measurementType(), MeasurementType::imperial);
        QCOMPARE(preferences.otherAppOption(), std::nullopt);
    }

    // Each row gives the property, the value, the key it is stored under and the exact JSON text.
    // The key is a column of its own because it can differ from the property name.
    void storedBytesOfEachKind_data()
    {
        QTest::addColumn<QString>("property");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("bytes");
        const auto row
            = [](const char *tag, const char *property, const QVariant &value, const char *key,
                  const QByteArray &bytes) { QTest::newRow(tag) << property << value << key << bytes; };
        row("boolean true", "onboarded", true, "onboarded", "true");
        row("boolean false", "isBurnedCalories", false, "isBurnedCalories", "false");
        row("whole number", "calorieGoal", qint64(2000), "calorieGoal", "2000");
        row("negative whole number", "weight", qint64(-5), "weight", "-5");
        // A double cannot hold this number exactly, so the row fails if whole numbers pass through
        // floating point on the way to the store or back.
        row("largest whole number", "fatsGoal", std::numeric_limits<qint64>::max(), "fatsGoal",
            "9223372036854775807");
        // The goal is stored under "goal2". A value under the plain key "goal" is ignored on
        // reading, which a later table checks.
        row("goal under goal2", "goal", qint64(150), "goal2", "150");
        row("fraction", "weightLossRate", 0.5, "weightLossRate", "0.5");
        // A double without a fraction is written without a decimal point and must still read back
        // as a double.
        row("whole double", "weightLossRate", 2.0, "weightLossRate", "2");
        row("text", "promoCode", QStringLiteral("SPRING"), "promoCode", "\"SPRING\"");
        row("text with quote", "promoCode", QStringLiteral("a\"b"), "promoCode", "\"a\\\"b\"");
        // Dates are stored as seconds since the start of 2001 in UTC, with milliseconds as the
        // fraction: 10 seconds and 500 ms give 10.5.
        row("date", "birthday", QDateTime(QDate(2001, 1, 1), QTime(0, 0, 10, 500), QTimeZone::utc()),
            "birthday", "10.5");
        // Earlier dates become negative. From 1970 to 2001 there are 11323 days, and 11323 * 86400
        // = 978307200.
        row("date before 2001", "lastDayLoggedCalorieGoal",
            QDateTime(QDate(1970, 1, 1), QTime(0, 0), QTimeZone::utc()), "lastDayLoggedCalorieGoal",
            "-978307200");
        row("gender", "gender", QStringLiteral("Female"), "gender", "\"Female\"");
        row("workout amount", "workoutAmount", QStringLiteral("6+"), "workoutAmount", "\"6+\"");
        // The unit is an object with the case name as its only key and an empty object as its
        // value, unlike the other enums, which are plain texts.
        row("metric", "measurementType", QStringLiteral("metric"), "measurementType", "{\"metric\":{}}");
        row("imperial", "measurementType", QStringLiteral("imperial"), "measurementType",
            "{\"imperial\":{}}");
        row("answer", "otherAppOption", QStringLiteral("Yes"), "otherAppOption", "\"Yes\"");
        // Clearing an answer keeps the key and stores null instead of removing it.
        row("no answer", "otherAppOption", QString(), "otherAppOption", "null");
        row("target", "targetWantToAchieve", QStringLiteral("Boost my energy and mood"),
            "targetWantToAchieve", "\"Boost my energy and mood\"");
        row("diet", "specificDiet", QStringLiteral("Vegan"), "specificDiet", "\"Vegan\"");
        row("reason", "reasonNotToReachGoal", QStringLiteral("Busy schedule"), "reasonNotToReachGoal",
            "\"Busy schedule\"");
        row("segment", "segment", QStringLiteral("testLonger"), "segment", "\"testLonger\"");
        row("no segment", "segment", QString(), "segment", "null");
        row("seed", "seed", qint64(42), "seed", "42");
        row("no seed", "seed", QVariant(), "seed", "null");
    }
    void storedBytesOfEachKind()
    {
        QFETCH(QString, property);
        QFETCH(QVariant, value);
        QFETCH(QString, key);
        QFETCH(QByteArray, bytes);
        ScopedDataRoot root;
        Preferences preferences(KeyValueSuite::standard(), with());
        // setProperty() returns true only for a declared property that accepted the value, so a
        // misspelt name in the table fails here.
        QVERIFY(preferences.setProperty(property.toLatin1(), value));
        QCOMPARE(preferences.store()->data(key), bytes);
        // A fresh instance over the same store reads the value back.
        Preferences reader(preferences.store(), with());
        // Reading through a second instance shows that the value comes from the store and not from
        // something the writing instance remembers.
        QCOMPARE(reader.property(property.toLatin1()), value);
    }

    // The typed setters must leave the same JSON as writes through the named properties, so that
    // either can read what the other wrote.
    void typedWritesStoreTheSameForms()
    {
        ScopedDataRoot root;
        Preferences preferences(KeyValueSuite::standard(), with());
        preferences.setMeasurementType(MeasurementType::metric);
        preferences.setReasonNotToReachGoal(ReasonNotToReachGoal::lackOfMealInspiration);
        preferences.setSeed(std::nullopt);
        const auto store = preferences.store();
        QCOMPARE(store->data(QStringLiteral("measurementType")), QByteArray("{\"metric\":{}}"));
        QCOMPARE(
            store->data(QStringLiteral("reasonNotToReachGoal")), QByteArray("\"Lack of meal inspiration\""));
        QCOMPARE(store->data(QStringLiteral("seed")), QByteArray("null"));
        QCOMPARE(preferences.seed(), std::nullopt);
    }

    // Each row stores a JSON value directly under a key and states what the property then reads.
    // Mostly this is the default, but some unusual forms are still accepted.
    void unusableValuesReadAsDefaults_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QVariant>("expected");
        const auto row
            = [](const char *tag, const char *key, const QByteArray &stored, const char *property,
                  const QVariant &expected) { QTest::newRow(tag) << key << stored << property << expected; };
        row("text for whole number", "calorieGoal", "\"2500\"", "calorieGoal", qint64(2000));
        row("fraction for whole number", "calorieGoal", "2000.5", "calorieGoal", qint64(2000));
        // 1e30 lies far beyond the largest qint64, about 9.2e18, so it counts as unusable and is
        // not clamped.
        row("whole number too large", "calorieGoal", "1e30", "calorieGoal", qint64(2000));
        row("boolean for whole number", "proteinGoal", "true", "proteinGoal", qint64(60));
        // Accepted, because the number's value counts and not how it is spelled. The default for
        // carbs is 90, so reading 2000 shows that the stored value was used.
        row("whole number written as 2e3", "carbsGoal", "2e3", "carbsGoal", qint64(2000));
        row("text for boolean", "onboarded", "\"true\"", "onboarded", false);
        row("number for boolean", "isStreaksFeatureFirst", "0", "isStreaksFeatureFirst", true);
        row("text for date", "birthday", "\"yesterday\"", "birthday", kPreferencesStoreNow);
        row("text for double", "weightLossRate", "\"1.5\"", "weightLossRate", 1.0);
        row("number for text", "promoCode", "12", "promoCode", QString());
        row("unknown gender", "gender", "\"Femal\"", "gender", QStringLiteral("Male"));
        row("raw text with a space", "workoutAmount", "\"6+ \"", "workoutAmount", QStringLiteral("0-2"));
        // Two known units leave the choice open, so the default applies.
        row("both units", "measurementType", "{\"metric\":{},\"imperial\":{}}", "measurementType",
            QStringLiteral("imperial"));
        row("no unit", "measurementType", "{}", "measurementType", QStringLiteral("imperial"));
        row("unit not an object", "measurementType", "{\"metric\":1}", "measurementType",
            QStringLiteral("imperial"));
        row("unit as text", "measurementType", "\"metric\"", "measurementType", QStringLiteral("imperial"));
        // An unknown extra key does no harm as long as exactly one known unit is present, so this
        // reads as metric and not as the imperial default.
        row("unit with extra key", "measurementType", "{\"metric\":{},\"other\":1}", "measurementType",
            QStringLiteral("metric"));
        row("unknown answer", "otherAppOption", "\"Maybe\"", "otherAppOption", QString());
        row("null answer", "specificDiet", "null", "specificDiet", QString());
        row("number for segment", "segment", "5", "segment", QString());
        row("text for seed", "seed", "\"x\"", "seed", qint64(0));
        // For the seed, null is a valid stored state meaning none. Unusable text in the row above
        // gives the default 0 instead.
        row("null seed is none, not the default", "seed", "null", "seed", QVariant());
        // Here null has no meaning of its own, so it is treated like any other unusable value.
        row("null for a value that is not optional", "weight", "null", "weight", qint64(120));
        row("old goal key ignored", "goal", "150", "goal", qint64(120));
    }
    void unusableValuesReadAsDefaults()
    {
        QFETCH(QString, key);
        QFETCH(QByteArray, stored);
        QFETCH(QString, property);
        QFETCH(QVariant, expected);
        ScopedDataRoot root;
        Preferences preferences(KeyValueSuite::standard(), with());
        // Goes past the setters, since they would not produce most of these forms.
        preferences.store()->setValue(key, json(stored));
        QCOMPARE(preferences.property(property.toLatin1()), expected);
    }

    void unreadableFileReadsAllDefaults()
    {
        ScopedDataRoot root;
        auto store = KeyValueSuite::standard();
        // Writes a valid 1800 first. If that number came back later, the damaged file would not
        // have been read again.
        store->setValue(QStringLiteral("calorieGoal"), 1800);
        QFile file(store->filePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The length is given explicitly because the data starts with a zero byte, which would end
        // a C string at once: 2 control bytes plus 7 letters make 9.
        file.write("\x00\x01garbage", 9);
        file.close();
        Preferences preferences(store, with());
        // Registered after construction and before the first getter, so the warning has to come
        // from reading a value, not from creating Preferences.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("could not be read"));
        QCOMPARE(preferences.calorieGoal(), 2000);
        QCOMPARE(preferences.onboarded(), false);
    }

    void everyWriteAnnouncesItsPropertyOnly()
    {
        ScopedDataRoot root;
        Preferences preferences(KeyValueSuite::standard(), with());
        QSignalSpy any(&preferences, &Preferences::preferenceChanged);
        QSignalSpy calories(&preferences, &Preferences::calorieGoalChanged);
        preferences.setCalorieGoal(1800);
        // Writing the same value again is announced again, so calorieGoalChanged counts 2 and the
        // general signal counts 3 with the protein write.
        preferences.setCalorieGoal(1800);
        preferences.setProteinGoal(70);
        QCOMPARE(calories.count(), 2);
        QCOMPARE(any.count(), 3);
        QCOMPARE(any.at(0).at(0).toString(), QStringLiteral("calorieGoal"));
        QCOMPARE(any.at(2).at(0).toString(), QStringLiteral("proteinGoal"));
    }

    // Texts are matched exactly, so "female" is not "Female". The write is dropped with a warning:
    // no signal is sent and no key is created, leaving the earlier state untouched.
    void unknownTextFromQmlChangesNothing()
    {
        ScopedDataRoot root;
        Preferences preferences(KeyValueSuite::standard(), with());
        QSignalSpy gender(&preferences, &Preferences::genderChanged);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("unknown value for gender"));
        preferences.setProperty("gender", QStringLiteral("female"));
        QCOMPARE(gender.count(), 0);
        QVERIFY(!preferences.store()->contains(QStringLiteral("gender")));
    }

    // JSON has no form for NaN, so the write removes the key and the property reads its default
    // again. It still counts as a write: the signal fires once and one mirror is sent.
    void nonFiniteNumberRemovesTheKey()
    {
        ScopedDataRoot root;
        Preferences preferences(KeyValueSuite::standard(), with());
        preferences.setWeightLossRate(0.5);
        // Drops the mirror of the 0.5 just written, along with anything left by earlier tests, so
        // that the size check below counts one write only.
        m_analytics.clear();
        QSignalSpy changed(&preferences, &Preferences::weightLossRateChanged);
        preferences.setWeightLossRate(std::numeric_limits<double>::quiet_NaN());
        QVERIFY(!preferences.store()->contains(QStringLiteral("weightLossRate")));
        QCOMPARE(preferences.weightLossRate(), 1.0);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(m_analytics.properties.size(), 1);
        // The profile receives the value read back, which is the default 1.0, and not the NaN that
        // was passed in.
        QCOMPARE(m_analytics.properties.at(0).second, QVariant(1.0));
    }

    // A year counts only once its anniversary has been reached, down to the second.
    void ageCountsWholeCalendarYears_data()
    {
        QTest::addColumn<QDateTime>("birthday");
        QTest::addColumn<qint64>("age");
        QTest::newRow("exactly one year") << kPreferencesStoreNow.addYears(-1) << qint64(1);
        // Born one second later than a year ago, so the anniversary is still a second away and the
        // age is 0.
        QTest::newRow("a second short of a year")
            << kPreferencesStoreNow.addYears(-1).addSecs(1) << qint64(0);
        QTest::newRow("thirty") << kPreferencesStoreNow.addYears(-30).addDays(-3) << qint64(30);
        // From 29 February 2024 to 14 March 2026 two anniversaries have passed, although neither
        // later year has a 29 February.
        QTest::newRow("leap day") << QDateTime(QDate(2024, 2, 29), QTime(9, 30), QTimeZone::utc())
                                  << qint64(2);
        // A birthday ahead of the clock gives a negative age and is not clamped to 0.
        QTest::newRow("in the future") << kPreferencesStoreNow.addYears(2) << qint64(-2);
    }
    void ageCountsWholeCalendarYears()
    {
        QFETCH(QDateTime, birthday);
        QFETCH(qint64, age);
        ScopedDataRoot root;
        Preferences preferences(KeyValueSuite::standard(), with());
        preferences.setBirthday(birthday);
        QCOMPARE(preferences.age(), age);
    }
};

// Needs no GUI, only a core application. The generated .moc is included afterwards because the
// Q_OBJECT class above has no header of its own.
QTEST_GUILESS_MAIN(TestPreferencesStore)
#include "tst_preferences_store.moc"
