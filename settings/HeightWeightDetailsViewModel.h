#pragma once

#include "model/UnitHeight.h"
#include "model/UnitWeight.h"
#include "services/AppEnvironment.h"
#include "services/BodyMeasures.h"
#include "settings/SettingsRoutes.h"
#include "settings/SettingsServices.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqml.h>

#include <functional>
#include <optional>

// The height-and-weight page: the unit switch and the five wheels. The body fills both
// unit systems as it shows in each (BodyMeasures); a pick on one system's wheels sets the
// other system's to its nearest conversion, so a switch shows what the user picked last.
// Choices stay on the page until "Save changes" hands the shown unit system's values to
// the opener, once, with what the user set as they set it. Leaving any other way submits
// nothing.
class HeightWeightDetailsViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SettingsServices *services READ services WRITE setServices NOTIFY servicesChanged)
    // The app-wide objects: the clock, haptics and the rest.
    Q_PROPERTY(AppEnvironment *environment READ environment WRITE setEnvironment NOTIFY environmentChanged)
    // The route value that opened the page; its action receives the choice.
    Q_PROPERTY(QVariant link WRITE setLink READ link NOTIFY linkChanged)
    Q_PROPERTY(bool isMetric READ isMetric WRITE setMetric NOTIFY valuesChanged)
    // The wheels' picks; a pick also sets the other unit system's wheels.
    Q_PROPERTY(int feet READ feet WRITE setFeet NOTIFY valuesChanged)
    Q_PROPERTY(int inch READ inch WRITE setInch NOTIFY valuesChanged)
    Q_PROPERTY(int cm READ cm WRITE setCm NOTIFY valuesChanged)
    Q_PROPERTY(int kg READ kg WRITE setKg NOTIFY valuesChanged)
    Q_PROPERTY(int lb READ lb WRITE setLb NOTIFY valuesChanged)
    Q_PROPERTY(int submissions READ submissions NOTIFY submitted)

public:
    // The wheels' ranges, both ends included.
    static constexpr int inchFrom = 0, inchTo = 11;
    static constexpr int feetFrom = 1, feetTo = 8;
    static constexpr int cmFrom = 60, cmTo = 243;
    static constexpr int kgFrom = 20, kgTo = 360;
    static constexpr int lbFrom = 50, lbTo = 700;
    Q_INVOKABLE QVariantList range(const QString &wheel) const;

    explicit HeightWeightDetailsViewModel(QObject *parent = nullptr);

    SettingsServices *services() const { return m_services; }
    // Reads the stored unit system, height and weight.
    void setServices(SettingsServices *services);
    AppEnvironment *environment() const { return m_environment; }
    void setEnvironment(AppEnvironment *environment);
    QVariant link() const { return m_link; }
    void setLink(const QVariant &link);
    void setOnSubmit(std::function<SaveRefusal(UnitHeight, UnitWeight, BodyMeasures::Picks)> onSubmit)
    {
        m_onSubmit = std::move(onSubmit);
    }

    bool isMetric() const { return m_metric; }
    void setMetric(bool metric);
    int feet() const { return m_feet; }
    int inch() const { return m_inch; }
    int cm() const { return m_cm; }
    int kg() const { return m_kg; }
    int lb() const { return m_lb; }
    void setFeet(int feet) { pick(m_feet, feet, &HeightWeightDetailsViewModel::heightPicked, false); }
    void setInch(int inch) { pick(m_inch, inch, &HeightWeightDetailsViewModel::heightPicked, false); }
    void setCm(int cm) { pick(m_cm, cm, &HeightWeightDetailsViewModel::heightPicked, true); }
    void setKg(int kg) { pick(m_kg, kg, &HeightWeightDetailsViewModel::weightPicked, true); }
    void setLb(int lb) { pick(m_lb, lb, &HeightWeightDetailsViewModel::weightPicked, false); }
    void setValues(int feet, int inch, int cm, int kg, int lb);
    int submissions() const { return m_submissions; }

    // The shown unit system's height and weight, and what the user set on the wheels, each
    // in the unit system of the wheel last turned.
    UnitHeight height() const;
    UnitWeight weight() const;
    BodyMeasures::Picks picks() const;

    // Light tap, then the one submission. The page closes itself afterwards. Answers with
    // what a screen reader is told of it: once the opener kept it, "Height and weight
    // saved" (the height shown) or "Weight saved, 150 lbs"; otherwise "Not saved: " and
    // the opener's reason. Nothing without an opener.
    Q_INVOKABLE QString saveChanges();
    // "150 lbs", "68 kg": the weight on show.
    QString weightText() const;

signals:
    void servicesChanged();
    void environmentChanged();
    void linkChanged();
    void valuesChanged();
    void submitted();

private:
    void load();
    // A wheel's new pick, carried to the other unit system's wheels.
    using Carry = void (HeightWeightDetailsViewModel::*)(bool metric);
    void pick(int &wheel, int value, Carry carry, bool metric);
    // A pick of feet and inches, or of centimetres (of pounds, or of kilograms), carried
    // to the other system.
    void heightPicked(bool metric);
    void weightPicked(bool metric);

    QPointer<SettingsServices> m_services;
    QPointer<AppEnvironment> m_environment;
    QVariant m_link;
    std::function<SaveRefusal(UnitHeight, UnitWeight, BodyMeasures::Picks)> m_onSubmit;
    bool m_showHeight = true;
    bool m_metric = false;
    int m_feet = 0, m_inch = 0, m_cm = 0, m_kg = 0, m_lb = 0;
    // The unit system (metric or not) of the user's last pick of each figure; none
    // before the first.
    std::optional<bool> m_heightPickedMetric;
    std::optional<bool> m_weightPickedMetric;
    int m_submissions = 0;
};
