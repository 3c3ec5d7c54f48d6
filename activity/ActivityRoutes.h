#pragma once

#include "model/Exercise.h"
#include "model/HealthRating.h"
#include "ui/RouteValue.h"

#include <QObject>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>

class QJSEngine;
class QQmlEngine;
class RouteTable;

// Opens the health-score page.
struct HealthRatingPageLink
{
    Q_GADGET
    QML_VALUE_TYPE(healthRatingPageLink)
    Q_PROPERTY(HealthRating healthRating MEMBER healthRating)
public:
    HealthRating healthRating;
    bool operator==(const HealthRatingPageLink &) const = default;
};
inline size_t qHash(const HealthRatingPageLink &l, size_t seed = 0)
{
    return qHashMulti(
        seed, l.healthRating.rating, l.healthRating.tip1, l.healthRating.tip2, l.healthRating.tip3);
}

// Opens the described-workout page, for a new workout or an analysed one.
struct LogExerciseWithTextViewLink
{
    Q_GADGET
    QML_VALUE_TYPE(logExerciseWithTextViewLink)
    Q_PROPERTY(QVariant exercise READ exerciseVariant)
    Q_PROPERTY(bool vibrateOnAppear MEMBER vibrateOnAppear)
public:
    std::optional<Exercise> exercise;
    bool vibrateOnAppear = false;

    QVariant exerciseVariant() const { return exercise ? QVariant::fromValue(*exercise) : QVariant(); }
    bool operator==(const LogExerciseWithTextViewLink &) const = default;
};
size_t qHash(const LogExerciseWithTextViewLink &link, size_t seed = 0);

// Opens the intensity page to edit a logged exercise.
struct EditExerciseViewLink
{
    Q_GADGET
    QML_VALUE_TYPE(editExerciseViewLink)
    Q_PROPERTY(Exercise exercise MEMBER exercise)
public:
    Exercise exercise;
    bool operator==(const EditExerciseViewLink &) const = default;
};
inline size_t qHash(const EditExerciseViewLink &l, size_t seed = 0)
{
    return qHash(l.exercise, seed);
}

// Opens the intensity page for a new run or lifting workout made by the chooser.
struct SetExerciseIntensityViewLink
{
    Q_GADGET
    QML_VALUE_TYPE(setExerciseIntensityViewLink)
    Q_PROPERTY(Exercise exercise MEMBER exercise)
public:
    Exercise exercise;
    bool operator==(const SetExerciseIntensityViewLink &) const = default;
};
inline size_t qHash(const SetExerciseIntensityViewLink &l, size_t seed = 0)
{
    return qHash(l.exercise, qHashMulti(seed, 2));
}

// Opens the exercise chooser.
struct LogExerciseViewLink
{
    Q_GADGET
    QML_VALUE_TYPE(logExerciseViewLink)
public:
    bool operator==(const LogExerciseViewLink &) const { return true; }
};
inline size_t qHash(const LogExerciseViewLink &, size_t seed = 0)
{
    return seed;
}

// The exercise pages' route values, made in QML (ActivityRoutes.logExerciseViewLink()),
// and the pages they open.
class ActivityRoutes : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE QVariant healthRatingPageLink(const QVariant &healthRating) const;
    Q_INVOKABLE QVariant logExerciseWithTextViewLink(const QVariant &exercise, bool vibrateOnAppear) const;
    Q_INVOKABLE QVariant editExerciseViewLink(const QVariant &exercise) const;
    Q_INVOKABLE QVariant logExerciseViewLink() const { return routeVariant(LogExerciseViewLink {}); }

    static void addPages(RouteTable &table);
    static ActivityRoutes *create(QQmlEngine *, QJSEngine *) { return new ActivityRoutes; }
};
