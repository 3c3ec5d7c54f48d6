#include "progress/InfoPageModel.h"

#include "platform/AnalyticsClient.h"
#include "progress/BMICategory.h"
#include "progress/DefaultWeightLogsViewModel.h"
#include "services/BodyMeasures.h"
#include "services/Preferences.h"

#include <QDebug>
#include <QVariantMap>

InfoPageModel::InfoPageModel(QObject *parent)
    : QObject(parent)
{
}

void InfoPageModel::setPreferences(Preferences *preferences)
{
    if (preferences == m_preferences)
        return;
    for (const auto &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_preferences = preferences;
    if (m_preferences) {
        for (auto signal :
            { &Preferences::weightChanged, &Preferences::heightChanged, &Preferences::goalChanged,
                &Preferences::measurementTypeChanged, &Preferences::unitsGivenChanged })
            m_connections.append(connect(m_preferences, signal, this, &InfoPageModel::recompute));
    }
    emit preferencesChanged();
    recompute();
}

void InfoPageModel::setWeightModel(DefaultWeightLogsViewModel *model)
{
    if (model == m_weightModel)
        return;
    disconnect(m_logsConnection);
    m_weightModel = model;
    if (m_weightModel)
        m_logsConnection = connect(
            m_weightModel, &DefaultWeightLogsViewModel::logsChanged, this, &InfoPageModel::recompute);
    emit weightModelChanged();
    recompute();
}

void InfoPageModel::recompute()
{
    // The category is recorded on every change, as the page redraws.
    if (m_weightModel && m_preferences)
        m_weightModel->setBmiCategory(bmiCategory());
    emit figuresChanged();
}

QString InfoPageModel::unitText() const
{
    const bool metric = m_preferences && m_preferences->measurementType() == MeasurementType::metric;
    return metric ? QStringLiteral("kg") : QStringLiteral("lbs");
}

qint64 InfoPageModel::goal() const
{
    if (!m_preferences)
        return 0;
    return BodyMeasures::body(*m_preferences)
        .shown(BodyMeasures::Quantity::goal, m_preferences->measurementType());
}

qint64 InfoPageModel::currentWeight() const
{
    if (!m_weightModel || !m_preferences)
        return 0;
    const auto latest = m_weightModel->mostRecentLog();
    if (!latest)
        return 0;
    // As every page shows a weight in the other unit system: the nearest whole unit.
    return BodyMeasures::shownIn(BodyMeasures::Quantity::weight,
        GivenValue { latest->weight, latest->measurementType }, m_preferences->measurementType());
}

std::optional<double> InfoPageModel::bmi(const BodyMeasures::Body &body)
{
    // The body as the user gave it, the height converted exactly into the weight's unit
    // system: a switch of the display unit, which rounds the stored figures into the other
    // unit, does not move the index, and a body given in two systems is counted exactly
    // (70 kg and 66 in, 167.64 cm, is 24.9).
    return Bmi::value(double(body.weight.value), body.exact(BodyMeasures::Quantity::height, body.weight.unit),
        body.weight.unit);
}

std::optional<double> InfoPageModel::bmi() const
{
    if (!m_preferences)
        return std::nullopt;
    return bmi(BodyMeasures::body(*m_preferences));
}

QString InfoPageModel::bmiText() const
{
    return Bmi::text(bmi());
}

QString InfoPageModel::bmiCategory() const
{
    const auto value = bmi();
    return value ? Bmi::label(Bmi::category(*value)) : QString();
}

QColor InfoPageModel::bmiColor() const
{
    const auto value = bmi();
    return value ? Bmi::color(Bmi::category(*value)) : QColor(Qt::transparent);
}

QVariant InfoPageModel::bmiVariant() const
{
    const auto value = bmi();
    return value ? QVariant(*value) : QVariant();
}

QVariantList InfoPageModel::weightGraphDates()
{
    const auto entry = [](const char *label, int days) {
        return QVariantMap { { QStringLiteral("label"), QString::fromLatin1(label) },
            { QStringLiteral("days"), days } };
    };
    // "All time" is a span of 10000 days, not an open filter.
    return { entry("90 Days", 90), entry("6 Months", 180), entry("1 Year", 365), entry("All time", 10000) };
}

QString InfoPageModel::saveHeightAndWeight(
    const UnitHeight &height, const UnitWeight &weight, const BodyMeasures::Picks &picks)
{
    if (!m_preferences)
        return QStringLiteral("there is no profile to save it in");
    // A weight the store refuses leaves everything as it was; the weight model's error
    // is on the page. What the preferences file could not take is not kept, and the page
    // says why.
    BodyMeasures::RecordWeight record;
    if (m_weightModel) {
        QPointer<DefaultWeightLogsViewModel> model = m_weightModel;
        record = [model](qint64 weight, MeasurementType unit) { return model->recordWeight(weight, unit); };
    }
    const BodyMeasures::Outcome outcome = BodyMeasures::save(*m_preferences, height, weight, picks, record);
    if (outcome.weightRefused) {
        const QString reason = m_weightModel ? m_weightModel->saveError() : QString();
        return reason.isEmpty() ? QStringLiteral("the weight could not be recorded") : reason;
    }
    setSaveError(outcome.unsaved.value_or(QString()));
    return m_saveError;
}

void InfoPageModel::savePreferences(const std::function<void()> &writes)
{
    // What the preferences file could not take is not kept, and the page says why.
    setSaveError(m_preferences->saveTogether(writes).value_or(QString()));
}

void InfoPageModel::setSaveError(const QString &error)
{
    if (error == m_saveError)
        return;
    m_saveError = error;
    emit saveErrorChanged();
}

QString InfoPageModel::saveHeightAndWeight(
    const QVariantMap &height, const QVariantMap &weight, const QVariantMap &picks)
{
    return saveHeightAndWeight(BodyMeasures::heightFromVariant(height),
        BodyMeasures::weightFromVariant(weight), BodyMeasures::picksFromVariant(picks));
}

QString InfoPageModel::saveGoal(qint64 goal)
{
    if (!m_preferences)
        return QStringLiteral("there is no profile to save it in");
    savePreferences([&] { BodyMeasures::setGoal(*m_preferences, goal); });
    return m_saveError;
}

void InfoPageModel::appeared()
{
    if (m_environment && m_environment->analytics)
        m_environment->analytics->logScreenView(QStringLiteral("InfoPage"));
}

Preferences *InfoPageModel::preferences() const
{
    return m_preferences;
}

DefaultWeightLogsViewModel *InfoPageModel::weightModel() const
{
    return m_weightModel;
}
