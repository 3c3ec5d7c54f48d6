#pragma once

#include <QString>

#include <optional>

// English names of workout activity types, by their whole-number codes 1 to 84 (the
// codes the health data uses); every other code has the name "Exercise".
namespace WorkoutActivityNames {

QString name(qint64 activityType);
// The code of an activity as the local health store writes it: the number itself
// ("37"), or the activity's identifier in lower camel case ("running", "mindAndBody");
// none for anything else.
std::optional<qint64> activityCode(const QString &activityType);
// The name of an activity as the health store writes it; "Exercise" when unknown.
QString nameOf(const QString &activityType);

} // namespace WorkoutActivityNames
