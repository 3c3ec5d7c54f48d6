/*
 * Builds the request that asks for a correction of a logged food, and works out the change badges
 * once a corrected food exists. Input::make collects the complaint, the current figures and a
 * reduced copy of the photo; Input::toJson nests the figures and gives nothing at all if they
 * cannot be written. fixChangeFigures stands apart from the request and compares two foods through
 * helpers that guard the division and the subtraction.
 */
#include "backend/FixFood.h"

#include "backend/BackendLog.h"
#include "backend/ImageResizing.h"
#include "model/Food.h"
#include "model/Numbers.h"
#include "platform/Sandbox.h"

#include <QDir>
#include <QFile>

#include <cmath>
#include <limits>

FixFood::FoodData FixFood::FoodData::from(const Food &food)
{
    FoodData data;
    data.name = food.name;
    data.calories = food.servingCalories;
    data.protein = food.protein;
    data.fats = food.fats;
    // With an ethanol ratio only the remaining carbs are sent, since ethanol has its own field and
    // would otherwise be counted twice. If that remainder cannot be worked out, the full carbs are
    // sent.
    data.carbs = food.ethanolCarbRatio ? food.carbsWithoutEthanol().value_or(food.carbs) : food.carbs;
    data.ethanol = food.ethanol();
    data.servings = food.quantity;
    data.ingredients = food.ingredients;
    return data;
}

std::optional<QJsonObject> FixFood::FoodData::toJson() const
{
    // JSON has no form for NaN or infinity. Of the figures written below, servings is the only
    // floating-point one, so it alone is tested.
    if (!std::isfinite(servings))
        return std::nullopt;
    QJsonObject o { { QStringLiteral("name"), name }, { QStringLiteral("calories"), calories },
        { QStringLiteral("protein"), protein }, { QStringLiteral("fats"), fats },
        { QStringLiteral("carbs"), carbs }, { QStringLiteral("servings"), servings } };
    // An absent optional leaves its key out instead of sending null.
    if (ethanol)
        o.insert(QStringLiteral("ethanol"), *ethanol);
    if (ingredients)
        o.insert(QStringLiteral("ingredients"), FoodIngredient::listToJson(*ingredients));
    return o;
}

FixFood::Input FixFood::Input::make(const Food &existingFood, const QString &issue)
{
    Input input;
    input.issue = issue;
    input.foodData = FoodData::from(existingFood);
    // The stored name comes from the store; only a bare file name inside the documents
    // folder is read.
    if (existingFood.image && Sandbox::isBareFileName(*existingFood.image)) {
        QFile file(QDir(Sandbox::documentsDirectory()).filePath(*existingFood.image));
        if (file.open(QIODevice::ReadOnly)) {
            // Unreadable bytes give a null image, which resizeImage turns into none, so a damaged
            // photo needs no test of its own.
            const QImage photo = ImageResizing::decodeUpright(file.readAll());
            if (const auto resized = ImageResizing::resizeImage(photo, QSizeF(1080, 1080))) {
                if (const auto jpeg = ImageResizing::jpegBase64(*resized, 90))
                    input.imageData = QString::fromLatin1(*jpeg);
            }
        }
    }
    // The logged value is inverted: "true" means the request goes without a photo.
    qCInfo(lcBackend).noquote() << QStringLiteral("no image: ")
            + (input.imageData ? QStringLiteral("false") : QStringLiteral("true"));
    return input;
}

std::optional<QJsonObject> FixFood::Input::toJson() const
{
    const auto data = foodData.toJson();
    if (!data)
        return std::nullopt;
    QJsonObject o { { QStringLiteral("issue"), issue }, { QStringLiteral("foodData"), *data } };
    if (imageData)
        o.insert(QStringLiteral("imageData"), *imageData);
    return o;
}

namespace {

// Whole per-serving value of a total; 0 when the serving count makes it undefined.
qint64 perServing(double total, double quantity)
{
    // A zero count would give infinity or NaN, and neither has a whole value to show.
    if (quantity == 0 || !std::isfinite(quantity) || !std::isfinite(total))
        return 0;
    return Numbers::truncateToInt64(total / quantity);
}

qint64 difference(qint64 a, qint64 b)
{
    qint64 out = 0;
    // The builtin returns true on overflow. The true result then lies beyond the limit on the side
    // of the larger operand, so the badge stops at that limit instead of wrapping to the opposite
    // sign.
    if (__builtin_sub_overflow(a, b, &out))
        return a > b ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return out;
}

} // namespace

SetLogPageInitialData fixChangeFigures(const Food &existing, const Food &corrected)
{
    // Both sides are the food's total (excluded ingredients left out, never below 0)
    // divided by its own serving count.
    auto change = [&](qint64 newTotal, qint64 oldTotal) {
        // Each side is made whole before subtracting, so the badge equals the difference of the
        // two whole figures. With 3 servings on both sides, totals of 250 and 200 give 83 - 66 =
        // 17, although 50 / 3 is only 16.67.
        return difference(perServing(static_cast<double>(newTotal), corrected.quantity),
            perServing(static_cast<double>(oldTotal), existing.quantity));
    };
    SetLogPageInitialData data;
    data.caloriesChange = change(corrected.totalCalories(), existing.totalCalories());
    data.carbsChange = change(corrected.totalCarbs(), existing.totalCarbs());
    data.proteinChange = change(corrected.totalProtein(), existing.totalProtein());
    data.fatsChange = change(corrected.totalFats(), existing.totalFats());
    data.shouldUseLabelScanner = false;
    return data;
}
