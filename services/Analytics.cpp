/*
 * Turns the app's events into names and property maps and passes them to the analytics client. The
 * four food events differ only in name: each goes through trackFoodLogged, which takes the shared
 * properties from AnalyticsHelper and adds when the food was logged. The onboarding, weight and
 * page events build their small maps in place. No state is kept between calls, so their order does
 * not matter here.
 */
#include "services/Analytics.h"

#include "model/Food.h"
#include "platform/AnalyticsClient.h"

#include "services/ServicesLog.h"

QVariantMap AnalyticsHelper::foodProperties(const Food &food)
{
    return QVariantMap {
        { QStringLiteral("food_name"), food.name },
        { QStringLiteral("food_id"), food.id.toString(QUuid::WithoutBraces).toUpper() },
        { QStringLiteral("carbs"), food.carbs },
        { QStringLiteral("protein"), food.protein },
        { QStringLiteral("fats"), food.fats },
        { QStringLiteral("serving_calories"), food.servingCalories },
        { QStringLiteral("total_calories"), food.totalCalories() },
        { QStringLiteral("total_carbs"), food.totalCarbs() },
        { QStringLiteral("total_protein"), food.totalProtein() },
        { QStringLiteral("total_fats"), food.totalFats() },
        { QStringLiteral("ethanol_carb_ratio"), food.ethanolCarbRatio.value_or(0.0) },
        { QStringLiteral("ethanol"), food.ethanol().value_or(qint64(0)) },
        { QStringLiteral("quantity"), food.quantity },
        { QStringLiteral("is_bookmarked"), food.isBookmarked },
        { QStringLiteral("is_original"), food.isOriginal },
        { QStringLiteral("barcode"), food.barcode.value_or(QStringLiteral("N/A")) },
        { QStringLiteral("health_rating"), food.healthRating ? food.healthRating->rating : qint64(0) },
        { QStringLiteral("ingredient_count"),
            food.ingredients ? qint64(food.ingredients->size()) : qint64(0) },
    };
}

// The client is kept by address and not owned, so it must outlive this object.
Analytics::Analytics(AnalyticsClient &client, QObject *parent)
    : QObject(parent)
    , m_client(&client)
{
}

// The caller decides isToday; the food's date is not looked at here. Whatever is not today is sent
// as "before_today".
void Analytics::trackFoodLogged(const Food &food, bool isToday, const QString &event) const
{
    QVariantMap properties = AnalyticsHelper::foodProperties(food);
    properties.insert(
        QStringLiteral("when_logged"), isToday ? QStringLiteral("today") : QStringLiteral("before_today"));
    m_client->track(event, properties);
}

void Analytics::foodLoggedImage(const Food &food, bool isToday) const
{
    trackFoodLogged(food, isToday, QStringLiteral("food_logged_image"));
}

void Analytics::foodLoggedText(const Food &food, bool isToday) const
{
    trackFoodLogged(food, isToday, QStringLiteral("food_logged_text"));
}

void Analytics::foodLoggedBarcode(const Food &food, bool isToday) const
{
    trackFoodLogged(food, isToday, QStringLiteral("food_logged_barcode"));
}

void Analytics::foodLoggedLabel(const Food &food, bool isToday) const
{
    trackFoodLogged(food, isToday, QStringLiteral("food_logged_label"));
}

void Analytics::onboardingPageReached(Segment segment, const QString &pageName, qint64 index) const
{
    qCInfo(lcServices).noquote() << QStringLiteral("tracking onboard page view");
    m_client->track(QStringLiteral("onboarding_page_reached"),
        QVariantMap { { QStringLiteral("page"), pageName }, { QStringLiteral("segment"), rawValue(segment) },
            { QStringLiteral("index"), index } });
}

void Analytics::weightLogged(qint64 previous, qint64 newWeight) const
{
    // The sign follows the new entry: from 80 to 78 gives a delta of -2 and lostWeight true, while
    // an equal weight gives 0 and false. The event names no unit, so both weights must be in the
    // same one.
    const qint64 delta = newWeight - previous;
    m_client->track(QStringLiteral("weight_logged"),
        QVariantMap { { QStringLiteral("delta"), delta }, { QStringLiteral("lostWeight"), delta < 0 } });
}

void Analytics::pageViewed(const QString &pageName) const
{
    m_client->track(QStringLiteral("page_viewed"), QVariantMap { { QStringLiteral("page_name"), pageName } });
}
