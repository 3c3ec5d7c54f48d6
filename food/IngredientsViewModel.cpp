/*
 * Serves the ingredient list to a view and keeps running totals of the calories, carbs, protein
 * and fats of the ingredients switched off. Replacing the list recounts the totals from zero,
 * while a toggle moves just one ingredient's amounts in or out, unless a total has reached the
 * 64-bit limit. Both paths update the totals before they emit ingredientsChanged, so whoever reads
 * them on that signal gets the new values.
 */
#include "food/IngredientsViewModel.h"

#include <limits>

IngredientsViewModel::IngredientsViewModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void IngredientsViewModel::setIngredients(const QList<FoodIngredient> &ingredients)
{
    beginResetModel();
    m_ingredients = ingredients;
    recount();
    endResetModel();
    emit ingredientsChanged();
}

bool IngredientsViewModel::toggle(int row)
{
    if (row < 0 || row >= m_ingredients.size())
        return false;
    FoodIngredient &ingredient = m_ingredients[row];
    // Subtracting from a clamped sum would not undo the addition that overflowed.
    if (m_saturated) {
        ingredient.isAdded = !ingredient.isAdded;
        recount();
    } else {
        // One of these two calls does nothing, as count skips an added ingredient: switching off
        // 200 calories adds 200 in the second, switching them on again subtracts 200 in the first.
        count(ingredient, -1);
        ingredient.isAdded = !ingredient.isAdded;
        count(ingredient, 1);
    }
    static const QList<int> roles { IsAddedRole };
    const QModelIndex changed = index(row);
    emit dataChanged(changed, changed, roles);
    emit ingredientsChanged();
    return true;
}

namespace {
// Amounts are small whole numbers; a sum beyond the 64-bit range saturates rather than
// wrapping into a negative that would raise the tiles.
qint64 saturating(qint64 sum, qint64 amount)
{
    qint64 result = 0;
    // The sign of amount gives the direction: a positive one can only overflow upwards, a negative
    // one downwards.
    if (__builtin_add_overflow(sum, amount, &result))
        return amount > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return result;
}
} // namespace

void IngredientsViewModel::count(const FoodIngredient &ingredient, int sign)
{
    if (ingredient.isAdded)
        return;
    // Must keep the order of the Amount enum, by which the getters index m_excluded.
    const qint64 amounts[] = { ingredient.calories, ingredient.carbs, ingredient.protein, ingredient.fats };
    for (int i = 0; i < 4; ++i) {
        const qint64 sum = saturating(m_excluded[i], sign * amounts[i]);
        // A sum landing exactly on a limit also counts as saturated, which costs only a recount.
        if (sum == std::numeric_limits<qint64>::max() || sum == std::numeric_limits<qint64>::min())
            m_saturated = true;
        m_excluded[i] = sum;
    }
}

void IngredientsViewModel::recount()
{
    // Cleared before counting, since count sets it again if a sum still reaches a limit.
    m_saturated = false;
    for (qint64 &sum : m_excluded)
        sum = 0;
    for (const FoodIngredient &ingredient : m_ingredients)
        count(ingredient, 1);
}

qint64 IngredientsViewModel::excludedCalories() const
{
    return m_excluded[Calories];
}

qint64 IngredientsViewModel::excludedCarbs() const
{
    return m_excluded[Carbs];
}

qint64 IngredientsViewModel::excludedProtein() const
{
    return m_excluded[Protein];
}

qint64 IngredientsViewModel::excludedFats() const
{
    return m_excluded[Fats];
}

int IngredientsViewModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_ingredients.size());
}

QVariant IngredientsViewModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_ingredients.size())
        return {};
    const FoodIngredient &ingredient = m_ingredients.at(index.row());
    switch (role) {
    case IdRole:
        return ingredient.idText();
    case Qt::DisplayRole:
    case NameRole:
        return ingredient.name;
    case CaloriesRole:
        return ingredient.calories;
    case ProteinRole:
        return ingredient.protein;
    case CarbsRole:
        return ingredient.carbs;
    case FatsRole:
        return ingredient.fats;
    case IsAddedRole:
        return ingredient.isAdded;
    default:
        return {};
    }
}

QHash<int, QByteArray> IngredientsViewModel::roleNames() const
{
    return {
        { IdRole, "ingredientId" },
        { NameRole, "name" },
        { CaloriesRole, "calories" },
        { ProteinRole, "protein" },
        { CarbsRole, "carbs" },
        { FatsRole, "fats" },
        { IsAddedRole, "isAdded" },
    };
}
