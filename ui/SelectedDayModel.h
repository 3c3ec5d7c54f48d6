#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

class Clock;

// A day offset from today in the user's calendar: 0 today, -1 yesterday, 1 tomorrow.
struct CurrentlySelectedDay
{
    Q_GADGET
    QML_VALUE_TYPE(currentlySelectedDay)
    Q_PROPERTY(int value MEMBER value)

public:
    int value = 0;
    bool operator==(const CurrentlySelectedDay &) const = default;
};

// The day picked on the home page; entries logged while it is picked land on that day.
class SelectedDayModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(CurrentlySelectedDay day READ day WRITE setDay NOTIFY dayChanged)
    Q_PROPERTY(int dayOffset READ dayOffset WRITE setDayOffset NOTIFY dayChanged)
    Q_PROPERTY(int dayNumber READ dayNumber WRITE setDayNumber NOTIFY dayNumberChanged)

public:
    explicit SelectedDayModel(QObject *parent = nullptr);

    CurrentlySelectedDay day() const { return m_day; }
    // Every write announces a change, also when the value is the same.
    void setDay(CurrentlySelectedDay day);
    int dayOffset() const { return m_day.value; }
    void setDayOffset(int offset) { setDay(CurrentlySelectedDay { offset }); }
    int dayNumber() const { return m_dayNumber; }
    void setDayNumber(int dayNumber);

    // The time stamp of an entry logged on the day at offset: now for today,
    // 23:59:00 local time of that day otherwise.
    static QDateTime dateForDayOffset(int offset);
    // The same, read from the given clock.
    static QDateTime dateForDayOffset(int offset, const Clock &clock);
    // "yesterday", "today" or the full weekday name in the current locale.
    static QString titleForDayOffset(int offset);
    static QString titleForDayOffset(int offset, const Clock &clock);

    // The clock the day is read from, handed in by whoever owns the model.
    void setClock(const Clock *clock);
    const Clock *clock() const { return m_clock; }

    Q_INVOKABLE QDateTime date(int offset) const;
    Q_INVOKABLE QString title(int offset) const;
    // The time stamp for the currently selected day.
    Q_INVOKABLE QDateTime selectedDate() const { return date(m_day.value); }

    // The local date moved from `from` to `to` while the model lived. Today stays today
    // (offset 0 now names the new date); a day the user had picked stays that calendar day,
    // its offset moved by the days that passed, so the week strip's mark and the day's log
    // keep showing the same day.
    void followDate(const QDate &from, const QDate &to);

signals:
    void dayChanged();
    void dayNumberChanged();
    // "Today" is another date than before: what reads today (the strip, the steps, the
    // streak) reads again. Comes before the day's own change.
    void todayChanged();

private:
    const Clock &readClock() const;

    CurrentlySelectedDay m_day;
    int m_dayNumber = 1;
    const Clock *m_clock = nullptr;
};

// The first moment whose wall-clock reading in zone is date and time: the earlier one
// when the reading happens twice, the end of the gap when it does not happen at all.
QDateTime firstLocalMoment(const QDate &date, const QTime &time, const QTimeZone &zone);
