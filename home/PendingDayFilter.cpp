/*
 * Narrows a pending list to the rows dated on the selected calendar day. A new day, day model or
 * environment runs the filter again through refilter, while changes in the list itself arrive
 * through the proxy's own row signals; both ways end in countChanged.
 */
#include "home/PendingDayFilter.h"

#include "platform/Clock.h"
#include "services/AppEnvironment.h"
#include "ui/SelectedDayModel.h"

PendingDayFilter::PendingDayFilter(QObject *parent)
    : QSortFilterProxyModel(parent)
{
    // count is read from the filtered rows, so each signal that may alter it is passed on.
    connect(this, &QAbstractItemModel::rowsInserted, this, &PendingDayFilter::countChanged);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &PendingDayFilter::countChanged);
    connect(this, &QAbstractItemModel::modelReset, this, &PendingDayFilter::countChanged);
    connect(this, &QAbstractItemModel::layoutChanged, this, &PendingDayFilter::countChanged);
}

void PendingDayFilter::setSelectedDay(SelectedDayModel *model)
{
    if (m_selectedDay == model)
        return;
    // Cuts the old model's signals to this filter, or it would go on refiltering for a day no
    // longer shown.
    if (m_selectedDay)
        m_selectedDay->disconnect(this);
    m_selectedDay = model;
    if (model)
        connect(model, &SelectedDayModel::dayChanged, this, &PendingDayFilter::refilter);
    emit selectedDayChanged();
    refilter();
}

void PendingDayFilter::setEnvironment(AppEnvironment *environment)
{
    if (m_environment == environment)
        return;
    m_environment = environment;
    emit environmentChanged();
    refilter();
}

void PendingDayFilter::refilter()
{
    invalidateFilter();
    emit countChanged();
}

bool PendingDayFilter::onSelectedDay(const QDateTime &date, int offset, const Clock &clock)
{
    // Both moments are put in the clock's zone before their dates are compared: 23:30 UTC already
    // belongs to the next day at UTC+2.
    const QTimeZone zone = clock.timeZone();
    return date.isValid()
        && date.toTimeZone(zone).date()
        == SelectedDayModel::dateForDayOffset(offset, clock).toTimeZone(zone).date();
}

bool PendingDayFilter::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    if (!m_selectedDay || !sourceModel() || !m_environment || !m_environment->clock)
        return false;
    // The role is found by name because each source model numbers its own roles.
    const int role = sourceModel()->roleNames().key("date", -1);
    const QDateTime date = sourceModel()->index(sourceRow, 0, sourceParent).data(role).toDateTime();
    return onSelectedDay(date, m_selectedDay->dayOffset(), *m_environment->clock);
}
