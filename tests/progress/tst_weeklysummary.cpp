/*
 * Checks how food entries are summed into a week of seven days and how InfoDataViewModel serves
 * that week to the chart. The first tests give entry lists straight to WeeklySummary::calculate,
 * along with a moment in the week wanted, the current moment and a time zone. The later ones put
 * foods into a scratch store and read the result through the model, with a fixed clock. Dates are
 * offsets from Sunday 13 December 2026 in New York time, so day 0 is the start of the current week
 * and negative days fall before it.
 */
#include <QtTest>

#include "StoreFixtures.h"
#include "model/Food.h"
#include "platform/Clock.h"
#include "progress/InfoDataViewModel.h"
#include "store/FoodActionsCoreData.h"

// Weekly nutrition: weeks from Sunday, averages over logged days, the change figure,
// the week captions, picking a day on the chart and following the store.
class TestWeeklySummary : public QObject
{
    Q_OBJECT

    const QTimeZone zone = QTimeZone("America/New_York");
    // Wednesday 16 December 2026; its week starts on Sunday the 13th.
    const QDateTime wednesday = QDateTime(QDate(2026, 12, 16), QTime(12, 0), QTimeZone("America/New_York"));

    // Offset 3 is Wednesday the 16th, and -1 is the Saturday of the week before.
    QDateTime at(int dayOffset, QTime time = QTime(12, 0)) const
    {
        return QDateTime(QDate(2026, 12, 13).addDays(dayOffset), time, zone);
    }
    static FoodEntryTotals food(const QDateTime &date, qint64 calories, qint64 grams = 10)
    {
        return { date, calories, grams, grams, grams };
    }
    // Takes no store argument: it writes to the shared controller, so a test creates its
    // ScopedStore before calling this. The quantity is 1, so the serving's calories count once.
    static void storeFood(
        const QDateTime &date, qint32 calories, qint32 protein = 10, qint32 carbs = 10, qint32 fats = 10)
    {
        Food f = sampleFood(QStringLiteral("Meal"), date);
        f.servingCalories = calories;
        f.quantity = 1;
        f.protein = protein;
        f.carbs = carbs;
        f.fats = fats;
        FoodActionsCoreData::addFood(*Shared<PersistenceController>::peek(), f);
    }

private slots:
    void dayPlacement_data()
    {
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<int>("day"); // -1: not in the selected week
        QTest::newRow("Sunday 00:00 is day 0") << at(0, QTime(0, 0)) << 0;
        // Saturday 23:59 in New York is already Sunday 04:59 in UTC, so a week split in UTC would
        // lose this entry.
        QTest::newRow("Saturday 23:59 is day 6") << at(6, QTime(23, 59)) << 6;
        QTest::newRow("next Sunday 00:00 is outside") << at(7, QTime(0, 0)) << -1;
        QTest::newRow("Saturday before is the previous week") << at(-1, QTime(23, 59)) << -1;
    }
    void dayPlacement()
    {
        QFETCH(QDateTime, date);
        QFETCH(int, day);
        const auto data = WeeklySummary::calculate({ food(date, 500) }, wednesday, wednesday, zone);
        // Checks all days, not just the expected one, so an entry counted twice or on a
        // neighbouring day fails. For -1 no id matches and every day has to be 0.
        for (const WeeklyDay &d : data.days)
            QCOMPARE(d.totalCalories, d.id == day ? 500 : 0);
        QCOMPARE(data.totalCalories, day >= 0 ? 500 : 0);
    }

    // Whatever the locale's first weekday, weeks start on Sunday.
    void weekStartsOnSunday_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QDate>("start");
        QTest::newRow("Sunday itself") << QDate(2026, 12, 13) << QDate(2026, 12, 13);
        QTest::newRow("Monday") << QDate(2026, 12, 14) << QDate(2026, 12, 13);
        QTest::newRow("Saturday") << QDate(2026, 12, 19) << QDate(2026, 12, 13);
        // 1 January 2027 is a Friday, so its week begins in the old year.
        QTest::newRow("across the new year") << QDate(2027, 1, 1) << QDate(2026, 12, 27);
    }
    void weekStartsOnSunday()
    {
        QFETCH(QDate, day);
        QFETCH(QDate, start);
        // German weeks start on Monday, so a week start taken from the locale would give another
        // date. The default applies to the whole process and is therefore set back to C
        // afterwards.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(WeekCalendar::weekStart(QDateTime(day, QTime(9, 0), zone), zone), start);
        QLocale::setDefault(QLocale::c());
    }

    void averagesAndChange_data()
    {
        QTest::addColumn<QList<FoodEntryTotals>>("foods");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("average");
        // An invalid variant means there is no change figure, which differs from a change of 0.
        QTest::addColumn<QVariant>("change");
        const auto f = [this](int day, qint64 kcal) { return food(at(day), kcal); };
        QTest::newRow("nothing at all") << QList<FoodEntryTotals> {} << qint64(0) << qint64(0) << QVariant();
        // The current average is 0 against 1800, a full drop of 100 %; only an empty previous week
        // takes the figure away.
        QTest::newRow("only the previous week")
            << QList<FoodEntryTotals> { f(-3, 1800) } << qint64(0) << qint64(0) << QVariant(qint64(-100));
        // Averages divide by the logged days, not by 7: 5000 / 3 = 1666.67, cut to 1666. The
        // change compares averages, (1666 - 2000) / 2000 = -16.7 %, cut to -16; the totals, 5000
        // against 4000, would show a rise.
        QTest::newRow("5000 over 3 days against 2000")
            << QList<FoodEntryTotals> { f(0, 2000), f(1, 2000), f(2, 1000), f(-7, 2000), f(-6, 2000) }
            << qint64(5000) << qint64(1666) << QVariant(qint64(-16));
        // The change is -0.05 %, cut towards zero; rounding down would give -1.
        QTest::newRow("1999 against 2000 is 0") << QList<FoodEntryTotals> { f(0, 1999), f(-2, 2000) }
                                                << qint64(1999) << qint64(1999) << QVariant(qint64(0));
        // Two logged days, so 1000 / 2 = 500. There is no previous week and so no change.
        QTest::newRow("a 0 kcal entry still counts its day")
            << QList<FoodEntryTotals> { f(0, 1000), f(1, 0) } << qint64(1000) << qint64(500) << QVariant();
        // Logged days whose average truncates to 0 leave nothing to divide by.
        QTest::newRow("previous average 0 has no change") << QList<FoodEntryTotals> { f(0, 1000), f(-7, 0),
            f(-6, 1) } << qint64(1000) << qint64(1000) << QVariant();
    }
    void averagesAndChange()
    {
        QFETCH(QList<FoodEntryTotals>, foods);
        QFETCH(qint64, total);
        QFETCH(qint64, average);
        QFETCH(QVariant, change);
        const auto data = WeeklySummary::calculate(foods, wednesday, wednesday, zone);
        // The chart gets seven days even for a week without entries.
        QCOMPARE(data.days.size(), 7);
        QCOMPARE(data.totalCalories, total);
        QCOMPARE(data.averageCalories, average);
        QCOMPARE(data.percentChangeVariant(), change);
    }

    void descriptions_data()
    {
        QTest::addColumn<int>("weeksBack");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << "This week";
        QTest::newRow("1") << 1 << "Last week";
        QTest::newRow("2") << 2 << "2 weeks ago";
        QTest::newRow("3") << 3 << "3 weeks ago";
    }
    void descriptions()
    {
        QFETCH(int, weeksBack);
        QFETCH(QString, text);
        // Only the week asked for moves back; the current moment stays on Wednesday, and the
        // caption is the distance between the two.
        const auto data = WeeklySummary::calculate({}, wednesday.addDays(-7 * weeksBack), wednesday, zone);
        QCOMPARE(data.description, text);
    }

    void shares()
    {
        const WeeklyDay day {
            .id = 2, .totalCalories = 1000, .totalProtein = 50, .totalCarbs = 100, .totalFats = 50
        };
        // The day's calories are shared out by grams: 50 of 200 g is a quarter of 1000, or 250,
        // and 100 g is half. Calories per gram of each nutrient play no part; fat at 9 kcal a gram
        // would give 450.
        QCOMPARE(day.fatsCalories(), 250.0);
        QCOMPARE(day.carbsCalories(), 500.0);
        QCOMPARE(day.proteinCalories(), 250.0);
        // With no grams the shares have to be 0; dividing 0 by 0 would give NaN and fail the
        // comparison.
        const WeeklyDay noGrams { .id = 3, .totalCalories = 800 };
        QCOMPARE(noGrams.fatsCalories() + noGrams.carbsCalories() + noGrams.proteinCalories(), 0.0);
    }

    void labelsAndTaps_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<QVariant>("label");
        // The labels also identify the days, so the repeated letters differ by a space: " S" is
        // Sunday and "S" Saturday, "T" Tuesday and "T " Thursday.
        QTest::newRow("first column is Sunday") << 5.0 << QVariant(" S");
        QTest::newRow("third column is Tuesday") << 250.0 << QVariant("T");
        QTest::newRow("fifth column is Thursday") << 450.0 << QVariant("T ");
        QTest::newRow("last column is Saturday") << 699.0 << QVariant("S");
        QTest::newRow("left of the plot") << -1.0 << QVariant();
        // Seven columns of 100 over a width of 700: 699 still belongs to Saturday, while 700 is
        // already outside.
        QTest::newRow("right of the plot") << 700.0 << QVariant();
    }
    void labelsAndTaps()
    {
        QFETCH(double, x);
        QFETCH(QVariant, label);
        const auto found = InfoDataViewModel::labelAt(x, 700);
        QCOMPARE(found ? QVariant(*found) : QVariant(), label);
    }

    void selection()
    {
        ScopedStore db;
        FixedClock clock(wednesday, zone);
        storeFood(at(0), 500); // Sunday
        storeFood(at(4), 700); // Thursday
        storeFood(at(2), 300, 0, 0, 0); // Tuesday: calories, no grams
        InfoDataViewModel model(&db.controller(), &clock);
        model.fetchWeeklyData();
        QVERIFY(model.weeklyData());

        model.selectDay(std::optional<QString>(QStringLiteral("T ")));
        QCOMPARE(model.selectedDayId(), 4);
        model.selectDay(std::optional<QString>(QStringLiteral("T"))); // no grams: Thursday stays
        QCOMPARE(model.selectedDayId(), 4);
        model.selectDay(std::nullopt); // a tap on no day
        QCOMPARE(model.selectedDayId(), 4);
        model.selectDay(std::optional<QString>(QStringLiteral(" S")));
        QCOMPARE(model.selectedDayId(), 0);
        // The pick is kept as a day number, not a date, so it still applies to another week, even
        // one without food.
        model.setWeekOffset(1); // the pick survives a week change
        QCOMPARE(model.selectedDayId(), 0);
        model.setWeekOffset(0);
        // Back in the week with food, a second tap on the chosen day clears the pick, shown as -1.
        model.selectDay(std::optional<QString>(QStringLiteral(" S")));
        QCOMPARE(model.selectedDayId(), -1);
    }

    // An empty week used to keep the figures of the week shown before.
    void emptyWeekShowsZero()
    {
        ScopedStore db;
        FixedClock clock(wednesday, zone);
        storeFood(at(1), 900);
        InfoDataViewModel model(&db.controller(), &clock);
        model.fetchWeeklyData();
        QCOMPARE(model.weeklyData()->totalCalories, 900);
        // No fetch is called here: changing the offset has to load the new week by itself.
        model.setWeekOffset(3);
        QCOMPARE(model.weeklyData()->totalCalories, 0);
        QCOMPARE(model.weeklyData()->description, QStringLiteral("3 weeks ago"));
    }

    // "This week" is the week of the moment of the fetch, not of the model's creation.
    void thisWeekFollowsTheClock()
    {
        ScopedStore db;
        FixedClock clock(wednesday, zone);
        storeFood(at(8), 650); // Monday of next week
        InfoDataViewModel model(&db.controller(), &clock);
        model.fetchWeeklyData();
        QCOMPARE(model.weeklyData()->totalCalories, 0);
        // The model keeps using this clock, so moving it by a week makes the next fetch take the
        // week from Sunday the 20th, where the Monday entry lies.
        clock.setNow(wednesday.addDays(7));
        model.fetchWeeklyData();
        QCOMPARE(model.weeklyData()->totalCalories, 650);
    }

    void followsStoreChanges()
    {
        ScopedStore db;
        FixedClock clock(wednesday, zone);
        InfoDataViewModel model(&db.controller(), &clock);
        model.fetchWeeklyData();
        // Attached after the first fetch, so it counts only what the new food causes.
        QSignalSpy published(&model, &InfoDataViewModel::weeklyDataChanged);
        storeFood(at(3), 420);
        // No wait before this check: the model has to publish while the food is being added. More
        // than one signal is accepted.
        QVERIFY(published.size() >= 1);
        QCOMPARE(model.weeklyData()->days.at(3).totalCalories, 420);
    }
};

// The model is tested without a chart, so no GUI application is needed.
QTEST_GUILESS_MAIN(TestWeeklySummary)
#include "tst_weeklysummary.moc"
