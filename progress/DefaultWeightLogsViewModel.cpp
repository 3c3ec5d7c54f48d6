/*
 * Keeps the stored weight entries in memory, derives the recent ones and the goal percentage from
 * them, and writes a new weight to the store and then to the preferences. A store change or a
 * setter leads to performFetch(), which reads everything and hands it to publish(), the one place
 * that replaces both lists and tells the views. The getters work from those lists on demand.
 * recordWeight() does not touch the lists itself: a saved entry appears through the store's change
 * signal.
 */
#include "progress/DefaultWeightLogsViewModel.h"
#include "progress/WeightLogReader.h"

#include "platform/Clock.h"
#include "services/Analytics.h"
#include "services/BodyMeasures.h"
#include "services/Preferences.h"
#include "store/EntityConversions.h"
#include "store/Persistence.h"
#include "store/StoreErrorText.h"
#include "store/WeightLogActions.h"

#include <QDebug>

#include <cmath>

namespace {
// Compared with the entity names that storeChanged() carries; a mismatch would silently stop the
// refetching.
const QString kWeightEntity = QStringLiteral("WeightLogEntity");
}

DefaultWeightLogsViewModel::DefaultWeightLogsViewModel(QObject *parent)
    : DefaultWeightLogsViewModel(nullptr, nullptr, nullptr, parent)
{
}

DefaultWeightLogsViewModel::DefaultWeightLogsViewModel(
    PersistenceController *store, Preferences *preferences, const Clock *clock, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
{
    // Preferences come before the store because setStore() fetches and publishes at once, and the
    // goal progress announced then already has its goal.
    setPreferences(preferences);
    setStore(store);
}

const Clock &DefaultWeightLogsViewModel::clock() const
{
    // Without a clock of its own this dereferences m_store, so callers check for a store first, as
    // publish(), isMostRecentLogToday() and recordWeight() do.
    return m_clock ? *m_clock : m_store->clock();
}

void DefaultWeightLogsViewModel::setStore(PersistenceController *store)
{
    if (store == m_store)
        return;
    // The former store's link is cut first; otherwise its commits would go on triggering fetches
    // from the new one.
    disconnect(m_storeConnection);
    m_store = store;
    if (m_store) {
        m_storeConnection = connect(
            m_store, &PersistenceController::storeChanged, this, [this](const QStringList &entities) {
                // A commit without weight entries cannot change the lists, so the full read is
                // skipped.
                if (entities.contains(kWeightEntity))
                    performFetch();
            });
    }
    emit storeChanged();
    performFetch();
}

void DefaultWeightLogsViewModel::setPreferences(Preferences *preferences)
{
    if (preferences == m_preferences)
        return;
    for (const auto &c : std::as_const(m_preferenceConnections))
        disconnect(c);
    m_preferenceConnections.clear();
    m_preferences = preferences;
    if (m_preferences) {
        // Each of these can alter what goalProgress() returns. It is computed on reading, so
        // passing the signal on is enough and no refetch is needed.
        m_preferenceConnections = {
            connect(m_preferences, &Preferences::goalChanged, this,
                &DefaultWeightLogsViewModel::goalProgressChanged),
            connect(m_preferences, &Preferences::measurementTypeChanged, this,
                &DefaultWeightLogsViewModel::goalProgressChanged),
            connect(m_preferences, &Preferences::unitsGivenChanged, this,
                &DefaultWeightLogsViewModel::goalProgressChanged),
        };
    }
    emit preferencesChanged();
    emit goalProgressChanged();
}

void DefaultWeightLogsViewModel::setWeightDays(int days)
{
    const bool changed = days != m_weightDays;
    m_weightDays = days;
    // Sent before the fetch: a handler of this signal still sees the list filtered by the old
    // span, and logsChanged() follows once the new one is in place.
    if (changed)
        emit weightDaysChanged();
    performFetch();
}

void DefaultWeightLogsViewModel::setBmiCategory(const QString &label)
{
    if (label == m_bmiCategory)
        return;
    m_bmiCategory = label;
    emit bmiCategoryChanged();
}

void DefaultWeightLogsViewModel::performFetch()
{
    if (!m_store)
        return;
    try {
        // When fetchAll() throws, publish() is not reached, so neither list is touched and no
        // signal goes out.
        publish(fetchAll(*m_store));
    } catch (const StoreError &error) {
        qWarning().noquote() << QStringLiteral("Error fetching foods for the new date: ")
                + error.localizedDescription();
    }
}

QList<WeightLog> DefaultWeightLogsViewModel::fetchAll(PersistenceController &store)
{
    return WeightLogReader::readAll(store.viewContext().database());
}

QList<WeightLog> DefaultWeightLogsViewModel::filterByDays(
    const QList<WeightLog> &logs, int days, const QDateTime &now, const QTimeZone &zone)
{
    // Calendar days in the user's zone, not multiples of 24 hours.
    const qint64 boundary = now.toTimeZone(zone).addDays(-qint64(days)).toMSecsSinceEpoch();
    QList<WeightLog> kept;
    kept.reserve(logs.size());
    for (const WeightLog &log : logs) {
        // The boundary keeps the time of day and counts as inside: with 7 days and now at 15:00 on
        // 10 May, an entry from 15:00 on 3 May is kept and one from 14:59 is dropped.
        if (log.date.toMSecsSinceEpoch() >= boundary)
            kept.append(log);
    }
    return kept;
}

void DefaultWeightLogsViewModel::publish(QList<WeightLog> logs)
{
    // Both lists are replaced before the signals go out, so a handler never sees new logs beside
    // an old filtered list.
    m_logs = std::move(logs);
    m_filtered = m_store ? filterByDays(m_logs, m_weightDays, clock().now(), clock().timeZone()) : m_logs;
    qInfo() << "logs count";
    qInfo() << m_logs.size();
    qInfo() << "last 90 days count";
    qInfo() << m_filtered.size();
    emit logsChanged();
    emit goalProgressChanged();
}

std::optional<WeightLog> DefaultWeightLogsViewModel::mostRecentLog() const
{
    if (m_logs.isEmpty())
        return std::nullopt;
    // Relies on the reader's oldest-first order; another order would break the goal progress and
    // the check for today's entry.
    return m_logs.last();
}

std::optional<qint64> DefaultWeightLogsViewModel::goalProgress(double weight, double goal)
{
    // The smaller value is divided by the larger, so positive input stays within 0 to 100 on
    // either side of the goal: 70 against 80 gives 87.5, returned as 87, and 90 against 80 gives
    // 88.9, returned as 88.
    const double ratio = weight < goal ? weight / goal * 100.0 : goal / weight * 100.0;
    // 0 against 0 divides to NaN, which has to be caught before the cast, since converting it to
    // an integer is undefined.
    if (!std::isfinite(ratio))
        return std::nullopt;
    return qint64(std::trunc(ratio));
}

std::optional<qint64> DefaultWeightLogsViewModel::goalProgress() const
{
    const auto latest = mostRecentLog();
    if (!latest || !m_preferences)
        return std::nullopt;
    // The latest entry against the goal, each as it was given: an entry in the other unit
    // system than the goal is converted exactly, so 70 kg is never compared with 150 lb,
    // and a switch of the display unit, which rounds the stored goal, moves nothing.
    const GivenValue goal = BodyMeasures::body(*m_preferences).goal;
    const double weight = BodyMeasures::exactIn(
        BodyMeasures::Quantity::weight, GivenValue { latest->weight, latest->measurementType }, goal.unit);
    // The goal goes in unconverted, because the weight was brought into the goal's own unit.
    return goalProgress(weight, double(goal.value));
}

std::optional<bool> DefaultWeightLogsViewModel::isMostRecentLogToday() const
{
    const auto latest = mostRecentLog();
    if (!latest)
        return std::nullopt;
    if (!m_store)
        return std::nullopt;
    const QTimeZone zone = clock().timeZone();
    // Compares calendar dates in one zone, not elapsed time: an entry from 23:50 is no longer
    // today's at 00:10, twenty minutes later.
    return latest->date.toTimeZone(zone).date() == clock().now().toTimeZone(zone).date();
}

bool DefaultWeightLogsViewModel::updateWeight(qint64 newWeight)
{
    if (!m_preferences)
        return false;
    return recordWeight(newWeight, m_preferences->measurementType());
}

bool DefaultWeightLogsViewModel::recordWeight(qint64 newWeight, MeasurementType unit)
{
    if (!m_preferences || !m_store)
        return false;
    // The change is reported in the new weight's unit: the body's weight may have been
    // given in the other one.
    const qint64 previous = BodyMeasures::body(*m_preferences).shown(BodyMeasures::Quantity::weight, unit);

    // The entry first: the body's weight (which the BMI and the walking estimate read)
    // changes only once the entry is kept, so a refused save leaves both as they were.
    std::optional<StoreError> failure;
    bool added = false;
    const auto latest = mostRecentLog();
    if (latest && isMostRecentLogToday().value_or(false)) {
        // Today's entry keeps its id and its time; only the weight and unit are replaced, so
        // weighing twice in a day leaves one entry.
        failure = WeightLogActions::update(
            *m_store, latest->id, WeightLog { latest->id, latest->date, newWeight, unit });
    } else {
        // Also the first entry of an empty history: a weight the user gives is kept.
        failure = WeightLogActions::insert(
            *m_store, WeightLog { QUuid::createUuid(), clock().now(), newWeight, unit });
        added = true;
    }
    if (failure) {
        qWarning().noquote() << QStringLiteral("Error saving weight: ") + failure->localizedDescription();
        setSaveError(StoreErrorText::forUser(*failure));
        return false;
    }
    // The entry is kept; a weight the preferences file cannot take (a full disk) is not,
    // and the page says why.
    if (const std::optional<QString> unsaved = m_preferences->saveTogether([&] {
            BodyMeasures::set(*m_preferences, BodyMeasures::Quantity::weight, GivenValue { newWeight, unit });
        })) {
        // The history already holds the new weight here, so false from this branch does not mean
        // that nothing was stored.
        setSaveError(*unsaved);
        return false;
    }
    // Only an added entry is reported, not a correction of today's, and only after both writes
    // succeeded. The previous weight was read at the top because the body's weight has been
    // overwritten by now.
    if (added && m_analytics)
        m_analytics->weightLogged(previous, newWeight);
    // Clears the text of an earlier failure, which would otherwise stay on the page after a good
    // save.
    setSaveError({});
    return true;
}

void DefaultWeightLogsViewModel::setSaveError(const QString &error)
{
    if (error == m_saveError)
        return;
    m_saveError = error;
    emit saveErrorChanged();
}

QVariantList DefaultWeightLogsViewModel::logsVariant() const
{
    // Built anew on each read, so a caller that needs several entries should read the property
    // once.
    QVariantList list;
    list.reserve(m_logs.size());
    for (const WeightLog &log : m_logs)
        list.append(QVariant::fromValue(log));
    return list;
}

QVariantList DefaultWeightLogsViewModel::filteredByDateVariant() const
{
    QVariantList list;
    list.reserve(m_filtered.size());
    for (const WeightLog &log : m_filtered)
        list.append(QVariant::fromValue(log));
    return list;
}

QVariant DefaultWeightLogsViewModel::mostRecentLogVariant() const
{
    const auto latest = mostRecentLog();
    return latest ? QVariant::fromValue(*latest) : QVariant();
}

QVariant DefaultWeightLogsViewModel::goalProgressVariant() const
{
    const auto progress = goalProgress();
    return progress ? QVariant::fromValue(*progress) : QVariant();
}

PersistenceController *DefaultWeightLogsViewModel::store() const
{
    return m_store;
}

Preferences *DefaultWeightLogsViewModel::preferences() const
{
    return m_preferences;
}

void DefaultWeightLogsViewModel::setAnalytics(Analytics *analytics)
{
    // Held in a QPointer, so it turns null when the object is destroyed and recordWeight() then
    // skips the report.
    m_analytics = analytics;
}
