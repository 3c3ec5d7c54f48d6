/*
 * Tests three profile edit pages through their view models, without any user interface. Each page
 * reads its starting value from the fixture's preferences once the environment and services are
 * set, and gives the result to a callback when the user saves. The tests collect what the callback
 * receives, which shows both the submitted value and that nothing was submitted too early. The
 * callbacks capture local variables by reference, so those variables are declared before the view
 * model that may call them.
 */
#include "SettingsFixture.h"
#include "settings/BirthdayDetailsViewModel.h"
#include "settings/GenderDetailsViewModel.h"
#include "settings/ProfileTexts.h"
#include "settings/SettingsRoutes.h"
#include "settings/UpdateGoalViewModel.h"

#include <QtTest>

// The birthday, gender and goal-weight pages: what they start from, what they hand back
// and what they refuse.
class TestEditPages : public QObject
{
    Q_OBJECT

private slots:
    void daysInMonth_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("days");
        // A century year is a leap year only when it divides by 400: 2000 does and has 29 days in
        // February, 1900 does not and has 28.
        QTest::newRow("February 2000 (leap century)") << 2000 << 2 << 29;
        QTest::newRow("February 2001") << 2001 << 2 << 28;
        QTest::newRow("February 1900 (no leap)") << 1900 << 2 << 28;
        QTest::newRow("April") << 1990 << 4 << 30;
        QTest::newRow("December") << 1990 << 12 << 31;
    }

    void daysInMonth()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, days);
        QCOMPARE(ProfileTexts::daysInMonth(year, month), days);
        // The view model is left without environment and services here: the month length needs
        // only the selected year and month.
        BirthdayDetailsViewModel vm;
        vm.setYear(year);
        vm.setMonth(month);
        QCOMPARE(vm.daysInSelectedMonth(), days);
    }

    // The 31st kept through a change to a shorter month would be a date that does not
    // exist; the day follows the month instead, and saving submits that real date.
    void dayFollowsTheMonth_data()
    {
        QTest::addColumn<int>("day");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("year");
        QTest::addColumn<QDate>("submitted");
        QTest::newRow("31 then April") << 31 << 4 << 1990 << QDate(1990, 4, 30);
        QTest::newRow("29 Feb then 2001") << 29 << 2 << 2001 << QDate(2001, 2, 28);
        QTest::newRow("15 stays") << 15 << 6 << 1985 << QDate(1985, 6, 15);
    }

    void dayFollowsTheMonth()
    {
        QFETCH(int, day);
        QFETCH(int, month);
        QFETCH(int, year);
        QFETCH(QDate, submitted);
        SettingsFixture f;
        // The stored date must itself exist, or the page would not start on the wanted day. Day 29
        // is put in February 2000, a leap year; 31 and 15 go in January, which has 31 days.
        f.prefs->setBirthday(QDateTime(QDate(2000, day == 29 ? 2 : 1, day), QTime(0, 0), QTimeZone::utc()));
        QList<QDateTime> dates;
        BirthdayDetailsViewModel vm;
        vm.setOnSubmit([&](QDateTime d) { dates.append(d); });
        vm.setEnvironment(&f.environment);
        vm.setServices(&f.services);
        QCOMPARE(vm.day(), day);
        // For the row with 29 February, the year alone makes the day impossible, since the month
        // is 2 before and after. For 31 January it is the change to April that lowers the day to
        // 30.
        vm.setYear(year);
        vm.setMonth(month);
        QVERIFY(vm.day() <= vm.daysInSelectedMonth());
        QVERIFY(vm.saveChanges());
        QCOMPARE(dates.size(), 1);
        QCOMPARE(dates.first().date(), submitted);
        // The submitted value is a date at midnight, with no time of day carried along.
        QCOMPARE(dates.first().time(), QTime(0, 0));
    }

    void validityAndTheFuture_data()
    {
        QTest::addColumn<QDate>("date");
        // Two separate answers: "valid" is what isValid() says, "saves" is whether saveChanges()
        // goes through. A date can fail the first and still be saved.
        QTest::addColumn<bool>("valid");
        QTest::addColumn<bool>("saves");
        // The clock reads 15 June 2026, noon.
        QTest::newRow("1990") << QDate(1990, 4, 15) << true << true;
        QTest::newRow("today: dimmed but saved") << QDate(2026, 6, 15) << false << true;
        // This row and the next enclose the limit for isValid(): counted back from 15 June 2026,
        // 264 days is too recent and 266 days is enough.
        QTest::newRow("264 days ago") << QDate(2025, 9, 24) << false << true;
        QTest::newRow("266 days ago") << QDate(2025, 9, 22) << true << true;
        QTest::newRow("tomorrow refused") << QDate(2026, 6, 16) << false << false;
        QTest::newRow("2030 refused") << QDate(2030, 1, 1) << false << false;
    }

    void validityAndTheFuture()
    {
        QFETCH(QDate, date);
        QFETCH(bool, valid);
        QFETCH(bool, saves);
        SettingsFixture f;
        int submitted = 0;
        BirthdayDetailsViewModel vm;
        vm.setOnSubmit([&](QDateTime) { ++submitted; });
        vm.setEnvironment(&f.environment);
        vm.setServices(&f.services);
        // The day goes last because a change of year or month can lower a day that was already
        // set.
        vm.setYear(date.year());
        vm.setMonth(date.month());
        vm.setDay(date.day());
        QCOMPARE(vm.isValid(), valid);
        QCOMPARE(vm.saveChanges(), saves);
        QCOMPARE(submitted, saves ? 1 : 0);
        // The message belongs to a refused save, not to isValid(): today's date is not valid, but
        // it saves and leaves no message.
        QCOMPARE(vm.errorMessage().isEmpty(), saves);
    }

    void genderStartsStoredAndSubmitsOnSave()
    {
        SettingsFixture f;
        f.prefs->setGender(Gender::female);
        QList<Gender> submitted;
        GenderDetailsViewModel vm;
        vm.setOnSubmit([&](Gender g) { submitted.append(g); });
        vm.setEnvironment(&f.environment);
        vm.setServices(&f.services);
        QCOMPARE(vm.gender(), QStringLiteral("Female"));
        QCOMPARE(vm.options(), (QStringList { "Male", "Female", "Other" }));
        vm.select(QStringLiteral("Other"));
        vm.select(QStringLiteral("Other"));
        // A name outside options() is ignored, so the choice stays on "Other".
        vm.select(QStringLiteral("nonsense"));
        QVERIFY(submitted.isEmpty());
        QCOMPARE(vm.gender(), QStringLiteral("Other"));
        vm.saveChanges();
        QCOMPARE(submitted, QList<Gender> { Gender::other });
        // Counts the three select() calls and the save together: four calls give three impacts, so
        // not each of them is felt.
        QCOMPARE(f.haptics.countOf(Haptics::LightImpact), 3);
    }

    void goalHeadline_data()
    {
        QTest::addColumn<qint64>("weight");
        QTest::addColumn<qint64>("goal");
        QTest::addColumn<qint64>("offset");
        QTest::addColumn<QString>("headline");
        QTest::addColumn<QString>("value");
        QTest::addColumn<qint64>("submitted");
        QTest::newRow("maintain") << qint64(80) << qint64(80) << qint64(0) << "Maintain weight"
                                  << "80 lbs" << qint64(80);
        QTest::newRow("lose") << qint64(80) << qint64(70) << qint64(-10) << "Lose weight"
                              << "70 lbs" << qint64(70);
        QTest::newRow("gain") << qint64(80) << qint64(81) << qint64(1) << "Gain weight"
                              << "81 lbs" << qint64(81);
        // The offset is goal minus weight and is not clamped: -5 - 80 = -85. Only the weight shown
        // and the one submitted stop at 0.
        QTest::newRow("below zero clamps") << qint64(80) << qint64(-5) << qint64(-85) << "Lose weight"
                                           << "0 lbs" << qint64(0);
    }

    void goalHeadline()
    {
        QFETCH(qint64, weight);
        QFETCH(qint64, goal);
        QFETCH(qint64, offset);
        QFETCH(QString, headline);
        QFETCH(QString, value);
        QFETCH(qint64, submitted);
        SettingsFixture f;
        // The arguments after the unit are height, current weight and goal weight.
        f.setProfile(MeasurementType::imperial, 66, weight, goal);
        QList<qint64> goals;
        UpdateGoalViewModel vm;
        // The page hands its goal to this callback and gets a SaveRefusal back; a
        // default-constructed one is returned here.
        UpdateGoalPageLink link { [&](qint64 g) {
            goals.append(g);
            return SaveRefusal();
        } };
        vm.setLink(QVariant::fromValue(link));
        vm.setEnvironment(&f.environment);
        vm.setServices(&f.services);
        QCOMPARE(vm.offset(), offset);
        QCOMPARE(vm.headline(), headline);
        QCOMPARE(vm.valueText(), value);
        // The existing text shows the current weight, not the stored goal.
        QCOMPARE(vm.existingText(), QString::number(weight) + " lbs");
        // Loading the page must not submit anything; the goal goes out once, when done() is
        // called.
        QVERIFY(goals.isEmpty());
        vm.done();
        QCOMPARE(goals, QList<qint64> { submitted });
    }

    void goalFollowsTheRuler()
    {
        SettingsFixture f;
        f.setProfile(MeasurementType::metric, 170, 80, 70);
        UpdateGoalViewModel vm;
        vm.setEnvironment(&f.environment);
        vm.setServices(&f.services);
        // The page starts at 70 - 80 = -10, so one step up is -9 and shows 80 - 9 = 71 kg.
        vm.setOffset(vm.offset() + 1);
        QCOMPARE(vm.valueText(), QStringLiteral("71 kg"));
        // An offset counts from the current weight, not from the last position: 80 - 20 = 60,
        // whatever was set before.
        vm.setOffset(-20);
        QCOMPARE(vm.valueText(), QStringLiteral("60 kg"));
        QCOMPARE(f.prefs->goal(), 70); // nothing stored by the page itself
    }
};

QTEST_MAIN(TestEditPages)
#include "tst_editpages.moc"
