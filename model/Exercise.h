#pragma once

#include "model/ExerciseType.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QUuid>
#include <QVariant>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>

// One exercise entry of a day: logged in the app, or a workout read from the health data
// source (never stored). Build it with designated initialisers like Food.
struct Exercise
{
    Q_GADGET
    QML_VALUE_TYPE(exercise)
    Q_PROPERTY(QString name READ nameText)
    Q_PROPERTY(bool hasName READ hasName)
    Q_PROPERTY(qint64 duration MEMBER duration)
    Q_PROPERTY(QString type READ typeText)
    Q_PROPERTY(QString text READ textText)
    Q_PROPERTY(double intensity MEMBER intensity)
    Q_PROPERTY(double met MEMBER met)
    Q_PROPERTY(double weight MEMBER weight)
    Q_PROPERTY(QUuid id MEMBER id)
    Q_PROPERTY(QString idText READ idText)
    Q_PROPERTY(QDateTime date MEMBER date)
    Q_PROPERTY(bool isExternal READ isExternal)
    Q_PROPERTY(QVariant externalCalories READ externalCaloriesVariant)
    Q_PROPERTY(qint64 calories READ calories)

public:
    // Where the entry comes from: logged in the app, or read from the health data source.
    enum class DataSource { native, external };
    Q_ENUM(DataSource)

    std::optional<QString> name {};
    qint64 duration = 0; // minutes
    ExerciseType type = ExerciseType::custom;
    std::optional<QString> text {}; // the user's own description of the workout
    double intensity = 0; // 0 (low) to 1 (high)
    double met = 0;
    double weight = 0; // body weight in kilograms at logging time
    QUuid id {};
    QDateTime date {};
    DataSource source = DataSource::native;
    std::optional<qint64> externalCalories {}; // reported by the health data source

    // Kilocalories burned: the external figure when present, otherwise
    // met x 3.5 x weight / 200 x duration, truncated toward zero.
    qint64 calories() const;

    bool operator==(const Exercise &) const = default;

    QString nameText() const { return name.value_or(QString()); }
    bool hasName() const { return name.has_value(); }
    QString typeText() const { return rawValue(type); }
    QString textText() const { return text.value_or(QString()); }
    QString idText() const;
    bool isExternal() const { return source == DataSource::external; }
    QVariant externalCaloriesVariant() const;
};

size_t qHash(const Exercise &exercise, size_t seed = 0);
