/*
 * Pins down the JSON that the records write and what they accept back. Whole objects are compared
 * with golden files, and valid foods go through text and back. The decoding tables start from a
 * complete food and change one key at a time, expecting either success or an error that names the
 * path of the bad key. fullFood() sets every optional field and bareFood() sets none, so the two
 * cover both ends of the optional keys. Separate tests cover ingredient lists as bytes, ratings
 * built from parts, and summaries.
 */
#include <QtTest>

#include "TestSupport.h"
#include "model/Food.h"
#include "model/SummaryData.h"

#include <QJsonDocument>

namespace {

// Written in lower case here while the JSON must hold upper case, so the tests notice if the input
// spelling is merely passed through. The ids are fixed because the golden comparison needs the
// same output on each run.
const QUuid kFoodId = QUuid::fromString(QStringLiteral("6f1c2e3a-4b5d-4e6f-8a9b-0c1d2e3f4a5b"));
const QUuid kOriginalId = QUuid::fromString(QStringLiteral("a0b1c2d3-e4f5-4a6b-9c8d-7e6f5a4b3c2d"));
const QUuid kRecordJsonIngredientId
    = QUuid::fromString(QStringLiteral("11111111-2222-4333-8444-55555555aaaa"));

Food fullFood()
{
    // The 250 milliseconds put a fraction into the date. The ratio 0.375 and quantity 1.5 are
    // exact in binary, so their text form involves no rounding.
    return Food { .id = kFoodId,
        .date = QDateTime(QDate(2026, 3, 1), QTime(12, 30, 0, 250), QTimeZone::utc()),
        .name = QStringLiteral("Beer and pretzel"),
        .carbs = 40,
        .protein = 6,
        .fats = 3,
        .ethanolCarbRatio = 0.375,
        .servingCalories = 310,
        .image = QStringLiteral("6F1C2E3A-4B5D-4E6F-8A9B-0C1D2E3F4A5B.png"),
        .quantity = 1.5,
        .barcode = QStringLiteral("4006381333931"),
        .healthRating = HealthRating { 4, "Less salt", "Drink water", "Add fibre" },
        .ingredients = QList { FoodIngredient { kRecordJsonIngredientId, "Pretzel", 5, 30, 2, 150, false } },
        .isBookmarked = true,
        .bookmarkedDate = QDateTime(QDate(2026, 3, 2), QTime(8, 0), QTimeZone::utc()),
        .isOriginal = false,
        .originalId = kOriginalId,
        .isForEdtingSavedFood = true };
}

// Leaves every optional field unset and relies on defaults for the rest, such as carbs and the
// flags.
Food bareFood()
{
    return Food { .id = kFoodId,
        .date = QDateTime(QDate(2001, 1, 1), QTime(0, 1), QTimeZone::utc()),
        .name = QStringLiteral("Apple"),
        .servingCalories = 95,
        .quantity = 1 };
}

// A missing or malformed file gives an empty object. matchesGolden() then sees a difference and
// writes the actual form, which is also how a first golden file can be obtained.
QJsonObject readGolden(const QString &name)
{
    QFile file(testDataPath(QStringLiteral("model/") + name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Compares with a golden file; on a difference writes the actual form beside it for a diff.
bool matchesGolden(const QJsonObject &actual, const QString &name)
{
    // Objects are compared by content, so key order and whitespace in the golden file do not
    // matter.
    if (actual == readGolden(name))
        return true;
    QFile out(testDataPath(QStringLiteral("model/") + name + QStringLiteral(".actual")));
    // Writing the copy is only a help for the reader; if it cannot be opened, the result is still
    // a mismatch.
    if (out.open(QIODevice::WriteOnly))
        out.write(QJsonDocument(actual).toJson(QJsonDocument::Indented));
    return false;
}

} // namespace

// JSON forms of Food, FoodIngredient, HealthRating and SummaryData: exact keys, optional
// keys, required keys, round trips; and which differences make two records unequal.
class TestRecordJson : public QObject
{
    Q_OBJECT
private slots:
    void foodMatchesGoldenForms()
    {
        // QVERIFY leaves the function on failure, so when the full form differs the bare form is
        // neither compared nor written out in that run.
        QVERIFY(matchesGolden(fullFood().toJson(), QStringLiteral("food_full.json")));
        QVERIFY(matchesGolden(bareFood().toJson(), QStringLiteral("food_bare.json")));
    }

    void uuidTextIsUpperCase()
    {
        const QJsonObject json = fullFood().toJson();
        QCOMPARE(json.value("id").toString(), QStringLiteral("6F1C2E3A-4B5D-4E6F-8A9B-0C1D2E3F4A5B"));
        QCOMPARE(json.value("originalId").toString(), QStringLiteral("A0B1C2D3-E4F5-4A6B-9C8D-7E6F5A4B3C2D"));
        // Ids nested inside the ingredient list follow the same upper-case rule as those at the
        // top level.
        QCOMPARE(json.value("ingredients").toArray().at(0).toObject().value("id").toString(),
            QStringLiteral("11111111-2222-4333-8444-55555555AAAA"));
    }

    void foodRoundTrips_data()
    {
        QTest::addColumn<Food>("food");
        QTest::newRow("all fields") << fullFood();
        QTest::newRow("optionals absent") << bareFood();
        // An empty list and an absent one are different values. This row fails if writing drops
        // the empty list or reading turns it into an absent one.
        Food emptyList = bareFood();
        emptyList.ingredients = QList<FoodIngredient>();
        QTest::newRow("empty ingredient list stays present") << emptyList;
    }

    void foodRoundTrips()
    {
        QFETCH(Food, food);
        // Going through bytes, and not just through the QJsonObject, covers what serialising and
        // parsing do to the numbers and text.
        const QByteArray bytes = QJsonDocument(food.toJson()).toJson(QJsonDocument::Compact);
        DecodingError error;
        const auto decoded = Food::fromJson(QJsonDocument::fromJson(bytes).object(), &error);
        QVERIFY2(decoded, qPrintable(error.toString()));
        QVERIFY(*decoded == food);
        // Equal foods must have equal hashes, or hashed containers could not find them.
        QCOMPARE(qHash(*decoded), qHash(food));
    }

    // Each row names a key, what to put in its place, whether decoding succeeds and, if not, the
    // path the error must report.
    void foodDecoding_data()
    {
        QTest::addColumn<QString>("remove");
        QTest::addColumn<QJsonValue>("replacement"); // undefined: the key is removed
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("errorPath");

        // Undefined stands for removing the key, which keeps JSON null available as a real
        // replacement value.
        const QJsonValue removed(QJsonValue::Undefined);
        for (const char *key : { "barcode", "ethanolCarbRatio", "image", "healthRating", "ingredients",
                 "bookmarkedDate", "originalId" })
            QTest::newRow(qPrintable(QStringLiteral("optional %1 missing").arg(key)))
                << key << removed << true << "";
        // A null under an optional key is accepted just like a missing key.
        QTest::newRow("optional barcode null") << "barcode" << QJsonValue() << true << "";
        // Every one of these keys is needed even where bareFood() relies on a default: the
        // defaults of the type do not fill gaps when decoding.
        for (const char *key : { "id", "date", "name", "carbs", "protein", "fats", "servingCalories",
                 "quantity", "isBookmarked", "isOriginal", "isForEdtingSavedFood" })
            QTest::newRow(qPrintable(QStringLiteral("required %1 missing").arg(key)))
                << key << removed << false << key;
        // Whole-number fields refuse 1.5 instead of truncating it, and the next row shows that
        // numeric text is not converted either.
        QTest::newRow("carbs fractional") << "carbs" << QJsonValue(1.5) << false << "carbs";
        QTest::newRow("carbs as text") << "carbs" << QJsonValue("12") << false << "carbs";
        // JSON has a single number type, so 2 is a valid value for a field that also takes
        // fractions.
        QTest::newRow("quantity whole number is fine") << "quantity" << QJsonValue(2) << true << "";
        QTest::newRow("id not a UUID") << "id" << QJsonValue("banana") << false << "id";
        // A number does not pass for a boolean, even 1.
        QTest::newRow("isOriginal as number") << "isOriginal" << QJsonValue(1) << false << "isOriginal";
        // The error path goes through the parent key, giving healthRating.tip3 and not just tip3.
        QTest::newRow("rating lacks a tip")
            << "healthRating" << QJsonValue(QJsonObject { { "rating", 3 }, { "tip1", "a" }, { "tip2", "b" } })
            << false << "healthRating.tip3";
        // One incomplete entry makes the whole food fail, and its position 0 becomes part of the
        // path.
        QTest::newRow("ingredient lacks isAdded")
            << "ingredients"
            << QJsonValue(QJsonArray { QJsonObject { { "id", "11111111-2222-4333-8444-55555555AAAA" },
                   { "name", "x" }, { "protein", 1 }, { "carbs", 1 }, { "fats", 1 }, { "calories", 1 } } })
            << false << "ingredients.0.isAdded";
    }

    void foodDecoding()
    {
        QFETCH(QString, remove);
        QFETCH(QJsonValue, replacement);
        QFETCH(bool, ok);
        QFETCH(QString, errorPath);

        // The full food has every optional key present, so removing one really changes the input.
        QJsonObject json = fullFood().toJson();
        if (replacement.isUndefined())
            json.remove(remove);
        else
            json.insert(remove, replacement);
        DecodingError error;
        const auto food = Food::fromJson(json, &error);
        QCOMPARE(food.has_value(), ok);
        // The path means something only after a failure, so rows that succeed do not look at it.
        if (!ok)
            QCOMPARE(error.codingPath, errorPath);
    }

    // Adds to the table above, which only checks that decoding succeeds: the value itself must
    // come back absent. It also calls fromJson() without an error object.
    void missingBarcodeReadsAbsent()
    {
        QJsonObject json = fullFood().toJson();
        json.remove("barcode");
        const auto food = Food::fromJson(json);
        QVERIFY(food);
        QVERIFY(!food->barcode);
    }

    void foodEquality()
    {
        const Food base = fullFood();
        QVERIFY(base == fullFood());
        // Each step copies base afresh before changing one field, so every inequality has a single
        // cause.
        Food other = base;
        other.isForEdtingSavedFood = !other.isForEdtingSavedFood;
        QVERIFY(!(other == base));
        other = base;
        other.quantity = 2;
        QVERIFY(!(other == base));
        other = base;
        other.barcode.reset();
        QVERIFY(!(other == base));
        // The difference sits inside the list, where isAdded goes from false to true. QList copies
        // share data until written to, so the change detaches other and leaves base as it was.
        other = base;
        (*other.ingredients)[0].isAdded = true;
        QVERIFY(!(other == base));
    }

    void ingredientListBytes()
    {
        // No ingredients are written as an empty JSON array, not as empty bytes, and reading that
        // array gives a present but empty list.
        QCOMPARE(FoodIngredient::listToJsonBytes({}), QByteArray("[]"));
        const auto empty = FoodIngredient::listFromJsonBytes("[]");
        QVERIFY(empty && empty->isEmpty());

        // One added and one excluded ingredient, so the flag has to survive in both states.
        const QList<FoodIngredient> list { FoodIngredient {
                                               kRecordJsonIngredientId, "Rice", 4, 45, 1, 205, true },
            FoodIngredient { QUuid::createUuid(), "Soy sauce", 1, 1, 0, 9, false } };
        const auto back = FoodIngredient::listFromJsonBytes(FoodIngredient::listToJsonBytes(list));
        QVERIFY(back);
        QCOMPARE(*back, list);

        // Four ways to be wrong: not JSON at all, an object where an array is needed, an entry
        // that is not an object, and an entry lacking required keys. Each fails the whole list; no
        // partial list is returned.
        for (const QByteArray &bad : { QByteArray("not json"), QByteArray(R"({"id":1})"), QByteArray("[1]"),
                 QByteArray(R"([{"name":"x"}])") })
            QVERIFY2(!FoodIngredient::listFromJsonBytes(bad), bad.constData());
    }

    void ingredientJsonKeys()
    {
        // The positional order is protein, carbs, fats, calories, as the expected keys below
        // confirm.
        const QJsonObject json
            = FoodIngredient { kRecordJsonIngredientId, "Rice", 4, 45, 1, 205, false }.toJson();
        // Comparing the whole object also rules out extra keys. The outer parentheses keep the
        // macro from splitting at the commas.
        QCOMPARE(json,
            (QJsonObject { { "id", "11111111-2222-4333-8444-55555555AAAA" }, { "name", "Rice" },
                { "protein", 4 }, { "carbs", 45 }, { "fats", 1 }, { "calories", 205 },
                { "isAdded", false } }));
    }

    void healthRatingFromParts()
    {
        QVERIFY(HealthRating::fromParts(7, "a", "b", "c") == (HealthRating { 7, "a", "b", "c" }));
        // A rating needs all three tips. With one missing, whether the last or the first, there is
        // no rating at all rather than one with a gap.
        QVERIFY(!HealthRating::fromParts(7, "a", "b", std::nullopt));
        QVERIFY(!HealthRating::fromParts(7, std::nullopt, "b", "c"));
    }

    void summaryData()
    {
        // Nine positional values, of which the last, averageHealthScore, is the optional one.
        SummaryData summary { 300, 120, 100, 80, 1800, 90, 200, 60, std::nullopt };
        QJsonObject json = summary.toJson();
        QVERIFY(!json.contains("averageHealthScore"));
        // The eight required values are written and the absent score adds no key.
        QCOMPARE(json.size(), 8);
        QVERIFY(SummaryData::fromJson(json) == summary);

        summary.averageHealthScore = 7;
        json = summary.toJson();
        // With a score the ninth key appears, and the next check shows that it is read back.
        QCOMPARE(json.value("averageHealthScore").toInteger(), 7);
        QVERIFY(SummaryData::fromJson(json) == summary);

        // Unlike the score, this key is required. The error must give both the kind of failure and
        // the key, so a caller can tell a missing key from a value of the wrong type.
        json.remove("burnedCaloriesByWorkingout");
        DecodingError error;
        QVERIFY(!SummaryData::fromJson(json, &error));
        QCOMPARE(error.kind, DecodingError::Kind::keyNotFound);
        QCOMPARE(error.codingPath, QStringLiteral("burnedCaloriesByWorkingout"));
    }
};

QTEST_GUILESS_MAIN(TestRecordJson)
#include "tst_recordjson.moc"
