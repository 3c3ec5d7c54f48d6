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
    endResetModel();
    emit ingredientsChanged();
}

bool IngredientsViewModel::toggle(int row)
{
    if (row < 0 || row >= m_ingredients.size())
        return false;
    FoodIngredient &ingredient = m_ingredients[row];
    ingredient.isAdded = !ingredient.isAdded;
    const QModelIndex changed = index(row);
    emit dataChanged(changed, changed, { IsAddedRole });
    emit ingredientsChanged();
    return true;
}

qint64 IngredientsViewModel::excluded(qint64 FoodIngredient::*amount) const
{
    // Amounts are small whole numbers; a sum beyond the 64-bit range saturates rather
    // than wrapping into a negative that would raise the tiles.
    qint64 sum = 0;
    for (const FoodIngredient &ingredient : m_ingredients) {
        if (ingredient.isAdded)
            continue;
        if (__builtin_add_overflow(sum, ingredient.*amount, &sum))
            sum = ingredient.*amount > 0 ? std::numeric_limits<qint64>::max()
                                         : std::numeric_limits<qint64>::min();
    }
    return sum;
}

qint64 IngredientsViewModel::excludedCalories() const
{
    return excluded(&FoodIngredient::calories);
}

qint64 IngredientsViewModel::excludedCarbs() const
{
    return excluded(&FoodIngredient::carbs);
}

qint64 IngredientsViewModel::excludedProtein() const
{
    return excluded(&FoodIngredient::protein);
}

qint64 IngredientsViewModel::excludedFats() const
{
    return excluded(&FoodIngredient::fats);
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
