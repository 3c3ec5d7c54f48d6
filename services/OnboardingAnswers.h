#pragma once

#include "model/RawValue.h"

#include <QList>
#include <QString>

// The answers of the onboarding questionnaire and the audience segment. Each is stored
// and sent as its raw text; cases are listed in declaration order.

enum class Gender { male, female, other };
enum class WorkoutAmount { low, medium, high };
enum class OtherAppOption { no, yes };
enum class TargetWantToAchieved { eatandlivehealthier, boostenergy, staymotivated, feelbetter };
enum class SpecificDiet { classic, pescatarian, vegetarian, vegan };
enum class ReasonNotToReachGoal {
    lackOfconsistency,
    unhealthyEatingHabits,
    lackofsupport,
    busyschedule,
    lackOfMealInspiration
};
// The remotely configured audience segment that chooses the onboarding variant.
enum class Segment { original, testLonger };

QString rawValue(Gender value);
QString rawValue(WorkoutAmount value);
QString rawValue(OtherAppOption value);
QString rawValue(TargetWantToAchieved value);
QString rawValue(SpecificDiet value);
QString rawValue(ReasonNotToReachGoal value);
QString rawValue(Segment value);

// fromRaw<E> of each accepts exactly its raw texts (case-sensitive); anything else is none.
template<> std::optional<Gender> fromRaw<Gender>(const QString &raw);
template<> std::optional<WorkoutAmount> fromRaw<WorkoutAmount>(const QString &raw);
template<> std::optional<OtherAppOption> fromRaw<OtherAppOption>(const QString &raw);
template<> std::optional<TargetWantToAchieved> fromRaw<TargetWantToAchieved>(const QString &raw);
template<> std::optional<SpecificDiet> fromRaw<SpecificDiet>(const QString &raw);
template<> std::optional<ReasonNotToReachGoal> fromRaw<ReasonNotToReachGoal>(const QString &raw);
template<> std::optional<Segment> fromRaw<Segment>(const QString &raw);

const QList<Gender> &allGenders();
const QList<WorkoutAmount> &allWorkoutAmounts();
const QList<OtherAppOption> &allOtherAppOptions();
const QList<TargetWantToAchieved> &allTargetsWantToAchieve();
const QList<SpecificDiet> &allSpecificDiets();
const QList<ReasonNotToReachGoal> &allReasonsNotToReachGoal();
const QList<Segment> &allSegments();
