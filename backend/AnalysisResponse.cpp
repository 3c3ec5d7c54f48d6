/*
 * Converts an analysis answer to and from JSON and hashes it. Reading checks the plain fields
 * together first, then goes through the ingredients and the health rating, where one bad part
 * rejects the whole answer. Writing leaves out unset optionals. An absent ingredient list and an
 * empty one stay distinct through writing, reading and hashing, as they do in the defaulted
 * equality.
 */
#include "backend/AnalysisResponse.h"

#include "backend/WireJson.h"

#include <QHashFunctions>
#include <QJsonArray>

using namespace WireJson;

namespace {

// Gives nothing both for a value that is not an object and for one with a bad or missing field. It
// cannot tell an absent rating from a broken one, so the caller has to rule out undefined and null
// first.
std::optional<HealthRating> readHealthRating(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject o = value.toObject();
    const auto rating = requiredWhole(o, QStringLiteral("rating"));
    const auto tip1 = requiredString(o, QStringLiteral("tip1"));
    const auto tip2 = requiredString(o, QStringLiteral("tip2"));
    const auto tip3 = requiredString(o, QStringLiteral("tip3"));
    if (!rating || !tip1 || !tip2 || !tip3)
        return std::nullopt;
    HealthRating out;
    out.rating = *rating;
    out.tip1 = *tip1;
    out.tip2 = *tip2;
    out.tip3 = *tip3;
    return out;
}

// The true or false mixed in marks presence, so an absent value and a present 0.0 do not feed the
// hash the same input.
size_t hashOptionalDouble(const std::optional<double> &v, size_t seed)
{
    return v ? qHashMulti(seed, true, *v) : qHash(false, seed);
}

} // namespace

QJsonObject Ingredient::toJson() const
{
    QJsonObject o { { QStringLiteral("name"), name }, { QStringLiteral("protein"), protein },
        { QStringLiteral("carbs"), carbs }, { QStringLiteral("fats"), fats },
        { QStringLiteral("calories"), calories } };
    if (isAdded)
        o.insert(QStringLiteral("isAdded"), *isAdded);
    return o;
}

std::optional<Ingredient> Ingredient::fromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject o = value.toObject();
    const auto name = requiredString(o, QStringLiteral("name"));
    const auto protein = requiredWhole(o, QStringLiteral("protein"));
    const auto carbs = requiredWhole(o, QStringLiteral("carbs"));
    const auto fats = requiredWhole(o, QStringLiteral("fats"));
    const auto calories = requiredWhole(o, QStringLiteral("calories"));
    const auto isAdded = optionalBool(o, QStringLiteral("isAdded"));
    // isAdded is tested here for a failed read, not for being false: the test looks at the outer
    // optional, so an explicit false passes and is stored.
    if (!name || !protein || !carbs || !fats || !calories || !isAdded)
        return std::nullopt;
    return Ingredient { *name, *protein, *carbs, *fats, *calories, *isAdded };
}

QJsonObject AnalysisResponse::toJson() const
{
    QJsonObject o { { QStringLiteral("carbs"), carbs }, { QStringLiteral("fats"), fats },
        { QStringLiteral("protein"), protein }, { QStringLiteral("calories"), calories },
        { QStringLiteral("name"), name }, { QStringLiteral("servings"), servings } };
    if (ethanolCarbRatio)
        o.insert(QStringLiteral("ethanolCarbRatio"), *ethanolCarbRatio);
    if (ingredients) {
        QJsonArray list;
        for (const Ingredient &i : *ingredients)
            list.append(i.toJson());
        o.insert(QStringLiteral("ingredients"), list);
    }
    if (healthRating)
        o.insert(QStringLiteral("healthRating"), healthRating->toJson());
    if (shouldUseLabelScanner)
        o.insert(QStringLiteral("shouldUseLabelScanner"), *shouldUseLabelScanner);
    return o;
}

std::optional<AnalysisResponse> AnalysisResponse::fromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject o = value.toObject();
    AnalysisResponse r;
    const auto carbs = requiredWhole(o, QStringLiteral("carbs"));
    const auto fats = requiredWhole(o, QStringLiteral("fats"));
    const auto protein = requiredWhole(o, QStringLiteral("protein"));
    const auto ratio = optionalNumber(o, QStringLiteral("ethanolCarbRatio"));
    const auto calories = requiredWhole(o, QStringLiteral("calories"));
    const auto name = requiredString(o, QStringLiteral("name"));
    const auto servings = requiredNumber(o, QStringLiteral("servings"));
    const auto labelScanner = optionalBool(o, QStringLiteral("shouldUseLabelScanner"));
    if (!carbs || !fats || !protein || !ratio || !calories || !name || !servings || !labelScanner)
        return std::nullopt;
    r.carbs = *carbs;
    r.fats = *fats;
    r.protein = *protein;
    r.ethanolCarbRatio = *ratio;
    r.calories = *calories;
    r.name = *name;
    r.servings = *servings;
    r.shouldUseLabelScanner = *labelScanner;

    const QJsonValue list = o.value(QStringLiteral("ingredients"));
    // A missing key and an explicit null both leave ingredients unset, while an empty array sets
    // an empty list, which toJson writes back as an empty array. Any other type fails the answer.
    if (!list.isUndefined() && !list.isNull()) {
        if (!list.isArray())
            return std::nullopt;
        QList<Ingredient> items;
        for (const QJsonValue &entry : list.toArray()) {
            const auto ingredient = Ingredient::fromJson(entry);
            // One unreadable entry fails the answer rather than being skipped, so a list never
            // comes through with ingredients silently missing.
            if (!ingredient)
                return std::nullopt;
            items.append(*ingredient);
        }
        r.ingredients = items;
    }
    const QJsonValue rating = o.value(QStringLiteral("healthRating"));
    if (!rating.isUndefined() && !rating.isNull()) {
        r.healthRating = readHealthRating(rating);
        if (!r.healthRating)
            return std::nullopt;
    }
    return r;
}

size_t qHash(const Ingredient &i, size_t seed)
{
    // Folds the three states into one number: 0 for false, 1 for true, 2 for unset. An unset flag
    // thus hashes apart from false, just as equality tells them apart.
    const int added = i.isAdded ? (*i.isAdded ? 1 : 0) : 2;
    return qHashMulti(seed, i.name, i.protein, i.carbs, i.fats, i.calories, added);
}

size_t qHash(const AnalysisResponse &r, size_t seed)
{
    size_t h = qHashMulti(seed, r.carbs, r.fats, r.protein, r.calories, r.name, r.servings);
    h = hashOptionalDouble(r.ethanolCarbRatio, h);
    // An absent part leaves h as it is. A present one starts from a changed seed, 1 for
    // ingredients and 2 for the rating, so even an empty list, whose range hash is just its seed,
    // alters the result. Ingredient order counts here, as it does in list equality.
    if (r.ingredients)
        h = qHashRange(r.ingredients->begin(), r.ingredients->end(), h ^ 1);
    if (r.healthRating)
        h = qHash(*r.healthRating, h ^ 2);
    const int scanner = r.shouldUseLabelScanner ? (*r.shouldUseLabelScanner ? 1 : 0) : 2;
    return qHashMulti(h, scanner);
}
