/*
 * Turns a page and a cell index into a date counted from the clock's today and answers from it
 * what the cell shows. No cell is stored: the readers compute on demand, and bump() raises the
 * revision so that bindings ask again after the selected day, the clock or the week strings
 * change. A pick goes into the SelectedDayModel, whose signals come back here to refresh the cells
 * and, when today is picked, to turn the page.
 */
#include "home/DaySelectBarModel.h"

#include "services/AppEnvironment.h"
#include "ui/SelectedDayModel.h"

#include <QLocale>

DaySelectBarModel::DaySelectBarModel(QObject *parent)
    : QObject(parent)
{
}

void DaySelectBarModel::setSelectedDay(SelectedDayModel *model)
{
    if (m_selectedDay == model)
        return;
    // The former model may live on; still connected, its changes would go on moving this strip.
    if (m_selectedDay)
        m_selectedDay->disconnect(this);
    m_selectedDay = model;
    if (model) {
        connect(model, &SelectedDayModel::dayChanged, this, &DaySelectBarModel::dayChanged);
        connect(model, &SelectedDayModel::dayNumberChanged, this, &DaySelectBarModel::bump);
        connect(model, &SelectedDayModel::todayChanged, this, &DaySelectBarModel::todayChanged);
    }
    emit selectedDayChanged();
    bump();
}

void DaySelectBarModel::setEnvironment(AppEnvironment *environment)
{
    if (m_environment == environment)
        return;
    m_environment = environment;
    // Gives the first turn of the date a day to measure from.
    m_today = AppEnvironment::today(environment);
    emit environmentChanged();
    bump();
}

QDate DaySelectBarModel::cellDate(int offset) const
{
    return AppEnvironment::today(m_environment).addDays(offset);
}

void DaySelectBarModel::setWeekStrings(const QStringList &strings)
{
    if (m_weekStrings == strings)
        return;
    m_weekStrings = strings;
    emit weekStringsChanged();
    bump();
}

void DaySelectBarModel::setCurrentPage(int page)
{
    // Clamped before the comparison, so asking for page 9 while page 3 shows emits nothing.
    page = qBound(0, page, pageCount - 1);
    if (m_currentPage == page)
        return;
    m_currentPage = page;
    emit currentPageChanged();
}

void DaySelectBarModel::bump()
{
    ++m_revision;
    emit revisionChanged();
}

void DaySelectBarModel::dayChanged()
{
    // Today picked from outside (the app came back): show the page that holds it. Any
    // other day leaves the page as it is.
    if (m_selectedDay && m_selectedDay->dayOffset() == 0)
        setCurrentPage(3);
    bump();
}

void DaySelectBarModel::todayChanged()
{
    // Every cell moved one day or more: the page shows the selected day where it now is,
    // or today's page when that day has left the strip.
    const QDate before = m_today;
    m_today = AppEnvironment::today(m_environment);
    bump();
    // The keyboard on a day moves with that day, showing its page.
    if (before.isValid() && m_today.isValid() && before != m_today)
        emit daysMoved(int(before.daysTo(m_today)));
    if (m_keyboardHere)
        return;
    const int page = selectedPage();
    setCurrentPage(page >= 0 ? page : pageCount - 1);
}

int DaySelectBarModel::dayNumber(int page, int index) const
{
    return cellDate(offset(page, index)).day();
}

QString DaySelectBarModel::letter(int page, int index) const
{
    const QDate date = cellDate(offset(page, index));
    if (!date.isValid())
        return QString();
    // Qt counts Monday as 1 and Sunday as 7, so only Sunday changes, to 0, the head of the list. A
    // list that is too short gives an empty letter.
    const int weekday = date.dayOfWeek() % 7; // 0 Sunday
    return weekday < m_weekStrings.size() ? m_weekStrings.at(weekday) : QString();
}

bool DaySelectBarModel::isSelected(int page, int index) const
{
    // Only the day of the month is compared. No month is shorter than 28 days, so the strip's 28
    // dates never share a number and at most one cell matches.
    return m_selectedDay && m_selectedDay->dayNumber() == dayNumber(page, index);
}

int DaySelectBarModel::selectedPage() const
{
    for (int page = pageCount - 1; page >= 0; --page) {
        for (int index = 0; index < daysPerPage; ++index) {
            // Tomorrow is passed over even when its number matches, since it cannot be picked.
            if (!isFuture(page, index) && isSelected(page, index))
                return page;
        }
    }
    return -1;
}

int DaySelectBarModel::tabStop(int page) const
{
    for (int index = 0; index < daysPerPage; ++index) {
        if (!isFuture(page, index) && isSelected(page, index))
            return index;
    }
    // Cell 5 of the last page is today: 7 * 3 + 5 - 26 = 0.
    return page == pageCount - 1 ? 5 : daysPerPage - 1;
}

QString DaySelectBarModel::accessibleName(int page, int index) const
{
    const QDate date = cellDate(offset(page, index));
    if (!date.isValid())
        return QString();
    return QLocale().dayName(date.dayOfWeek(), QLocale::LongFormat) + QLatin1Char(' ')
        + QString::number(date.day());
}

void DaySelectBarModel::select(int page, int index)
{
    if (isFuture(page, index) || !m_selectedDay)
        return;
    // Both values are needed: dayChanged() reads the offset, isSelected() the number. Page 2, cell
    // 3 gives 7 * 2 + 3 - 26 = -9, nine days ago.
    m_selectedDay->setDayOffset(offset(page, index));
    m_selectedDay->setDayNumber(dayNumber(page, index));
    AppEnvironment::tap(m_environment);
}
