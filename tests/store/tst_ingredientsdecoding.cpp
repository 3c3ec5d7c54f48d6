/*
 * Holds two ways of reading ingredient bytes to the same answer. The first pair of functions
 * encodes lists and expects them back unchanged. The second feeds hand-written bytes, most of them
 * slightly off the compact form, to both decoders and compares the results. No expected list is
 * spelled out there, so what counts as correct for odd input is whatever the JSON decoder makes of
 * it.
 */
#include <QtTest>

#include "model/FoodIngredient.h"
#include "store/IngredientsTransformer.h"

// Stored ingredient lists are read by a quick reader of the compact form the store writes;
// every other input goes to the JSON decoder. Both must give the same list (or none) for
// the same bytes, and what the store writes must read back as written.
class TestIngredientsDecoding : public QObject
{
    Q_OBJECT

private slots:
    void writtenListsReadBack_data()
    {
        QTest::addColumn<QList<FoodIngredient>>("list");
        const QUuid a = QUuid::createUuid();
        const QUuid b = QUuid::createUuid();
        QTest::newRow("empty") << QList<FoodIngredient> {};
        QTest::newRow("two, one left out")
            << QList<FoodIngredient> { { a, QStringLiteral("rice"), 3, 40, 1, 180, true },
                   { b, QStringLiteral("beans"), 7, 20, 1, 120, false } };
        // Quotes, a backslash and a newline have to be escaped inside a JSON string, while the
        // accented letters and the emoji take several bytes each in UTF-8.
        QTest::newRow("names that need escapes or are not ASCII")
            << QList<FoodIngredient> { { a, QStringLiteral("say \"cheese\"\\\n"), 0, 0, 0, 0, true },
                   { b, QStringLiteral("crème brûlée 🍮"), -1, 0, 0, 0, true } };
        // Covers fifteen-digit numbers of both signs, the 32-bit maximum 2147483647, and 2 to the
        // power 53, which is 9007199254740992. Up to that last value a double holds each whole
        // number exactly, so a detour through doubles loses nothing.
        QTest::newRow("large and negative values") << QList<FoodIngredient> { { QUuid(), QString(),
            -999999999999999, 999999999999999, std::numeric_limits<qint32>::max(), qint64(1) << 53, true } };
    }

    void writtenListsReadBack()
    {
        QFETCH(QList<FoodIngredient>, list);
        const QByteArray bytes = IngredientsTransformer::encode(list);
        QCOMPARE(IngredientsTransformer::decode(bytes), std::optional(list));
        // The column reader has to agree with the plain decoder on whatever the store writes.
        QCOMPARE(IngredientsTransformer::fromColumn(bytes), std::optional(list));
    }

    void sameListAsTheJsonDecoder_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray id = "\"id\":\"0F8FAD5B-D9CB-469F-A165-70867728950E\"";
        const QByteArray rest = "\"isAdded\":true,\"name\":\"rice\",\"protein\":3";
        // Puts the varied part first and the fixed keys after it, which leaves the keys in
        // alphabetical order: calories, carbs, fats, id, isAdded, name, protein. A row can then
        // change one detail and keep the rest of the object compact.
        const auto one = [&](const QByteArray &front) { return "[{" + front + "," + id + "," + rest + "}]"; };
        QTest::newRow("compact") << one("\"calories\":180,\"carbs\":40,\"fats\":1");
        QTest::newRow("keys in another order")
            << QByteArray("[{" + rest + "," + id + ",\"fats\":1,\"carbs\":40,\"calories\":180}]");
        QTest::newRow("spaces") << QByteArray(
            "[ {\"calories\": 180,\"carbs\":40,\"fats\":1," + id + "," + rest + "} ]");
        QTest::newRow("fraction") << one("\"calories\":180.5,\"carbs\":40,\"fats\":1");
        QTest::newRow("whole fraction") << one("\"calories\":180.0,\"carbs\":40,\"fats\":1");
        QTest::newRow("exponent") << one("\"calories\":1e2,\"carbs\":40,\"fats\":1");
        // Sixteen digits, yet still below 2 to the power 53, so the JSON decoder can hold the
        // number exactly even as a double.
        QTest::newRow("sixteen digits") << one("\"calories\":1234567890123456,\"carbs\":40,\"fats\":1");
        // Twenty digits are more than a signed 64-bit integer can hold, whose maximum has
        // nineteen, so adding up digits without a limit would overflow.
        QTest::newRow("beyond 64 bits") << one("\"calories\":99999999999999999999,\"carbs\":40,\"fats\":1");
        // JSON allows no leading zero, so a reader that simply collects digits would take 180 from
        // text the JSON decoder may treat otherwise.
        QTest::newRow("leading zero") << one("\"calories\":0180,\"carbs\":40,\"fats\":1");
        QTest::newRow("minus zero") << one("\"calories\":-0,\"carbs\":40,\"fats\":1");
        QTest::newRow("number as text") << one("\"calories\":\"180\",\"carbs\":40,\"fats\":1");
        QTest::newRow("missing key") << QByteArray(
            "[{\"calories\":180,\"carbs\":40," + id + "," + rest + "}]");
        QTest::newRow("extra key") << one("\"calories\":180,\"carbs\":40,\"fats\":1,\"fibre\":2");
        // The two values differ, 180 and 181, so the readers must also agree on which of them
        // counts.
        QTest::newRow("repeated key") << one("\"calories\":180,\"calories\":181,\"carbs\":40,\"fats\":1");
        QTest::newRow("lower-case id") << QByteArray(
            "[{\"calories\":1,\"carbs\":1,\"fats\":1,\"id\":\"0f8fad5b-d9cb-469f-a165-70867728950e\"," + rest
            + "}]");
        QTest::newRow("braced id") << QByteArray(
            "[{\"calories\":1,\"carbs\":1,\"fats\":1,\"id\":\"{0F8FAD5B-D9CB-469F-A165-70867728950E}\","
            + rest + "}]");
        // The id has the right length and dashes, but its last character is not a hexadecimal
        // digit.
        QTest::newRow("bad id") << QByteArray(
            "[{\"calories\":1,\"carbs\":1,\"fats\":1,\"id\":\"0F8FAD5B-D9CB-469F-A165-70867728950X\"," + rest
            + "}]");
        // The doubled backslash puts the six characters of a JSON escape into the bytes, not the
        // letter itself.
        QTest::newRow("escaped name") << QByteArray("[{\"calories\":1,\"carbs\":1,\"fats\":1," + id
            + ",\"isAdded\":true,\"name\":\"a\\u00e9\","
              "\"protein\":3}]");
        // Here the C++ escape places a real tab byte inside the string, which JSON permits only in
        // escaped form.
        QTest::newRow("control character in name")
            << QByteArray("[{\"calories\":1,\"carbs\":1,\"fats\":1," + id
                   + ",\"isAdded\":true,\"name\":\"a\tb\","
                     "\"protein\":3}]");
        // The byte C3 opens a two-byte UTF-8 character, but the closing quote follows it directly.
        QTest::newRow("broken UTF-8 in name") << QByteArray("[{\"calories\":1,\"carbs\":1,\"fats\":1," + id
            + ",\"isAdded\":true,\"name\":\"a\xc3\","
              "\"protein\":3}]");
        QTest::newRow("flag as number") << QByteArray("[{\"calories\":1,\"carbs\":1,\"fats\":1," + id
            + ",\"isAdded\":1,\"name\":\"rice\",\"protein\":3}]");
        QTest::newRow("trailing bytes") << QByteArray(one("\"calories\":180,\"carbs\":40,\"fats\":1") + "x");
        QTest::newRow("trailing comma")
            << QByteArray("[{\"calories\":180,\"carbs\":40,\"fats\":1," + id + "," + rest + "},]");
        // Cutting three bytes removes the final 3, the brace and the bracket, so the input ends
        // right after the colon of the protein key.
        QTest::newRow("cut off") << one("\"calories\":180,\"carbs\":40,\"fats\":1").chopped(3);
        QTest::newRow("empty array") << QByteArray("[]");
        QTest::newRow("object") << QByteArray("{}");
        QTest::newRow("null") << QByteArray("null");
        QTest::newRow("nothing") << QByteArray();
    }

    void sameListAsTheJsonDecoder()
    {
        QFETCH(QByteArray, bytes);
        // Both sides are optionals, so a list that is refused by one reader and read as empty by
        // the other counts as a difference.
        QCOMPARE(IngredientsTransformer::decode(bytes), FoodIngredient::listFromJsonBytes(bytes));
    }
};

QTEST_GUILESS_MAIN(TestIngredientsDecoding)
#include "tst_ingredientsdecoding.moc"
