#pragma once

#include "progress/WeeklySummary.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>

Q_MOC_INCLUDE("store/Persistence.h")

class Clock;
class PersistenceController;

// The weekly nutrition model of the progress page: the summary of the chosen week
// (`weekOffset` weeks back) against the week before, the day picked on the chart, and
// the bar chart's scale. It follows the store: a committed change of food entries
// refetches, in fetchWeeklyData() only.
class InfoDataViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PersistenceController *store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(int weekOffset READ weekOffset WRITE setWeekOffset NOTIFY weekOffsetChanged)
    // The summary, or null before the first fetch.
    Q_PROPERTY(QVariant weeklyData READ weeklyDataVariant NOTIFY weeklyDataChanged)
    // The picked day, or null.
    Q_PROPERTY(QVariant selectedDay READ selectedDayVariant NOTIFY selectedDayChanged)
    Q_PROPERTY(int selectedDayId READ selectedDayId NOTIFY selectedDayChanged)
    // The bar chart's vertical scale: 0 to chartMax, with marks at chartTicks.
    Q_PROPERTY(double chartMax READ chartMax NOTIFY weeklyDataChanged)
    Q_PROPERTY(QVariantList chartTicks READ chartTicks NOTIFY weeklyDataChanged)
    // The bars in words, for a screen reader; empty before the first fetch.
    Q_PROPERTY(QString chartSummary READ chartSummary NOTIFY weeklyDataChanged)

public:
    explicit InfoDataViewModel(QObject *parent = nullptr);
    // clock null: the store's clock.
    InfoDataViewModel(PersistenceController *store, const Clock *clock, QObject *parent = nullptr);

    PersistenceController *store() const;
    void setStore(PersistenceController *store);
    int weekOffset() const { return m_weekOffset; }
    // Stores the offset and fetches that week, even when it is unchanged. The picked
    // day stays.
    void setWeekOffset(int offset);

    const std::optional<WeeklySummaryData> &weeklyData() const { return m_weeklyData; }
    const std::optional<WeeklyDay> &selectedDay() const { return m_selectedDay; }
    int selectedDayId() const { return m_selectedDay ? m_selectedDay->id : -1; }
    double chartMax() const;
    QVariantList chartTicks() const;
    QString chartSummary() const
    {
        return m_weeklyData ? WeeklySummary::chartSummary(m_weeklyData->days) : QString();
    }

    // Fetches the chosen week and the one before, recomputes and publishes the summary;
    // "now" is read again each time. A failed fetch is logged and keeps what was shown.
    Q_INVOKABLE void fetchWeeklyData();
    // A tap on the chart's category `label` (null: the tap hit none): picks that day
    // when it has any grams, clears it when it was the picked one.
    Q_INVOKABLE void selectDay(const QVariant &label);
    void selectDay(const std::optional<QString> &label);

    // The category under x in a plot of the given width that holds the seven days in
    // equal columns; none outside the plot.
    static std::optional<QString> labelAt(double x, double plotWidth);
    Q_INVOKABLE QVariant labelAtX(double x, double plotWidth) const;

signals:
    void storeChanged();
    void weekOffsetChanged();
    void weeklyDataChanged();
    void selectedDayChanged();

private:
    QVariant weeklyDataVariant() const;
    QVariant selectedDayVariant() const;

    QPointer<PersistenceController> m_store;
    const Clock *m_clock = nullptr;
    QMetaObject::Connection m_storeConnection;
    int m_weekOffset = 0;
    std::optional<WeeklySummaryData> m_weeklyData;
    std::optional<WeeklyDay> m_selectedDay;
};
