/*
 * Checks how an exercise turns effort, weight and minutes into whole calories, how its type is
 * read from text, and how it sits beside food in one log list. The calorie rows, the equality
 * check and the log check build their records through one helper, which ties the source to whether
 * an external figure is given. No state is shared between the tests, so they can run in any order.
 */
#include <QtTest>

#include "model/Exercise.h"
#include "model/Loggable.h"

namespace {

// Each call makes a fresh id and reads the current time, so two calls with the same arguments
// still give unequal records.
Exercise exercise(double met, double weight, qint64 duration, std::optional<qint64> external = std::nullopt)
{
    return Exercise { .duration = duration,
        .type = ExerciseType::running,
        .met = met,
        .weight = weight,
        .id = QUuid::createUuid(),
        .date = QDateTime::currentDateTimeUtc(),
        .source = external ? Exercise::DataSource::external : Exercise::DataSource::native,
        .externalCalories = external };
}

} // namespace

// Calories burned, exercise type texts, and entries of the mixed daily log.
class TestExerciseRecord : public QObject
{
    Q_OBJECT
private slots:
    void calories_data()
    {
        QTest::addColumn<double>("met");
        QTest::addColumn<double>("weight");
        QTest::addColumn<qint64>("duration");
        QTest::addColumn<std::optional<qint64>>("external");
        QTest::addColumn<qint64>("expected");

        // Typed to match the column: test data must be streamed in exactly the declared type,
        // which a bare std::nullopt is not.
        const std::optional<qint64> none;
        // Worked as met x 3.5 x weight / 200 x minutes: 9.5 x 3.5 x 70 / 200 = 11.6375 a minute,
        // times 30 = 349.125, kept as 349.
        QTest::newRow("9.5 x 70 kg x 30 min = 349.125") << 9.5 << 70.0 << qint64(30) << none << qint64(349);
        QTest::newRow("3.5 x 81 kg x 45 min = 223.3") << 3.5 << 81.0 << qint64(45) << none << qint64(223);
        QTest::newRow("met 0") << 0.0 << 90.0 << qint64(60) << none << qint64(0);
        QTest::newRow("external figure wins")
            << 9.5 << 70.0 << qint64(30) << std::optional<qint64>(250) << qint64(250);
        // Presence decides, not the value: a zero treated as absent would give 349 here.
        QTest::newRow("external 0 still wins")
            << 9.5 << 70.0 << qint64(30) << std::optional<qint64>(0) << qint64(0);
        // Converting NaN to an integer is undefined in C++, so it has to be caught before the
        // result becomes whole.
        QTest::newRow("NaN weight gives 0") << 5.0 << std::nan("") << qint64(30) << none << qint64(0);
    }

    void calories()
    {
        QFETCH(double, met);
        QFETCH(double, weight);
        QFETCH(qint64, duration);
        QFETCH(std::optional<qint64>, external);
        QFETCH(qint64, expected);
        QCOMPARE(exercise(met, weight, duration, external).calories(), expected);
    }

    void typeTexts()
    {
        QCOMPARE(rawValue(ExerciseType::running), QStringLiteral("running"));
        QCOMPARE(rawValue(ExerciseType::weightLifting), QStringLiteral("weightLifting"));
        QCOMPARE(rawValue(ExerciseType::custom), QStringLiteral("custom"));
        QCOMPARE(fromRaw<ExerciseType>("weightLifting"), ExerciseType::weightLifting);
        // Matching is case-sensitive and a miss gives an empty result, whereas the stored-text
        // reader below turns a miss or absent text into custom.
        QVERIFY(!fromRaw<ExerciseType>("WeightLifting"));
        QCOMPARE(exerciseTypeFromStoredText(QStringLiteral("running")), ExerciseType::running);
        QCOMPARE(exerciseTypeFromStoredText(QStringLiteral("Running")), ExerciseType::custom);
        QCOMPARE(exerciseTypeFromStoredText(QStringLiteral("yoga")), ExerciseType::custom);
        QCOMPARE(exerciseTypeFromStoredText(std::nullopt), ExerciseType::custom);
    }

    void sourceTakesPartInEquality()
    {
        const Exercise a = exercise(3, 70, 20);
        // A copy keeps the id and date, leaving the source as the one difference once it is
        // changed below.
        Exercise b = a;
        QVERIFY(a == b);
        QCOMPARE(qHash(a), qHash(b));
        b.source = Exercise::DataSource::external;
        QVERIFY(!(a == b));
    }

    void logEntriesReadIdAndDate()
    {
        const Exercise run = exercise(9.5, 70, 30);
        // Dated a minute before the run, so an entry that read the wrong record's date would show.
        const Food meal {
            .id = QUuid::createUuid(), .date = run.date.addSecs(-60), .name = "Soup", .quantity = 1
        };
        QList<LogEntry> log { LogEntry(meal), LogEntry(run) };
        QCOMPARE(log[0].id(), meal.id);
        QCOMPARE(log[0].date(), meal.date);
        QVERIFY(log[0].isFood() && log[0].food() && !log[0].exercise());
        QCOMPARE(log[1].id(), run.id);
        QVERIFY(log[1].isExercise() && log[1].exercise()->calories() == 349);
    }
};

QTEST_GUILESS_MAIN(TestExerciseRecord)
#include "tst_exerciserecord.moc"
