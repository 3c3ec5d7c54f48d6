#pragma once

#include "services/AppEnvironment.h"
#include "ui/SelectedDayModel.h"
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtQmlIntegration/qqmlintegration.h>

class SelectedDayModel;

// The week-day selector's logic: 28 days from 26 days ago to tomorrow as four pages of
// seven (page 3 holds today in its sixth cell and tomorrow, which cannot be picked, in its
// seventh). A cell is selected when its day of the month is the selected day's.
class DaySelectBarModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SelectedDayModel *selectedDay READ selectedDay WRITE setSelectedDay NOTIFY selectedDayChanged)
    // The clock that says what today is, and the haptics of a pick.
    Q_PROPERTY(AppEnvironment *environment READ environment WRITE setEnvironment NOTIFY environmentChanged)
    Q_PROPERTY(QStringList weekStrings READ weekStrings WRITE setWeekStrings NOTIFY weekStringsChanged)
    Q_PROPERTY(int currentPage READ currentPage WRITE setCurrentPage NOTIFY currentPageChanged)
    // Changes whenever the cells may read differently (day picked, day number changed).
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)
    // Whether a day of the strip has the keyboard: the page then stays with that day when
    // the date turns, instead of going to the selected day's.
    Q_PROPERTY(bool keyboardHere MEMBER m_keyboardHere NOTIFY keyboardHereChanged)

public:
    static constexpr int pageCount = 4;
    static constexpr int daysPerPage = 7;

    explicit DaySelectBarModel(QObject *parent = nullptr);

    SelectedDayModel *selectedDay() const { return m_selectedDay; }
    void setSelectedDay(SelectedDayModel *model);
    AppEnvironment *environment() const { return m_environment; }
    void setEnvironment(AppEnvironment *environment);
    QStringList weekStrings() const { return m_weekStrings; }
    void setWeekStrings(const QStringList &strings);
    int currentPage() const { return m_currentPage; }
    void setCurrentPage(int page);
    int revision() const { return m_revision; }

    // 7p + i - 26.
    Q_INVOKABLE static int offset(int page, int index) { return daysPerPage * page + index - 26; }
    Q_INVOKABLE int dayNumber(int page, int index) const;
    Q_INVOKABLE QString letter(int page, int index) const;
    Q_INVOKABLE static bool isToday(int page, int index) { return page == 3 && index == 5; }
    Q_INVOKABLE static bool isFuture(int page, int index) { return page == 3 && index == 6; }
    Q_INVOKABLE bool isSelected(int page, int index) const;
    // A long name for the cell ("Tuesday 14"), for screen readers.
    Q_INVOKABLE QString accessibleName(int page, int index) const;
    // The page whose cell is selected, or -1 when none of the window's days is.
    Q_INVOKABLE int selectedPage() const;
    // The one cell of a page that Tab stops at (the arrows move on from it): the selected
    // day when the page holds it, else today on the last page, else the page's latest day.
    Q_INVOKABLE int tabStop(int page) const;
    // Picks the cell's day (not tomorrow): the offset, then the day number, then a light tap.
    Q_INVOKABLE void select(int page, int index);

signals:
    void selectedDayChanged();
    void environmentChanged();
    void weekStringsChanged();
    void currentPageChanged();
    void revisionChanged();
    void keyboardHereChanged();
    // Today moved by `days` (the date turned): every day now sits that many cells to the
    // left of where it was, so what the keyboard was on is found there.
    void daysMoved(int days);

private:
    void dayChanged();
    void todayChanged();
    void bump();
    // The cell's date: today plus the offset in days; invalid without a clock.
    QDate cellDate(int offset) const;

    // The today the cells were laid out from, to tell how far a turn of the date moved them.
    QDate m_today;
    QPointer<SelectedDayModel> m_selectedDay;
    QPointer<AppEnvironment> m_environment;
    QStringList m_weekStrings { "S", "M", "T", "W", "T", "F", "S" };
    int m_currentPage = 3;
    int m_revision = 0;
    bool m_keyboardHere = false;
};
