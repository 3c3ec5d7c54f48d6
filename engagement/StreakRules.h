#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTimeZone>

// One weekday of the current week as the streak popup marks it (1 Sunday to 7 Saturday).
struct StreakMark
{
    int id = 1;
    QString name;
    bool logged = false;

    bool operator==(const StreakMark &) const = default;
};

// The streak rules over the recorded streak days. Rows are reduced to distinct calendar
// days in the given time zone first, so a day recorded twice counts once; rows dated after
// today (a clock or time zone moved back) wait for their day and neither count nor break.
class StreakRules
{
public:
    // The distinct logged days up to today, newest first.
    static QList<QDate> loggedDays(const QList<QDateTime> &rows, const QDate &today, const QTimeZone &zone);

    // The current streak: today (when logged) and the unbroken days before it, or the run
    // ending yesterday while today is not logged yet. When the newest day lies before
    // yesterday the streak is broken: 0, or with includeLost the length of the run that
    // ends on the newest day.
    static int calculateStreak(const QList<QDate> &daysNewestFirst, const QDate &today, bool includeLost);

    // Whether the newest logged day lies before yesterday (a broken streak).
    static bool isBroken(const QList<QDate> &daysNewestFirst, const QDate &today);

    // The seven marks Sunday to Saturday of today's week; days up to today are logged when
    // they have a streak day, later days never are.
    static QList<StreakMark> weekMarks(const QList<QDate> &daysNewestFirst, const QDate &today);
    static QList<StreakMark> defaultMarks();
    // 1 Sunday to 7 Saturday.
    static int weekday(const QDate &date) { return date.dayOfWeek() % 7 + 1; }
};
