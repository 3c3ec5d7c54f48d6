#pragma once

#include "model/JsonCoding.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>

// One ingredient of a food with its own values; isAdded false means the user excluded it
// and the food's totals leave it out.
struct FoodIngredient
{
    Q_GADGET
    QML_VALUE_TYPE(foodIngredient)
    Q_PROPERTY(QUuid id MEMBER id)
    Q_PROPERTY(QString idText READ idText)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(qint64 protein MEMBER protein)
    Q_PROPERTY(qint64 carbs MEMBER carbs)
    Q_PROPERTY(qint64 fats MEMBER fats)
    Q_PROPERTY(qint64 calories MEMBER calories)
    Q_PROPERTY(bool isAdded MEMBER isAdded)

public:
    QUuid id {};
    QString name {};
    qint64 protein = 0;
    qint64 carbs = 0;
    qint64 fats = 0;
    qint64 calories = 0;
    bool isAdded = true;

    QString idText() const;

    // Keys "id", "name", "protein", "carbs", "fats", "calories", "isAdded", all required;
    // the id as upper-case UUID text.
    QJsonObject toJson() const;
    static std::optional<FoodIngredient> fromJson(
        const QJsonValue &value, DecodingError *error = nullptr, const QString &path = {});

    // A list as a JSON array, and back (any element failing fails the whole list).
    static QJsonArray listToJson(const QList<FoodIngredient> &list);
    static std::optional<QList<FoodIngredient>> listFromJson(
        const QJsonValue &value, DecodingError *error = nullptr, const QString &path = {});

    // The stored form of a list: the compact JSON bytes of the array ("[]" when empty).
    static QByteArray listToJsonBytes(const QList<FoodIngredient> &list);
    // Bytes that are not a JSON array of complete ingredient objects give nullopt.
    static std::optional<QList<FoodIngredient>> listFromJsonBytes(
        const QByteArray &bytes, DecodingError *error = nullptr);

    bool operator==(const FoodIngredient &) const = default;
};

size_t qHash(const FoodIngredient &ingredient, size_t seed = 0);
