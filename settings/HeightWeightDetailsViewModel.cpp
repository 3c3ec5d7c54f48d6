#include "settings/HeightWeightDetailsViewModel.h"

#include "services/Preferences.h"
#include "settings/PersonalDetailsViewModel.h"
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
    // The other unit system's wheels show the stored values converted; a value that came
    // from the other system at the last switch shows as it was given there.
    UnitSwitches &switches = p->unitSwitches();
    using Q = UnitSwitches::Quantity;
    constexpr MeasurementType metric = MeasurementType::metric;
    constexpr MeasurementType imperial = MeasurementType::imperial;
    if (p->measurementType() == metric) {
        const qint64 inches = switches.convert(Q::height, h, metric, imperial);
        setValues(clampToInt(inches / 12), clampToInt(inches % 12), clampToInt(h), clampToInt(w),
            clampToInt(switches.convert(Q::weight, w, metric, imperial)));
        setMetric(true);
    } else {
        setValues(clampToInt(h / 12), clampToInt(h % 12),
            clampToInt(switches.convert(Q::height, h, imperial, metric)),
            clampToInt(switches.convert(Q::weight, w, imperial, metric)), clampToInt(w));
        setMetric(false);
    }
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
    if (m_onSubmit)
        m_onSubmit(height(), weight());
    ++m_submissions;
    emit submitted();
}
