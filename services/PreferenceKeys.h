#pragma once

#include <type_traits>

// Every preference the app keeps, one row each, in the order of their storages. The
// properties, accessors, change signals, storages, text forms for QML, the app-group copy
// and the analytics profile copy of Preferences all follow from this table: a new
// preference is one new row.
//
// X(Type, name, Name, key, fallback, mirror, inProfile, copyPass, form)
//   Type       the C++ type of the value
//   name       the property, its getter, and its change signal nameChanged
//   Name       the same capitalised, for setName, setNameText and setNameValue
//   key        the name the value is stored under; the widget reads some of them
//   fallback   what a read gives when the key holds nothing usable; `createdAt` is the
//              moment the instance was made
//   mirror     what every write sends to the analytics user profile (PreferenceMirror)
//   inProfile  whether the one-time copy of the whole profile sends it, under the
//              mirror's name (an absent answer goes as no value there)
//   copyPass   in which pass the move into the app-group suite copies it; each pass runs
//              in table order (PreferenceCopy)
//   form       how QML sees it: Plain (as is), Text (an enumeration's raw text, "" for
//              none), Variant (a number, or undefined for none) or Hidden (not at all)
//
// clang-format off
#define BRIVO_PREFERENCES(X) \
    X(bool, isDismissedBurnedPopup, IsDismissedBurnedPopup, "isDismissedBurnedPopup", false, \
      none, false, second, Plain) \
    X(bool, isBurnedCalories, IsBurnedCalories, "isBurnedCalories", false, \
      none, false, second, Plain) \
    X(std::optional<qint64>, seed, Seed, "seed", qint64(0), \
      whenPresent("seed"), false, second, Variant) \
    X(std::optional<Segment>, segment, Segment, "segment", std::nullopt, \
      rawTextOr("segment", Segment::original), false, second, Text) \
    X(bool, isStreaksFeatureFirst, IsStreaksFeatureFirst, "isStreaksFeatureFirst", true, \
      none, false, second, Plain) \
    X(bool, isShowedLost, IsShowedLost, "isShowedLost", false, \
      none, false, second, Plain) \
    X(bool, initialNotifications, InitialNotifications, "initialNotifications", false, \
      value("initialNotifications"), true, first, Plain) \
    X(bool, onboarded, Onboarded, "onboarded", false, \
      value("onboarded"), true, first, Plain) \
    X(Gender, gender, Gender, "gender", Gender::male, \
      rawText("gender"), true, first, Text) \
    X(WorkoutAmount, workoutAmount, WorkoutAmount, "workoutAmount", WorkoutAmount::low, \
      rawText("workoutAmount"), true, first, Text) \
    X(QDateTime, birthday, Birthday, "birthday", createdAt, \
      withAge("birthday", "$age"), true, first, Plain) \
    X(qint64, weight, Weight, "weight", 120, \
      value("weight"), true, first, Plain) \
    X(qint64, goal, Goal, "goal2", 120, \
      value("goal"), true, first, Plain) \
    X(MeasurementType, measurementType, MeasurementType, "measurementType", MeasurementType::imperial, \
      unitName("measurementType"), true, first, Text) \
    X(qint64, heightFt, HeightFt, "heightFt", 5, \
      totalHeight("height"), false, first, Plain) \
    X(qint64, heightIn, HeightIn, "heightIn", 6, \
      totalHeight("height"), false, first, Plain) \
    X(qint64, height, Height, "height", 66, \
      value("height"), true, first, Plain) \
    X(qint64, calorieGoal, CalorieGoal, "calorieGoal", 2000, \
      value("calorieGoal"), true, first, Plain) \
    X(qint64, proteinGoal, ProteinGoal, "proteinGoal", 60, \
      value("proteinGoal"), true, first, Plain) \
    X(qint64, carbsGoal, CarbsGoal, "carbsGoal", 90, \
      value("carbsGoal"), true, first, Plain) \
    X(qint64, fatsGoal, FatsGoal, "fatsGoal", 30, \
      value("fatsGoal"), true, first, Plain) \
    X(bool, acceptedNotifications, AcceptedNotifications, "acceptedNotifications", false, \
      value("acceptedNotifications"), true, first, Plain) \
    X(double, weightLossRate, WeightLossRate, "weightLossRate", 1.0, \
      value("weightLossRate"), true, first, Plain) \
    X(QString, promoCode, PromoCode, "promoCode", QString(), \
      value("promoCode"), true, first, Plain) \
    X(bool, hasLoggedPromoCode, HasLoggedPromoCode, "hasLoggedPromoCode", false, \
      value("hasLoggedPromoCode"), false, first, Plain) \
    X(bool, hasScannedFoodLabel, HasScannedFoodLabel, "hasScannedFoodLabel", false, \
      value("hasScannedFoodLabel"), false, first, Plain) \
    X(QDateTime, lastDayLoggedCalorieGoal, LastDayLoggedCalorieGoal, "lastDayLoggedCalorieGoal", dayBefore(createdAt), \
      none, false, first, Plain) \
    X(std::optional<OtherAppOption>, otherAppOption, OtherAppOption, "otherAppOption", std::nullopt, \
      rawText("otherAppOption"), true, second, Text) \
    X(std::optional<TargetWantToAchieved>, targetWantToAchieve, TargetWantToAchieve, "targetWantToAchieve", std::nullopt, \
      rawText("targetWantToAchieve"), true, second, Text) \
    X(std::optional<SpecificDiet>, specificDiet, SpecificDiet, "specificDiet", std::nullopt, \
      rawText("specificDiet"), true, second, Text) \
    X(std::optional<ReasonNotToReachGoal>, reasonNotToReachGoal, ReasonNotToReachGoal, "reasonNotToReachGoal", std::nullopt, \
      rawText("reasonNotToReachGoal"), true, second, Text) \
    X(UnitsGiven, unitsGiven, UnitsGiven, "unitsGiven", UnitsGiven(), \
      none, false, second, Hidden) \
    X(bool, migratedToAnalytics, MigratedToAnalytics, "migratedToAnalytics", false, \
      none, false, first, Plain) \
    X(bool, migratedToAppGroup, MigratedToAppGroup, "migratedToAppGroup", false, \
      none, false, never, Plain)
// clang-format on

// What a write of a preference sends to the analytics user profile. Every mirror sends
// the value read back after the write, not the value given.
namespace PreferenceMirror {

// Stored and announced only.
struct None
{
};
inline constexpr None none {};

// The value as it is, under `name`.
struct Value
{
    const char *name;
};
constexpr Value value(const char *name)
{
    return { name };
}

// The raw text of an enumeration; empty text when an optional one holds none.
struct RawText
{
    const char *name;
};
constexpr RawText rawText(const char *name)
{
    return { name };
}

// The raw text of an optional enumeration, that of `fallback` when it holds none.
template<class E> struct RawTextOr
{
    const char *name;
    E fallback;
};
template<class E> constexpr RawTextOr<E> rawTextOr(const char *name, E fallback)
{
    return { name, fallback };
}

// "kg" for the metric system, "lbs" for the imperial one.
struct UnitName
{
    const char *name;
};
constexpr UnitName unitName(const char *name)
{
    return { name };
}

// The number, only when an optional one holds a value.
struct WhenPresent
{
    const char *name;
};
constexpr WhenPresent whenPresent(const char *name)
{
    return { name };
}

// The date under `name`, then the age it gives under `ageName`.
struct WithAge
{
    const char *name;
    const char *ageName;
};
constexpr WithAge withAge(const char *name, const char *ageName)
{
    return { name, ageName };
}

// Feet or inches: the total height in inches is stored and announced as `height` (no
// mirror of its own), then sent under `name`. A metric profile's height (centimetres)
// is left as it is and only sent.
struct TotalHeight
{
    const char *name;
};
constexpr TotalHeight totalHeight(const char *name)
{
    return { name };
}

} // namespace PreferenceMirror

// The passes of the move into the app-group suite.
enum class PreferenceCopy { first, second, never };

// Setters take class types by reference and the rest by value.
template<class T> using PreferenceArgument = std::conditional_t<std::is_class_v<T>, const T &, T>;
