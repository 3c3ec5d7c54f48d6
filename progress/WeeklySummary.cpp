/*
 * Sums food entries into a Sunday-to-Saturday week and compares its daily average with that of the
 * week before. calculate() finds both week starts in the given zone, sorts each entry into one of
 * the two weeks, then derives the averages, the change and the title. The figures are whole
 * numbers, and their divisions drop the remainder.
 */
#include "progress/WeeklySummary.h"

#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <array>

QString WeeklyDay::label(int id)
{
    static const std::array<QString, 7> labels
        = { QStringLiteral(" S"), QStringLiteral("M"), QStringLiteral("T"), QStringLiteral("W"),
              QStringLiteral("T "), QStringLiteral("F"), QStringLiteral("S") };
    // The second % 7 and the added 7 bring negative ids into range too: -1 becomes 6, and 8
    // becomes 1.
    return labels[size_t(((id % 7) + 7) % 7)];
}

QString WeeklyDay::name(int id)
{
    // Qt numbers the days from Monday (1) to Sunday (7).
    return QLocale(QLocale::English).dayName(id % 7 == 0 ? 7 : id % 7);
}

double WeeklyDay::share(qint64 part) const
{
    const qint64 sum = grams();
    if (sum == 0)
        return 0;
    // With 20 g protein, 50 g carbs, 10 g fats and 800 calories, protein gets 20 / 80 * 800 = 200;
    // the three shares add up to the day's calories.
    return double(part) / double(sum) * double(totalCalories);
}

WeeklySummaryData WeeklySummaryData::zero(const QString &description)
{
    WeeklySummaryData data;
    for (int i = 0; i < 7; ++i)
        data.days.append(WeeklyDay { .id = i });
    data.description = description;
    return data;
}

QVariantList WeeklySummaryData::daysVariant() const
{
    QVariantList list;
    for (const WeeklyDay &day : days)
        list.append(QVariant::fromValue(day));
    return list;
}

namespace WeekCalendar {

QDate weekStart(const QDateTime &t, const QTimeZone &zone)
{
    // The zone comes first, since it decides the day: 23:30 UTC on a Saturday is already Sunday,
    // and so the next week, at UTC+2.
    const QDate day = t.toTimeZone(zone).date();
    // dayOfWeek: Monday 1 ... Sunday 7; Sunday starts the week.
    return day.addDays(-(day.dayOfWeek() % 7));
}

QDateTime weekStartMoment(const QDateTime &t, const QTimeZone &zone)
{
    // startOfDay also copes with days on which a clock change skips midnight.
    return weekStart(t, zone).startOfDay(zone);
}

} // namespace WeekCalendar

namespace WeeklySummary {

QString chartSummary(const QList<WeeklyDay> &days)
{
    QStringList parts;
    for (const WeeklyDay &day : days)
        parts.append(QStringLiteral("%1 %2 calories").arg(WeeklyDay::name(day.id)).arg(day.totalCalories));
    return parts.join(QStringLiteral(", "));
}

QString description(qint64 weeksAgo)
{
    if (weeksAgo == 1)
        return QStringLiteral("Last week");
    if (weeksAgo <= 0)
        return QStringLiteral("This week");
    return QString::number(weeksAgo) + QStringLiteral(" weeks ago");
}

std::optional<qint64> percentChange(qint64 average, qint64 previousAverage)
{
    // Guards the division below. There the product comes before the division, or most changes
    // would truncate to 0: 1,800 against 2,000 gives -20,000 / 2,000 = -10.
    if (previousAverage == 0)
        return std::nullopt;
    // Integer division truncates toward zero, as the figure should.
    return (average - previousAverage) * 100 / previousAverage;
}

WeeklySummaryData calculate(const QList<FoodEntryTotals> &foods, const QDateTime &weekDate,
    const QDateTime &now, const QTimeZone &zone)
{
    const QDate startDay = WeekCalendar::weekStart(weekDate, zone);
    const QDateTime start = startDay.startOfDay(zone);
    const QDate previousStartDay = startDay.addDays(-7);
    const QDateTime previousStart = previousStartDay.startOfDay(zone);

    WeeklySummaryData data = WeeklySummaryData::zero();
    // Marks, not totals, tell which days count, so a day whose entries have 0 calories still
    // counts.
    std::array<bool, 7> logged {};
    std::array<bool, 7> previousLogged {};
    qint64 weekTotal = 0;
    qint64 previousTotal = 0;

    for (const FoodEntryTotals &food : foods) {
        if (!food.date.isValid())
            continue;
        const QDate day = food.date.toTimeZone(zone).date();
        const qint64 index = startDay.daysTo(day);
        // An entry at or after start cannot fall on a day before startDay, so index needs no check
        // against 0 before it is used on the seven days.
        if (food.date >= start && index < 7) {
            weekTotal += food.calories;
            WeeklyDay &d = data.days[index];
            d.totalCalories += food.calories;
            d.totalProtein += food.protein;
            d.totalCarbs += food.carbs;
            d.totalFats += food.fats;
            logged[size_t(index)] = true;
        } else if (food.date >= previousStart && food.date < start) {
            previousTotal += food.calories;
            const qint64 previousIndex = previousStartDay.daysTo(day);
            if (previousIndex >= 0 && previousIndex < 7)
                previousLogged[size_t(previousIndex)] = true;
        }
    }

    const auto count = [](const std::array<bool, 7> &marks) {
        return qint64(std::count(marks.begin(), marks.end(), true));
    };
    const qint64 loggedDays = count(logged);
    const qint64 previousLoggedDays = count(previousLogged);
    data.totalCalories = weekTotal;
    // Three entries on two days with 4,000 calories in all average 2,000, not 4,000 / 7.
    data.averageCalories = loggedDays == 0 ? 0 : weekTotal / loggedDays;
    // Without entries in the previous week percentChange stays empty, and the division by its
    // logged days is not reached.
    if (previousLoggedDays > 0)
        data.percentChange = percentChange(data.averageCalories, previousTotal / previousLoggedDays);
    // Both dates are Sundays, so the days between them divide evenly by 7. A week still to come
    // gives a negative number, which description() calls "This week".
    const qint64 weeksAgo = startDay.daysTo(WeekCalendar::weekStart(now, zone)) / 7;
    data.description = description(weeksAgo);
    return data;
}

} // namespace WeeklySummary
