/*
 * Turns the questionnaire's enumerations into their raw text and back, and lists their cases. One
 * table per enumeration pairs each case with its text; small templates search or walk it, so both
 * directions and the case list come from the same rows and agree. The public functions below only
 * pick the table by type. Tables and case lists are function-local statics, built on first use and
 * handed out by reference.
 */
#include "services/OnboardingAnswers.h"

#include <utility>

namespace {

// A list of pairs rather than a map, because the order of the rows matters: casesOf passes it on.
// Searching row by row is cheap with at most five rows.
template<class E> using RawTable = QList<std::pair<E, QString>>;

// Gives a null string for a case that has no row. The compiler does not report such a gap, so a
// new enumerator needs its row in the table as well.
template<class E> QString textOf(const RawTable<E> &table, E value)
{
    for (const auto &[item, text] : table) {
        if (item == value)
            return text;
    }
    return {};
}

// The comparison is exact, without trimming or case folding: for Gender, "Female" gives
// Gender::female while "female" gives none. The first matching row wins, so texts must be distinct
// within a table.
template<class E> std::optional<E> caseOf(const RawTable<E> &table, const QString &raw)
{
    for (const auto &[item, text] : table) {
        if (text == raw)
            return item;
    }
    return std::nullopt;
}

// Copies the first half of each row, keeping the row order.
template<class E> QList<E> casesOf(const RawTable<E> &table)
{
    QList<E> cases;
    for (const auto &entry : table)
        cases.append(entry.first);
    return cases;
}

// Each table lists the cases in declaration order.
const RawTable<Gender> &genders()
{
    // Initialised once, on the first call, which the language makes safe between threads. The
    // reference handed out stays good until static destruction.
    static const RawTable<Gender> table {
        { Gender::male, QStringLiteral("Male") },
        { Gender::female, QStringLiteral("Female") },
        { Gender::other, QStringLiteral("Other") },
    };
    return table;
}

const RawTable<WorkoutAmount> &workoutAmounts()
{
    // These texts are the stored form. Changing one leaves values saved under the old text without
    // a match, and fromRaw then gives none for them.
    static const RawTable<WorkoutAmount> table {
        { WorkoutAmount::low, QStringLiteral("0-2") },
        { WorkoutAmount::medium, QStringLiteral("3-5") },
        { WorkoutAmount::high, QStringLiteral("6+") },
    };
    return table;
}

const RawTable<OtherAppOption> &otherAppOptions()
{
    static const RawTable<OtherAppOption> table {
        { OtherAppOption::no, QStringLiteral("No") },
        { OtherAppOption::yes, QStringLiteral("Yes") },
    };
    return table;
}

const RawTable<TargetWantToAchieved> &targets()
{
    // Only the row ties a text to its case: the enumerator's spelling is not used, so renaming an
    // enumerator leaves stored answers readable.
    static const RawTable<TargetWantToAchieved> table {
        { TargetWantToAchieved::eatandlivehealthier, QStringLiteral("Eat and live healthier") },
        { TargetWantToAchieved::boostenergy, QStringLiteral("Boost my energy and mood") },
        { TargetWantToAchieved::staymotivated, QStringLiteral("Stay motivated and consistent") },
        { TargetWantToAchieved::feelbetter, QStringLiteral("Feel better about my body") },
    };
    return table;
}

const RawTable<SpecificDiet> &diets()
{
    static const RawTable<SpecificDiet> table {
        { SpecificDiet::classic, QStringLiteral("Classic") },
        { SpecificDiet::pescatarian, QStringLiteral("Pescatarian") },
        { SpecificDiet::vegetarian, QStringLiteral("Vegetarian") },
        { SpecificDiet::vegan, QStringLiteral("Vegan") },
    };
    return table;
}

const RawTable<ReasonNotToReachGoal> &reasons()
{
    static const RawTable<ReasonNotToReachGoal> table {
        { ReasonNotToReachGoal::lackOfconsistency, QStringLiteral("Lack of consistency") },
        { ReasonNotToReachGoal::unhealthyEatingHabits, QStringLiteral("Unhealthy eating habits") },
        { ReasonNotToReachGoal::lackofsupport, QStringLiteral("Lack of support") },
        { ReasonNotToReachGoal::busyschedule, QStringLiteral("Busy schedule") },
        { ReasonNotToReachGoal::lackOfMealInspiration, QStringLiteral("Lack of meal inspiration") },
    };
    return table;
}

const RawTable<Segment> &segments()
{
    // Here the texts happen to be spelt like the enumerators, capital included: "testlonger" would
    // not match.
    static const RawTable<Segment> table {
        { Segment::original, QStringLiteral("original") },
        { Segment::testLonger, QStringLiteral("testLonger") },
    };
    return table;
}

} // namespace

QString rawValue(Gender value)
{
    return textOf(genders(), value);
}
QString rawValue(WorkoutAmount value)
{
    return textOf(workoutAmounts(), value);
}
QString rawValue(OtherAppOption value)
{
    return textOf(otherAppOptions(), value);
}
QString rawValue(TargetWantToAchieved value)
{
    return textOf(targets(), value);
}
QString rawValue(SpecificDiet value)
{
    return textOf(diets(), value);
}
QString rawValue(ReasonNotToReachGoal value)
{
    return textOf(reasons(), value);
}
QString rawValue(Segment value)
{
    return textOf(segments(), value);
}

// These are full specialisations, so the header has to declare them before a caller uses fromRaw
// with the type.
template<> std::optional<Gender> fromRaw<Gender>(const QString &raw)
{
    return caseOf(genders(), raw);
}
template<> std::optional<WorkoutAmount> fromRaw<WorkoutAmount>(const QString &raw)
{
    return caseOf(workoutAmounts(), raw);
}
template<> std::optional<OtherAppOption> fromRaw<OtherAppOption>(const QString &raw)
{
    return caseOf(otherAppOptions(), raw);
}
template<> std::optional<TargetWantToAchieved> fromRaw<TargetWantToAchieved>(const QString &raw)
{
    return caseOf(targets(), raw);
}
template<> std::optional<SpecificDiet> fromRaw<SpecificDiet>(const QString &raw)
{
    return caseOf(diets(), raw);
}
template<> std::optional<ReasonNotToReachGoal> fromRaw<ReasonNotToReachGoal>(const QString &raw)
{
    return caseOf(reasons(), raw);
}
template<> std::optional<Segment> fromRaw<Segment>(const QString &raw)
{
    return caseOf(segments(), raw);
}

const QList<Gender> &allGenders()
{
    // Built from the table on the first call only; later calls return the same list, so callers
    // may keep the reference.
    static const QList<Gender> cases = casesOf(genders());
    return cases;
}
const QList<WorkoutAmount> &allWorkoutAmounts()
{
    static const QList<WorkoutAmount> cases = casesOf(workoutAmounts());
    return cases;
}
const QList<OtherAppOption> &allOtherAppOptions()
{
    static const QList<OtherAppOption> cases = casesOf(otherAppOptions());
    return cases;
}
const QList<TargetWantToAchieved> &allTargetsWantToAchieve()
{
    static const QList<TargetWantToAchieved> cases = casesOf(targets());
    return cases;
}
const QList<SpecificDiet> &allSpecificDiets()
{
    static const QList<SpecificDiet> cases = casesOf(diets());
    return cases;
}
const QList<ReasonNotToReachGoal> &allReasonsNotToReachGoal()
{
    static const QList<ReasonNotToReachGoal> cases = casesOf(reasons());
    return cases;
}
const QList<Segment> &allSegments()
{
    static const QList<Segment> cases = casesOf(segments());
    return cases;
}
