/*
 * Works out the calories of an exercise entry, gives QML readable forms of its id and external
 * figure, and hashes entries.
 */
#include "model/Exercise.h"

#include "model/Hashing.h"
#include "model/JsonCoding.h"
#include "model/Numbers.h"

qint64 Exercise::calories() const
{
    // With met 7, 70 kg and 25 minutes the formula gives 214.375, so 214.
    if (externalCalories)
        return *externalCalories;
    // Evaluated in this order, as the formula is written, so results match to the last digit.
    return Numbers::truncateToInt64(met * 3.5 * weight / 200.0 * double(duration));
}

QString Exercise::idText() const
{
    return Coding::uuidText(id);
}

QVariant Exercise::externalCaloriesVariant() const
{
    return externalCalories ? QVariant::fromValue(*externalCalories) : QVariant::fromValue(nullptr);
}

size_t qHash(const Exercise &e, size_t seed)
{
    // Covers the fields the defaulted operator== compares, so equal entries hash alike.
    return HashFeed(seed)
        .add(e.name)
        .add(e.duration)
        .add(rawValue(e.type))
        .add(e.text)
        .add(e.intensity)
        .add(e.met)
        .add(e.weight)
        .add(e.id)
        .add(e.date)
        .add(int(e.source))
        .add(e.externalCalories)
        .result();
}
