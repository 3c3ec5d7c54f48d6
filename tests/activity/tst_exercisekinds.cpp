/*
 * Pins the numbers and words that the exercise pages build on to tables written out by hand, so
 * that a changed slope, threshold or text fails at a named row. Each slot ending in _data fills
 * the table for the slot of the same name, which then runs once per row. Kinds and levels stand in
 * the tables as raw texts and go through fromRaw, so most slots exercise that conversion as well.
 * No slot leaves state behind for another, so they can run in any order.
 */
#include <QtTest>

#include "activity/ExerciseKinds.h"
#include "activity/ExerciseMinutes.h"

#include <cmath>
#include <limits>

// The exercise vocabulary: MET lines per kind, intensity levels and their texts, the
// kinds' display data, and how the minutes field is read.
class TestExerciseKinds : public QObject
{
    Q_OBJECT

private slots:
    void metValues_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("met");
        // Builds the row's name from its values, as in "running at 0.25", so a failure names the
        // kind and the slider value.
        const auto row = [](const char *type, double x, double met) {
            QTest::addRow("%s at %g", type, x) << QString::fromLatin1(type) << x << met;
        };
        // Running follows two lines that meet at 0.5. The lower one rises by 12 per unit, from 3.5
        // to 9.5 at the middle; the upper one rises by 27, so 0.75 gives 9.5 + 0.25 * 27 = 16.25.
        row("running", 0, 3.5);
        row("running", 0.25, 6.5);
        row("running", 0.5, 9.5);
        row("running", 0.75, 16.25);
        row("running", 1, 23.0);
        // Values outside 0 to 1 are not clamped but follow the nearer line onwards: 1.5 gives 9.5
        // + 27 = 36.5, and -0.5 gives 3.5 - 6 = -2.5.
        row("running", 1.5, 36.5);
        row("running", -0.5, -2.5);
        // Lifting bends at the same point with gentler slopes, 3 below and 5 above: 0.25 gives 2 +
        // 0.75 = 2.75, and 0.75 gives 3.5 + 1.25 = 4.75.
        row("weightLifting", 0, 2.0);
        row("weightLifting", 0.25, 2.75);
        row("weightLifting", 0.5, 3.5);
        row("weightLifting", 0.75, 4.75);
        row("weightLifting", 1, 6.0);
        row("weightLifting", 1.5, 8.5);
        row("custom", 0, 0);
        row("custom", 0.5, 0);
        row("custom", 1, 0);
    }
    void metValues()
    {
        QFETCH(QString, type);
        QFETCH(double, x);
        QFETCH(double, met);
        // The optional is dereferenced unchecked, so a row's type must be the exact raw text of a
        // kind.
        QCOMPARE(MetCalculations::met(*fromRaw<ExerciseType>(type), x), met);
    }

    void metOfNaNTakesTheUpperLine()
    {
        // NaN fails x < 0.5, so it takes the second line and stays NaN, never the first.
        const double nan = std::numeric_limits<double>::quiet_NaN();
        QVERIFY(std::isnan(MetCalculations::met(ExerciseType::running, nan)));
        // A described workout has the constant 0 whatever the slider says; a product such as 0 *
        // NaN would have been NaN here.
        QCOMPARE(MetCalculations::met(ExerciseType::custom, nan), 0.0);
    }

    void levelOfSliderValue_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<QString>("level");
        QTest::newRow("0") << 0.0 << "low";
        // The rows stand close on both sides of each cut: low ends between 0.332 and 0.333, medium
        // between 0.665 and 0.666. The exact fractions 1/3 and 2/3 therefore belong to the upper
        // of their two levels.
        QTest::newRow("0.332") << 0.332 << "low";
        QTest::newRow("0.333") << 0.333 << "medium";
        QTest::newRow("one third is medium") << 1.0 / 3.0 << "medium";
        QTest::newRow("0.5") << 0.5 << "medium";
        QTest::newRow("0.665") << 0.665 << "medium";
        QTest::newRow("0.666") << 0.666 << "high";
        QTest::newRow("two thirds is high") << 2.0 / 3.0 << "high";
        QTest::newRow("1") << 1.0 << "high";
        // Values beyond the ends take the nearest level. NaN ends up as high, the level left over
        // when no "less than" comparison holds.
        QTest::newRow("above 1") << 1.7 << "high";
        QTest::newRow("below 0") << -0.2 << "low";
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << "high";
    }
    void levelOfSliderValue()
    {
        QFETCH(double, x);
        QFETCH(QString, level);
        QCOMPARE(rawValue(Intensities::fromSliderValue(x)), level);
    }

    void levelTexts_data()
    {
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("title");
        QTest::addColumn<double>("slider");
        QTest::addColumn<QString>("description");
        QTest::newRow("high run") << "high"
                                  << "running"
                                  << "High" << 1.0 << "Sprinting - 14 mph (4 minute miles)";
        QTest::newRow("medium run") << "medium"
                                    << "running"
                                    << "Medium" << 0.5 << "Jogging - 6 mph (10 minute miles)";
        QTest::newRow("low run") << "low"
                                 << "running"
                                 << "Low" << 0.0 << "Chill walk - 3 mph (20 minute miles)";
        QTest::newRow("high lift") << "high"
                                   << "weightLifting"
                                   << "High" << 1.0 << "Training to failure, breathing heavily";
        QTest::newRow("medium lift") << "medium"
                                     << "weightLifting"
                                     << "Medium" << 0.5 << "Breaking a sweat, many reps";
        QTest::newRow("low lift") << "low"
                                  << "weightLifting"
                                  << "Low" << 0.0 << "Not breaking a sweat, giving little effort";
        // A described workout shares the lifting texts, since its description matches the one of
        // the high lift above.
        QTest::newRow("high described") << "high"
                                        << "custom"
                                        << "High" << 1.0 << "Training to failure, breathing heavily";
    }
    void levelTexts()
    {
        QFETCH(QString, level);
        QFETCH(QString, type);
        QFETCH(QString, title);
        QFETCH(double, slider);
        QFETCH(QString, description);
        const Intensity intensity = *fromRaw<Intensity>(level);
        // Title and slider value depend on the level alone; the description needs the kind too,
        // because a run is told in speeds and lifting in effort.
        QCOMPARE(Intensities::title(intensity), title);
        QCOMPARE(Intensities::sliderValue(intensity), slider);
        QCOMPARE(Intensities::description(intensity, *fromRaw<ExerciseType>(type)), description);
        // A level's own slider value classifies back as the level.
        QCOMPARE(Intensities::fromSliderValue(slider), intensity);
    }

    void rawTextsAreExact_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isKind");
        QTest::newRow("weightLifting") << "weightLifting" << true;
        QTest::newRow("custom") << "custom" << true;
        // Matching is exact: another letter case or a trailing space gives no kind, and the empty
        // text has no default either.
        QTest::newRow("letter case") << "WeightLifting" << false;
        QTest::newRow("Running") << "Running" << false;
        QTest::newRow("trailing space") << "running " << false;
        QTest::newRow("empty") << "" << false;
    }
    void rawTextsAreExact()
    {
        QFETCH(QString, text);
        QFETCH(bool, isKind);
        QCOMPARE(fromRaw<ExerciseType>(text).has_value(), isKind);
        QVERIFY(!fromRaw<Intensity>(text.toUpper()).has_value());
    }

    void kindsShowTheirElements_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("logIcon");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        QTest::newRow("running") << "running"
                                 << "RunningIcon"
                                 << "RunningIcon"
                                 << "Run"
                                 << "Running, jogging, sprinting, etc.";
        QTest::newRow("weightLifting") << "weightLifting"
                                       << "WeightLiftIcon"
                                       << "WeightLiftIcon"
                                       << "Weight lifting"
                                       << "Machines, free weights, etc.";
        // A logged described workout shows the lifting icon, its chooser card another.
        QTest::newRow("custom") << "custom"
                                << "DescribeIcon"
                                << "WeightLiftIcon"
                                << "Describe"
                                << "Write your workout in text";
    }
    void kindsShowTheirElements()
    {
        QFETCH(QString, type);
        const ExerciseElement element = exerciseElement(*fromRaw<ExerciseType>(type));
        // QTEST compares with the column of the given name in the current row, so these columns
        // need no QFETCH.
        QTEST(element.icon, "icon");
        QTEST(element.shownLogIcon(), "logIcon");
        QTEST(element.title, "title");
        QTEST(element.subtitle, "subtitle");
    }

    void chooserOrder()
    {
        // Lists compare element by element, so this fixes the order as well as the members; the
        // levels run from high down to low.
        QCOMPARE(allExerciseTypes(),
            (QList<ExerciseType> {
                ExerciseType::running, ExerciseType::weightLifting, ExerciseType::custom }));
        QCOMPARE(
            Intensities::all(), (QList<Intensity> { Intensity::high, Intensity::medium, Intensity::low }));
    }

    void minutes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("duration");
        QTest::addColumn<bool>("saveable");
        QTest::newRow("15") << "15" << qint64(15) << true;
        QTest::newRow("1") << "1" << qint64(1) << true;
        QTest::newRow("1440") << "1440" << qint64(1440) << true;
        // The cap works from above only. 5000 becomes 1440 and can be saved, while -30 further
        // down stays -30 and is refused by the save rule instead.
        QTest::newRow("capped at a day") << "5000" << qint64(1440) << true;
        QTest::newRow("plus sign") << "+45" << qint64(45) << true;
        QTest::newRow("leading zeros") << "007" << qint64(7) << true;
        QTest::newRow("empty") << "" << qint64(0) << false;
        QTest::newRow("zero") << "0" << qint64(0) << false;
        QTest::newRow("negative") << "-30" << qint64(-30) << false;
        // A text that is not wholly a number gives 0 instead of its readable start, so "12a" does
        // not become 12; the leading space below is not trimmed either.
        QTest::newRow("letters") << "12a" << qint64(0) << false;
        QTest::newRow("decimal") << "1.5" << qint64(0) << false;
        QTest::newRow("space") << " 30" << qint64(0) << false;
        QTest::newRow("sign only") << "-" << qint64(0) << false;
        QTest::newRow("two signs") << "+-3" << qint64(0) << false;
        // The largest 64-bit number is still read and then capped to 1440. One more no longer
        // fits, counts as unreadable and gives 0, so an overflow cannot wrap round to a saveable
        // value.
        QTest::newRow("largest 64-bit") << "9223372036854775807" << qint64(1440) << true;
        QTest::newRow("overflow") << "9223372036854775808" << qint64(0) << false;
        // The lowest 64-bit number is read and passed on unchanged, as negatives are; one less
        // does not fit and gives 0.
        QTest::newRow("lowest 64-bit")
            << "-9223372036854775808" << std::numeric_limits<qint64>::min() << false;
        QTest::newRow("below lowest") << "-9223372036854775809" << qint64(0) << false;
        // Only the ASCII digits are read: these two are Arabic-Indic digits, and they give 0.
        QTest::newRow("other digits") << QStringLiteral("\u0663\u0660") << qint64(0) << false;
    }
    void minutes()
    {
        QFETCH(QString, text);
        QFETCH(qint64, duration);
        QFETCH(bool, saveable);
        QCOMPARE(ExerciseMinutes::duration(text), duration);
        // Save stays off with a reason exactly when the duration is not 1 to 1440 minutes.
        QCOMPARE(ExerciseMinutes::saveBlockedReason(text).isEmpty(), saveable);
    }
};

// The guiless main starts a QCoreApplication, so nothing here may need a window or a font.
QTEST_GUILESS_MAIN(TestExerciseKinds)
#include "tst_exercisekinds.moc"
