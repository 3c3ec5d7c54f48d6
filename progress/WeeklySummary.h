#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimeZone>
#include <QVariant>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>

// One weekday of a weekly nutrition summary: 0 is Sunday, 6 Saturday.
struct WeeklyDay
{
    Q_GADGET
    QML_VALUE_TYPE(weeklyDay)
    Q_PROPERTY(int id MEMBER id)
    Q_PROPERTY(qint64 totalCalories MEMBER totalCalories)
    Q_PROPERTY(qint64 totalProtein MEMBER totalProtein)
    Q_PROPERTY(qint64 totalCarbs MEMBER totalCarbs)
    Q_PROPERTY(qint64 totalFats MEMBER totalFats)
    Q_PROPERTY(QString dayLabel READ dayLabel)
    Q_PROPERTY(double fatsCalories READ fatsCalories)
    Q_PROPERTY(double carbsCalories READ carbsCalories)
    Q_PROPERTY(double proteinCalories READ proteinCalories)

public:
    int id = 0;
    qint64 totalCalories = 0;
    qint64 totalProtein = 0;
    qint64 totalCarbs = 0;
    qint64 totalFats = 0;

    // " S", "M", "T", "W", "T ", "F", "S": seven different texts, blanks included.
    static QString label(int id);
    // "Sunday" to "Saturday", as a screen reader says the day.
    static QString name(int id);
    QString dayLabel() const { return label(id); }

    // The day's calories split by the shares of its grams (not by each nutrient's
    // energy); all 0 when the day has no grams.
    double fatsCalories() const { return share(totalFats); }
    double carbsCalories() const { return share(totalCarbs); }
    double proteinCalories() const { return share(totalProtein); }
    qint64 grams() const { return totalProtein + totalCarbs + totalFats; }

    bool operator==(const WeeklyDay &) const = default;

private:
    double share(qint64 grams) const;
};

// The summary of one calendar week (Sunday to Saturday) against the week before.
struct WeeklySummaryData
{
    Q_GADGET
    QML_VALUE_TYPE(weeklySummaryData)
    Q_PROPERTY(QVariantList days READ daysVariant)
    Q_PROPERTY(qint64 totalCalories MEMBER totalCalories)
    Q_PROPERTY(qint64 averageCalories MEMBER averageCalories)
    // Whole percent, or null when the previous week has no average to compare with.
    Q_PROPERTY(QVariant percentChange READ percentChangeVariant)
    Q_PROPERTY(QString description MEMBER description)

public:
    QList<WeeklyDay> days;
    qint64 totalCalories = 0;
    qint64 averageCalories = 0;
    std::optional<qint64> percentChange;
    QString description;

    // Seven empty days.
    static WeeklySummaryData zero(const QString &description = {});

    QVariantList daysVariant() const;
    QVariant percentChangeVariant() const
    {
        return percentChange ? QVariant::fromValue(*percentChange) : QVariant();
    }
    bool operator==(const WeeklySummaryData &) const = default;
};

// A food entry's totals, as the summary adds them up.
struct FoodEntryTotals
{
    QDateTime date;
    qint64 calories = 0;
    qint64 protein = 0;
    qint64 carbs = 0;
    qint64 fats = 0;
};

// Weeks from Sunday in the user's zone, whatever first weekday the locale uses.
namespace WeekCalendar {
// The Sunday that begins the week of t (t read in zone).
QDate weekStart(const QDateTime &t, const QTimeZone &zone);
// 00:00 of the Sunday that begins the week of t.
QDateTime weekStartMoment(const QDateTime &t, const QTimeZone &zone);
} // namespace WeekCalendar

namespace WeeklySummary {
// What the bar chart draws, in words: "Sunday 0 calories, Monday 1200 calories, ...".
QString chartSummary(const QList<WeeklyDay> &days);
// "This week" for 0 or less, "Last week" for 1, otherwise "<n> weeks ago".
QString description(qint64 weeksAgo);
// Change of the average against the previous one in whole percent, truncated toward
// zero; none when the previous average is 0 (nothing to compare with).
std::optional<qint64> percentChange(qint64 average, qint64 previousAverage);
// The summary of the week holding weekDate from entries of that week and the one
// before; entries elsewhere are ignored. Averages count the days with any entry.
WeeklySummaryData calculate(const QList<FoodEntryTotals> &foods, const QDateTime &weekDate,
    const QDateTime &now, const QTimeZone &zone);
} // namespace WeeklySummary
