/*
 * Checks the events that Analytics hands to its client, using one table-driven test and a client
 * that records instead of sending. Each row holds a slash-separated text naming the call and its
 * arguments, the event name expected, and the expected properties. events() splits that text,
 * makes the matching call and compares the single recorded event by name, key set, value type and
 * value. The recorder is shared by the rows, so it has to be emptied before each one.
 */
#include <QtTest>

#include "model/Food.h"
#include "platform/AnalyticsClient.h"
#include "services/Analytics.h"

namespace {
// Keeps every tracked event instead of writing it.
class RecordingAnalytics : public AnalyticsClient
{
public:
    struct Event
    {
        QString name;
        QVariantMap properties;
    };
    void track(const QString &event, const QVariantMap &properties) override
    {
        events.append({ event, properties });
    }
    QList<Event> events;
};

// Written in lower case with braces, while foodSet() expects the same id in upper case without
// them, so the rows also pin the format of food_id.
const QUuid foodId = QUuid(QStringLiteral("{0f8e6a52-3c1d-4b7e-9a5f-2d6c8e1b4a70}"));

// No barcode, health rating, ingredients or alcohol ratio.
Food bareFood()
{
    // With a quantity of 1 and no ingredients the totals equal the per-serving values, for example
    // 205 kcal for both. Fields not named here keep their defaults, and bareSet() relies on those
    // for the two flags.
    return Food { .id = foodId,
        .date = QDateTime(QDate(2026, 3, 14), QTime(12, 0), Qt::UTC),
        .name = QStringLiteral("Plain rice"),
        .carbs = 45,
        .protein = 4,
        .fats = 1,
        .servingCalories = 205,
        .quantity = 1 };
}

// Two servings, one ingredient left out, alcohol, barcode and a health score.
Food fullFood()
{
    Food food = bareFood();
    food.name = QStringLiteral("Beer & pretzels");
    food.carbs = 20;
    food.protein = 10;
    food.fats = 8;
    food.servingCalories = 250;
    food.quantity = 2;
    food.ethanolCarbRatio = 0.55;
    food.barcode = QStringLiteral("4006381333931");
    // Only the rating number is expected in the event; the three tips have no property in
    // foodSet().
    food.healthRating = HealthRating { .rating = 7, .tip1 = "a", .tip2 = "b", .tip3 = "c" };
    // The ids are random, which is harmless because only the number of ingredients is compared.
    // The pretzel's isAdded of false is what makes the totals differ from plain quantity times
    // serving.
    food.ingredients = QList<FoodIngredient> {
        FoodIngredient { .id = QUuid::createUuid(),
            .name = "beer",
            .protein = 1,
            .carbs = 13,
            .fats = 0,
            .calories = 150,
            .isAdded = true },
        FoodIngredient { .id = QUuid::createUuid(),
            .name = "pretzel",
            .protein = 2,
            .carbs = 5,
            .fats = 3,
            .calories = 50,
            .isAdded = false },
    };
    // Both flags are the opposite of what bareSet() expects, so a constant or swapped flag would
    // fail in one of the rows.
    food.isBookmarked = true;
    food.isOriginal = false;
    return food;
}

QVariantMap foodSet(const QString &name, qint64 carbs, qint64 protein, qint64 fats, qint64 serving,
    qint64 totalCalories, qint64 totalCarbs, qint64 totalProtein, qint64 totalFats, double ratio,
    qint64 ethanol, double quantity, bool bookmarked, bool original, const QString &barcode, qint64 rating,
    qint64 ingredients, const QString &when)
{
    return QVariantMap { { "food_name", name },
        { "food_id", QStringLiteral("0F8E6A52-3C1D-4B7E-9A5F-2D6C8E1B4A70") }, { "carbs", carbs },
        { "protein", protein }, { "fats", fats }, { "serving_calories", serving },
        { "total_calories", totalCalories }, { "total_carbs", totalCarbs }, { "total_protein", totalProtein },
        { "total_fats", totalFats }, { "ethanol_carb_ratio", ratio }, { "ethanol", ethanol },
        { "quantity", quantity }, { "is_bookmarked", bookmarked }, { "is_original", original },
        { "barcode", barcode }, { "health_rating", rating }, { "ingredient_count", ingredients },
        { "when_logged", when } };
}

QVariantMap bareSet(const QString &when)
{
    // Missing data is still sent, so the key set is the same for every food: no barcode becomes
    // "N/A", and no rating, ingredients or alcohol ratio become zero.
    return foodSet("Plain rice", 45, 4, 1, 205, 205, 45, 4, 1, 0.0, 0, 1.0, false, true, "N/A", 0, 0, when);
}

// Per-serving values stay as they are; totals apply the quantity and drop the left-out
// ingredient: 2 x 250 - 2 x 50 = 400 kcal, 2 x 20 - 2 x 5 = 30 g carbs, 2 x 10 - 2 x 2 = 16 g
// protein, 2 x 8 - 2 x 3 = 10 g fats; ethanol 20 x 0.55 = 11 (per serving, truncated).
QVariantMap fullSet(const QString &when)
{
    // The ingredient count is 2 because the left-out pretzel is still counted, although its
    // nutrients are taken off the totals.
    return foodSet("Beer & pretzels", 20, 10, 8, 250, 400, 30, 16, 10, 0.55, 11, 2.0, true, false,
        "4006381333931", 7, 2, when);
}
} // namespace

// Every event of the vocabulary: its name and its properties with their kinds.
class TestAnalytics : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this before every data row, which the check for exactly one event depends on.
    void init() { m_recorder.events.clear(); }

    void events_data()
    {
        // The text has the form call/food/day for foods, call/previous/new for weights and
        // call/name for pages; the onboarding row needs only the call.
        QTest::addColumn<QString>("send");
        QTest::addColumn<QString>("event");
        QTest::addColumn<QVariantMap>("properties");
        QTest::newRow("image, bare food, today") << "image/bare/today"
                                                 << "food_logged_image" << bareSet("today");
        QTest::newRow("text, full food, earlier") << "text/full/before"
                                                  << "food_logged_text" << fullSet("before_today");
        QTest::newRow("barcode, full food, today") << "barcode/full/today"
                                                   << "food_logged_barcode" << fullSet("today");
        QTest::newRow("label, bare food, earlier") << "label/bare/before"
                                                   << "food_logged_label" << bareSet("before_today");
        // The index is wrapped in qint64 because a bare 7 would be stored as int and fail the type
        // comparison.
        QTest::newRow("onboarding page")
            << "onboarding"
            << "onboarding_page_reached"
            << QVariantMap { { "page", "lossPerWeek" }, { "segment", "testLonger" }, { "index", qint64(7) } };
        // The delta is new minus previous: 178 - 180 = -2. Only a negative delta counts as lost
        // weight, so the equal row below expects false.
        QTest::newRow("weight lost") << "weight/180/178"
                                     << "weight_logged"
                                     << QVariantMap { { "delta", qint64(-2) }, { "lostWeight", true } };
        QTest::newRow("weight same") << "weight/180/180"
                                     << "weight_logged"
                                     << QVariantMap { { "delta", qint64(0) }, { "lostWeight", false } };
        QTest::newRow("weight gained")
            << "weight/70/72"
            << "weight_logged" << QVariantMap { { "delta", qint64(2) }, { "lostWeight", false } };
        QTest::newRow("page viewed") << "page/camera"
                                     << "page_viewed" << QVariantMap { { "page_name", "camera" } };
    }
    void events()
    {
        QFETCH(QString, send);
        QFETCH(QString, event);
        QFETCH(QVariantMap, properties);

        const QStringList parts = send.split('/');
        // value() gives an empty string for a part that is not there, so the one-part onboarding
        // text can pass through here, where operator[] would be out of range.
        const auto food = [&] { return parts.value(1) == "full" ? fullFood() : bareFood(); };
        const bool today = parts.value(2) == "today";
        const Analytics analytics(m_recorder);
        if (parts[0] == "image")
            analytics.foodLoggedImage(food(), today);
        else if (parts[0] == "text")
            analytics.foodLoggedText(food(), today);
        else if (parts[0] == "barcode")
            analytics.foodLoggedBarcode(food(), today);
        else if (parts[0] == "label")
            analytics.foodLoggedLabel(food(), today);
        else if (parts[0] == "onboarding") {
            // Has to be registered before the call that logs it; the test also fails if the
            // message never comes.
            QTest::ignoreMessage(QtInfoMsg, "tracking onboard page view");
            analytics.onboardingPageReached(Segment::testLonger, "lossPerWeek", 7);
        } else if (parts[0] == "weight")
            analytics.weightLogged(parts[1].toLongLong(), parts[2].toLongLong());
        else if (parts[0] == "page")
            analytics.pageViewed(parts[1]);

        // Also catches a row whose text matches no branch, and keeps first() from being called on
        // an empty list.
        QCOMPARE(m_recorder.events.size(), 1);
        const auto &sent = m_recorder.events.first();
        QCOMPARE(sent.name, event);
        // QMap keeps its keys sorted, so the lists compare directly. This finds surplus
        // properties, which the loop over the expected ones would miss.
        QCOMPARE(sent.properties.keys(), properties.keys());
        for (auto it = properties.cbegin(); it != properties.cend(); ++it) {
            const QVariant actual = sent.properties.value(it.key());
            // The kind matters as much as the value: whole numbers, reals, Booleans, text.
            QVERIFY2(actual.metaType() == it.value().metaType(),
                qPrintable(it.key() + ": " + actual.metaType().name() + " instead of "
                    + it.value().metaType().name()));
            // QVariant converts between numeric types when comparing, so 2 and 2.0 would pass as
            // equal here without the type check before it.
            QVERIFY2(actual == it.value(),
                qPrintable(it.key() + ": " + actual.toString() + " instead of " + it.value().toString()));
        }
    }

private:
    RecordingAnalytics m_recorder;
};

QTEST_GUILESS_MAIN(TestAnalytics)
#include "tst_analytics.moc"
