/*
 * Loads two weeks of logged food, reduces each food to its totals and turns them into the summary
 * behind the bar chart. Choosing a week leads to fetchWeeklyData(), which replaces m_weeklyData;
 * the chart's scale and the search for a tapped day read from that summary. Setting a store
 * fetches nothing by itself: store changes are followed only once a first fetch has succeeded.
 */
#include "progress/InfoDataViewModel.h"

#include "model/Food.h"
#include "platform/Clock.h"
#include "progress/ChartScale.h"
#include "store/Entities.h"
#include "store/Persistence.h"
#include "store/RecordReads.h"

#include <QDebug>

namespace {
const QString kFoodEntity = QStringLiteral("FoodEntity");
// Shared by chartMax() and chartTicks(); with different counts the top mark could miss the upper
// edge of the plot.
constexpr int kChartMarks = 4;

// The totals of one logged food.
FoodEntryTotals totals(const Food &food)
{
    // Filled by position, so the order here must match the fields of FoodEntryTotals.
    return { food.date, food.totalCalories(), food.totalProtein(), food.totalCarbs(), food.totalFats() };
}
} // namespace

InfoDataViewModel::InfoDataViewModel(QObject *parent)
    : InfoDataViewModel(nullptr, nullptr, parent)
{
}

InfoDataViewModel::InfoDataViewModel(PersistenceController *store, const Clock *clock, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
{
    setStore(store);
}

void InfoDataViewModel::setStore(PersistenceController *store)
{
    if (store == m_store)
        return;
    disconnect(m_storeConnection);
    m_store = store;
    if (m_store) {
        m_storeConnection = connect(
            m_store, &PersistenceController::storeChanged, this, [this](const QStringList &entities) {
                // Only once the page has asked for a week.
                if (m_weeklyData && entities.contains(kFoodEntity))
                    fetchWeeklyData();
            });
    }
    emit storeChanged();
}

void InfoDataViewModel::setWeekOffset(int offset)
{
    const bool changed = offset != m_weekOffset;
    m_weekOffset = offset;
    if (changed)
        emit weekOffsetChanged();
    fetchWeeklyData();
}

void InfoDataViewModel::fetchWeeklyData()
{
    if (!m_store)
        return;
    // The clock handed in, else the store's own (the composition root sets it).
    const Clock &clock = m_clock ? *m_clock : m_store->clock();
    const QTimeZone zone = clock.timeZone();
    // Read once, so the queried range and the summary rest on the same instant.
    const QDateTime now = clock.now();
    const QDateTime weekDate = now.toTimeZone(zone).addDays(-7 * qint64(m_weekOffset));
    const QDate startDay = WeekCalendar::weekStart(weekDate, zone);
    // The range is half open and covers the chosen week and the one before: if the week starts on
    // the 12th, it runs from the start of the 5th up to, but not including, the start of the 19th.
    const QDateTime from = startDay.addDays(-7).startOfDay(zone);
    const QDateTime to = startDay.addDays(7).startOfDay(zone);

    QList<FoodEntryTotals> foods;
    try {
        const QList<Food> rows = RecordReads::foods(m_store->viewContext(),
            FoodEntity::fetchRequest()
                .where(QStringLiteral("date"), from, Condition::GreaterOrEqual)
                .where(QStringLiteral("date"), to, Condition::Less)
                .sortedBy(QStringLiteral("date")));
        foods.reserve(rows.size());
        for (const auto &row : rows)
            foods.append(totals(row));
    } catch (const StoreError &error) {
        qWarning().noquote() << error.localizedDescription();
        return;
    }
    // An empty fortnight publishes the zero summary rather than keeping another week's.
    m_weeklyData = WeeklySummary::calculate(foods, weekDate, now, zone);
    emit weeklyDataChanged();
}

void InfoDataViewModel::selectDay(const QVariant &label)
{
    // A tap outside the columns arrives as an empty variant from labelAtX() and is passed on as no
    // label, which leaves the selection alone.
    if (label.isNull() || !label.isValid())
        selectDay(std::optional<QString>());
    else
        selectDay(std::optional<QString>(label.toString()));
}

void InfoDataViewModel::selectDay(const std::optional<QString> &label)
{
    if (!label || !m_weeklyData)
        return;
    const auto match = std::find_if(m_weeklyData->days.cbegin(), m_weeklyData->days.cend(),
        [&](const WeeklyDay &day) { return day.dayLabel() == *label; });
    if (match == m_weeklyData->days.cend())
        return;
    // The day only: its totals are what the user ate.
    qInfo().noquote() << QStringLiteral("Day has been matched WeeklyDay(id: %1)").arg(match->id);
    // Tested before the grams, so a picked day can still be cleared after its food has been
    // removed.
    if (m_selectedDay && m_selectedDay->id == match->id) {
        m_selectedDay.reset();
    } else {
        // A day below one gram cannot be picked; the earlier pick stays and no signal is sent.
        if (match->grams() < 1)
            return;
        // A copy, since the next fetch replaces the summary that match points into.
        m_selectedDay = *match;
    }
    emit selectedDayChanged();
}

std::optional<QString> InfoDataViewModel::labelAt(double x, double plotWidth)
{
    // The negated comparison also refuses a NaN width, and a zero width never reaches the
    // division.
    if (!(plotWidth > 0) || x < 0 || x >= plotWidth)
        return std::nullopt;
    // In a plot 700 wide each column takes 100, so x = 250 gives column 2, the third day. The
    // clamp below catches a quotient that rounds up to 7 at the right edge.
    const int column = int(x / (plotWidth / 7.0));
    return WeeklyDay::label(std::clamp(column, 0, 6));
}

QVariant InfoDataViewModel::labelAtX(double x, double plotWidth) const
{
    const auto label = labelAt(x, plotWidth);
    return label ? QVariant(*label) : QVariant();
}

double InfoDataViewModel::chartMax() const
{
    qint64 highest = 0;
    if (m_weeklyData) {
        for (const WeeklyDay &day : m_weeklyData->days) {
            // A day without grams draws no bar.
            if (day.grams() > 0)
                highest = std::max(highest, day.totalCalories);
        }
    }
    // Without bars this passes 0, and niceUpper() still returns at least one step, so the scale
    // keeps a height.
    return ChartScale::niceUpper(double(highest), kChartMarks);
}

QVariantList InfoDataViewModel::chartTicks() const
{
    QVariantList list;
    for (double v : ChartScale::ticks(0, chartMax(), kChartMarks))
        list.append(v);
    return list;
}

QVariant InfoDataViewModel::weeklyDataVariant() const
{
    return m_weeklyData ? QVariant::fromValue(*m_weeklyData) : QVariant();
}

QVariant InfoDataViewModel::selectedDayVariant() const
{
    return m_selectedDay ? QVariant::fromValue(*m_selectedDay) : QVariant();
}

PersistenceController *InfoDataViewModel::store() const
{
    return m_store;
}
