#pragma once

#include "model/Exercise.h"
#include "model/ExerciseType.h"
#include "model/RawValue.h"

#include <QList>
#include <QString>

#include <optional>

// How an exercise kind is shown: its chooser icon, the icon of a logged entry (when it
// differs), its short name and a one-line explanation.
struct ExerciseElement
{
    QString icon;
    std::optional<QString> logIcon;
    QString title;
    QString subtitle;

    // The icon wherever an exercise of the kind is shown as logged.
    QString shownLogIcon() const { return logIcon.value_or(icon); }
    bool operator==(const ExerciseElement &) const = default;
};

// Every kind, in the order the chooser offers them.
QList<ExerciseType> allExerciseTypes();
ExerciseElement exerciseElement(ExerciseType type);

// How hard an exercise was; the order of the cases is the order of the level buttons.
enum class Intensity { high, medium, low };

QString rawValue(Intensity level);
template<> std::optional<Intensity> fromRaw<Intensity>(const QString &raw);

namespace Intensities {
QList<Intensity> all();
QString title(Intensity level);
// The slider fraction a level button sets.
double sliderValue(Intensity level);
// The level of a slider fraction: below 0.333 low, below 0.666 medium, otherwise high
// (also above 1 and for NaN). The thresholds are these decimals, not thirds.
Intensity fromSliderValue(double x);
// The explanation of a level: running has its own texts, every other kind the lifting ones.
QString description(Intensity level, ExerciseType type);
} // namespace Intensities

// MET of a kind at a slider fraction: two straight lines per kind meeting at 0.5,
// unclamped; a described workout has none (0).
namespace MetCalculations {
double met(ExerciseType type, double intensity);
}
