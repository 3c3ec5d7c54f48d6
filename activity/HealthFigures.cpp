/*
 * Works out the figures and texts of the health views: calories burned by walking, and the colour,
 * bar length and wording of a health score. The calorie functions both end in
 * WalkingCalories::fromSteps and differ in where the body measures come from. The score functions
 * are independent of each other and treat scores outside 1 to 10 differently.
 */
#include "activity/HealthFigures.h"

#include "model/WalkingCalories.h"
#include "services/BodyMeasures.h"
#include "services/Preferences.h"

#include <array>

namespace HealthFigures {

qint64 caloriesBurnedFromSteps(qint64 steps, MeasurementType unit, qint64 weight, qint64 height)
{
    return WalkingCalories::fromSteps(steps, unit, weight, height);
}

// Takes unit, weight and height from the preferences, so callers need not gather them.
qint64 caloriesBurnedFromSteps(qint64 steps, const Preferences &preferences)
{
    return WalkingCalories::fromSteps(steps, BodyMeasures::body(preferences).walking());
}

// Scores up to 3 are red, 4 to 6 yellow and 7 upwards green. There is no range check: 0 is red and
// 11 is green. Only a missing score is gray.
QString scoreBarColorName(std::optional<qint64> score)
{
    if (!score)
        return QStringLiteral("gray");
    if (*score < 4)
        return QStringLiteral("HealthScoreRedColor");
    if (*score < 7)
        return QStringLiteral("HealthScoreYellowColor");
    return QStringLiteral("HealthScoreGreenColor");
}

// The cast comes before the division, as 7 / 10 in whole numbers would be 0. The result is not
// clamped: 8 gives 0.8 and 11 gives 1.1.
double scoreBarFraction(std::optional<qint64> score)
{
    return score ? double(*score) / 10.0 : 0.0;
}

std::pair<QString, QString> bandTexts(qint64 score)
{
    // The position is the score less one, so the order matters. The array is built once, and its
    // size also sets the highest accepted score.
    static const std::array<std::pair<const char *, const char *>, 10> bands { {
        { "Highly Unhealthy",
            "Overconsumption of this food can be detrimental to your health, and it is generally best "
            "to avoid." },
        { "Very Unhealthy",
            "This meal contains elements that may pose health risks if consumed regularly. It is "
            "advised to consume it very sparingly." },
        { "Unhealthy",
            "Regular consumption could contribute to health problems. It is recommended to eat this "
            "sparingly and with caution." },
        { "Somewhat Unhealthy",
            "This meal includes aspects that might not be the best for health if consumed frequently. "
            "Consider moderation and balance with healthier foods." },
        { "Moderately Healthy",
            "This meal is a mix of beneficial and harmful elements. It's okay to eat occasionally but "
            "watch portion sizes and frequency." },
        { "Fairly Healthy",
            "This food has nutritional benefits but also some drawbacks. Best consumed occasionally to "
            "maintain a balanced diet." },
        { "Healthy",
            "This meal is generally good for your health, containing nutrients that benefit the body, "
            "though it's not perfect. Suitable for regular consumption." },
        { "Very Healthy",
            "High in beneficial nutrients and very supportive of overall health. It can be a regular "
            "part of a healthy diet." },
        { "Extremely Healthy",
            "This meal is excellent for your health, containing high levels of essential nutrients and "
            "very few negatives. Highly recommended." },
        { "Optimal Health",
            "This is an ideal meal with maximum nutritional benefits and minimal or no health risks. "
            "Consuming this regularly can contribute significantly to overall health." },
    } };
    // This must stay ahead of the indexing, which does no bounds check. Scores such as 0 or 11
    // give two empty texts; 8 reads index 7, "Very Healthy".
    if (score < 1 || score > qint64(bands.size()))
        return {};
    const auto &band = bands[score - 1];
    return { QString::fromUtf8(band.first), QString::fromUtf8(band.second) };
}

} // namespace HealthFigures
