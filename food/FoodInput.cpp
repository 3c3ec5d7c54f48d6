/*
 * Checks what the user types on the food pages and formats the figures shown there. The functions
 * keep no state, and the error texts rest on the same parsing and trimming as the values, so
 * message and value agree.
 */
#include "food/FoodInput.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>

namespace FoodInput {

std::optional<qint64> parseNutrient(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    bool ok = false;
    qint64 value = 0;
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    // Plain digits are read without the locale. 2147483648 parses but fails the range check below;
    // a number beyond 64 bits clears ok.
    if (digits.match(trimmed).hasMatch()) {
        value = trimmed.toLongLong(&ok);
    } else {
        // Grouped as the user's locale writes it ("1,250"); no signs, no decimals.
        QLocale locale;
        // Lets group separators through even when the default locale was set to reject them.
        locale.setNumberOptions(QLocale::DefaultNumberOptions);
        value = locale.toLongLong(trimmed, &ok);
        // "-0" would parse as 0 and pass the range check, so the sign itself is looked for.
        if (ok && (trimmed.contains(locale.negativeSign()) || trimmed.contains(locale.positiveSign())))
            ok = false;
    }
    if (!ok || value < 0 || value > kNutrientMax)
        return std::nullopt;
    return value;
}

QString nutrientError(const QString &text)
{
    if (text.trimmed().isEmpty())
        return QStringLiteral("Enter a value.");
    if (!parseNutrient(text))
        return QStringLiteral("Enter a whole number from 0 to %1.").arg(kNutrientMax);
    return {};
}

QString cleanName(const QString &text)
{
    return text.trimmed();
}

QString nameError(const QString &text)
{
    return cleanName(text).isEmpty() ? QStringLiteral("Enter a name.") : QString();
}

QString macroValueText(const QString &name, qint64 value)
{
    return QString::number(value) + (name == QLatin1String("Calories") ? QString() : QStringLiteral("g"));
}

QString changeText(qint64 change)
{
    if (change == 0)
        return {};
    // A negative number brings its own sign; only the plus has to be added.
    return change > 0 ? QStringLiteral("+") + QString::number(change) : QString::number(change);
}

int healthBand(qint64 score)
{
    if (score <= 3)
        return 0;
    if (score <= 6)
        return 1;
    return 2;
}

double healthFraction(qint64 score)
{
    // 8 gives 0.8, 12 is held at 1.0 and -3 at 0.0. Dividing as whole numbers would lose the
    // fraction.
    return std::clamp(double(score) / 10.0, 0.0, 1.0);
}

} // namespace FoodInput
