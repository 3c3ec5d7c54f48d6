/*
 * Keeps the picked day as an offset from today and turns offsets into time stamps and titles. The
 * instance methods pass readClock() to the static ones, which do the work; firstLocalMoment
 * settles local times that a clock change repeats or skips. When the date changes, followDate
 * shifts the offset and then sends its signals.
 */
#include "ui/SelectedDayModel.h"

#include "platform/Clock.h"

#include <QLocale>

SelectedDayModel::SelectedDayModel(QObject *parent)
    : QObject(parent)
    , m_dayNumber(Clock::today().day())
{
}

void SelectedDayModel::setClock(const Clock *clock)
{
    // The pointer is kept but not owned, so the clock must outlive its use here. Null goes back to
    // the process clock and leaves dayNumber as it was.
    m_clock = clock;
    if (clock)
        setDayNumber(clock->date().day());
}

const Clock &SelectedDayModel::readClock() const
{
    // A model made in QML without an owner reads the process clock.
    return m_clock ? *m_clock : Clock::current();
}

QDateTime SelectedDayModel::date(int offset) const
{
    return dateForDayOffset(offset, readClock());
}

QString SelectedDayModel::title(int offset) const
{
    return titleForDayOffset(offset, readClock());
}

void SelectedDayModel::setDay(CurrentlySelectedDay day)
{
    m_day = day;
    emit dayChanged();
}

void SelectedDayModel::setDayNumber(int dayNumber)
{
    m_dayNumber = dayNumber;
    emit dayNumberChanged();
}

void SelectedDayModel::followDate(const QDate &from, const QDate &to)
{
    const qint64 days = from.daysTo(to);
    if (!from.isValid() || !to.isValid() || days == 0)
        return;
    // Written without a signal, so listeners of todayChanged already read the new offset. With the
    // 9th picked on the 10th, -1 becomes -2 on the 11th: still the 9th.
    if (m_day.value != 0)
        m_day.value = int(m_day.value - days);
    emit todayChanged();
    // Also true for a picked tomorrow that has just become today.
    if (m_day.value == 0)
        setDayNumber(to.day());
    setDay(m_day);
}

QDateTime firstLocalMoment(const QDate &date, const QTime &time, const QTimeZone &zone)
{
    const QDateTime wall(date, time, Qt::UTC);
    // The offsets in force shortly before and after cover both readings of a repeated hour.
    const int offsets[] = { zone.offsetFromUtc(wall.addDays(-1)), zone.offsetFromUtc(wall.addDays(1)) };
    QDateTime best;
    for (int offset : offsets) {
        // Reading the wall time as UTC and taking off the offset gives the real instant; a wrong
        // offset shows as a different local reading and is dropped below.
        const QDateTime candidate = wall.addSecs(-offset).toTimeZone(zone);
        if (candidate.date() == date && candidate.time() == time && (!best.isValid() || candidate < best))
            best = candidate;
    }
    if (best.isValid())
        return best;
    // The reading falls in a gap: the clock jumped over it, so the next existing moment is
    // the jump itself.
    const QDateTime pastGap = wall.addSecs(-offsets[0]);
    // If 02:00 jumps to 03:00 from UTC+1, 02:30 gives 01:30 UTC, and the transition before it is
    // the jump at 01:00 UTC. The extra second lets a reading exactly at the gap's start find that
    // jump too.
    const QTimeZone::OffsetData jump = zone.previousTransition(pastGap.addSecs(1));
    if (jump.atUtc.isValid())
        return jump.atUtc.toTimeZone(zone);
    return QDateTime(date, time, zone);
}

QDateTime SelectedDayModel::dateForDayOffset(int offset)
{
    return dateForDayOffset(offset, Clock::current());
}

QDateTime SelectedDayModel::dateForDayOffset(int offset, const Clock &clock)
{
    const QDateTime now = clock.now();
    if (offset == 0)
        return now;
    const QTimeZone zone = clock.timeZone();
    // Today is counted in the clock's zone, whatever zone now carries.
    const QDate day = now.toTimeZone(zone).date().addDays(offset);
    return firstLocalMoment(day, QTime(23, 59, 0), zone);
}

QString SelectedDayModel::titleForDayOffset(int offset)
{
    return titleForDayOffset(offset, Clock::current());
}

QString SelectedDayModel::titleForDayOffset(int offset, const Clock &clock)
{
    if (offset == -1)
        return QStringLiteral("yesterday");
    if (offset == 0)
        return QStringLiteral("today");
    const QDateTime moment = dateForDayOffset(offset, clock).toTimeZone(clock.timeZone());
    return QLocale().dayName(moment.date().dayOfWeek(), QLocale::LongFormat);
}
