#pragma once

#include "backend/AnalysisResponse.h"
#include "backend/SetLogPageInitialData.h"
#include "model/Exercise.h"
#include "model/Food.h"
#include "model/HealthRating.h"
#include "model/UnitHeight.h"
#include "model/UnitWeight.h"
#include "services/OnboardingAnswers.h"

#include <QColor>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQmlIntegration/qqmlintegration.h>

#include <functional>
#include <optional>
#include <variant>

// Route values: what a pushed page needs. Callbacks are carried along but never compared
// or hashed; each value's equality and hashing are its own, as the navigation path needs.

// Read and write access to a whole number owned by the page that pushed a route.
struct IntBinding
{
    Q_GADGET
    QML_VALUE_TYPE(intBinding)
public:
    std::function<qint64()> get;
    std::function<void(qint64)> set;
    Q_INVOKABLE qint64 value() const { return get ? get() : 0; }
    Q_INVOKABLE void setValue(qint64 v) const
    {
        if (set)
            set(v);
    }
};

// Read and write access to a text owned by the page that pushed a route.
struct TextBinding
{
    Q_GADGET
    QML_VALUE_TYPE(textBinding)
public:
    std::function<QString()> get;
    std::function<void(QString)> set;
    Q_INVOKABLE QString value() const { return get ? get() : QString(); }
    Q_INVOKABLE void setValue(const QString &v) const
    {
        if (set)
            set(v);
    }
};

// Opens the meal-description page.
struct LogWithTextPageLink
{
    Q_GADGET
    QML_VALUE_TYPE(logWithTextPageLink)
    Q_PROPERTY(QVariant initialText READ initialTextVariant)
public:
    std::optional<QString> initialText;
    std::function<void(QString)> onSubmit;

    QVariant initialTextVariant() const { return initialText ? QVariant(*initialText) : QVariant(); }
    Q_INVOKABLE void submit(const QString &text) const
    {
        if (onSubmit)
            onSubmit(text);
    }
    bool operator==(const LogWithTextPageLink &) const { return true; }
};
inline size_t qHash(const LogWithTextPageLink &, size_t seed = 0)
{
    return seed;
}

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

// Opens the height-and-weight page.
struct HeightWeightDetailsPageLink
{
    Q_GADGET
    QML_VALUE_TYPE(heightWeightDetailsPageLink)
    Q_PROPERTY(bool showHeight MEMBER showHeight)
public:
    bool showHeight = false;
    std::function<void(UnitHeight, UnitWeight)> onSubmit;

    // height: {"cm": n} or {"ft": n, "in": n}; weight: {"kg": n} or {"lb": n}.
    Q_INVOKABLE void submit(const QVariantMap &height, const QVariantMap &weight) const;
    bool operator==(const HeightWeightDetailsPageLink &) const { return true; }
};
inline size_t qHash(const HeightWeightDetailsPageLink &l, size_t seed = 0)
{
    return qHashMulti(seed, l.showHeight);
}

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

// Opens the goal-weight page.
struct UpdateGoalPageLink
{
    Q_GADGET
    QML_VALUE_TYPE(updateGoalPageLink)
public:
    std::function<void(qint64)> onSubmit;
    Q_INVOKABLE void submit(qint64 goal) const
    {
        if (onSubmit)
            onSubmit(goal);
    }
    bool operator==(const UpdateGoalPageLink &) const { return true; }
};
inline size_t qHash(const UpdateGoalPageLink &, size_t seed = 0)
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

// Opens the rename page, which writes through name.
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
    bool operator==(const AddContextForConfidenceLink &o) const { return existingFood == o.existingFood; }
};
inline size_t qHash(const AddContextForConfidenceLink &l, size_t seed = 0)
{
    return qHash(l.existingFood, seed);
}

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

// The kind of a route value, in the order of RouteValue's alternatives; the main view
// maps each kind to its page.
namespace RouteKind {
Q_NAMESPACE
QML_ELEMENT
enum Kind {
    LogWithTextPage,
    SetLogPage,
    HeightWeightDetailsPage,
    HealthRatingPage,
    PersonalDetailsPage,
    BirthdayDetailsPage,
    LogWeightPage,
    LogExerciseWithTextView,
    UpdateGoalPage,
    FixMacroPage,
    FixFoodPage,
    NilFoodPage,
    GenderDetailsPage,
    AdjustGoalsPage,
    UpdateNamePage,
    SavedFoodListView,
    AddContextForConfidence,
    EditExerciseView,
    LogExerciseView,
};
Q_ENUM_NS(Kind)
} // namespace RouteKind

// Any route value; two values are equal when they are of the same route type and equal
// by that type's equality.
using RouteValue = std::variant<LogWithTextPageLink, SetLogPageLink, HeightWeightDetailsPageLink,
    HealthRatingPageLink, PersonalDetailsPageLink, BirthdayDetailsPageLink, LogWeightPageLink,
    LogExerciseWithTextViewLink, UpdateGoalPageLink, FixMacroPageLink, FixFoodPageLink, NilFood,
    GenderDetailsPageLink, AdjustGoalsPageLink, UpdateNamePageLink, SavedFoodListViewLink,
    AddContextForConfidenceLink, EditExerciseViewLink, LogExerciseViewLink>;
static_assert(std::variant_size_v<RouteValue> == RouteKind::LogExerciseView + 1);

size_t qHash(const RouteValue &route, size_t seed = 0);
inline RouteKind::Kind routeKind(const RouteValue &route)
{
    return RouteKind::Kind(route.index());
}
QVariant routeToVariant(const RouteValue &route);
// The route value a QVariant holds, none when it holds something else.
std::optional<RouteValue> routeFromVariant(const QVariant &value);
