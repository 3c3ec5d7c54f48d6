/*
 * Builds analysis answers by hand, turns each into a food in two ways, as a fresh one and as a
 * correction of an already logged one, and holds both results to the same check. A mapping that
 * differed between the two ways would fail on one of them. The full answer sets the optional
 * fields, the bare one leaves them out.
 */
#include <QtTest>

#include "backend/AnalysedFood.h"
#include "model/Food.h"
#include "model/JsonCoding.h"

// Lets an answer be a column of the test's data table.
Q_DECLARE_METATYPE(AnalysisResponse)

namespace {

const QDateTime kDate(QDate(2026, 3, 14), QTime(12, 0), QTimeZone::utc());

// The two ingredients cover an absent added flag and one that is false, and 1.5 servings would
// show a quantity cut to a whole number.
AnalysisResponse fullAnswer()
{
    AnalysisResponse answer;
    answer.name = QStringLiteral("Ramen");
    answer.carbs = 70;
    answer.protein = 25;
    answer.fats = 18;
    answer.ethanolCarbRatio = 0.05;
    answer.calories = 560;
    answer.servings = 1.5;
    answer.healthRating = HealthRating { 5, QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") };
    answer.ingredients = QList<Ingredient> { { QStringLiteral("Noodles"), 8, 60, 2, 300, std::nullopt },
        { QStringLiteral("Pork"), 15, 0, 12, 180, false } };
    return answer;
}

// Protein, fats, ratio, rating and ingredients stay as a new answer has them.
AnalysisResponse bareAnswer()
{
    AnalysisResponse answer;
    answer.name = QStringLiteral("Apple");
    answer.carbs = 25;
    answer.calories = 95;
    answer.servings = 1;
    return answer;
}

// The figures set here differ from those of both answers, so a value left over from the old food
// shows up in the comparison.
Food loggedFood()
{
    Food food;
    food.id = QUuid::createUuid();
    food.date = kDate.addDays(-1);
    food.name = QStringLiteral("Soup");
    food.carbs = 1;
    food.servingCalories = 1;
    food.quantity = 3;
    food.ethanolCarbRatio = 0.5;
    food.healthRating = HealthRating { 9, QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z") };
    food.ingredients = QList<FoodIngredient> { FoodIngredient {} };
    return food;
}

} // namespace

// The one mapping from an analysis answer to a food, as a new food and as a correction
// of a logged one get it.
class TestAnalysedFood : public QObject
{
    Q_OBJECT

    // Every figure of the answer, on the food.
    static void verifyFigures(const Food &food, const AnalysisResponse &answer)
    {
        QCOMPARE(food.name, answer.name);
        QCOMPARE(food.carbs, answer.carbs);
        QCOMPARE(food.protein, answer.protein);
        QCOMPARE(food.fats, answer.fats);
        QCOMPARE(food.ethanolCarbRatio, answer.ethanolCarbRatio);
        QCOMPARE(food.servingCalories, answer.calories);
        QCOMPARE(food.quantity, answer.servings);
        QCOMPARE(food.healthRating, answer.healthRating);
        // The food gets a list even when the answer has none: absent ingredients become an empty
        // list.
        QVERIFY(food.ingredients);
        const QList<Ingredient> expected = answer.ingredients.value_or(QList<Ingredient> {});
        QCOMPARE(food.ingredients->size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i) {
            const FoodIngredient &row = food.ingredients->at(i);
            // An answer's ingredients carry no id, so the mapping has to give each row one.
            QVERIFY(!row.id.isNull());
            QCOMPARE(row.name, expected.at(i).name);
            QCOMPARE(row.calories, expected.at(i).calories);
            QCOMPARE(row.protein, expected.at(i).protein);
            QCOMPARE(row.carbs, expected.at(i).carbs);
            QCOMPARE(row.fats, expected.at(i).fats);
            // A missing flag counts as added: Noodles come out true, Pork stays false.
            QCOMPARE(row.isAdded, expected.at(i).isAdded.value_or(true));
        }
    }

private slots:
    void bothFoodsCarryTheAnswer_data()
    {
        QTest::addColumn<AnalysisResponse>("answer");
        QTest::addColumn<bool>("withPhoto");
        QTest::newRow("full answer, photo") << fullAnswer() << true;
        QTest::newRow("bare answer, no photo") << bareAnswer() << false;
    }
    void bothFoodsCarryTheAnswer()
    {
        QFETCH(AnalysisResponse, answer);
        QFETCH(bool, withPhoto);

        const QUuid id = QUuid::createUuid();
        const Food fresh = analysedFood(answer, id, kDate, withPhoto);
        verifyFigures(fresh, answer);
        QCOMPARE(fresh.id, id);
        QCOMPARE(fresh.date, kDate);
        // The picture's name follows from the food's id, and without a photo there is no name at
        // all.
        QCOMPARE(
            fresh.image, withPhoto ? std::optional<QString>(Coding::uuidText(id) + ".png") : std::nullopt);
        QVERIFY(fresh.isOriginal && !fresh.isBookmarked && !fresh.isForEdtingSavedFood);
        QVERIFY(!fresh.barcode && !fresh.originalId && !fresh.bookmarkedDate);

        // The correction takes the same figures, including the absent ones.
        const Food old = loggedFood();
        // With the bare answer the soup's ratio of 0.5 and its rating of 9 must become absent, and
        // its one ingredient must give way to an empty list. Only the answer's figures move over;
        // id and date stay the logged food's.
        const Food fixed = correctedFood(old, answer);
        verifyFigures(fixed, answer);
        QCOMPARE(fixed.id, old.id);
        QCOMPARE(fixed.date, old.date);
    }
};

QTEST_GUILESS_MAIN(TestAnalysedFood)
#include "tst_analysedfood.moc"
