#pragma once

#include "services/AppEnvironment.h"
#include "ui/SelectedDayModel.h"
#include <QPointer>
#include <QSortFilterProxyModel>
#include <QtQmlIntegration/qqmlintegration.h>

class Clock;
class SelectedDayModel;

// The pending cards of the selected day: the rows of a pending list (its "date" role)
// that fall on the same calendar day as the selected day's logging date, in list order.
class PendingDayFilter : public QSortFilterProxyModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SelectedDayModel *selectedDay READ selectedDay WRITE setSelectedDay NOTIFY selectedDayChanged)
    // The clock that says what today is; no row shows without one.
    Q_PROPERTY(AppEnvironment *environment READ environment WRITE setEnvironment NOTIFY environmentChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    explicit PendingDayFilter(QObject *parent = nullptr);

    SelectedDayModel *selectedDay() const { return m_selectedDay; }
    void setSelectedDay(SelectedDayModel *model);
    AppEnvironment *environment() const { return m_environment; }
    void setEnvironment(AppEnvironment *environment);
    int count() const { return rowCount(); }

    // Whether date lies on the calendar day of the logging date of offset, by clock.
    static bool onSelectedDay(const QDateTime &date, int offset, const Clock &clock);

signals:
    void selectedDayChanged();
    void environmentChanged();
    void countChanged();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    void refilter();

    QPointer<SelectedDayModel> m_selectedDay;
    QPointer<AppEnvironment> m_environment;
};
