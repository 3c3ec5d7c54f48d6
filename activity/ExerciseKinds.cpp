/*
 * Holds the fixed texts, icons and formulas for exercise kinds and intensity levels. A level can
 * be turned into stored text, a title, a slider fraction or an explanation, and both the stored
 * text and the fraction can be turned back into a level. The MET formula works on the raw slider
 * fraction, not on the level, so it changes smoothly between the level buttons. Nothing here keeps
 * state.
 */
#include "activity/ExerciseKinds.h"

// The list is written by hand, so a kind added to ExerciseType has to be added here too.
QList<ExerciseType> allExerciseTypes()
{
    return { ExerciseType::running, ExerciseType::weightLifting, ExerciseType::custom };
}

// Only the custom kind sets a separate log icon; for the others shownLogIcon falls back to the
// chooser icon. The last case breaks out to the final return, so each path gives a value.
ExerciseElement exerciseElement(ExerciseType type)
{
    switch (type) {
    case ExerciseType::running:
        return { QStringLiteral("RunningIcon"), std::nullopt, QStringLiteral("Run"),
            QStringLiteral("Running, jogging, sprinting, etc.") };
    case ExerciseType::weightLifting:
        return { QStringLiteral("WeightLiftIcon"), std::nullopt, QStringLiteral("Weight lifting"),
            QStringLiteral("Machines, free weights, etc.") };
    case ExerciseType::custom:
        break;
    }
    // A logged described workout shows the lifting icon; only its chooser card differs.
    return { QStringLiteral("DescribeIcon"), QStringLiteral("WeightLiftIcon"), QStringLiteral("Describe"),
        QStringLiteral("Write your workout in text") };
}

QString rawValue(Intensity level)
{
    switch (level) {
    case Intensity::high:
        return QStringLiteral("high");
    case Intensity::medium:
        return QStringLiteral("medium");
    case Intensity::low:
        break;
    }
    return QStringLiteral("low");
}

// Searches by way of rawValue, so reading and writing cannot drift apart, but a level left out of
// all() could not be read back. The match is exact: "High" gives none.
template<> std::optional<Intensity> fromRaw<Intensity>(const QString &raw)
{
    for (const Intensity level : Intensities::all())
        if (rawValue(level) == raw)
            return level;
    return std::nullopt;
}

namespace Intensities {

QList<Intensity> all()
{
    return { Intensity::high, Intensity::medium, Intensity::low };
}

QString title(Intensity level)
{
    switch (level) {
    case Intensity::high:
        return QStringLiteral("High");
    case Intensity::medium:
        return QStringLiteral("Medium");
    case Intensity::low:
        break;
    }
    return QStringLiteral("Low");
}

// These fractions lead back to the same level through fromSliderValue: 0.5 is not below 0.333 but
// is below 0.666, so it is medium again.
double sliderValue(Intensity level)
{
    switch (level) {
    case Intensity::high:
        return 1.0;
    case Intensity::medium:
        return 0.5;
    case Intensity::low:
        break;
    }
    return 0.0;
}

// The limits belong to the upper level: exactly 0.333 is medium and exactly 0.666 is high.
Intensity fromSliderValue(double x)
{
    if (x < 0.333)
        return Intensity::low;
    if (x < 0.666)
        return Intensity::medium;
    return Intensity::high;
}

QString description(Intensity level, ExerciseType type)
{
    if (type == ExerciseType::running) {
        switch (level) {
        case Intensity::high:
            return QStringLiteral("Sprinting - 14 mph (4 minute miles)");
        case Intensity::medium:
            return QStringLiteral("Jogging - 6 mph (10 minute miles)");
        case Intensity::low:
            return QStringLiteral("Chill walk - 3 mph (20 minute miles)");
        }
    }
    switch (level) {
    case Intensity::high:
        return QStringLiteral("Training to failure, breathing heavily");
    case Intensity::medium:
        return QStringLiteral("Breaking a sweat, many reps");
    case Intensity::low:
        break;
    }
    return QStringLiteral("Not breaking a sweat, giving little effort");
}

} // namespace Intensities

namespace MetCalculations {

// For running, 0 gives 3.5, 0.25 gives 6.5, 0.5 gives 9.5 and 1 gives 23. Lifting goes from 2
// through 3.5 to 6. The constant of each upper line equals the lower line's value at 0.5; change
// them together or the result jumps there.
double met(ExerciseType type, double x)
{
    // Written as (x + x) and ((x - 0.5) + (x - 0.5)) so results match the stored values
    // to the last digit; NaN fails x < 0.5 and takes the upper line.
    switch (type) {
    case ExerciseType::running:
        if (x < 0.5)
            return (x + x) * 6.0 + 3.5;
        return ((x - 0.5) + (x - 0.5)) * 13.5 + 9.5;
    case ExerciseType::weightLifting:
        if (x < 0.5)
            return (x + x) * 1.5 + 2.0;
        return ((x - 0.5) + (x - 0.5)) * 2.5 + 3.5;
    case ExerciseType::custom:
        break;
    }
    return 0;
}

} // namespace MetCalculations
