#pragma once

#include "model/JsonCoding.h"

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>

// The health score of a food (out of 10) with its three short tips.
struct HealthRating
{
    Q_GADGET
    QML_VALUE_TYPE(healthRating)
    Q_PROPERTY(qint64 rating MEMBER rating)
    Q_PROPERTY(QString tip1 MEMBER tip1)
    Q_PROPERTY(QString tip2 MEMBER tip2)
    Q_PROPERTY(QString tip3 MEMBER tip3)

public:
    qint64 rating = 0;
    QString tip1 {};
    QString tip2 {};
    QString tip3 {};

    // Keys "rating", "tip1", "tip2", "tip3", all required.
    QJsonObject toJson() const;
    static std::optional<HealthRating> fromJson(
        const QJsonValue &value, DecodingError *error = nullptr, const QString &path = {});

    // Stored rows and saved foods keep the score flat; a rating exists only when all three
    // tips are there, whatever the stored score.
    static std::optional<HealthRating> fromParts(qint64 rating, const std::optional<QString> &tip1,
        const std::optional<QString> &tip2, const std::optional<QString> &tip3);

    bool operator==(const HealthRating &) const = default;
};

size_t qHash(const HealthRating &rating, size_t seed = 0);
