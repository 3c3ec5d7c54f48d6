#include "model/HealthRating.h"

#include "model/Hashing.h"

QJsonObject HealthRating::toJson() const
{
    return QJsonObject { { QStringLiteral("rating"), rating }, { QStringLiteral("tip1"), tip1 },
        { QStringLiteral("tip2"), tip2 }, { QStringLiteral("tip3"), tip3 } };
}

std::optional<HealthRating> HealthRating::fromJson(
    const QJsonValue &value, DecodingError *error, const QString &path)
{
    if (!value.isObject()) {
        Coding::setError(error, DecodingError::Kind::typeMismatch, path,
            QStringLiteral("Expected to decode Dictionary<String, Any> but found another value "
                           "instead."));
        return std::nullopt;
    }
    const QJsonObject o = value.toObject();
    const auto r = Coding::readInt(o, QStringLiteral("rating"), path, error);
    if (!r)
        return std::nullopt;
    const auto t1 = Coding::readString(o, QStringLiteral("tip1"), path, error);
    if (!t1)
        return std::nullopt;
    const auto t2 = Coding::readString(o, QStringLiteral("tip2"), path, error);
    if (!t2)
        return std::nullopt;
    const auto t3 = Coding::readString(o, QStringLiteral("tip3"), path, error);
    if (!t3)
        return std::nullopt;
    return HealthRating { *r, *t1, *t2, *t3 };
}

std::optional<HealthRating> HealthRating::fromParts(qint64 rating, const std::optional<QString> &tip1,
    const std::optional<QString> &tip2, const std::optional<QString> &tip3)
{
    if (!tip1 || !tip2 || !tip3)
        return std::nullopt;
    return HealthRating { rating, *tip1, *tip2, *tip3 };
}

size_t qHash(const HealthRating &r, size_t seed)
{
    return HashFeed(seed).add(r.rating).add(r.tip1).add(r.tip2).add(r.tip3).result();
}
