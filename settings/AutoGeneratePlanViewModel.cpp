/*
 * Collects the goal questionnaire's answers, starting from the stored profile, and packs them into
 * one NewGoalData. setServices fills the fields, the setters change them and emit answersChanged,
 * and next() walks the steps until it emits finished, when newGoalData() is ready to read. Two
 * unit systems run side by side: m_metric, the stored one, governs offset, goal weight and rate,
 * while m_bodyMetric governs how the body step shows the weight. The weight carries its own flag,
 * m_weightMetric, so each conversion starts from the number as given.
 */
#include "settings/AutoGeneratePlanViewModel.h"

#include "services/BodyMeasures.h"
#include "services/Preferences.h"

#include <QDebug>

#include <cmath>

AutoGeneratePlanViewModel::AutoGeneratePlanViewModel(QObject *parent)
    : QObject(parent)
{
}

void AutoGeneratePlanViewModel::setServices(SettingsServices *services)
{
    if (m_services == services)
        return;
    m_services = services;
    // Without services or preferences the answers stay as they are, though both signals still go
    // out.
    if (Preferences *p = services ? services->preferences() : nullptr) {
        m_workout = p->workoutAmount();
        m_metric = p->measurementType() == MeasurementType::metric;
        m_bodyMetric = m_metric;
        // The body as given: the wheels show it in each unit system, and a weight left as it
        // was goes back as given.
        const BodyMeasures::Body body = BodyMeasures::body(*p);
        using Q = BodyMeasures::Quantity;
        m_weight = int(body.weight.value);
        m_weightMetric = body.weight.unit == MeasurementType::metric;
        // Whole inches split into feet and a remainder: 70 gives 5 ft 10 in.
        const qint64 inches = body.shown(Q::height, MeasurementType::imperial);
        m_heightFt = int(inches / 12);
        m_heightIn = int(inches % 12);
        m_heightCm = int(body.shown(Q::height, MeasurementType::metric));
        // Runs after m_metric is set because the range depends on it: a rate of 2.5 kept from
        // pounds comes down to 1.5 in metric.
        setRate(m_rate);
        // Also needs the new m_metric; an offset chosen earlier is replaced by the preset.
        presetOffset();
    }
    emit servicesChanged();
    emit answersChanged();
}

void AutoGeneratePlanViewModel::setEnvironment(AppEnvironment *environment)
{
    if (m_environment == environment)
        return;
    m_environment = environment;
    emit environmentChanged();
}

QStringList AutoGeneratePlanViewModel::pages() const
{
    return { QStringLiteral("workouts"), QStringLiteral("heightWeight"), QStringLiteral("goalType"),
        QStringLiteral("goalWeight"), QStringLiteral("lossPerWeek") };
}

double AutoGeneratePlanViewModel::progress() const
{
    static const double fills[] = { 0.2, 0.4, 0.6, 0.8, 1.0 };
    // The first step shows 0.25 until the first move; coming back to it later shows 0.2 from the
    // table.
    if (m_index == 0 && !m_movedOnce)
        return 0.25;
    return m_index >= 0 && m_index < 5 ? fills[m_index] : 0;
}

void AutoGeneratePlanViewModel::setWorkout(const QString &raw)
{
    if (const auto value = fromRaw<WorkoutAmount>(raw); value && *value != m_workout) {
        m_workout = *value;
        emit answersChanged();
    }
}

QStringList AutoGeneratePlanViewModel::workoutOptions() const
{
    QStringList texts;
    for (WorkoutAmount w : allWorkoutAmounts())
        texts.append(rawValue(w));
    return texts;
}

QStringList AutoGeneratePlanViewModel::goalTypeOptions() const
{
    // The position in this list is the value of m_goalType, which presetOffset and newGoalData
    // test by number, so the order must stay.
    return { QStringLiteral("Lose weight"), QStringLiteral("Maintain"), QStringLiteral("Gain weight") };
}

QString AutoGeneratePlanViewModel::goalType() const
{
    return goalTypeOptions().value(m_goalType);
}

void AutoGeneratePlanViewModel::setGoalType(const QString &text)
{
    const int index = int(goalTypeOptions().indexOf(text));
    if (index < 0)
        return;
    m_goalType = index;
    // Runs even when the same type is chosen again, so an adjusted goal weight returns to the
    // preset.
    presetOffset();
    emit answersChanged();
}

void AutoGeneratePlanViewModel::presetOffset()
{
    const qint64 step = m_metric ? 5 : 10;
    m_offset = m_goalType == 0 ? -step : m_goalType == 1 ? 0 : step;
}

QString AutoGeneratePlanViewModel::rateHeading() const
{
    return (m_offset < 1 ? QStringLiteral("Loss") : QStringLiteral("Gain"))
        + QStringLiteral(" Weight speed per week");
}

void AutoGeneratePlanViewModel::setBodyMetric(bool metric)
{
    if (m_bodyMetric == metric)
        return;
    m_bodyMetric = metric;
    emit answersChanged();
}

qint64 AutoGeneratePlanViewModel::weightIn(bool metric) const
{
    return BodyMeasures::shownIn(BodyMeasures::Quantity::weight,
        GivenValue { m_weight, m_weightMetric ? MeasurementType::metric : MeasurementType::imperial },
        metric ? MeasurementType::metric : MeasurementType::imperial);
}

int AutoGeneratePlanViewModel::weight() const
{
    return int(weightIn(m_bodyMetric));
}

void AutoGeneratePlanViewModel::setWeight(int weight)
{
    // Compares with the weight as shown, not as stored. If 150 lb shows as 68 kg after a flip, a
    // wheel writing back 68 leaves the 150 lb untouched.
    if (weight == this->weight())
        return;
    m_weight = weight;
    // Number and unit change together; weightIn would otherwise convert from the wrong system.
    m_weightMetric = m_bodyMetric;
    emit answersChanged();
}

QString AutoGeneratePlanViewModel::weightUnit() const
{
    return m_metric ? QStringLiteral("kg") : QStringLiteral("lbs");
}

qint64 AutoGeneratePlanViewModel::currentWeight() const
{
    return weightIn(m_metric);
}

void AutoGeneratePlanViewModel::setOffset(qint64 offset)
{
    if (m_offset == offset)
        return;
    m_offset = offset;
    emit answersChanged();
}

qint64 AutoGeneratePlanViewModel::goalWeight() const
{
    // Both terms are in the stored unit system. The floor matters for small weights: 8 with an
    // offset of -10 gives 1, not -2.
    return std::max<qint64>(1, currentWeight() + m_offset);
}

void AutoGeneratePlanViewModel::setRate(double rate)
{
    // One decimal, inside the slider's range for the unit system.
    const double clamped = std::clamp(std::round(rate * 10) / 10, rateLow(), rateHigh());
    // qFuzzyCompare is unreliable around 0, which the lower bounds of 0.1 and 0.2 keep out of this
    // comparison.
    if (qFuzzyCompare(m_rate, clamped))
        return;
    m_rate = clamped;
    emit answersChanged();
}

bool AutoGeneratePlanViewModel::back()
{
    if (m_index == 0)
        return true;
    --m_index;
    m_movedOnce = true;
    emit pageChanged();
    return false;
}

bool AutoGeneratePlanViewModel::next()
{
    AppEnvironment::tap(m_environment);
    qDebug().noquote() << "he " + rawValue(m_metric ? MeasurementType::metric : MeasurementType::imperial);
    // On the last step the index stays put, and directly connected handlers of finished have run
    // before true is returned.
    if (isLastPage()) {
        emit finished();
        return true;
    }
    ++m_index;
    m_movedOnce = true;
    emit pageChanged();
    return false;
}

NewGoalData AutoGeneratePlanViewModel::newGoalData() const
{
    // goalWeight is filled only for losing or gaining, and it is in the stored unit system, which
    // may differ from the unit the weight carries.
    NewGoalData data;
    // The weight as it was given: a unit flip the user made no change after hands back
    // the stored weight itself.
    data.weight = m_weightMetric ? UnitWeight::metric(m_weight) : UnitWeight::imperial(m_weight);
    data.workoutAmount = m_workout;
    data.rate = m_rate;
    // Keeping the weight asks for the maintenance plan, whatever the units.
    if (m_goalType != 1)
        data.goalWeight = goalWeight();
    return data;
}
