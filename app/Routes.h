/*
 * Gives QML one object whose invokable methods each pack a route into a QVariant, which a page can
 * then append to its path model. Routes without arguments are built inline from a default value;
 * the others take their food, exercise, callback or binding target as parameters. The methods are
 * const and the class has no fields of its own, so no call depends on an earlier one.
 */
#pragma once

#include "app/RouteValues.h"

#include <QJSValue>
#include <QObject>
#include <QVariant>
#include <QtQmlIntegration/qqmlintegration.h>

class QQmlEngine;
class QJSEngine;

// Makes route values in QML, where a page pushes them: pathModel.append(Routes.nilFood()).
// A callback argument is a JavaScript function (or null); a binding argument names a
// property of an object that the pushed page writes through.
class Routes : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit Routes(QObject *parent = nullptr)
        : QObject(parent)
    {
    }

    Q_INVOKABLE QVariant logWithTextPageLink(const QVariant &initialText, const QJSValue &onSubmit) const;
    Q_INVOKABLE QVariant setLogPageLink(
        const QVariant &food, bool vibrateOnAppear, qint64 numPagesToPop) const;
    Q_INVOKABLE QVariant heightWeightDetailsPageLink(bool showHeight, const QJSValue &onSubmit) const;
    Q_INVOKABLE QVariant healthRatingPageLink(const QVariant &healthRating) const;
    Q_INVOKABLE QVariant personalDetailsPageLink() const
    {
        // The route has no data, so a default value is enough; the QVariant keeps its C++ type,
        // and that type alone tells it from another empty route.
        return QVariant::fromValue(PersonalDetailsPageLink {});
    }
    Q_INVOKABLE QVariant birthdayDetailsPageLink(const QJSValue &onSubmit) const;
    // A JavaScript number is a double, so a whole number from QML reaches qint64 exactly only up
    // to 2^53.
    Q_INVOKABLE QVariant logWeightPageLink(qint64 existing, const QJSValue &onSubmit) const;
    Q_INVOKABLE QVariant logExerciseWithTextViewLink(const QVariant &exercise, bool vibrateOnAppear) const;
    Q_INVOKABLE QVariant updateGoalPageLink(const QJSValue &onSubmit) const;
    Q_INVOKABLE QVariant fixMacroPageLink(QObject *owner, const QString &property, const QColor &color,
        const QString &macroLabel, const QString &imageName, qint64 outOf) const;
    Q_INVOKABLE QVariant fixFoodPageLink(const QVariant &food) const;
    Q_INVOKABLE QVariant nilFood() const { return QVariant::fromValue(NilFood {}); }
    Q_INVOKABLE QVariant genderDetailsPageLink(const QJSValue &onSubmit) const;
    Q_INVOKABLE QVariant adjustGoalsPageLink() const { return QVariant::fromValue(AdjustGoalsPageLink {}); }
    Q_INVOKABLE QVariant updateNamePageLink(QObject *owner, const QString &property) const;
    Q_INVOKABLE QVariant savedFoodListViewLink() const
    {
        return QVariant::fromValue(SavedFoodListViewLink {});
    }
    Q_INVOKABLE QVariant addContextForConfidenceLink(
        const QVariant &food, const QJSValue &onContextProvided) const;
    Q_INVOKABLE QVariant editExerciseViewLink(const QVariant &exercise) const;
    Q_INVOKABLE QVariant logExerciseViewLink() const { return QVariant::fromValue(LogExerciseViewLink {}); }

    // One value of every route type, with sample data, in the order of RouteKind.
    static QList<RouteValue> samples();
    // samples() is not invokable and so is for C++ callers; a QVariantList is a type QML can read
    // as an array.
    Q_INVOKABLE QVariantList sampleRoutes() const;

    static Routes *create(QQmlEngine *, QJSEngine *) { return new Routes; }
};
