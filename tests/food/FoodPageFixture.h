#pragma once

// What the food page tests share: an analytics client that keeps the events, a fixed
// clock, and foods of every kind the detail page opens with.

#include "model/Food.h"
#include "platform/AnalyticsClient.h"
#include "platform/Clock.h"
#include "platform/Haptics.h"

#include <QStringList>
#include <QTimeZone>

class EventLog : public AnalyticsClient
{
public:
    void track(const QString &event, const QVariantMap &) override { events.append(event); }
    void logScreenView(const QString &name) override { screens.append(name); }
    QStringList events;
    QStringList screens;
};

inline const QDateTime &fixtureNow()
{
    static const QDateTime now(QDate(2026, 12, 14), QTime(12, 30), QTimeZone::utc());
    return now;
}

inline FoodIngredient fixtureIngredient(
    const char *name, qint64 calories, qint64 protein, qint64 carbs, qint64 fats, bool added = true)
{
    return FoodIngredient { QUuid::createUuid(), QString::fromUtf8(name), protein, carbs, fats, calories,
        added };
}

// An analysed food as the queue stores it: an unbookmarked original with a photo name,
// an alcohol ratio, a barcode, a health score and two ingredients.
inline Food loggedFood()
{
    Food food;
    food.id = QUuid::createUuid();
    food.date = fixtureNow().addSecs(-3 * 3600);
    food.name = QStringLiteral("Beer and pretzel");
    food.servingCalories = 250;
    food.carbs = 30;
    food.protein = 6;
    food.fats = 4;
    food.ethanolCarbRatio = 0.4;
    food.image = QStringLiteral("photo.png");
    food.quantity = 2;
    food.barcode = QStringLiteral("4006381333931");
    food.healthRating = HealthRating { 4, QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") };
    food.ingredients = QList<FoodIngredient> { fixtureIngredient("Beer", 150, 1, 12, 0),
        fixtureIngredient("Pretzel", 100, 5, 18, 4) };
    return food;
}

// A copy logged again from a saved food.
inline Food copyFood(const QUuid &originalId)
{
    Food food = loggedFood();
    food.id = QUuid::createUuid();
    food.isOriginal = false;
    food.isBookmarked = true;
    food.originalId = originalId;
    return food;
}
