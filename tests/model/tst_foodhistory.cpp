/*
 * Checks how a Food becomes a FirebaseFoodRecord, how updated() sets an edited food against the
 * stored record, and how documents are read back or refused. The tests start from storedFood(),
 * whose repeated calls give equal values, and history items are built with snapshot() so that the
 * expected old and new sides can be written out. A slot ending in _data fills a table, and the
 * slot of the same name without that ending runs once per row. A fixed clock is installed around
 * each run, which makes the date of an appended history item predictable.
 */
#include <QtTest>

#include "model/FirebaseFoodRecord.h"
#include "model/Food.h"
#include "model/MeasurementType.h"
#include "platform/Clock.h"

#include <functional>

using Edit = std::function<void(Food &)>;
// Lets a callable travel through QTest::addColumn() and QFETCH, which store column values as meta
// types.
Q_DECLARE_METATYPE(Edit)

namespace {

// The instant the installed clock reports. historyRule() expects exactly this value as the date of
// a newly appended item.
const QDateTime kNow(QDate(2026, 6, 10), QTime(9, 30), QTimeZone::utc());
// Fixed rather than random: historyRule_data() has a row where a different ingredient id alone
// appends an item, so two calls of storedFood() must agree on it.
const QUuid kIngredientId = QUuid::fromString(QStringLiteral("11111111-2222-4333-8444-55555555aaaa"));

Food storedFood()
{
    // Designated initializers must follow the order in which Food declares its fields; reordering
    // them here does not compile.
    return Food { .id = QUuid::fromString(QStringLiteral("6f1c2e3a-4b5d-4e6f-8a9b-0c1d2e3f4a5b")),
        .date = QDateTime(QDate(2026, 6, 9), QTime(13, 0), QTimeZone::utc()),
        .name = QStringLiteral("Curry"),
        .carbs = 60,
        .protein = 30,
        .fats = 20,
        .ethanolCarbRatio = 0.1,
        .servingCalories = 550,
        .image = QStringLiteral("curry.png"),
        .quantity = 1,
        .barcode = QStringLiteral("999"),
        .healthRating = HealthRating { 7, "a", "b", "c" },
        .ingredients = QList { FoodIngredient { kIngredientId, "Rice", 4, 45, 1, 205, true } },
        .isBookmarked = false,
        .isOriginal = true };
}

// The part of a food that a history item keeps for its old and new sides. The id, date, image and
// barcode are not in it.
FoodHistoryItem::Data snapshot(const Food &f)
{
    // The values are positional, with carbs before protein. FoodIngredient takes protein before
    // carbs, so an order copied from there would still compile and swap the two numbers.
    return FoodHistoryItem::Data { f.name, f.servingCalories, f.carbs, f.protein, f.fats, f.quantity,
        f.ingredients };
}

} // namespace

// The cloud document of a food: building it, the rule that decides which edits append a
// history item, and the stored document forms with their decoding errors.
class TestFoodHistory : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and each table row, so every run starts with
    // the fixed clock in place.
    void init() { Clock::install(&m_clock); }
    // Runs after each test even when it failed, so the pointer to m_clock does not stay installed
    // beyond the test that used it.
    void cleanup() { Clock::install(nullptr); }

    void recordOfAFood()
    {
        // The three fields set next are unset or left at their defaults in storedFood(). Giving
        // them values shows which ones fromFood() carries over: the bookmark date and original id
        // are kept, while the editing flag is turned back to false.
        Food food = storedFood();
        food.isForEdtingSavedFood = true;
        food.bookmarkedDate = kNow;
        food.originalId = QUuid::createUuid();
        const FirebaseFoodRecord record = FirebaseFoodRecord::fromFood(food);
        QVERIFY(!record.documentId);
        QVERIFY(!record.isForEdtingSavedFood);
        QVERIFY(record.history.isEmpty());
        QCOMPARE(record.id, food.id);
        QCOMPARE(record.bookmarkedDate, food.bookmarkedDate);
        QCOMPARE(record.originalId, food.originalId);
        QVERIFY(record.ingredients == food.ingredients);
        QVERIFY(record.healthRating == food.healthRating);
        // The flag is still written to the document as an explicit false; it is not one of the
        // keys that disappear when unused.
        QCOMPARE(record.toDocument().value("isForEdtingSavedFood"), QVariant(false));
    }

    void bareRecordLeavesOptionalKeysOut()
    {
        const Food food {
            .id = QUuid::createUuid(), .date = kNow, .name = "Tea", .servingCalories = 2, .quantity = 1
        };
        const QVariantMap document = FirebaseFoodRecord::fromFood(food).toDocument();
        // These keys belong to optional values, and an absent value means no key at all rather
        // than a key holding null.
        for (const char *key : { "healthRating", "ingredients", "barcode", "image", "ethanolCarbRatio",
                 "bookmarkedDate", "originalId", "documentId" })
            QVERIFY2(!document.contains(key), key);
        // An empty history is written as an empty list because decoding requires the key; see the
        // "history missing" row further down.
        QCOMPARE(document.value("history"), QVariant(QVariantList()));
        QCOMPARE(document.value("id").toString(), food.id.toString(QUuid::WithoutBraces).toUpper());
        // The date stays a QDateTime inside the document. Text in its place is refused when
        // decoding, as the "date as text" row shows.
        QCOMPARE(document.value("date").typeId(), QMetaType::QDateTime);
        // The exact count catches an additional key that the loop above does not name.
        QCOMPARE(document.size(), 12);
    }

    // Each row holds one edit, applied to a fresh storedFood(), and whether that edit must add a
    // history item. A field added to Food needs a row here to fix on which side of the rule it
    // falls.
    void historyRule_data()
    {
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<bool>("appends");

        QTest::newRow("nothing") << Edit([](Food &) {}) << false;
        QTest::newRow("quantity") << Edit([](Food &f) { f.quantity = 1.5; }) << true;
        QTest::newRow("servingCalories") << Edit([](Food &f) { f.servingCalories += 1; }) << true;
        QTest::newRow("carbs") << Edit([](Food &f) { f.carbs += 1; }) << true;
        QTest::newRow("protein") << Edit([](Food &f) { f.protein += 1; }) << true;
        QTest::newRow("fats") << Edit([](Food &f) { f.fats += 1; }) << true;
        QTest::newRow("name") << Edit([](Food &f) { f.name = "Green curry"; }) << true;
        // The id counts as a change although a snapshot does not hold it, so the appended item has
        // equal old and new sides.
        QTest::newRow("id") << Edit([](Food &f) { f.id = QUuid::createUuid(); }) << true;
        // Only the flag of the single ingredient flips; its numbers stay the same, yet the edit
        // counts.
        QTest::newRow("ingredient excluded")
            << Edit([](Food &f) { (*f.ingredients)[0].isAdded = false; }) << true;
        QTest::newRow("ingredient id")
            << Edit([](Food &f) { (*f.ingredients)[0].id = QUuid::createUuid(); }) << true;
        // The last member, isAdded, is not given and takes its default.
        QTest::newRow("ingredient added") << Edit([](Food &f) {
            f.ingredients->append(FoodIngredient { QUuid::createUuid(), "Naan", 9, 50, 8, 300 });
        }) << true;
        QTest::newRow("ingredients dropped") << Edit([](Food &f) { f.ingredients.reset(); }) << true;
        QTest::newRow("empty list is not an absent one")
            << Edit([](Food &f) { f.ingredients = QList<FoodIngredient>(); }) << true;
        // From here on no row appends. historyRule() then expects the stored record back
        // unchanged, so the edit itself is not in the result either: the date stays 9 June and
        // does not become 8 June.
        QTest::newRow("date only") << Edit([](Food &f) { f.date = f.date.addDays(-1); }) << false;
        QTest::newRow("bookmark fields") << Edit([](Food &f) {
            f.isBookmarked = true;
            f.bookmarkedDate = kNow;
        }) << false;
        QTest::newRow("photo name") << Edit([](Food &f) { f.image.reset(); }) << false;
        QTest::newRow("barcode") << Edit([](Food &f) { f.barcode = "1"; }) << false;
        QTest::newRow("health rating") << Edit([](Food &f) { f.healthRating.reset(); }) << false;
        QTest::newRow("ethanol ratio") << Edit([](Food &f) { f.ethanolCarbRatio = 0.5; }) << false;
        QTest::newRow("original flags") << Edit([](Food &f) {
            f.isOriginal = false;
            f.originalId = QUuid::createUuid();
            f.isForEdtingSavedFood = true;
        }) << false;
    }

    void historyRule()
    {
        QFETCH(Edit, edit);
        QFETCH(bool, appends);

        FirebaseFoodRecord stored = FirebaseFoodRecord::fromFood(storedFood());
        // Makes the record look like one read from the cloud. The expected record for an appending
        // edit is built by fromFood(), which leaves documentId unset.
        stored.documentId = stored.id.toString(QUuid::WithoutBraces).toUpper();
        // An existing item, dated 7 June and of another edit type, shows that appending keeps what
        // was there and puts the new item after it.
        const FoodHistoryItem earlier { FoodHistoryItem::EditType::fixFood("too salty"),
            snapshot(storedFood()), snapshot(storedFood()), kNow.addDays(-3) };
        stored.history = { earlier };

        Food edited = storedFood();
        edit(edited);
        const FirebaseFoodRecord result = stored.updated(edited, FoodHistoryItem::EditType::manually());

        // Without an append the whole record is compared, not just the length of its history.
        if (!appends) {
            QVERIFY(result == stored); // written back as read: the stored date etc. stay
            return;
        }
        // With an append all fields come from the edited food, and only the history is carried
        // over from the stored record.
        FirebaseFoodRecord expected = FirebaseFoodRecord::fromFood(edited);
        // Oldest first. The new item takes its old side from the stored record, its new side from
        // the edited food and its date from the clock.
        expected.history = { earlier,
            FoodHistoryItem {
                FoodHistoryItem::EditType::manually(), snapshot(storedFood()), snapshot(edited), kNow } };
        QVERIFY(result == expected);
    }

    void servingsChangeDiffersOnlyInQuantity()
    {
        Food edited = storedFood();
        edited.quantity = 2.5;
        // The record starts with no history, so the one item found below is the one this edit
        // appended.
        const auto result = FirebaseFoodRecord::fromFood(storedFood())
                                .updated(edited, FoodHistoryItem::EditType::fixFood("x"));
        QCOMPARE(result.history.size(), 1);
        const QVariantMap item = result.history[0].toDocument();
        QVariantMap oldSide = item.value("old").toMap();
        QVariantMap newSide = item.value("new").toMap();
        QCOMPARE(oldSide.value("quantity").toDouble(), 1.0);
        QCOMPARE(newSide.value("quantity").toDouble(), 2.5);
        QCOMPARE(oldSide.value("calories").toLongLong(), qint64(550)); // per serving, not the total
        // With the one differing key taken out of both copies, a single comparison proves that all
        // other values match.
        oldSide.remove("quantity");
        newSide.remove("quantity");
        QCOMPARE(oldSide, newSide);
        // The edit type is stored as a map whose only key names the kind and whose value holds its
        // details. The extra parentheses keep the commas inside the braces from splitting the
        // macro arguments.
        QCOMPARE(item.value("editType").toMap(),
            (QVariantMap { { "fixFood", QVariantMap { { "issue", "x" } } } }));
    }

    void documentRoundTrip()
    {
        FirebaseFoodRecord record = FirebaseFoodRecord::fromFood(storedFood());
        Food edited = storedFood();
        // Two edits in a row, fats from 20 to 25 and then the ingredient list removed, give two
        // items. The second new side has no ingredients, so the round trip also covers an absent
        // list inside a snapshot.
        edited.fats = 25;
        record = record.updated(edited, FoodHistoryItem::EditType::manually());
        edited.ingredients.reset();
        record = record.updated(edited, FoodHistoryItem::EditType::fixFood("no rice"));
        QCOMPARE(record.history.size(), 2);

        DecodingError error;
        const auto back
            = FirebaseFoodRecord::fromDocument(record.toDocument(), QStringLiteral("DOC"), &error);
        QVERIFY2(back, qPrintable(error.toString()));
        // The document id comes from the second argument of fromDocument(); the record that was
        // written had none.
        QCOMPARE(back->documentId, std::optional<QString>("DOC"));
        FirebaseFoodRecord expected = record;
        expected.documentId = QStringLiteral("DOC");
        QVERIFY(*back == expected);
    }

    // Each row damages one key of a valid document. The expected path joins nested keys with dots
    // and gives list positions as numbers, as in history.0.new.
    void documentDecodingErrors_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value"); // invalid: the key is removed
        QTest::addColumn<QString>("path");

        QTest::newRow("history missing") << "history" << QVariant() << "history";
        QTest::newRow("name missing") << "name" << QVariant() << "name";
        QTest::newRow("date as text") << "date" << QVariant("2026-06-09") << "date";
        // A fractional number in a whole-number field is an error, not something to truncate to 1.
        QTest::newRow("carbs fractional") << "carbs" << QVariant(1.5) << "carbs";
        QTest::newRow("rating lacks a tip")
            << "healthRating" << QVariant(QVariantMap { { "rating", 1 }, { "tip1", "a" }, { "tip2", "b" } })
            << "healthRating.tip3";
        // The edit type, old side and date are all well formed, so the missing new side is the
        // only thing that can fail.
        QTest::newRow("history item lacks new")
            << "history"
            << QVariant(
                   QVariantList { QVariantMap { { "editType", QVariantMap { { "manually", QVariantMap() } } },
                       { "old", snapshot(storedFood()).toDocument() }, { "date", kNow } } })
            << "history.0.new";
    }

    void documentDecodingErrors()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        QFETCH(QString, path);
        QVariantMap document = FirebaseFoodRecord::fromFood(storedFood()).toDocument();
        // An invalid QVariant cannot be a document value here, which leaves it free to mean
        // removal.
        if (value.isValid())
            document.insert(key, value);
        else
            document.remove(key);
        DecodingError error;
        QVERIFY(!FirebaseFoodRecord::fromDocument(document, std::nullopt, &error));
        QCOMPARE(error.codingPath, path);
    }

    // The last column has two meanings: the issue text when decoding succeeds, and the error
    // description when it fails.
    void editTypeDecoding_data()
    {
        QTest::addColumn<QVariant>("document");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("isFixFood");
        QTest::addColumn<QString>("textOrError");

        const QString keys = QString::fromLatin1(kInvalidNumberOfKeys);
        QTest::newRow("manually") << QVariant(QVariantMap { { "manually", QVariantMap() } }) << true << false
                                  << "";
        QTest::newRow("manually content ignored")
            << QVariant(QVariantMap { { "manually", QVariantMap { { "x", 1 } } } }) << true << false << "";
        QTest::newRow("fixFood") << QVariant(
            QVariantMap { { "fixFood", QVariantMap { { "issue", "too sweet" } } } })
                                 << true << true << "too sweet";
        // Exactly one key is required. No keys and two keys are refused with the same message.
        QTest::newRow("empty map") << QVariant(QVariantMap()) << false << false << keys;
        QTest::newRow("both keys") << QVariant(
            QVariantMap { { "manually", QVariantMap() }, { "fixFood", QVariantMap { { "issue", "a" } } } })
                                   << false << false << keys;
        QTest::newRow("fixFood without issue") << QVariant(QVariantMap { { "fixFood", QVariantMap() } })
                                               << false << false << "No value associated with key \"issue\".";
        QTest::newRow("manually not a map")
            << QVariant(QVariantMap { { "manually", 1 } }) << false << false
            << "Expected to decode Dictionary<String, Any> but found another value instead.";
    }

    void editTypeDecoding()
    {
        QFETCH(QVariant, document);
        QFETCH(bool, ok);
        QFETCH(bool, isFixFood);
        QFETCH(QString, textOrError);
        DecodingError error;
        const auto type = FoodHistoryItem::EditType::fromDocument(document, &error);
        // Checked first because QCOMPARE leaves the function on a mismatch, so type is
        // dereferenced below only when it holds a value.
        QCOMPARE(type.has_value(), ok);
        if (ok) {
            QCOMPARE(type->kind == FoodHistoryItem::EditType::Kind::fixFood, isFixFood);
            QCOMPARE(type->issue, textOrError);
            // Only the top-level keys are compared, because one row puts content under "manually"
            // that decoding ignores.
            QCOMPARE(QVariant(type->toDocument()).toMap().keys(), document.toMap().keys());
        } else {
            QCOMPARE(error.debugDescription, textOrError);
        }
    }

private:
    // A member, so it outlives every init() and cleanup() pair that hands out its address.
    FixedClock m_clock { kNow, QTimeZone::utc() };
};

QTEST_GUILESS_MAIN(TestFoodHistory)
#include "tst_foodhistory.moc"
