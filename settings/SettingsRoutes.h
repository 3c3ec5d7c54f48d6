#pragma once

#include "model/UnitHeight.h"
#include "model/UnitWeight.h"
#include "services/BodyMeasures.h"
#include "services/OnboardingAnswers.h"
#include "ui/RouteCallbacks.h"
#include "ui/RouteValue.h"

#include <QColor>
#include <QDateTime>
#include <QJSValue>
#include <QObject>
#include <QtQmlIntegration/qqmlintegration.h>

#include <functional>
#include <optional>

Q_MOC_INCLUDE("settings/SettingsServices.h")

class QJSEngine;
class SettingsServices;
class QQmlEngine;
class RouteTable;

// What the opener of an edit page answers to a submission it saves: empty once what was
// submitted is kept, otherwise why it is not, in the user's words ("the disk is full"). The
// page says which to a screen reader, never "saved" for a refused save.
using SaveRefusal = QString;

// Opens the height-and-weight page.
struct HeightWeightDetailsPageLink
{
    Q_GADGET
    QML_VALUE_TYPE(heightWeightDetailsPageLink)
    Q_PROPERTY(bool showHeight MEMBER showHeight)
public:
    bool showHeight = false;
    // The height and weight of the unit system shown, and what the user set on the wheels.
    std::function<SaveRefusal(UnitHeight, UnitWeight, BodyMeasures::Picks)> onSubmit;

    // In the forms of BodyMeasures::heightFromVariant and its kin.
    Q_INVOKABLE SaveRefusal submit(
        const QVariantMap &height, const QVariantMap &weight, const QVariantMap &picks = {}) const;
    bool operator==(const HeightWeightDetailsPageLink &) const { return true; }
};
inline size_t qHash(const HeightWeightDetailsPageLink &l, size_t seed = 0)
{
    return qHashMulti(seed, l.showHeight);
}

// Opens the personal-details page.
struct PersonalDetailsPageLink
{
    Q_GADGET
    QML_VALUE_TYPE(personalDetailsPageLink)
public:
    bool operator==(const PersonalDetailsPageLink &) const { return true; }
};
inline size_t qHash(const PersonalDetailsPageLink &, size_t seed = 0)
{
    return seed;
}

// Opens the birth-date page.
struct BirthdayDetailsPageLink
{
    Q_GADGET
    QML_VALUE_TYPE(birthdayDetailsPageLink)
public:
    std::function<void(QDateTime)> onSubmit;
    Q_INVOKABLE void submit(const QDateTime &date) const
    {
        if (onSubmit)
            onSubmit(date);
    }
    bool operator==(const BirthdayDetailsPageLink &) const { return true; }
};
inline size_t qHash(const BirthdayDetailsPageLink &, size_t seed = 0)
{
    return seed;
}

// Opens the goal-weight page.
struct UpdateGoalPageLink
{
    Q_GADGET
    QML_VALUE_TYPE(updateGoalPageLink)
public:
    std::function<SaveRefusal(qint64)> onSubmit;
    Q_INVOKABLE SaveRefusal submit(qint64 goal) const { return onSubmit ? onSubmit(goal) : SaveRefusal(); }
    bool operator==(const UpdateGoalPageLink &) const { return true; }
};
inline size_t qHash(const UpdateGoalPageLink &, size_t seed = 0)
{
    return seed;
}

// Opens the gender page of the personal details.
struct GenderDetailsPageLink
{
    Q_GADGET
    QML_VALUE_TYPE(genderDetailsPageLink)
public:
    std::function<void(Gender)> onSubmit;
    // gender is the raw text ("Male", "Female", "Other"); anything else is ignored.
    Q_INVOKABLE void submit(const QString &gender) const;
    bool operator==(const GenderDetailsPageLink &) const { return true; }
};
inline size_t qHash(const GenderDetailsPageLink &, size_t seed = 0)
{
    return seed;
}

// Opens the nutrition-goal page.
struct AdjustGoalsPageLink
{
    Q_GADGET
    QML_VALUE_TYPE(adjustGoalsPageLink)
public:
    bool operator==(const AdjustGoalsPageLink &) const { return true; }
};
inline size_t qHash(const AdjustGoalsPageLink &, size_t seed = 0)
{
    return seed;
}

// Opens the page that edits one figure of the plan, which writes through macroVal.
struct EditPlanMacroPageLink
{
    Q_GADGET
    QML_VALUE_TYPE(editPlanMacroPageLink)
    Q_PROPERTY(IntBinding macroVal READ macroValBinding)
    Q_PROPERTY(QColor color MEMBER color)
    Q_PROPERTY(QString macroLabel MEMBER macroLabel)
    Q_PROPERTY(QString imageName MEMBER imageName)
public:
    IntBinding macroVal;
    QColor color;
    QString macroLabel;
    QString imageName;
    IntBinding macroValBinding() const { return macroVal; }
    bool operator==(const EditPlanMacroPageLink &) const { return true; }
};
inline size_t qHash(const EditPlanMacroPageLink &l, size_t seed = 0)
{
    return qHashMulti(seed, l.color.rgba(), l.macroLabel, l.imageName);
}

// The route value of type T inside a page's `link` property, which holds either the value
// itself (as the route table passes it) or a RouteValue (as QML factories make it).
template<RouteType T> std::optional<T> linkValue(const QVariant &link)
{
    if (link.metaType() == QMetaType::fromType<T>())
        return link.value<T>();
    if (link.metaType() == QMetaType::fromType<RouteValue>()) {
        if (const T *value = link.value<RouteValue>().get<T>())
            return *value;
    }
    return std::nullopt;
}

// The settings pages' route values, made in QML (SettingsRoutes.genderDetailsPageLink(...)),
// and the pages they open.
class SettingsRoutes : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE QVariant heightWeightDetailsPageLink(bool showHeight, const QJSValue &onSubmit) const;
    Q_INVOKABLE QVariant personalDetailsPageLink() const { return routeVariant(PersonalDetailsPageLink {}); }
    Q_INVOKABLE QVariant birthdayDetailsPageLink(const QJSValue &onSubmit) const;
    Q_INVOKABLE QVariant updateGoalPageLink(const QJSValue &onSubmit) const;
    Q_INVOKABLE QVariant genderDetailsPageLink(const QJSValue &onSubmit) const;
    Q_INVOKABLE QVariant adjustGoalsPageLink() const { return routeVariant(AdjustGoalsPageLink {}); }
    // owner's whole-number property is the figure the page edits.
    Q_INVOKABLE QVariant editPlanMacroPageLink(QObject *owner, const QString &property, const QColor &color,
        const QString &macroLabel, const QString &imageName) const;
    // Every settings page is given the settings' services, which the composition root owns,
    // and the app-wide environment from the page environment it is opened with.
    static void addPages(RouteTable &table, SettingsServices *services);
    static SettingsRoutes *create(QQmlEngine *, QJSEngine *) { return new SettingsRoutes; }
};
