/*
 * Reduces streak timestamps to calendar days and derives the run length, the broken state and the
 * week's marks from them. loggedDays comes first: calculateStreak, isBroken and weekMarks rely on
 * its newest-first order and get today passed in, so no clock is read here.
 */
#include "engagement/StreakRules.h"

#include <algorithm>

QList<QDate> StreakRules::loggedDays(const QList<QDateTime> &rows, const QDate &today, const QTimeZone &zone)
{
    QList<QDate> days;
    days.reserve(rows.size());
    for (const QDateTime &row : rows) {
        if (!row.isValid())
            continue;
        // The zone is applied before the time is dropped: 23:30 UTC on the 1st is already the 2nd
        // in a zone two hours ahead.
        const QDate day = row.toTimeZone(zone).date();
        if (day <= today)
            days.append(day);
    }
    std::sort(days.begin(), days.end(), std::greater<QDate>());
    // unique removes only neighbouring duplicates, hence the sort before it.
    days.erase(std::unique(days.begin(), days.end()), days.end());
    return days;
}

int StreakRules::calculateStreak(const QList<QDate> &days, const QDate &today, bool includeLost)
{
    if (days.isEmpty())
        return 0;
    const QDate yesterday = today.addDays(-1);
    QDate cursor = days.first();
    if (cursor < yesterday && !includeLost)
        return 0;
    int count = 0;
    for (const QDate &day : days) {
        // With the 9th, 8th and 6th logged, the cursor accepts 9 and 8, expects 7, meets 6 and
        // stops at a count of 2.
        if (day != cursor)
            break;
        ++count;
        cursor = cursor.addDays(-1);
    }
    return count;
}

bool StreakRules::isBroken(const QList<QDate> &days, const QDate &today)
{
    return !days.isEmpty() && days.first() < today.addDays(-1);
}

QList<StreakMark> StreakRules::defaultMarks()
{
    static const char *letters[] = { "S", "M", "T", "W", "T", "F", "S" };
    QList<StreakMark> marks;
    for (int i = 0; i < 7; ++i)
        marks.append({ i + 1, QString::fromLatin1(letters[i]), false });
    return marks;
}

QList<StreakMark> StreakRules::weekMarks(const QList<QDate> &days, const QDate &today)
{
    QList<StreakMark> marks = defaultMarks();
    const int todayWeekday = weekday(today);
    // On a Wednesday the weekday is 4, so 1 - 4 goes back three days to Sunday.
    const QDate sunday = today.addDays(1 - todayWeekday);
    for (const QDate &day : days) {
        if (day < sunday)
            break;
        if (day <= today)
            marks[weekday(day) - 1].logged = true;
    }
    return marks;
}
