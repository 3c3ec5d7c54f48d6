/*
 * Converts a value from QML into an Exercise. A ready Exercise is returned as it is; a script
 * object is first unwrapped into a map and then read field by field. Missing numbers become 0,
 * while a missing id or date is filled in, so the result has a usable identity and time.
 */
#include "activity/ExerciseVariant.h"

#include "platform/Clock.h"

#include <QJSValue>
#include <QVariantMap>

std::optional<Exercise> exerciseFromVariant(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<Exercise>())
        return value.value<Exercise>();
    QVariant plain = value;
    // A script object can arrive wrapped in a QJSValue; toVariant turns a plain object into a map,
    // while null and undefined become something else and are refused below.
    if (plain.metaType() == QMetaType::fromType<QJSValue>())
        plain = plain.value<QJSValue>().toVariant();
    if (plain.metaType() != QMetaType::fromType<QVariantMap>())
        return std::nullopt;
    const QVariantMap map = plain.toMap();
    Exercise exercise;
    // Without the key the record keeps its own default, which an unconditional read would
    // overwrite with an empty string.
    if (map.contains(QStringLiteral("name")))
        exercise.name = map.value(QStringLiteral("name")).toString();
    exercise.duration = map.value(QStringLiteral("duration")).toLongLong();
    exercise.type = exerciseTypeFromStoredText(map.value(QStringLiteral("type")).toString());
    if (map.contains(QStringLiteral("text")))
        exercise.text = map.value(QStringLiteral("text")).toString();
    exercise.intensity = map.value(QStringLiteral("intensity")).toDouble();
    exercise.met = map.value(QStringLiteral("met")).toDouble();
    exercise.weight = map.value(QStringLiteral("weight")).toDouble();
    exercise.id = QUuid::fromString(map.value(QStringLiteral("id")).toString());
    // A missing or malformed id parses as null and is replaced by a random one, so converting the
    // same object twice gives two different ids.
    if (exercise.id.isNull())
        exercise.id = QUuid::createUuid();
    if (map.value(QStringLiteral("source")).toString() == QLatin1String("external"))
        exercise.source = Exercise::DataSource::external;
    // Tests for the key, so that an absent figure is not turned into a stated 0.
    if (map.contains(QStringLiteral("externalCalories")))
        exercise.externalCalories = map.value(QStringLiteral("externalCalories")).toLongLong();
    exercise.date = map.value(QStringLiteral("date")).toDateTime();
    if (!exercise.date.isValid())
        exercise.date = Clock::current().now();
    return exercise;
}
