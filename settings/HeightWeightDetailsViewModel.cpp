#include "settings/HeightWeightDetailsViewModel.h"

#include "services/Preferences.h"
#include "settings/SettingsRoutes.h"

#include <limits>

namespace {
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

void HeightWeightDetailsViewModel::setLink(const QVariant &link)
{
    m_link = link;
    if (const auto value = linkValue<HeightWeightDetailsPageLink>(link))
        m_onSubmit = value->onSubmit;
    emit linkChanged();
}

void HeightWeightDetailsViewModel::load()
{
    Preferences *p = m_services ? m_services->preferences() : nullptr;
    if (!p)
        return;
    const qint64 h = p->height();
    const qint64 w = p->weight();
    // The other unit system's wheels show the stored values as UnitSwitches does: a
    // value converted at an earlier switch shows as it was given.
    const UnitSwitches switches = p->unitSwitches();
    using Q = UnitSwitches::Quantity;
    constexpr MeasurementType metric = MeasurementType::metric;
    constexpr MeasurementType imperial = MeasurementType::imperial;
    const bool isMetric = p->measurementType() == metric;
    if (isMetric) {
        const qint64 inches = switches.shown(Q::height, h, metric, imperial);
        setValues(clampToInt(inches / 12), clampToInt(inches % 12), clampToInt(h), clampToInt(w),
            clampToInt(switches.shown(Q::weight, w, metric, imperial)));
    } else {
        setValues(clampToInt(h / 12), clampToInt(h % 12),
            clampToInt(switches.shown(Q::height, h, imperial, metric)),
            clampToInt(switches.shown(Q::weight, w, imperial, metric)), clampToInt(w));
    }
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

void HeightWeightDetailsViewModel::pick(int &wheel, int value, Carry carry, bool metric)
{
    if (wheel == value)
        return;
    wheel = value;
    (this->*carry)(metric);
}

void HeightWeightDetailsViewModel::heightPicked(bool metric)
{
    using Q = UnitSwitches::Quantity;
    m_heightPickedMetric = metric;
    if (metric) {
        const qint64 inches
            = UnitSwitches::nearest(Q::height, m_cm, MeasurementType::metric, MeasurementType::imperial);
        m_feet = clampToInt(inches / 12);
        m_inch = clampToInt(inches % 12);
    } else {
        m_cm = clampToInt(UnitSwitches::nearest(
            Q::height, qint64(m_feet) * 12 + m_inch, MeasurementType::imperial, MeasurementType::metric));
    }
    emit valuesChanged();
}

void HeightWeightDetailsViewModel::weightPicked(bool metric)
{
    using Q = UnitSwitches::Quantity;
    m_weightPickedMetric = metric;
    if (metric)
        m_lb = clampToInt(
            UnitSwitches::nearest(Q::weight, m_kg, MeasurementType::metric, MeasurementType::imperial));
    else
        m_kg = clampToInt(
            UnitSwitches::nearest(Q::weight, m_lb, MeasurementType::imperial, MeasurementType::metric));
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

void HeightWeightDetailsViewModel::saveChanges()
{
    if (m_services)
        m_services->tap();
    // A figure picked in the system not shown is submitted converted; the value the user
    // picked is remembered, so switching back shows it exactly.
    if (Preferences *p = m_services ? m_services->preferences() : nullptr) {
        using Q = UnitSwitches::Quantity;
        UnitSwitches switches = p->unitSwitches();
        if (m_heightPickedMetric && *m_heightPickedMetric != m_metric) {
            switches.gave(Q::height, m_metric ? qint64(m_feet) * 12 + m_inch : qint64(m_cm),
                m_metric ? MeasurementType::imperial : MeasurementType::metric);
        }
        if (m_weightPickedMetric && *m_weightPickedMetric != m_metric)
            switches.gave(Q::weight, m_metric ? m_lb : m_kg,
                m_metric ? MeasurementType::imperial : MeasurementType::metric);
    }
    if (m_onSubmit)
        m_onSubmit(height(), weight());
    ++m_submissions;
    emit submitted();
}
