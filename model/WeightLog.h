#pragma once

#include "model/MeasurementType.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QUuid>
#include <QtQmlIntegration/qqmlintegration.h>

// One weight entry, a whole number in the unit its measurement type names
// (pounds for imperial, kilograms for metric).
struct WeightLog
{
    Q_GADGET
    QML_VALUE_TYPE(weightLog)
    Q_PROPERTY(QUuid id MEMBER id)
    Q_PROPERTY(QString idText READ idText)
    Q_PROPERTY(QDateTime date MEMBER date)
    Q_PROPERTY(qint64 weight MEMBER weight)
    Q_PROPERTY(QString measurementType READ measurementTypeText)
    Q_PROPERTY(bool isMetric READ isMetric)

public:
    QUuid id {};
    QDateTime date {};
    qint64 weight = 0;
    MeasurementType measurementType = MeasurementType::metric;

    QString idText() const { return Coding::uuidText(id); }
    QString measurementTypeText() const { return rawValue(measurementType); }
    bool isMetric() const { return measurementType == MeasurementType::metric; }
};
