#include "WidgetFixture.h"

#include "home/DaySummary.h"
#include "home/SummaryCardModels.h"
#include "model/DayFigures.h"
#include "model/DetailInfoWidgetData.h"
#include "model/Numbers.h"
#include "platform/KeyValueSuite.h"
#include "services/Preferences.h"
#include "settings/ProfileViewModel.h"
#include "settings/SettingsServices.h"
#include "widget/DataManager.h"
#include "widget/WidgetDataLoader.h"
#include "widget/WidgetHealth.h"

#include <QTest>

#include <limits>

namespace {

constexpr qint64 kTop = std::numeric_limits<qint64>::max();

// One food as the user logged it: calories and grams per serving, and the servings.
struct LoggedFood
{
    qint64 calories = 0;
    double quantity = 1;
    qint64 protein = 0;
    qint64 carbs = 0;
    qint64 fats = 0;
};

// A day as stored and recorded, and its figures worked out by hand.
struct Day
{
    QList<LoggedFood> foods;
    QList<qint64> runMinutes; // each a run at MET 9.5 for 70 kg: 30 minutes burn 349
    std::optional<double> workoutEnergy; // a workout in the health data, with one step
    qint64 steps = 0; // walked by 180 cm and 80 kg: 10,000 burn 454
    DayGoals goals { 2000, 60, 90, 30 };

    qint64 eaten = 0;
    qint64 burned = 0;
    qint64 leftAdded = 0; // burned calories added to the budget
    qint64 leftNotAdded = 0;
    qint64 proteinLeft = 0;
    qint64 carbsLeft = 0;
    qint64 fatsLeft = 0;
};

} // namespace

Q_DECLARE_METATYPE(Day)

// The day's figures wherever the user reads them agree: the food rows of the log, home's
// calories and macronutrient cards, the settings page's widget previews and the widget
// program's report, on days with fractional servings, over budget, and at the 64-bit
// limits, with the burned-calories preference on and off. Each place's figures come from
// that place's own code over the same stored day.
class TestDayFigures : public QObject
{
    Q_OBJECT

    const QTimeZone m_zone { QByteArray("Europe/Berlin") };
    FixedClock m_clock { QDateTime(QDate(2026, 3, 10), QTime(15, 0), m_zone), m_zone };

    QDateTime at(QTime time) const { return QDateTime(QDate(2026, 3, 10), time, m_zone); }

private slots:
    void figuresAgreeEverywhere_data()
    {
        QTest::addColumn<Day>("day");

        // 3 x 1.5 = 4.5 counts 5; 333 x 0.5 = 166.5 counts 167 (7.5 g, 4.5 g and 3.5 g of
        // nutrients count 8, 5 and 4); 200 x 2.25 = 450 (22.5 g, 45 g, 11.25 g count 23, 45, 11).
        Day fractional;
        fractional.foods = { { 3, 1.5 }, { 333, 0.5, 15, 9, 7 }, { 200, 2.25, 10, 20, 5 } };
        fractional.runMinutes = { 30 };
        fractional.eaten = 622;
        fractional.burned = 349;
        fractional.leftAdded = 2000 - (622 - 349);
        fractional.leftNotAdded = 2000 - 622;
        fractional.proteinLeft = 60 - 31;
        fractional.carbsLeft = 90 - 50;
        fractional.fatsLeft = 30 - 15;
        QTest::newRow("fractional servings") << fractional;

        Day over;
        over.foods = { { 1300, 1, 20, 30, 10 }, { 500, 2, 5, 6, 7 } };
        over.workoutEnergy = 250.9;
        over.goals = { 2000, 20, 40, 30 };
        over.eaten = 2300;
        over.burned = 250;
        over.leftAdded = -50;
        over.leftNotAdded = -300;
        over.proteinLeft = -10;
        over.carbsLeft = -2;
        over.fatsLeft = 6;
        QTest::newRow("over budget, and over on two nutrients") << over;

        Day burnedMore;
        burnedMore.foods = { { 100, 1, 5, 10, 2 } };
        burnedMore.runMinutes = { 30 };
        burnedMore.steps = 10000;
        burnedMore.eaten = 100;
        burnedMore.burned = 349 + 454;
        burnedMore.leftAdded = 2000 - (100 - 803);
        burnedMore.leftNotAdded = 1900;
        burnedMore.proteinLeft = 55;
        burnedMore.carbsLeft = 80;
        burnedMore.fatsLeft = 28;
        QTest::newRow("more burned than eaten, by a run and by steps") << burnedMore;

        Day empty;
        empty.goals = { 1800, 0, 90, 30 };
        empty.leftAdded = 1800;
        empty.leftNotAdded = 1800;
        empty.carbsLeft = 90;
        empty.fatsLeft = 30;
        QTest::newRow("nothing logged, a nutrient goal of 0") << empty;

        // A serving's figures are stored in 32 bits, but its servings are not: a food whose
        // totals pass the 64-bit range counts at the limit, and so does the day's sum; what
        // is left is then as far below the goal as a whole number goes.
        const qint64 int32Top = std::numeric_limits<qint32>::max();
        Day eatenAtLimit;
        eatenAtLimit.foods = { { int32Top, 1e10, int32Top, 0, 0 }, { 10, 1 } };
        eatenAtLimit.eaten = kTop;
        eatenAtLimit.leftAdded = 2000 - kTop;
        eatenAtLimit.leftNotAdded = 2000 - kTop;
        eatenAtLimit.proteinLeft = 60 - kTop;
        eatenAtLimit.carbsLeft = 90;
        eatenAtLimit.fatsLeft = 30;
        QTest::newRow("eaten at the 64-bit limit") << eatenAtLimit;

        // A workout a health file reports as 1e300 kcal counts at the limit; added back to
        // the budget, what is left is held there too instead of turning negative.
        Day burnedAtLimit;
        burnedAtLimit.foods = { { 500, 1 } };
        burnedAtLimit.workoutEnergy = 1e300;
        burnedAtLimit.eaten = 500;
        burnedAtLimit.burned = kTop;
        burnedAtLimit.leftAdded = kTop;
        burnedAtLimit.leftNotAdded = 1500;
        burnedAtLimit.proteinLeft = 60;
        burnedAtLimit.carbsLeft = 90;
        burnedAtLimit.fatsLeft = 30;
        QTest::newRow("burned at the 64-bit limit") << burnedAtLimit;
    }

    void figuresAgreeEverywhere()
    {
        QFETCH(Day, day);

        WidgetAppGroup group(&m_clock);
        group.store();
        for (const LoggedFood &food : day.foods)
            group.addFood(at(QTime(9, 0)), food.calories, food.quantity, food.protein, food.carbs, food.fats);
        for (const qint64 minutes : day.runMinutes)
            group.addExercise(at(QTime(7, 0)), 9.5, 70, minutes);
        if (day.workoutEnergy || day.steps > 0)
            group.addHealth(day.workoutEnergy ? qMax<qint64>(day.steps, 1) : day.steps, at(QTime(6, 0)),
                day.workoutEnergy);

        // The food rows: each row's figures as the log shows them, summed.
        const std::optional<CoreDataManager::TodayRows> rows
            = CoreDataManager(group.sources().storePath).fetchToday(m_clock);
        QVERIFY(rows);
        QCOMPARE(rows->foods.size(), day.foods.size());
        qint64 rowCalories = 0;
        qint64 rowProtein = 0;
        for (const Food &food : rows->foods) {
            rowCalories = Numbers::add(rowCalories, food.totalCalories());
            rowProtein = Numbers::add(rowProtein, food.totalProtein());
        }
        QCOMPARE(rowCalories, day.eaten);
        QCOMPARE(rowProtein, Numbers::subtract(day.goals.protein, day.proteinLeft));

        // Home's day summary of the same rows, the health data's workouts and the steps.
        const WidgetHealth::Today health = WidgetHealth(group.sources().healthPath).readToday(m_clock);
        const DayFigureInputs inputs { .body = WalkingCalories::Body::in(MeasurementType::metric, 80, 180),
            .pastMonthSteps = { { 34, day.steps } },
            .stepsGranted = true,
            .dayOffset = 0 };
        const SummaryData summary
            = DaySummary::daySummary(rows->foods, rows->exercises + health.workouts, inputs);
        QCOMPARE(summary.totalCalories, day.eaten);
        QCOMPARE(summary.burnedCalories, day.burned);

        for (const bool addBurned : { false, true }) {
            const QString preference = addBurned ? QStringLiteral("on") : QStringLiteral("off");
            const qint64 left = addBurned ? day.leftAdded : day.leftNotAdded;
            group.writePreferences(onboardedPreferences({ { "isBurnedCalories", addBurned },
                { "calorieGoal", day.goals.calories }, { "proteinGoal", day.goals.protein },
                { "carbsGoal", day.goals.carbs }, { "fatsGoal", day.goals.fats },
                { "measurementType", QJsonObject { { "metric", QJsonObject {} } } }, { "height", 180 },
                { "weight", 80 } }));

            // Home's cards follow the preference.
            const CaloriesCardFigures card = CaloriesCardFigures::compute(
                summary.burnedCalories, summary.totalCalories, day.goals.calories, addBurned);
            QVERIFY2(card.caloriesLeft == left, qPrintable(preference));
            QCOMPARE(card.over, left < 0);
            QCOMPARE(card.figureText, QString::number(Numbers::magnitude(left)));
            const QList<std::tuple<qint64, qint64, qint64>> nutrients {
                { summary.totalProtein, day.goals.protein, day.proteinLeft },
                { summary.totalCarbs, day.goals.carbs, day.carbsLeft },
                { summary.totalFats, day.goals.fats, day.fatsLeft },
            };
            for (const auto &[eaten, goal, nutrientLeft] : nutrients) {
                const MacroCardFigures macro = MacroCardFigures::compute(eaten, goal);
                QCOMPARE(macro.over, goal > 0 && nutrientLeft < 0);
                QCOMPARE(macro.figureText,
                    goal > 0 ? QString::number(Numbers::magnitude(nutrientLeft)) + QStringLiteral("g")
                             : QString());
            }

            // The settings page's previews add what was burned whatever the preference says.
            Preferences preferences(KeyValueSuite::atPath(group.sources().suitePath));
            SettingsServices services;
            services.m_preferences = &preferences;
            services.clock = &m_clock;
            ProfileViewModel profile;
            profile.setServices(&services);
            profile.setSummary(&summary);
            const DetailInfoWidgetData preview = profile.widgetData();
            QVERIFY2(preview.caloriesLeft == day.leftAdded, qPrintable(preference));
            QCOMPARE(preview.totalCaloriesGoal, day.goals.calories);
            QCOMPARE(preview.proteinConsumed, summary.totalProtein);
            QCOMPARE(preview.carbConsumed, summary.totalCarbs);
            QCOMPARE(preview.fatConsumed, summary.totalFats);
            QCOMPARE(profile.caloriesLeft(), day.leftAdded);

            // The widget program follows the preference, in both sizes.
            const WidgetDataLoader loader(group.sources());
            const DetailInfoWidgetData medium = loader.loadDetailInfo().figures;
            const GeneralInfoData small = loader.loadGeneralInfo().figures;
            QVERIFY2(medium.caloriesLeft == left, qPrintable(preference));
            QCOMPARE(small.caloriesLeft, left);
            QCOMPARE(small.caloriesGoal, day.goals.calories);
            QCOMPARE(medium.proteinConsumed, Numbers::subtract(day.goals.protein, day.proteinLeft));
            QCOMPARE(medium.carbConsumed, Numbers::subtract(day.goals.carbs, day.carbsLeft));
            QCOMPARE(medium.fatConsumed, Numbers::subtract(day.goals.fats, day.fatsLeft));
            QCOMPARE(medium.proteinGoal, day.goals.protein);
        }
    }
};

QTEST_GUILESS_MAIN(TestDayFigures)
#include "tst_dayfigures.moc"
