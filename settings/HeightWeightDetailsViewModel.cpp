/*
 * Keeps five wheel values, metric and imperial side by side, and decides which of them are
 * submitted. load() fills them from the stored body; a wheel setter goes through pick(), which
 * writes the wheel and lets heightPicked() or weightPicked() recompute both systems from it. Two
 * optional flags remember which system the user last turned for each figure, so picks() can return
 * it as entered. saveChanges() hands the shown values and these picks to the action.
 */
#include "settings/HeightWeightDetailsViewModel.h"

#include "services/Preferences.h"
#include "settings/ProfileTexts.h"
#include "settings/SettingsRoutes.h"

#include <limits>

namespace {
// Clamping comes before the narrowing, since a qint64 beyond the int range would not keep its
// value in the cast.
int clampToInt(qint64 value)
{
    return int(std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
} // namespace

HeightWeightDetailsViewModel::HeightWeightDetailsViewModel(QObject *parent)
    : QObject(parent)
{
}

QVariantList HeightWeightDetailsViewModel::range(const QString &wheel) const
{
    // This start is an empty range, so an unknown wheel name gives an empty list.
    int from = 0, to = -1;
    if (wheel == QLatin1String("ft"))
        from = feetFrom, to = feetTo;
    else if (wheel == QLatin1String("in"))
        from = inchFrom, to = inchTo;
    else if (wheel == QLatin1String("cm"))
        from = cmFrom, to = cmTo;
    else if (wheel == QLatin1String("kg"))
        from = kgFrom, to = kgTo;
    else if (wheel == QLatin1String("lb"))
        from = lbFrom, to = lbTo;
    QVariantList values;
    for (int v = from; v <= to; ++v)
        values.append(v);
    return values;
}

void HeightWeightDetailsViewModel::setServices(SettingsServices *services)
{
    if (m_services == services)
        return;
    m_services = services;
    load();
    emit servicesChanged();
}

void HeightWeightDetailsViewModel::setEnvironment(AppEnvironment *environment)
{
    if (m_environment == environment)
        return;
    m_environment = environment;
    emit environmentChanged();
}

void HeightWeightDetailsViewModel::setLink(const QVariant &link)
{
    m_link = link;
    if (const auto value = linkValue<HeightWeightDetailsPageLink>(link)) {
        m_onSubmit = value->onSubmit;
        m_showHeight = value->showHeight;
    }
    emit linkChanged();
}

void HeightWeightDetailsViewModel::load()
{
    Preferences *p = m_services ? m_services->preferences() : nullptr;
    if (!p)
        return;
    const BodyMeasures::Body body = BodyMeasures::body(*p);
    using Q = BodyMeasures::Quantity;
    constexpr MeasurementType metric = MeasurementType::metric;
    constexpr MeasurementType imperial = MeasurementType::imperial;
    // Feet and inches are split from one count of whole inches: 70 gives 5 ft 10 in.
    const qint64 inches = body.shown(Q::height, imperial);
    setValues(clampToInt(inches / 12), clampToInt(inches % 12), clampToInt(body.shown(Q::height, metric)),
        clampToInt(body.shown(Q::weight, metric)), clampToInt(body.shown(Q::weight, imperial)));
    const bool isMetric = p->measurementType() == metric;
    // Loaded figures are not picks. With both flags cleared, picks() stays empty until the user
    // turns a wheel.
    m_heightPickedMetric.reset();
    m_weightPickedMetric.reset();
    setMetric(isMetric);
}

void HeightWeightDetailsViewModel::setMetric(bool metric)
{
    if (m_metric == metric)
        return;
    m_metric = metric;
    emit valuesChanged();
}

void HeightWeightDetailsViewModel::setValues(int feet, int inch, int cm, int kg, int lb)
{
    m_feet = feet;
    m_inch = inch;
    m_cm = cm;
    m_kg = kg;
    m_lb = lb;
    emit valuesChanged();
}

// The wheel is a reference to the member field, so the carry function already sees the new value.
// An equal value returns early and does not count as a pick, so a control that writes back the
// figure it was just given leaves the flags alone.
void HeightWeightDetailsViewModel::pick(int &wheel, int value, Carry carry, bool metric)
{
    if (wheel == value)
        return;
    wheel = value;
    (this->*carry)(metric);
}

void HeightWeightDetailsViewModel::heightPicked(bool metric)
{
    // The flag must be set before picks() is called: picks() fills the height only when the flag
    // has a value, and the next line dereferences it unchecked.
    m_heightPickedMetric = metric;
    const GivenValue pick = *picks().height;
    const qint64 inches
        = BodyMeasures::shownIn(BodyMeasures::Quantity::height, pick, MeasurementType::imperial);
    m_feet = clampToInt(inches / 12);
    m_inch = clampToInt(inches % 12);
    m_cm = clampToInt(BodyMeasures::shownIn(BodyMeasures::Quantity::height, pick, MeasurementType::metric));
    emit valuesChanged();
}

void HeightWeightDetailsViewModel::weightPicked(bool metric)
{
    // As with the height, the flag comes first because picks() depends on it.
    m_weightPickedMetric = metric;
    const GivenValue pick = *picks().weight;
    m_lb = clampToInt(BodyMeasures::shownIn(BodyMeasures::Quantity::weight, pick, MeasurementType::imperial));
    m_kg = clampToInt(BodyMeasures::shownIn(BodyMeasures::Quantity::weight, pick, MeasurementType::metric));
    emit valuesChanged();
}

UnitHeight HeightWeightDetailsViewModel::height() const
{
    return m_metric ? UnitHeight::metric(m_cm) : UnitHeight::imperial(m_feet, m_inch);
}

UnitWeight HeightWeightDetailsViewModel::weight() const
{
    return m_metric ? UnitWeight::metric(m_kg) : UnitWeight::imperial(m_lb);
}

BodyMeasures::Picks HeightWeightDetailsViewModel::picks() const
{
    const auto unit
        = [](bool metric) { return metric ? MeasurementType::metric : MeasurementType::imperial; };
    BodyMeasures::Picks picks;
    // The flag decides the unit here, not the unit switch, so flipping the switch after a pick
    // does not change what is reported. Feet and inches become one figure: 5 ft 10 in gives 5 * 12
    // + 10 = 70.
    if (m_heightPickedMetric)
        picks.height = GivenValue { *m_heightPickedMetric ? qint64(m_cm) : qint64(m_feet) * 12 + m_inch,
            unit(*m_heightPickedMetric) };
    if (m_weightPickedMetric)
        picks.weight = GivenValue { *m_weightPickedMetric ? m_kg : m_lb, unit(*m_weightPickedMetric) };
    return picks;
}

QString HeightWeightDetailsViewModel::weightText() const
{
    return ProfileTexts::weightText(
        m_metric ? MeasurementType::metric : MeasurementType::imperial, m_metric ? m_kg : m_lb);
}

QString HeightWeightDetailsViewModel::saveChanges()
{
    AppEnvironment::tap(m_environment);
    // The text is built before the action runs, so it describes the values as they stood at the
    // press.
    const QString saved = m_showHeight ? QStringLiteral("Height and weight saved")
                                       : QStringLiteral("Weight saved, ") + weightText();
    // No value means there was no action to call; an empty refusal means the opener kept the
    // values.
    const std::optional<SaveRefusal> refusal
        = m_onSubmit ? std::optional(m_onSubmit(height(), weight(), picks())) : std::nullopt;
    // The count and the signal follow every call, refused or not.
    ++m_submissions;
    emit submitted();
    if (!refusal)
        return {};
    return refusal->isEmpty() ? saved : QStringLiteral("Not saved: ") + *refusal;
}
