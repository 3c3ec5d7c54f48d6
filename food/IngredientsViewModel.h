#pragma once

#include "model/FoodIngredient.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQmlIntegration/qqmlintegration.h>

// The ingredient list of the food open on the detail page: one row per ingredient in the
// food's order, excluded ones included. A toggle flips one ingredient in place (its id
// stays, so its card stays); the four sums of excluded amounts are read from the list
// as it is at that moment.
class IngredientsViewModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int count READ count NOTIFY ingredientsChanged)
    Q_PROPERTY(qint64 excludedCalories READ excludedCalories NOTIFY ingredientsChanged)
    Q_PROPERTY(qint64 excludedCarbs READ excludedCarbs NOTIFY ingredientsChanged)
    Q_PROPERTY(qint64 excludedProtein READ excludedProtein NOTIFY ingredientsChanged)
    Q_PROPERTY(qint64 excludedFats READ excludedFats NOTIFY ingredientsChanged)

public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        NameRole,
        CaloriesRole,
        ProteinRole,
        CarbsRole,
        FatsRole,
        IsAddedRole,
    };

    explicit IngredientsViewModel(QObject *parent = nullptr);

    const QList<FoodIngredient> &ingredients() const { return m_ingredients; }
    void setIngredients(const QList<FoodIngredient> &ingredients);
    int count() const { return int(m_ingredients.size()); }

    // Flips whether the ingredient at row counts; false for a row that does not exist.
    Q_INVOKABLE bool toggle(int row);

    qint64 excludedCalories() const;
    qint64 excludedCarbs() const;
    qint64 excludedProtein() const;
    qint64 excludedFats() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void ingredientsChanged();

private:
    enum Amount { Calories, Carbs, Protein, Fats };
    void recount();
    void count(const FoodIngredient &ingredient, int sign);

    QList<FoodIngredient> m_ingredients;
    // The four sums, kept in step with every change of the list (a tile reads them on
    // every redraw).
    qint64 m_excluded[4] = {};
    bool m_saturated = false; // a sum hit the 64-bit limit: only a full recount is exact
};
