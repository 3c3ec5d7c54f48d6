#pragma once

#include "model/UnitHeight.h"
#include "model/UnitWeight.h"
#include "settings/SettingsServices.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqml.h>

#include <functional>

// The height-and-weight page: the unit switch and the five wheels. The stored values
// fill both unit systems once, converted to the nearest whole unit; choices stay on the
// page until "Save changes" hands the shown unit system's values to the opener, once.
// Leaving any other way submits nothing.
class HeightWeightDetailsViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SettingsServices *services READ services WRITE setServices NOTIFY servicesChanged)
    // The route value that opened the page; its action receives the choice.
    Q_PROPERTY(QVariant link WRITE setLink READ link NOTIFY linkChanged)
    Q_PROPERTY(bool isMetric READ isMetric WRITE setMetric NOTIFY valuesChanged)
    Q_PROPERTY(int feet MEMBER m_feet NOTIFY valuesChanged)
    Q_PROPERTY(int inch MEMBER m_inch NOTIFY valuesChanged)
    Q_PROPERTY(int cm MEMBER m_cm NOTIFY valuesChanged)
    Q_PROPERTY(int kg MEMBER m_kg NOTIFY valuesChanged)
    Q_PROPERTY(int lb MEMBER m_lb NOTIFY valuesChanged)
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
    QVariant link() const { return m_link; }
    void setLink(const QVariant &link);
    void setOnSubmit(std::function<void(UnitHeight, UnitWeight)> onSubmit)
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
    void setValues(int feet, int inch, int cm, int kg, int lb);
    int submissions() const { return m_submissions; }

    // The shown unit system's height and weight.
    UnitHeight height() const;
    UnitWeight weight() const;

    // Light tap, then the one submission. The page closes itself afterwards.
    Q_INVOKABLE void saveChanges();

signals:
    void servicesChanged();
    void linkChanged();
    void valuesChanged();
    void submitted();

private:
    void load();

    QPointer<SettingsServices> m_services;
    QVariant m_link;
    std::function<void(UnitHeight, UnitWeight)> m_onSubmit;
    bool m_metric = false;
    int m_feet = 0, m_inch = 0, m_cm = 0, m_kg = 0, m_lb = 0;
    int m_submissions = 0;
};
