#pragma once

#include "backend/AnalysisResponse.h"
#include "backend/SetLogPageInitialData.h"
#include "model/Food.h"
#include "ui/RouteCallbacks.h"
#include "ui/RouteValue.h"

#include <QColor>
#include <QJSValue>
#include <QObject>
#include <QtQmlIntegration/qqmlintegration.h>

#include <functional>
#include <optional>

class PathModel;
class PersistenceController;
class QJSEngine;
class QQmlEngine;
class RouteTable;
struct SavedFood;

// Opens the food log page for a food.
struct SetLogPageLink
{
    Q_GADGET
    QML_VALUE_TYPE(setLogPageLink)
    Q_PROPERTY(Food food MEMBER food)
    Q_PROPERTY(bool vibrateOnAppear MEMBER vibrateOnAppear)
    Q_PROPERTY(qint64 numPagesToPop MEMBER numPagesToPop)
    Q_PROPERTY(QVariant initialData READ initialDataVariant)
public:
    Food food;
    bool vibrateOnAppear = false;
    qint64 numPagesToPop = 1;
    std::optional<SetLogPageInitialData> initialData;

    QVariant initialDataVariant() const
    {
        return initialData ? QVariant::fromValue(*initialData) : QVariant();
    }
    bool operator==(const SetLogPageLink &) const = default;
};
size_t qHash(const SetLogPageLink &link, size_t seed = 0);

// Opens the food log page empty, for logging by hand.
struct NilFood
{
    Q_GADGET
    QML_VALUE_TYPE(nilFood)
public:
    bool operator==(const NilFood &) const { return true; }
};
inline size_t qHash(const NilFood &, size_t seed = 0)
{
    return seed;
}

// Opens the single-nutrient edit page, which writes through macroVal.
struct FixMacroPageLink
{
    Q_GADGET
    QML_VALUE_TYPE(fixMacroPageLink)
    Q_PROPERTY(IntBinding macroVal READ macroValBinding)
    Q_PROPERTY(QColor color MEMBER color)
    Q_PROPERTY(QString macroLabel MEMBER macroLabel)
    Q_PROPERTY(QString imageName MEMBER imageName)
    Q_PROPERTY(qint64 outOf MEMBER outOf)
public:
    IntBinding macroVal;
    IntBinding macroValBinding() const { return macroVal; }
    QColor color;
    QString macroLabel;
    QString imageName;
    qint64 outOf = 0;
    bool operator==(const FixMacroPageLink &) const { return true; }
};
size_t qHash(const FixMacroPageLink &link, size_t seed = 0);

// Opens the correction page for a logged food.
struct FixFoodPageLink
{
    Q_GADGET
    QML_VALUE_TYPE(fixFoodPageLink)
    Q_PROPERTY(Food existingFood MEMBER existingFood)
public:
    Food existingFood;
    bool operator==(const FixFoodPageLink &) const = default;
};
inline size_t qHash(const FixFoodPageLink &l, size_t seed = 0)
{
    return qHash(l.existingFood, seed);
}

// Opens the saved-foods list.
struct SavedFoodListViewLink
{
    Q_GADGET
    QML_VALUE_TYPE(savedFoodListViewLink)
public:
    bool operator==(const SavedFoodListViewLink &) const { return true; }
};
inline size_t qHash(const SavedFoodListViewLink &, size_t seed = 0)
{
    return seed;
}

// Opens the page that adds context to a food's analysis.
struct AddContextForConfidenceLink
{
    Q_GADGET
    QML_VALUE_TYPE(addContextForConfidenceLink)
    Q_PROPERTY(Food existingFood MEMBER existingFood)
    Q_PROPERTY(bool hasContextCallback READ hasContextCallback)
public:
    Food existingFood;
    std::function<void(AnalysisResponse)> onContextProvided; // may be empty

    bool hasContextCallback() const { return bool(onContextProvided); }
    Q_INVOKABLE void provideContext(const AnalysisResponse &response) const
    {
        if (onContextProvided)
            onContextProvided(response);
    }
    bool operator==(const AddContextForConfidenceLink &o) const { return existingFood == o.existingFood; }
};
inline size_t qHash(const AddContextForConfidenceLink &l, size_t seed = 0)
{
    return qHash(l.existingFood, seed);
}

// Opens the rename page, which writes through name. Every value is alike: the binding
// is never compared.
struct UpdateNamePageLink
{
    Q_GADGET
    QML_VALUE_TYPE(updateNamePageLink)
    Q_PROPERTY(TextBinding name READ nameBinding)
public:
    TextBinding name;
    TextBinding nameBinding() const { return name; }
    bool operator==(const UpdateNamePageLink &) const { return true; }
};
inline size_t qHash(const UpdateNamePageLink &, size_t seed = 0)
{
    return seed;
}

// What choosing a saved food does: log it again on a day, or open it for editing.
namespace SavedFoodChoice {
std::optional<QString> logAgain(
    PersistenceController &store, const SavedFood &savedFood, const QDateTime &day);
void openForEditing(const SavedFood &savedFood, PathModel &path);
} // namespace SavedFoodChoice

// The food pages' route values, made in QML (FoodRoutes.setLogPageLink(...)), and the
// pages they open.
class FoodRoutes : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE QVariant setLogPageLink(
        const QVariant &food, bool vibrateOnAppear, qint64 numPagesToPop) const;
    Q_INVOKABLE QVariant nilFood() const { return routeVariant(NilFood {}); }
    Q_INVOKABLE QVariant fixMacroPageLink(QObject *owner, const QString &property, const QColor &color,
        const QString &macroLabel, const QString &imageName, qint64 outOf) const;
    Q_INVOKABLE QVariant fixFoodPageLink(const QVariant &food) const;
    Q_INVOKABLE QVariant savedFoodListViewLink() const { return routeVariant(SavedFoodListViewLink {}); }
    Q_INVOKABLE QVariant addContextForConfidenceLink(
        const QVariant &food, const QJSValue &onContextProvided) const;
    Q_INVOKABLE QVariant updateNamePageLink(QObject *owner, const QString &property) const;

    static void addPages(RouteTable &table);
    static FoodRoutes *create(QQmlEngine *, QJSEngine *) { return new FoodRoutes; }
};
