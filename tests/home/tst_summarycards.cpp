/*
 * Checks the numbers and texts of the summary cards without any QML. Goals and totals go through
 * DayFigures::of, and the result is given either to CaloriesCardFigures::compute or, wrapped in a
 * QVariant, to the card models that QML binds to. The tables cover the space left, budgets that
 * are met or exceeded, missing goals and values at the 64-bit limit; a last test replaces the
 * figures of one living model several times.
 */
#include "home/SummaryCardModels.h"
#include "model/DayFigures.h"

#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <limits>
#include <tuple>

// The calories and macronutrient cards: figures, over-budget labels, the burned badge and
// ring fractions, including goals that are not set.
class TestSummaryCards : public QObject
{
    Q_OBJECT

private slots:
    // The figure is the distance from the goal: goal less eaten, plus burned when the preference
    // adds it. The ring is eaten less burned, divided by the goal, whatever the preference says.
    void calories_data()
    {
        QTest::addColumn<qint64>("burned");
        QTest::addColumn<qint64>("eaten");
        QTest::addColumn<qint64>("goal");
        QTest::addColumn<bool>("addBurned");
        QTest::addColumn<QString>("figure");
        QTest::addColumn<bool>("over");
        QTest::addColumn<bool>("badge");
        QTest::addColumn<double>("ring");
        QTest::addColumn<QString>("said"); // what a reader hears for the card

        // 2000 - 1500 + 300 = 800 left, and the ring is (1500 - 300) / 2000 = 0.6. The next row
        // drops the 300 from the figure, giving 500, but keeps the same ring.
        QTest::newRow("burned added") << 300LL << 1500LL << 2000LL << true << "800" << false << true << 0.6
                                      << "800 calories left, +300 burned";
        QTest::newRow("burned not added")
            << 300LL << 1500LL << 2000LL << false << "500" << false << false << 0.6 << "500 calories left";
        // 2000 - 2300 = -300 is shown as 300 with the over flag set, and the ring passes a full
        // turn: 2300 / 2000 = 1.15.
        QTest::newRow("over budget") << 0LL << 2300LL << 2000LL << true << "300" << true << false << 1.15
                                     << "300 calories over";
        // Reaching the goal is not yet over it; the flag needs at least one calorie more.
        QTest::newRow("exactly the goal")
            << 0LL << 2000LL << 2000LL << true << "0" << false << false << 1.0 << "0 calories left";
        // Eaten less burned is -300 here, so the ring is held at 0 instead of turning negative,
        // while the figure grows to 2000 - 500 + 800 = 2300.
        QTest::newRow("burned more than eaten, added") << 800LL << 500LL << 2000LL << true << "2300" << false
                                                       << true << 0.0 << "2300 calories left, +800 burned";
        QTest::newRow("burned more than eaten, not added")
            << 800LL << 500LL << 2000LL << false << "1500" << false << false << 0.0 << "1500 calories left";
        // The badge needs both the preference and a burned amount above 0.
        QTest::newRow("nothing burned, preference on")
            << 0LL << 100LL << 2000LL << true << "1900" << false << false << 0.05 << "1900 calories left";
        QTest::newRow("no grouping") << 0LL << 0LL << 12345LL << true << "12345" << false << false << 0.0
                                     << "12345 calories left";
        // Without a goal there is no figure and an empty ring, yet the burned badge remains.
        QTest::newRow("goal 0") << 100LL << 500LL << 0LL << true << "" << false << true << 0.0
                                << "No calorie goal, +100 burned";
        QTest::newRow("negative goal")
            << 0LL << 500LL << -10LL << false << "" << false << false << 0.0 << "No calorie goal";
        // A figure a health file can reach: held at the 64-bit limit, never wrapped around
        // into the other sign.
        const qint64 top = std::numeric_limits<qint64>::max();
        // 2000 plus the largest 64-bit value does not fit, so the figure stays at that value. The
        // single arg() call fills both %1 places.
        QTest::newRow("burned at the limit")
            << top << 0LL << 2000LL << true << QString::number(top) << false << true << 0.0
            << QStringLiteral("%1 calories left, +%1 burned").arg(top);
    }

    void calories()
    {
        QFETCH(qint64, burned);
        QFETCH(qint64, eaten);
        QFETCH(qint64, goal);
        QFETCH(bool, addBurned);
        QFETCH(QString, figure);
        QFETCH(bool, over);
        QFETCH(bool, badge);
        QFETCH(double, ring);
        QFETCH(QString, said);

        const CaloriesCardFigures f = CaloriesCardFigures::compute(DayFigures::of({ .calories = goal },
            { .burnedCalories = burned, .totalCalories = eaten }, burnedCaloriesAsPreferenceSays(addBurned)));
        QCOMPARE(f.figureText, figure);
        QCOMPARE(f.over, over);
        QCOMPARE(f.badgeVisible, badge);
        // Compared for hidden badges as well: the text is filled in whether or not the badge
        // shows.
        QCOMPARE(f.badgeText, QStringLiteral("+") + QString::number(burned));
        // A goal of 0 must not let a division by zero through to the ring.
        QVERIFY(std::isfinite(f.ringFraction));
        QVERIFY2(qAbs(f.ringFraction - ring) < 1e-9, qPrintable(QString::number(f.ringFraction)));
        QCOMPARE(f.readerName, said);
        // The model hands QML the same name.
        CaloriesCardModel model;
        // Goes through the QVariant setter that QML uses, so the model has to unpack the figures
        // before it can name them.
        model.setFigures(QVariant::fromValue(
            DayFigures::of({ .calories = goal }, { .burnedCalories = burned, .totalCalories = eaten },
                burnedCaloriesAsPreferenceSays(addBurned))));
        QCOMPARE(model.readerName(), said);
    }

    // The figure is the goal less the eaten grams, without its sign: 60 - 15 = 45 left, and 60 -
    // 75 = -15 becomes 15 over with a ring of 75 / 60 = 1.25.
    void macro_data()
    {
        QTest::addColumn<qint64>("eaten");
        QTest::addColumn<qint64>("goal");
        QTest::addColumn<QString>("figure");
        QTest::addColumn<bool>("over");
        QTest::addColumn<double>("ring");
        QTest::addColumn<QString>("said"); // what a reader hears after the nutrient's name and ": "

        QTest::newRow("left") << 15LL << 60LL << "45g" << false << 0.25 << "45g left";
        QTest::newRow("equal") << 60LL << 60LL << "0g" << false << 1.0 << "0g left";
        QTest::newRow("over, ring not clamped") << 75LL << 60LL << "15g" << true << 1.25 << "15g over";
        // Goals of 0 and below are treated alike, as not set.
        QTest::newRow("goal 0") << 20LL << 0LL << "" << false << 0.0 << "no goal";
        QTest::newRow("goal below 0") << 20LL << -5LL << "" << false << 0.0 << "no goal";
    }

    void macro()
    {
        QFETCH(qint64, eaten);
        QFETCH(qint64, goal);
        QFETCH(QString, figure);
        QFETCH(bool, over);
        QFETCH(double, ring);
        QFETCH(QString, said);

        // Each nutrient's card reads its own figures of the day's, by name.
        const QList<std::tuple<QString, QString, DayGoals>> nutrients {
            { QStringLiteral("protein"), QStringLiteral("Protein"), { .protein = goal } },
            { QStringLiteral("carb"), QStringLiteral("Carbs"), { .carbs = goal } },
            { QStringLiteral("fat"), QStringLiteral("Fat"), { .fats = goal } },
        };
        // Only the tested nutrient gets a goal and an eaten amount, the other two stay at 0. A
        // card that read another nutrient would find no goal and show an empty figure.
        for (const auto &[nutrient, shown, goals] : nutrients) {
            const DayFigures day = DayFigures::of(goals,
                { .totalProtein = nutrient == "protein" ? eaten : 0,
                    .totalCarbs = nutrient == "carb" ? eaten : 0,
                    .totalFats = nutrient == "fat" ? eaten : 0 },
                BurnedCalories::added);
            MacroCardModel model;
            QSignalSpy changed(&model, &MacroCardModel::changed);
            model.setNutrient(nutrient);
            model.setName(shown);
            model.setFigures(QVariant::fromValue(day));
            QCOMPARE(model.figureText(), figure);
            QCOMPARE(model.over(), over);
            QVERIFY(std::isfinite(model.ringFraction()));
            QVERIFY(qAbs(model.ringFraction() - ring) < 1e-9);
            QCOMPARE(model.readerName(), shown + QStringLiteral(": ") + said);
            // Asks for at least one signal, as three setters ran and their separate signals are
            // not counted.
            QVERIFY(!changed.isEmpty());
        }
    }

    // The QML-facing model follows the figures it is handed, as the value or by name.
    void caloriesModelFollowsTheFigures()
    {
        CaloriesCardModel model;
        QSignalSpy changed(&model, &CaloriesCardModel::changed);
        const SummaryData totals { .burnedCalories = 300, .totalCalories = 1500 };
        model.setFigures(
            QVariant::fromValue(DayFigures::of({ .calories = 2000 }, totals, BurnedCalories::added)));
        QCOMPARE(model.figureText(), QStringLiteral("800"));
        QVERIFY(model.badgeVisible());
        model.setFigures(
            QVariant::fromValue(DayFigures::of({ .calories = 2000 }, totals, BurnedCalories::notAdded)));
        QCOMPARE(model.figureText(), QStringLiteral("500"));
        QVERIFY(!model.badgeVisible());
        // One signal for each of the two calls to setFigures so far.
        QCOMPARE(changed.size(), 2);
        // A map of the figures as QML would hand them: decimal text, every digit kept.
        model.setFigures(QVariantMap { { "totalCaloriesGoal", "2000" },
            { "caloriesLeft", "-9223372036854775807" }, { "totalCalories", "9223372036854775807" } });
        // Text is needed because a JavaScript number is exact only up to 2^53. The amount is the
        // lowest whose sign can be dropped within 64 bits; one less would have no positive
        // counterpart.
        QCOMPARE(model.figureText(), QStringLiteral("9223372036854775807"));
        QVERIFY(model.over());
        // None at all: nothing to draw against.
        model.setFigures(QVariant());
        // Clearing must also remove the previous figure, which would otherwise remain on the card.
        QCOMPARE(model.figureText(), QString());
        QVERIFY(!model.badgeVisible());
    }
};

// The models are plain objects, so a core application without a display is enough.
QTEST_GUILESS_MAIN(TestSummaryCards)
#include "tst_summarycards.moc"
