/*
 * Turns weight logs into what a chart draws: scales, line points, tick marks, labels and a summary
 * in words. It holds the whole history and the logs of the chosen range; form() decides from both
 * what can be drawn, and the other methods follow it. Results are worked out on each call, so a
 * change of input ends in changed(), which tells the views to read again. tap() stores a date and
 * a weight, which labeledPoints() matches against the points. Positions are fractions of the
 * chart, with y rising from the bottom.
 */
#include "progress/WeightGraphModel.h"

#include "platform/Clock.h"
#include "progress/ChartScale.h"
#include "services/BodyMeasures.h"

#include <QLocale>
#include <QVariantMap>

#include <algorithm>
#include <cmath>

namespace {
// The number of marks asked of the vertical scale, and the one xTicks aims for when it picks a
// step.
constexpr int kMarks = 3;

QList<WeightLog> fromVariant(const QVariantList &list)
{
    QList<WeightLog> logs;
    logs.reserve(list.size());
    for (const QVariant &v : list) {
        // Elements that are not weight logs are dropped, so the result can be shorter than the
        // list given.
        if (v.canConvert<WeightLog>())
            logs.append(v.value<WeightLog>());
    }
    return logs;
}

QVariantList toVariant(const QList<WeightLog> &logs)
{
    QVariantList list;
    list.reserve(logs.size());
    for (const WeightLog &log : logs)
        list.append(QVariant::fromValue(log));
    return list;
}
} // namespace

WeightGraphModel::WeightGraphModel(QObject *parent)
    : WeightGraphModel(nullptr, parent)
{
}

WeightGraphModel::WeightGraphModel(const Clock *clock, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
{
}

void WeightGraphModel::setEnvironment(AppEnvironment *environment)
{
    if (environment == m_environment)
        return;
    m_environment = environment;
    changed();
}

QTimeZone WeightGraphModel::zone() const
{
    // A clock given to the constructor wins over the environment's; with neither, days are split
    // in UTC.
    const Clock *clock = m_clock ? m_clock : (m_environment ? m_environment->clock : nullptr);
    return clock ? clock->timeZone() : QTimeZone::utc();
}

void WeightGraphModel::setLogs(const QList<WeightLog> &logs)
{
    // The lists are not compared, so setting an equal one still notifies the views.
    m_logs = logs;
    changed();
}

void WeightGraphModel::setFilteredByDate(const QList<WeightLog> &logs)
{
    m_filtered = logs;
    changed();
}

void WeightGraphModel::setMetric(bool metric)
{
    if (metric == m_metric)
        return;
    m_metric = metric;
    changed();
}

void WeightGraphModel::changed()
{
    // Raised before the signals, so a handler that reads it already sees the new number.
    ++m_revision;
    emit inputChanged();
    emit pointsChanged();
}

// Line and SingleLevel promise a filled m_filtered, and LatestLevel a filled m_logs; callers rely
// on this when they take first() or last() without a check.
WeightGraphModel::Form WeightGraphModel::form() const
{
    if (m_filtered.size() >= 2)
        return Line;
    if (m_filtered.size() == 1)
        return SingleLevel;
    if (!m_logs.isEmpty())
        return LatestLevel;
    return Nothing;
}

// Each log carries the unit system it was recorded in, so a history of mixed units still lands on
// one scale.
qint64 WeightGraphModel::plotted(const WeightLog &log, bool metric)
{
    // As every page shows a weight in the other unit system.
    return BodyMeasures::shownIn(BodyMeasures::Quantity::weight,
        GivenValue { log.weight, log.measurementType },
        metric ? MeasurementType::metric : MeasurementType::imperial);
}

WeightGraphModel::Domain WeightGraphModel::lineDomain(const QList<WeightLog> &logs, bool metric)
{
    if (logs.isEmpty())
        return {};
    // The extremes are compared after conversion, since raw figures in different units cannot be
    // ranked.
    qint64 low = plotted(logs.first(), metric);
    qint64 high = low;
    for (const WeightLog &log : logs) {
        const qint64 w = plotted(log, metric);
        low = std::min(low, w);
        high = std::max(high, w);
    }
    return spreadDomain(double(low), double(high));
}

WeightGraphModel::Domain WeightGraphModel::spreadDomain(double low, double high)
{
    // A single value would give an empty scale with nowhere to draw the line.
    if (low == high)
        return { low - 5, high + 5 };
    // Pads each side by half the spread, rounded down so that whole limits stay whole: 160 to 190
    // becomes 145 to 205, and 160 to 163 becomes 159 to 164.
    const double half = std::floor((high - low) / 2);
    return { low - half, high + half };
}

ChartScale::Axis WeightGraphModel::lineScale(double low, double high)
{
    const Domain domain = spreadDomain(low, high);
    return ChartScale::wholeUnitAxis(domain.lower, domain.upper, kMarks);
}

qint64 WeightGraphModel::levelWeight() const
{
    if (m_filtered.size() == 1)
        return plotted(m_filtered.first(), m_metric);
    // Takes the last log as the latest, so m_logs has to be ordered by date, oldest first.
    if (!m_logs.isEmpty())
        return plotted(m_logs.last(), m_metric);
    return 0;
}

ChartScale::Axis WeightGraphModel::verticalScale() const
{
    Domain domain;
    switch (form()) {
    case Line:
        // The whole history sets the scale, so the axis stays put when another range is chosen.
        // The filtered logs stand in when no history was set.
        domain = lineDomain(m_logs.isEmpty() ? m_filtered : m_logs, m_metric);
        break;
    case SingleLevel:
        domain = { double(levelWeight() - 5), double(levelWeight() + 5) };
        break;
    case LatestLevel:
        // A lone latest weight is shown against zero: 165 asks for a scale from 0 to 215.
        domain = { 0, double(levelWeight() + 50) };
        break;
    case Nothing:
        return {};
    }
    return ChartScale::wholeUnitAxis(domain.lower, domain.upper, kMarks);
}

WeightGraphModel::Domain WeightGraphModel::verticalDomain() const
{
    const ChartScale::Axis scale = verticalScale();
    return { scale.lower, scale.upper };
}

std::pair<QDateTime, QDateTime> WeightGraphModel::dateDomain() const
{
    if (m_filtered.isEmpty())
        return {};
    QDateTime first = m_filtered.first().date;
    QDateTime last = first;
    // Looks at each date rather than trusting the ends of the list, so the order of the logs does
    // not matter here.
    for (const WeightLog &log : m_filtered) {
        first = std::min(first, log.date);
        last = std::max(last, log.date);
    }
    // Entries of one moment still need a span to spread over.
    if (first == last) {
        // Half a day each way gives a span of one day with the entries in its middle. A span of
        // zero would be a divisor in linePoints and xTicks.
        first = first.addSecs(-12 * 3600);
        last = last.addSecs(12 * 3600);
    }
    return { first, last };
}

void WeightGraphModel::tap(double xFraction, double yFraction)
{
    if (form() != Line)
        return;
    const auto [first, last] = dateDomain();
    const Domain y = verticalDomain();
    // The old selection goes first, so a tap beyond either axis leaves one half unset and
    // isLabeled then labels nothing.
    m_selectedDate.reset();
    m_selectedWeight.reset();
    if (xFraction >= 0 && xFraction <= 1) {
        const qint64 span = first.msecsTo(last);
        m_selectedDate = first.addMSecs(qint64(std::llround(double(span) * xFraction)));
    }
    // yFraction counts from the top, unlike the y of the points: on a scale from 145 to 205, 0.25
    // means 205 - 15 = 190.
    if (yFraction >= 0 && yFraction <= 1)
        m_selectedWeight = qint64(std::llround(y.upper - yFraction * (y.upper - y.lower)));
    emit pointsChanged();
}

bool WeightGraphModel::isLabeled(const WeightLog &log) const
{
    if (!m_selectedDate || !m_selectedWeight)
        return false;
    const QTimeZone zone = this->zone();
    // Days are compared in the user's zone, so a tap at any hour of a day matches that day's
    // entries.
    if (log.date.toTimeZone(zone).date() != m_selectedDate->toTimeZone(zone).date())
        return false;
    // Whole units up to 5 away match: a tap at 160 labels weights from 155 to 165.
    return std::llabs(*m_selectedWeight - plotted(log, m_metric)) < 6;
}

// Gives one point for each filtered log, in the same order; labeledPoints relies on this to pair
// them by index.
QList<QPointF> WeightGraphModel::linePoints() const
{
    QList<QPointF> list;
    if (form() != Line)
        return list;
    const auto [first, last] = dateDomain();
    const double span = double(first.msecsTo(last));
    const Domain y = verticalDomain();
    const double height = y.upper - y.lower;
    list.reserve(m_filtered.size());
    for (const WeightLog &log : m_filtered) {
        const qint64 w = plotted(log, m_metric);
        // On a scale from 145 to 205 a weight of 160 gets y = 15 / 60 = 0.25.
        list.append(QPointF(double(first.msecsTo(log.date)) / span, (double(w) - y.lower) / height));
    }
    return list;
}

QVariantList WeightGraphModel::polyline(double width, double height) const
{
    QVariantList list;
    const QList<QPointF> points = linePoints();
    list.reserve(points.size());
    // Screen y grows downward, so the fraction is flipped: 0.25 on a height of 200 is drawn at
    // 150.
    for (const QPointF &p : points)
        list.append(QPointF(p.x() * width, (1.0 - p.y()) * height));
    return list;
}

QVariantList WeightGraphModel::labeledPoints() const
{
    QVariantList list;
    const QList<QPointF> points = linePoints();
    // Outside the Line form linePoints is empty, so the loop does not run and no label appears.
    for (qsizetype i = 0; i < points.size(); ++i) {
        const WeightLog &log = m_filtered.at(i);
        if (!isLabeled(log))
            continue;
        list.append(QVariantMap { { QStringLiteral("x"), points.at(i).x() },
            { QStringLiteral("y"), points.at(i).y() },
            { QStringLiteral("weight"), plotted(log, m_metric) } });
    }
    return list;
}

QVariantList WeightGraphModel::yTicks() const
{
    QVariantList list;
    const Form f = form();
    if (f == Nothing)
        return list;
    // The same scale places the points, so a mark and a point of equal weight share one y.
    const ChartScale::Axis scale = verticalScale();
    const Domain y { scale.lower, scale.upper };
    const QLocale locale;
    // Whole units apart: each mark reads its own figure ("94 kg", "95 kg"), never a
    // half-unit mark rounded onto its neighbour's.
    for (double v : scale.ticks) {
        QString label = locale.toString(qint64(std::llround(v)));
        if (f == Line)
            label += QLatin1Char(' ') + unitText();
        list.append(QVariantMap { { QStringLiteral("y"), (v - y.lower) / (y.upper - y.lower) },
            { QStringLiteral("label"), label } });
    }
    return list;
}

QVariantList WeightGraphModel::xTicks() const
{
    QVariantList list;
    if (form() != Line)
        return list;
    const auto [first, last] = dateDomain();
    const QTimeZone zone = this->zone();
    const double span = double(first.msecsTo(last));
    const double days = span / 86'400'000.0;
    const QLocale locale;
    // Whole days, whole months or whole years, about three marks.
    const double roughDays = days / kMarks;
    QList<QDate> dates;
    QString format;
    const QDate from = first.toTimeZone(zone).date();
    const QDate to = last.toTimeZone(zone).date();
    // Up to 84 days are marked by days, with the largest step that fits: 30 days give roughDays 10
    // and a step of 7. The max with 1.0 keeps step 1 for ranges under three days.
    if (roughDays < 28) {
        int step = 1;
        for (int s : { 1, 2, 3, 7, 14 })
            if (s <= std::max(1.0, roughDays))
                step = s;
        // Starts on the day after the first entry, because the start of the entry's own day would
        // usually lie left of the chart.
        for (QDate d = from.addDays(1); d <= to; d = d.addDays(step))
            dates.append(d);
        format = QStringLiteral("MMM d");
    } else if (roughDays < 330) {
        int step = 1;
        // A month counts as 30 days here: a range of 180 days gives roughDays 60 and so a mark
        // every second month.
        for (int s : { 1, 2, 3, 6 })
            if (s * 30 <= roughDays)
                step = s;
        for (QDate d = QDate(from.year(), from.month(), 1).addMonths(1); d <= to; d = d.addMonths(step))
            dates.append(d);
        format = QStringLiteral("MMM");
    } else {
        // 1,800 days give 600 / 365, rounded to 2, so every second January 1 is marked.
        const int step = std::max(1, int(std::round(roughDays / 365)));
        for (QDate d = QDate(from.year() + 1, 1, 1); d <= to; d = d.addYears(step))
            dates.append(d);
        format = QStringLiteral("yyyy");
    }
    for (const QDate &d : dates) {
        // Each mark is the start of a day after the first entry's and no later than the last's,
        // which keeps x between 0 and 1.
        const QDateTime at = d.startOfDay(zone);
        list.append(QVariantMap { { QStringLiteral("x"), double(first.msecsTo(at)) / span },
            { QStringLiteral("label"), locale.toString(d, format) } });
    }
    return list;
}

QString WeightGraphModel::summary() const
{
    const QTimeZone zone = this->zone();
    const QLocale locale;
    const auto day = [&](const WeightLog &log) {
        return locale.toString(log.date.toTimeZone(zone).date(), QStringLiteral("d MMMM yyyy"));
    };
    const auto weight = [&](qint64 w) { return locale.toString(w) + QLatin1Char(' ') + unitText(); };
    switch (form()) {
    case Nothing:
        break;
    case SingleLevel:
        return QStringLiteral("One entry in this range: %1 on %2")
            .arg(weight(levelWeight()), day(m_filtered.first()));
    case LatestLevel:
        return QStringLiteral("No entry in this range, the latest: %1 on %2")
            .arg(weight(levelWeight()), day(m_logs.last()));
    case Line: {
        qint64 low = plotted(m_filtered.first(), m_metric);
        qint64 high = low;
        // The lowest and highest come from the range alone, while the scale of the line uses the
        // whole history.
        for (const WeightLog &log : m_filtered) {
            low = std::min(low, plotted(log, m_metric));
            high = std::max(high, plotted(log, m_metric));
        }
        // The first and last entries are taken by position, so m_filtered has to be ordered by
        // date for "from" and "to" to hold. The texts go in with one arg call, which does not
        // search inserted text for place markers.
        return QStringLiteral("%1 entries from %2 to %3: %4 to %5, lowest %6, highest %7")
            .arg(locale.toString(m_filtered.size()), day(m_filtered.first()), day(m_filtered.last()),
                weight(plotted(m_filtered.first(), m_metric)), weight(plotted(m_filtered.last(), m_metric)),
                weight(low), weight(high));
    }
    }
    return QStringLiteral("No weight entries");
}

QVariantList WeightGraphModel::logsVariant() const
{
    return toVariant(m_logs);
}

void WeightGraphModel::setLogsVariant(const QVariantList &logs)
{
    // Goes through setLogs, so lists set from QML notify the views in the same way.
    setLogs(fromVariant(logs));
}

QVariantList WeightGraphModel::filteredVariant() const
{
    return toVariant(m_filtered);
}

void WeightGraphModel::setFilteredVariant(const QVariantList &logs)
{
    setFilteredByDate(fromVariant(logs));
}
