/*
 * Holds the goal as an offset from the current weight and works out the figures and texts from it
 * on each read. Setting the services takes the first offset from the preferences and follows their
 * changes; setOffset then moves it, and done hands the resulting goal to the submit callback. The
 * derived properties share valuesChanged, so a change to the offset has to emit it.
 */
#include "settings/UpdateGoalViewModel.h"

#include "services/Preferences.h"
#include "settings/ProfileTexts.h"
#include "settings/SettingsRoutes.h"

UpdateGoalViewModel::UpdateGoalViewModel(QObject *parent)
    : QObject(parent)
{
}

void UpdateGoalViewModel::setServices(SettingsServices *services)
{
    if (m_services == services)
        return;
    // Without this, the former preferences would go on raising valuesChanged here after the
    // services were replaced.
    disconnect(m_connection);
    m_services = services;
    if (Preferences *p = services ? services->preferences() : nullptr) {
        // The ruler opens at the goal as it shows beside the weight.
        const BodyMeasures::Body body = BodyMeasures::body(*p);
        const MeasurementType unit = p->measurementType();
        // Both figures are in the displayed unit, and so is their difference: a goal of 150 beside
        // a weight of 160 opens at -10.
        m_offset = body.shown(BodyMeasures::Quantity::goal, unit)
            - body.shown(BodyMeasures::Quantity::weight, unit);
        m_connection = connect(p, &Preferences::preferenceChanged, this, &UpdateGoalViewModel::valuesChanged);
    }
    emit servicesChanged();
    emit valuesChanged();
}

void UpdateGoalViewModel::setEnvironment(AppEnvironment *environment)
{
    if (m_environment == environment)
        return;
    m_environment = environment;
    emit environmentChanged();
}

void UpdateGoalViewModel::setLink(const QVariant &link)
{
    m_link = link;
    // When linkValue yields nothing, the callback already held stays in place.
    if (const auto value = linkValue<UpdateGoalPageLink>(link))
        m_onSubmit = value->onSubmit;
    emit linkChanged();
}

void UpdateGoalViewModel::setOffset(qint64 offset)
{
    if (m_offset == offset)
        return;
    m_offset = offset;
    emit valuesChanged();
}

qint64 UpdateGoalViewModel::currentWeight() const
{
    Preferences *p = m_services ? m_services->preferences() : nullptr;
    return p ? BodyMeasures::body(*p).shown(BodyMeasures::Quantity::weight, p->measurementType()) : 0;
}

qint64 UpdateGoalViewModel::newGoal() const
{
    // At a weight of 160, an offset of -10 gives 150, while -170 gives 0 instead of -10.
    return std::max<qint64>(0, currentWeight() + m_offset);
}

QString UpdateGoalViewModel::headline() const
{
    return ProfileTexts::goalHeadline(m_offset);
}

namespace {
MeasurementType unitOf(const QPointer<SettingsServices> &services)
{
    Preferences *p = services ? services->preferences() : nullptr;
    return p ? p->measurementType() : MeasurementType::imperial;
}
} // namespace

QString UpdateGoalViewModel::valueText() const
{
    return ProfileTexts::weightText(unitOf(m_services), newGoal());
}

QString UpdateGoalViewModel::existingText() const
{
    return ProfileTexts::weightText(unitOf(m_services), currentWeight());
}

QString UpdateGoalViewModel::unitText() const
{
    return ProfileTexts::weightUnit(unitOf(m_services));
}

QString UpdateGoalViewModel::done()
{
    AppEnvironment::tap(m_environment);
    // The tap has already been given by now, even though there is nobody to submit to.
    if (!m_onSubmit)
        return {};
    // Read before the save: the goal it keeps is the one on show.
    const QString saved = QStringLiteral("Goal weight saved, ") + valueText();
    const SaveRefusal refusal = m_onSubmit(newGoal());
    return refusal.isEmpty() ? saved : QStringLiteral("Not saved: ") + refusal;
}
