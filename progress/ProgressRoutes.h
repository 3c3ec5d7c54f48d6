#pragma once

#include "ui/RouteValue.h"

#include <QJSValue>
#include <QObject>
#include <QtQmlIntegration/qqmlintegration.h>

#include <functional>

class QJSEngine;
class QQmlEngine;
class RouteTable;

// Opens the weight entry page.
struct LogWeightPageLink
{
    Q_GADGET
    QML_VALUE_TYPE(logWeightPageLink)
    Q_PROPERTY(qint64 existing MEMBER existing)
public:
    qint64 existing = 0;
    std::function<void(qint64)> onSubmit;
    Q_INVOKABLE void submit(qint64 weight) const
    {
        if (onSubmit)
            onSubmit(weight);
    }
    bool operator==(const LogWeightPageLink &o) const { return existing == o.existing; }
};
inline size_t qHash(const LogWeightPageLink &l, size_t seed = 0)
{
    return qHashMulti(seed, l.existing);
}

// Opens the page that explains the body-mass index shown on the BMI card; without a
// value (no height stored) the page says that the index needs a height.
struct BMIPageLink
{
    Q_GADGET
    QML_VALUE_TYPE(bmiPageLink)
    Q_PROPERTY(double bmiValue MEMBER bmiValue)
    Q_PROPERTY(bool hasValue MEMBER hasValue)
public:
    double bmiValue = 0;
    bool hasValue = true;
    bool operator==(const BMIPageLink &o) const { return bmiValue == o.bmiValue && hasValue == o.hasValue; }
};
inline size_t qHash(const BMIPageLink &l, size_t seed = 0)
{
    return qHashMulti(seed, l.bmiValue, l.hasValue);
}

// The progress pages' route values, made in QML (ProgressRoutes.logWeightPageLink(...)),
// and the pages they open.
class ProgressRoutes : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE QVariant logWeightPageLink(qint64 existing, const QJSValue &onSubmit) const;
    // The card's index, or null or undefined when it has none.
    Q_INVOKABLE QVariant bmiPageLink(const QVariant &bmiValue) const;

    static void addPages(RouteTable &table);
    static ProgressRoutes *create(QQmlEngine *, QJSEngine *) { return new ProgressRoutes; }
};
