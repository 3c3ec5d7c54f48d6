/*
 * Feeds a sample Food through SavedFood::fromFood and back through Food::fromSavedFood, comparing
 * what is carried over, replaced or dropped. Qt Test calls init() before and cleanup() after each
 * test function, so a fixed clock is in place while the conversions run and the times they stamp
 * can be compared exactly. Several tests reset an optional field of SavedFood to pin what a
 * missing value turns into.
 */
#include <QtTest>

#include "model/Food.h"
#include "model/SavedFood.h"
#include "platform/Clock.h"

namespace {

const QDateTime kSavedFoodNow(QDate(2026, 5, 4), QTime(18, 15), QTimeZone::utc());

// Each call makes new ids for the food and its ingredient, so a test that compares ids must keep
// the one food it converted. The 2020 bookmarkedDate and isOriginal = true differ from what
// fromFood has to give, so copying them across fails fromFoodCopiesValues.
Food loggedFood()
{
    return Food { .id = QUuid::createUuid(),
        .date = QDateTime(QDate(2026, 5, 1), QTime(12, 0), QTimeZone::utc()),
        .name = QStringLiteral("Ramen"),
        .carbs = 70,
        .protein = 25,
        .fats = 18,
        .ethanolCarbRatio = 0.0,
        .servingCalories = 560,
        .image = QStringLiteral("ramen.png"),
        .quantity = 1.5,
        .barcode = QStringLiteral("123"),
        .healthRating = HealthRating { 6, "t1", "t2", "t3" },
        .ingredients = QList { FoodIngredient { QUuid::createUuid(), "Egg", 6, 1, 5, 70, false } },
        .isBookmarked = false,
        .bookmarkedDate = QDateTime(QDate(2020, 1, 1), QTime(0, 0), QTimeZone::utc()),
        .isOriginal = true,
        .isForEdtingSavedFood = true };
}

} // namespace

// Saved foods built from logged foods, logged foods built back from saved foods, the JSON
// form, and which differences make two saved foods unequal.
class TestSavedFood : public QObject
{
    Q_OBJECT
private slots:
    void init() { Clock::install(&m_clock); }
    void cleanup() { Clock::install(nullptr); }

    void fromFoodCopiesValues()
    {
        const Food food = loggedFood();
        const SavedFood saved = SavedFood::fromFood(food);
        QCOMPARE(saved.id, std::optional(food.id));
        QCOMPARE(saved.originalId, std::optional(food.id));
        QCOMPARE(saved.bookmarkedDate, std::optional(kSavedFoodNow));
        QCOMPARE(saved.name, std::optional(food.name));
        QCOMPARE(saved.carbs, food.carbs);
        QCOMPARE(saved.protein, food.protein);
        QCOMPARE(saved.fats, food.fats);
        QCOMPARE(saved.servingCalories, food.servingCalories);
        QCOMPARE(saved.quantity, food.quantity);
        QCOMPARE(saved.ethanolCarbRatio, food.ethanolCarbRatio);
        QCOMPARE(saved.image, food.image);
        QCOMPARE(saved.barcode, food.barcode);
        QVERIFY(saved.ingredients == food.ingredients);
        QCOMPARE(saved.rating, qint64(6));
        QCOMPARE(saved.tip3, std::optional<QString>("t3"));
        QVERIFY(!saved.isOriginal);
    }

    // The saved rating is a plain number, so a missing score becomes 0; the absent tips are what
    // still tell it from a real score of 0.
    void withoutScoreRatingIsZeroAndTipsAbsent()
    {
        Food food = loggedFood();
        food.healthRating.reset();
        const SavedFood saved = SavedFood::fromFood(food);
        QCOMPARE(saved.rating, qint64(0));
        QVERIFY(!saved.tip1 && !saved.tip2 && !saved.tip3);
    }

    // Passing false gives a new id on each call, so one food can be saved twice, while originalId
    // still ties both results to that food. Passing true reuses the food's id.
    void keepIdChoosesTheId()
    {
        const Food food = loggedFood();
        const SavedFood a = SavedFood::fromFood(food, false);
        const SavedFood b = SavedFood::fromFood(food, false);
        QVERIFY(a.id && b.id && *a.id != *b.id);
        QVERIFY(*a.id != food.id);
        QCOMPARE(a.originalId, b.originalId);
        QCOMPARE(SavedFood::fromFood(food, true).id, std::optional(food.id));
    }

    // The copy's own originalId is not followed: the link goes back one step, to the food handed
    // in, not to the start of the chain.
    void originalIdIsTheFoodPassedInEvenForACopy()
    {
        Food copy = loggedFood();
        copy.isOriginal = false;
        copy.originalId = QUuid::createUuid();
        QCOMPARE(SavedFood::fromFood(copy).originalId, std::optional(copy.id));
    }

    void logAgainMakesABookmarkedCopy()
    {
        // Saving with a new id makes saved.id differ from saved.originalId, so the originalId
        // check below fails if the saved food's id is used instead.
        const SavedFood saved = SavedFood::fromFood(loggedFood(), false);
        const QDateTime day(QDate(2026, 5, 3), QTime(23, 59), QTimeZone::utc());
        const Food a = Food::fromSavedFood(saved, false, day);
        const Food b = Food::fromSavedFood(saved, false, day);
        QVERIFY(a.id != b.id);
        QVERIFY(a.id != *saved.id);
        QCOMPARE(a.date, day);
        QVERIFY(a.isBookmarked);
        QVERIFY(!a.isOriginal);
        QVERIFY(!a.isForEdtingSavedFood);
        QCOMPARE(a.originalId, saved.originalId);
        QCOMPARE(a.bookmarkedDate, saved.bookmarkedDate);
        QCOMPARE(a.name, *saved.name);
        QCOMPARE(a.servingCalories, saved.servingCalories);
        QCOMPARE(a.quantity, saved.quantity);
        QVERIFY(a.ingredients == saved.ingredients);
        // The score is put back together from the separate rating and tip fields. The inner
        // parentheses keep the preprocessor from splitting the macro argument at the commas in the
        // braces.
        QVERIFY(a.healthRating == (HealthRating { 6, "t1", "t2", "t3" }));
    }

    void editKeepsIdAndDefaultsToNow()
    {
        SavedFood saved = SavedFood::fromFood(loggedFood());
        const Food food = Food::fromSavedFood(saved, true);
        QCOMPARE(food.id, *saved.id);
        QCOMPARE(food.date, kSavedFoodNow);

        // With no id to keep, the edit form still needs one, so a non-null id is expected even
        // though keeping was asked for.
        saved.id.reset();
        QVERIFY(!Food::fromSavedFood(saved, true).id.isNull());
    }

    // A score needs all three tips: with one gone, the rating of 6 and the two remaining tips are
    // dropped as well.
    void twoTipsGiveNoRating()
    {
        SavedFood saved = SavedFood::fromFood(loggedFood());
        saved.tip2.reset();
        QVERIFY(!Food::fromSavedFood(saved, false).healthRating);
    }

    void unnamedSavedFoodDoesNotFail()
    {
        SavedFood saved = SavedFood::fromFood(loggedFood());
        saved.name.reset();
        QCOMPARE(Food::fromSavedFood(saved, false).name, QString());
    }

    // Each step starts again from base, so exactly one field differs and a failure points at that
    // field. The hash checks require bookmarkedDate and tip1 to feed qHash.
    void equalityAndHash()
    {
        const SavedFood base = SavedFood::fromFood(loggedFood());
        SavedFood other = base;
        QVERIFY(other == base);
        QCOMPARE(qHash(other), qHash(base));

        other.bookmarkedDate = kSavedFoodNow.addSecs(1);
        QVERIFY(!(other == base));
        QVERIFY(qHash(other) != qHash(base));

        // Writing through the non-const operator[] detaches the shared list, so base keeps its
        // ingredient id and the two really differ.
        other = base;
        (*other.ingredients)[0].id = QUuid::createUuid();
        QVERIFY(!(other == base));

        other = base;
        other.tip1.reset();
        QVERIFY(!(other == base));
        QVERIFY(qHash(other) != qHash(base));
    }

    void jsonRoundTripAndRequiredKeys()
    {
        const SavedFood saved = SavedFood::fromFood(loggedFood());
        const QJsonObject json = saved.toJson();
        QCOMPARE(json.value("id").toString(), json.value("id").toString().toUpper());
        QVERIFY(SavedFood::fromJson(json) == saved);

        // Optionals without a value are left out of the JSON rather than written as null, so only
        // the seven keys of the plain fields remain.
        SavedFood bare;
        bare.quantity = 1;
        const QJsonObject bareJson = bare.toJson();
        const QStringList keys = bareJson.keys();
        QCOMPARE(QSet<QString>(keys.cbegin(), keys.cend()),
            (QSet<QString> {
                "carbs", "fats", "isOriginal", "protein", "quantity", "rating", "servingCalories" }));
        QVERIFY(SavedFood::fromJson(bareJson) == bare);

        // Each pass removes one key from a fresh copy, so decoding must fail for that key alone
        // and name it in codingPath.
        for (const QString &key : bareJson.keys()) {
            QJsonObject missing = bareJson;
            missing.remove(key);
            DecodingError error;
            QVERIFY2(!SavedFood::fromJson(missing, &error), qPrintable(key));
            QCOMPARE(error.codingPath, key);
        }
    }

private:
    FixedClock m_clock { kSavedFoodNow, QTimeZone::utc() };
};

QTEST_GUILESS_MAIN(TestSavedFood)
#include "tst_savedfood.moc"
