/*
 * Turns a backend answer into a food record. One shared step writes the answer's figures: a new
 * food starts empty and also gets its id, date and flags, while a corrected one starts as a copy
 * of the stored food, so what that step leaves alone survives.
 */
#include "backend/AnalysedFood.h"

#include "model/Food.h"
#include "model/JsonCoding.h"

QList<FoodIngredient> foodIngredients(const AnalysisResponse &answer)
{
    QList<FoodIngredient> rows;
    if (!answer.ingredients)
        return rows;
    for (const Ingredient &i : *answer.ingredients) {
        FoodIngredient row;
        row.id = QUuid::createUuid();
        row.name = i.name;
        row.protein = i.protein;
        row.carbs = i.carbs;
        row.fats = i.fats;
        row.calories = i.calories;
        row.isAdded = i.isAdded.value_or(true);
        rows.append(row);
    }
    return rows;
}

void applyAnalysis(Food &food, const AnalysisResponse &answer)
{
    food.name = answer.name;
    food.carbs = answer.carbs;
    food.protein = answer.protein;
    food.fats = answer.fats;
    food.ethanolCarbRatio = answer.ethanolCarbRatio;
    food.servingCalories = answer.calories;
    food.quantity = answer.servings;
    food.healthRating = answer.healthRating;
    // Replaces the whole list: an answer without ingredients empties what a corrected food had,
    // and the rows get new ids each time.
    food.ingredients = foodIngredients(answer);
}

Food analysedFood(const AnalysisResponse &answer, const QUuid &id, const QDateTime &date, bool withPhoto)
{
    Food food;
    food.id = id;
    food.date = date;
    applyAnalysis(food, answer);
    if (withPhoto)
        food.image = Coding::uuidText(id) + QStringLiteral(".png");
    food.isBookmarked = false;
    food.isOriginal = true;
    food.isForEdtingSavedFood = false;
    return food;
}

Food correctedFood(const Food &existing, const AnalysisResponse &answer)
{
    Food food = existing;
    applyAnalysis(food, answer);
    // isBookmarked stays as copied; its date is cleared.
    food.bookmarkedDate = std::nullopt;
    food.isForEdtingSavedFood = false;
    return food;
}
