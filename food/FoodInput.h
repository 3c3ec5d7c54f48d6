#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>

// What the food pages accept from the user and how their figures read: a nutrient is a
// whole number from 0 to the largest the store keeps; a food name is trimmed and not
// empty. Texts of the nutrient tile and the health score panel.
namespace FoodInput {

constexpr qint64 kNutrientMax = 2147483647;

// The number typed (plain digits, or grouped as the locale writes them), or none.
std::optional<qint64> parseNutrient(const QString &text);
// Why the text is no nutrient value; empty when it is one.
QString nutrientError(const QString &text);
// The name to store: the text without surrounding white space and line breaks.
QString cleanName(const QString &text);
// Why the text is no name; empty when it is one.
QString nameError(const QString &text);

// A tile's number: the value, then "g" unless the tile is exactly "Calories".
QString macroValueText(const QString &name, qint64 value);
// A change badge: "+12", "-30"; empty for 0 (no badge).
QString changeText(qint64 change);

// Health score bands: 0 red (3 or less), 1 yellow (4 to 6), 2 green (7 or more).
int healthBand(qint64 score);
// How much of the bar is filled: score / 10, never below empty or beyond full.
double healthFraction(qint64 score);

} // namespace FoodInput

// The same rules for QML, as the singleton FoodInput.
class FoodInputSingleton : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(FoodInput)
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE QString nutrientError(const QString &text) const { return FoodInput::nutrientError(text); }
    Q_INVOKABLE qint64 nutrientValue(const QString &text) const
    {
        return FoodInput::parseNutrient(text).value_or(0);
    }
    Q_INVOKABLE QString cleanName(const QString &text) const { return FoodInput::cleanName(text); }
    Q_INVOKABLE QString nameError(const QString &text) const { return FoodInput::nameError(text); }
    Q_INVOKABLE QString macroValueText(const QString &name, qint64 value) const
    {
        return FoodInput::macroValueText(name, value);
    }
    Q_INVOKABLE QString changeText(qint64 change) const { return FoodInput::changeText(change); }
    Q_INVOKABLE int healthBand(qint64 score) const { return FoodInput::healthBand(score); }
    Q_INVOKABLE double healthFraction(qint64 score) const { return FoodInput::healthFraction(score); }
};
