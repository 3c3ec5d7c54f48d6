/*
 * Checks StepsAndExerciseModel through its setters and getters alone, with no window. Qt Test
 * calls each _data function first to fill a table, then runs the test of the same name once for
 * each row, fetching the columns by name. Each run builds a new model, so no state passes from one
 * row to the next. The two static helpers build the inputs for the tables.
 */
#include <QtTest>

#include "activity/StepsAndExerciseModel.h"

// The steps-and-exercise card's figures: bar heights, weekday letters, the calories rows
// and the health score taken from the day's summary.
class TestStepsCard : public QObject
{
    Q_OBJECT

    static QVariantList list(std::initializer_list<double> values)
    {
        QVariantList out;
        for (const double v : values)
            out.append(v);
        return out;
    }

    static Exercise exercise(const char *name, ExerciseType type, bool external, qint64 calories)
    {
        Exercise e;
        // A null name leaves the exercise unnamed, which is how the rows test gets its row
        // labelled "Run" from the type.
        if (name)
            e.name = QString::fromLatin1(name);
        e.type = type;
        e.id = QUuid::createUuid();
        // These figures are the same for external exercises too, so a computed 105 would show up
        // if the model ignored externalCalories.
        e.duration = 10;
        e.met = 6;
        e.weight = 100;
        if (external) {
            e.source = Exercise::DataSource::external;
            e.externalCalories = calories;
        }
        return e;
    }

private slots:
    void bars_data()
    {
        QTest::addColumn<QVariantList>("steps");
        QTest::addColumn<QVariantList>("fractions");
        QTest::newRow("all zero") << list({ 0, 0, 0, 0, 0, 0, 0 }) << list({ 0, 0, 0, 0, 0, 0, 0 });
        // Each bar is its day's share of the largest day: 5000 / 10000 gives 0.5, and the largest
        // itself gives 1.
        QTest::newRow("busiest fills")
            << list({ 0, 0, 5000, 0, 0, 0, 10000 }) << list({ 0, 0, 0.5, 0, 0, 0, 1 });
        // A largest value under 1 draws no bars: 0.5 / 0.5 would otherwise fill the first one.
        QTest::newRow("largest below one")
            << list({ 0.5, 0, 0, 0, 0, 0, 0 }) << list({ 0, 0, 0, 0, 0, 0, 0 });
        // Missing days count as zero, so one value still yields seven fractions, with 4 / 4 = 1
        // first.
        QTest::newRow("short list") << list({ 4 }) << list({ 1, 0, 0, 0, 0, 0, 0 });
    }
    void bars()
    {
        QFETCH(QVariantList, steps);
        StepsAndExerciseModel model;
        model.setWeekSteps(steps);
        QTEST(model.barFractions(), "fractions");
    }

    void weekdayLetters_data()
    {
        QTest::addColumn<QVariant>("index");
        QTest::addColumn<QString>("letters");
        // The letters are rotated so that the selected day comes last. Index 0 is Sunday, so 3 is
        // Wednesday and the row starts at Thursday: T F S S M T W.
        QTest::newRow("wednesday") << QVariant(3) << "TFSSMTW";
        QTest::newRow("sunday") << QVariant(0) << "MTWTFSS";
        QTest::newRow("saturday") << QVariant(6) << "SMTWTFS";
        QTest::newRow("none: as for sunday") << QVariant::fromValue(nullptr) << "MTWTFSS";
        QTest::newRow("out of range: unrotated") << QVariant(9) << "SMTWTFS";
        QTest::newRow("C locale reads as English") << QVariant(3) << "TFSSMTW";
    }
    void weekdayLetters()
    {
        QFETCH(QVariant, index);
        StepsAndExerciseModel model;
        // The row's tag picks the locale: a capital C at its start selects the C locale, so
        // renaming a row can change what it tests.
        model.setLocale(QString::fromLatin1(QTest::currentDataTag()).startsWith(u'C')
                ? QLocale::c()
                : QLocale(QLocale::English, QLocale::UnitedStates));
        model.setSelectedWeekdayIndex(index);
        QTEST(model.weekdayLetters().join(QString()), "letters");
    }

    void rows_data()
    {
        QTest::addColumn<QVariantList>("exercises");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("icons");
        QTest::addColumn<QList<qint64>>("calories");
        const Exercise run = exercise(nullptr, ExerciseType::running, false, 0); // 6 x 3.5 x 100 / 200 x 10
        const Exercise described = exercise("Rowing hard", ExerciseType::custom, false, 0);
        const Exercise workout = exercise("Cycling", ExerciseType::custom, true, 321);
        QTest::newRow("none") << QVariantList {} << QStringList { "Steps" } << QStringList { "RunningIcon" }
                              << QList<qint64> { 40 };
        QTest::newRow("unnamed run and a health workout")
            << QVariantList { QVariant::fromValue(run), QVariant::fromValue(workout) }
            << QStringList { "Steps", "Run", "Cycling" }
            << QStringList { "RunningIcon", "RunningIcon", "HealthKitLogo" }
            << QList<qint64> { 40, 105, 321 };
        // Exercises keep their given order after the Steps row, and the third, with its 321, is
        // dropped.
        QTest::newRow("only the first two") << QVariantList { QVariant::fromValue(described),
            QVariant::fromValue(run), QVariant::fromValue(workout) }
                                            << QStringList { "Steps", "Rowing hard", "Run" }
                                            << QStringList { "RunningIcon", "WeightLiftIcon", "RunningIcon" }
                                            << QList<qint64> { 40, 105, 105 };
    }
    void rows()
    {
        QFETCH(QVariantList, exercises);
        QFETCH(QStringList, names);
        QFETCH(QStringList, icons);
        QFETCH(QList<qint64>, calories);
        StepsAndExerciseModel model;
        // The two totals differ so that a mix-up shows: the Steps row must take the 40 from
        // walking, and burnedCalories() the 999.
        model.setSummary(
            { { QStringLiteral("burnedCalories"), 999 }, { QStringLiteral("burnedCaloriesByWalking"), 40 } });
        model.setExercises(exercises);
        const QVariantList rows = model.burnedRows();
        // A failed QCOMPARE returns from the test, so the loop below never indexes past the
        // expected lists.
        QCOMPARE(rows.size(), names.size());
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const QVariantMap row = rows[i].toMap();
            QCOMPARE(row.value("name").toString(), names[i]);
            QCOMPARE(row.value("icon").toString(), icons[i]);
            QCOMPARE(row.value("calories").toLongLong(), calories[i]);
            QCOMPARE(row.value("ownColors").toBool(), icons[i] == QLatin1String("HealthKitLogo"));
        }
        QCOMPARE(model.burnedCalories(), qint64(999));
    }

    void noSummaryShowsZerosAndNoScore()
    {
        StepsAndExerciseModel model;
        QCOMPARE(model.burnedCalories(), qint64(0));
        QCOMPARE(model.burnedRows().first().toMap().value("calories").toLongLong(), qint64(0));
        // The missing score must be a null variant, since converting it to a number would give 0
        // and look like a real score.
        QVERIFY(model.healthScore().isNull());
        model.setSummary({ { QStringLiteral("averageHealthScore"), 7 } });
        QCOMPARE(model.healthScore().toLongLong(), qint64(7));
    }
};

QTEST_GUILESS_MAIN(TestStepsCard)
#include "tst_stepscard.moc"
