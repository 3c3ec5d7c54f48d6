/*
 * Converts a health score with its tips to JSON and back, builds one from separately kept values,
 * and hashes it. Both ways of building are all or nothing: a missing part gives no rating instead
 * of one with blanks.
 */
#include "model/HealthRating.h"

#include "model/Hashing.h"
#include "model/RecordCoding.h"

QJsonObject HealthRating::toJson() const
{
    return QJsonObject { { QStringLiteral("rating"), rating }, { QStringLiteral("tip1"), tip1 },
        { QStringLiteral("tip2"), tip2 }, { QStringLiteral("tip3"), tip3 } };
}

std::optional<HealthRating> HealthRating::fromJson(
    const QJsonValue &value, DecodingError *error, const QString &path)
{
    const auto object = RecordCoding::asObject(value, path, error);
    if (!object)
        return std::nullopt;
    const QJsonObject &o = *object;
    using RecordCoding::assign;
    HealthRating rating;
    // Stops at the first key that fails, so the error names that key and the half-filled rating is
    // dropped.
    if (!assign(Coding::readInt(o, QStringLiteral("rating"), path, error), rating.rating)
        || !assign(Coding::readString(o, QStringLiteral("tip1"), path, error), rating.tip1)
        || !assign(Coding::readString(o, QStringLiteral("tip2"), path, error), rating.tip2)
        || !assign(Coding::readString(o, QStringLiteral("tip3"), path, error), rating.tip3))
        return std::nullopt;
    return rating;
}

std::optional<HealthRating> HealthRating::fromParts(qint64 rating, const std::optional<QString> &tip1,
    const std::optional<QString> &tip2, const std::optional<QString> &tip3)
{
    // Tests presence, not content: a tip that is present but empty still counts.
    if (!tip1 || !tip2 || !tip3)
        return std::nullopt;
    return HealthRating { rating, *tip1, *tip2, *tip3 };
}

// Covers the fields operator== compares, so equal ratings hash alike.
size_t qHash(const HealthRating &r, size_t seed)
{
    return HashFeed(seed).add(r.rating).add(r.tip1).add(r.tip2).add(r.tip3).result();
}
