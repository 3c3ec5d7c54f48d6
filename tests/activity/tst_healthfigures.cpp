/*
 * Checks the calorie estimate, the score model and the text lookups against tables of expected
 * values. Qt Test pairs slots by name: the one ending in _data fills the rows, then its partner
 * runs once per row, so both must be renamed together. Values are streamed in the order the
 * columns were added and fetched by name, and the type read must match the type declared. Rows
 * share no state.
 */
#include <QtTest>

#include "activity/HealthFigures.h"
#include "activity/HealthScoreModel.h"
#include "activity/WorkoutActivityNames.h"

// The walking estimate, the score bands and colours, and the workout names.
class TestHealthFigures : public QObject
{
    Q_OBJECT

private slots:
    // Row names put height before weight, as in 180/80, but the columns take weight first. Both
    // are qint64, so a swapped pair would compile and only show as a wrong kcal.
    void caloriesFromSteps_data()
    {
        QTest::addColumn<bool>("metric");
        QTest::addColumn<qint64>("weight");
        QTest::addColumn<qint64>("height");
        QTest::addColumn<qint64>("steps");
        QTest::addColumn<qint64>("kcal");
        QTest::newRow("metric 180/80, 8000")
            << true << qint64(80) << qint64(180) << qint64(8000) << qint64(363);
        // By the row above a step is worth about 363 / 8000 = 0.045 kcal, so a single one gives 0
        // in the whole-number result.
        QTest::newRow("metric 180/80, 1") << true << qint64(80) << qint64(180) << qint64(1) << qint64(0);
        QTest::newRow("metric 180/80, 0") << true << qint64(80) << qint64(180) << qint64(0) << qint64(0);
        QTest::newRow("metric 170/70, 10000")
            << true << qint64(70) << qint64(170) << qint64(10000) << qint64(375);
        // 120 lb is 54 kg and 66 in is 167 cm, each truncated before the formula.
        QTest::newRow("imperial defaults")
            << false << qint64(120) << qint64(66) << qint64(10000) << qint64(284);
        // A height or weight of 0 must give 0 kcal even for 10000 steps, not an estimate from the
        // other value alone.
        QTest::newRow("no height") << true << qint64(80) << qint64(0) << qint64(10000) << qint64(0);
        QTest::newRow("no weight") << true << qint64(0) << qint64(180) << qint64(10000) << qint64(0);
    }
    void caloriesFromSteps()
    {
        QFETCH(bool, metric);
        QFETCH(qint64, weight);
        QFETCH(qint64, height);
        QFETCH(qint64, steps);
        QFETCH(qint64, kcal);
        QCOMPARE(HealthFigures::caloriesBurnedFromSteps(
                     steps, metric ? MeasurementType::metric : MeasurementType::imperial, weight, height),
            kcal);
    }

    // The rows sit on both sides of each colour change: 3 is red and 4 yellow, 6 is yellow and 7
    // green. The fraction is the score divided by 10.
    void scoreBands_data()
    {
        QTest::addColumn<QVariant>("score");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("color");
        QTest::addColumn<double>("fraction");
        // A null variant means no score. That differs from the score 0 below: both have an empty
        // bar, but this one is gray and has its own text.
        QTest::newRow("none") << QVariant::fromValue(nullptr) << "No data"
                              << "gray" << 0.0;
        QTest::newRow("0") << QVariant(0) << "0/10"
                           << "HealthScoreRedColor" << 0.0;
        // Scores below zero are not clamped: -2 keeps its sign in the text and gives a fraction of
        // -0.2.
        QTest::newRow("negative") << QVariant(-2) << "-2/10"
                                  << "HealthScoreRedColor" << -0.2;
        QTest::newRow("3") << QVariant(3) << "3/10"
                           << "HealthScoreRedColor" << 0.3;
        QTest::newRow("4") << QVariant(4) << "4/10"
                           << "HealthScoreYellowColor" << 0.4;
        QTest::newRow("6") << QVariant(6) << "6/10"
                           << "HealthScoreYellowColor" << 0.6;
        QTest::newRow("7") << QVariant(7) << "7/10"
                           << "HealthScoreGreenColor" << 0.7;
        QTest::newRow("10") << QVariant(10) << "10/10"
                            << "HealthScoreGreenColor" << 1.0;
    }
    void scoreBands()
    {
        QFETCH(QVariant, score);
        HealthScoreModel model;
        model.setScore(score);
        QTEST(model.scoreText(), "text");
        QTEST(model.barColorName(), "color");
        QTEST(model.barFraction(), "fraction");
        QCOMPARE(model.hasScore(), !score.isNull());
    }

    // Scores 1 to 10 each have their own verdict, and those outside give two empty strings. Only
    // the opening words of an explanation are listed, so the rest can be reworded without touching
    // the rows.
    void bandTexts_data()
    {
        QTest::addColumn<qint64>("score");
        QTest::addColumn<QString>("verdict");
        QTest::addColumn<QString>("start");
        QTest::newRow("1") << qint64(1) << "Highly Unhealthy"
                           << "Overconsumption of this food";
        QTest::newRow("2") << qint64(2) << "Very Unhealthy"
                           << "This meal contains elements";
        QTest::newRow("3") << qint64(3) << "Unhealthy"
                           << "Regular consumption could";
        QTest::newRow("4") << qint64(4) << "Somewhat Unhealthy"
                           << "This meal includes aspects";
        QTest::newRow("5") << qint64(5) << "Moderately Healthy"
                           << "This meal is a mix";
        QTest::newRow("6") << qint64(6) << "Fairly Healthy"
                           << "This food has nutritional";
        QTest::newRow("7") << qint64(7) << "Healthy"
                           << "This meal is generally good";
        QTest::newRow("8") << qint64(8) << "Very Healthy"
                           << "High in beneficial nutrients";
        QTest::newRow("9") << qint64(9) << "Extremely Healthy"
                           << "This meal is excellent";
        QTest::newRow("10") << qint64(10) << "Optimal Health"
                            << "This is an ideal meal";
        QTest::newRow("11") << qint64(11) << ""
                            << "";
        QTest::newRow("0") << qint64(0) << ""
                           << "";
        QTest::newRow("-1") << qint64(-1) << ""
                            << "";
    }
    void bandTexts()
    {
        QFETCH(qint64, score);
        QFETCH(QString, verdict);
        QFETCH(QString, start);
        const auto [shownVerdict, explanation] = HealthFigures::bandTexts(score);
        QCOMPARE(shownVerdict, verdict);
        QCOMPARE(explanation.left(start.size()), start);
        // With an empty start, left(0) is empty too and the comparison above passes for any
        // explanation. This check makes sure that out-of-range scores get none.
        QCOMPARE(explanation.isEmpty(), start.isEmpty());
    }

    void workoutNames_data()
    {
        QTest::addColumn<qint64>("code");
        QTest::addColumn<QString>("name");
        // The order matters: a name's position, counted from 1, is its code, so Running, the 37th
        // entry, has code 37. Inserting or removing an entry shifts the codes of all that follow.
        const QStringList all = QStringLiteral(
            "American Football;Archery;Australian Football;Badminton;Baseball;Basketball;Bowling;Boxing;"
            "Climbing;Cricket;Cross Training;Curling;Cycling;Dance;Dance Inspired Training;Elliptical;"
            "Equestrian Sports;Fencing;Fishing;Functional Strength Training;Golf;Gymnastics;Handball;"
            "Hiking;Hockey;Hunting;Lacrosse;Martial Arts;Mind and Body;Mixed Metabolic Cardio Training;"
            "Paddle Sports;Play;Preparation and Recovery;Racquetball;Rowing;Rugby;Running;Sailing;"
            "Skating Sports;Snow Sports;Soccer;Softball;Squash;Stair Climbing;Surfing Sports;Swimming;"
            "Table Tennis;Tennis;Track and Field;Traditional Strength Training;Volleyball;Walking;"
            "Water Fitness;Water Polo;Water Sports;Wrestling;Yoga;Barre;Core Training;Cross Country Skiing;"
            "Downhill Skiing;Flexibility;High Intensity Interval Training;Jump Rope;Kickboxing;Pilates;"
            "Snowboarding;Stairs;Step Training;Wheelchair Walk Pace;Wheelchair Run Pace;Tai Chi;"
            "Mixed Cardio;Hand Cycling;Disc Sports;Fitness Gaming;Cardio Dance;Social Dance;Pickleball;"
            "Cooldown;Exercise;Swim Bike Run;Transition;Underwater Diving")
                                    .split(u';');
        for (qsizetype i = 0; i < all.size(); ++i)
            QTest::addRow("%lld", qint64(i + 1)) << qint64(i + 1) << all[i];
        // The list has 84 names, so 0 and 85 lie just outside it. Such codes fall back to
        // Exercise, which is also the regular name of code 81.
        QTest::newRow("0") << qint64(0) << "Exercise";
        QTest::newRow("-1") << qint64(-1) << "Exercise";
        QTest::newRow("85") << qint64(85) << "Exercise";
        QTest::newRow("other (3000)") << qint64(3000) << "Exercise";
    }
    void workoutNames()
    {
        QFETCH(qint64, code);
        QTEST(WorkoutActivityNames::name(code), "name");
    }

    // An activity text may be a code in digits or an identifier; 37 and running both give Running.
    // Identifiers match by exact case, and text that matches nothing gives Exercise.
    void activityTextsOfTheStore_data()
    {
        QTest::addColumn<QString>("activity");
        QTest::addColumn<QString>("name");
        QTest::newRow("code") << "37"
                              << "Running";
        QTest::newRow("identifier") << "running"
                                    << "Running";
        QTest::newRow("and in the identifier") << "mindAndBody"
                                               << "Mind and Body";
        QTest::newRow("stairs") << "stairs"
                                << "Stairs";
        QTest::newRow("stair climbing") << "stairClimbing"
                                        << "Stair Climbing";
        QTest::newRow("hiit") << "highIntensityIntervalTraining"
                              << "High Intensity Interval Training";
        QTest::newRow("other") << "other"
                               << "Exercise";
        QTest::newRow("unknown") << "parkour"
                                 << "Exercise";
        QTest::newRow("letter case differs") << "Running"
                                             << "Exercise";
        QTest::newRow("empty") << ""
                               << "Exercise";
    }
    void activityTextsOfTheStore()
    {
        QFETCH(QString, activity);
        QTEST(WorkoutActivityNames::nameOf(activity), "name");
    }
};

QTEST_GUILESS_MAIN(TestHealthFigures)
#include "tst_healthfigures.moc"
