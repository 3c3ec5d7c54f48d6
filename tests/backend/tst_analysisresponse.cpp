/*
 * Feeds JSON text to the decoders of food and workout answers and checks both what they accept and
 * what they refuse. A wrong required field, or an optional one that is present but malformed,
 * makes the whole answer come back empty instead of partly filled. Unknown keys are ignored, and
 * an optional food field that is missing or null is absent. Workout durations may be fractional
 * and are rounded to minutes in a separate step after decoding.
 */
#include <QtTest>

#include "backend/AnalysisResponse.h"
#include "backend/ExerciseResponse.h"

#include <QJsonDocument>

namespace {

// Text that Qt's parser refuses becomes an empty object here, so a broken document ends as no
// value just as a wrong field does.
std::optional<AnalysisResponse> decode(const QByteArray &json)
{
    return AnalysisResponse::fromJson(QJsonDocument::fromJson(json).object());
}

// Just the required fields; dropping one of them makes an answer invalid.
const QByteArray kMinimal
    = R"({"carbs":30,"fats":10,"protein":20,"calories":300,"name":"Soup","servings":1.5})";

} // namespace

// Strict decoding of the backend's food and workout answers.
class TestAnalysisResponse : public QObject
{
    Q_OBJECT
private slots:
    void minimalAnswerLeavesOptionalsAbsent()
    {
        const auto r = decode(kMinimal);
        QVERIFY(r);
        QCOMPARE(r->carbs, 30);
        QCOMPARE(r->servings, 1.5);
        QVERIFY(!r->ingredients && !r->healthRating && !r->ethanolCarbRatio && !r->shouldUseLabelScanner);
    }

    void fullAnswer()
    {
        // One ingredient has the added flag and the other lacks it, and the key "extra" is unknown
        // to the decoder.
        const auto r = decode(R"({"carbs":30,"fats":10,"protein":20,"calories":300,"name":"Beer","servings":2,
            "ethanolCarbRatio":0.25,"shouldUseLabelScanner":true,"extra":"ignored",
            "healthRating":{"rating":4,"tip1":"a","tip2":"b","tip3":"c"},
            "ingredients":[{"name":"Malt","protein":1,"carbs":2,"fats":0,"calories":12,"isAdded":false},
                           {"name":"Hops","protein":0,"carbs":1,"fats":0,"calories":4}]})");
        QVERIFY(r);
        QCOMPARE(*r->ethanolCarbRatio, 0.25);
        QCOMPARE(*r->shouldUseLabelScanner, true);
        QCOMPARE(r->healthRating->tip3, QStringLiteral("c"));
        QCOMPARE(r->ingredients->size(), 2);
        QCOMPARE(r->ingredients->at(0).isAdded, std::optional<bool>(false));
        // Decoding keeps a missing flag apart from false; it does not fill in a default.
        QVERIFY(!r->ingredients->at(1).isAdded);
        // Encoding and decoding again gives the same value.
        QCOMPARE(AnalysisResponse::fromJson(r->toJson()), r);
    }

    // Every row spoils a single thing in an otherwise valid answer, so a refusal can only come
    // from that one.
    void invalidAnswers_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("calories as text")
            << QByteArray(R"({"carbs":30,"fats":10,"protein":20,"calories":"300","name":"S","servings":1})");
        QTest::newRow("calories missing")
            << QByteArray(R"({"carbs":30,"fats":10,"protein":20,"name":"S","servings":1})");
        // 30.5 is refused, not rounded, whereas 30.0 passes in a later test.
        QTest::newRow("fractional whole number")
            << QByteArray(R"({"carbs":30.5,"fats":10,"protein":20,"calories":300,"name":"S","servings":1})");
        QTest::newRow("whole number beyond 64 bits")
            << QByteArray(R"({"carbs":1e30,"fats":10,"protein":20,"calories":300,"name":"S","servings":1})");
        QTest::newRow("servings overflowing to infinity")
            << QByteArray(R"({"carbs":3,"fats":10,"protein":20,"calories":300,"name":"S","servings":1e999})");
        QTest::newRow("name null") << QByteArray(
            R"({"carbs":3,"fats":1,"protein":2,"calories":3,"name":null,"servings":1})");
        // The rating may be left out, but once present it needs all its parts.
        QTest::newRow("rating without tip3")
            << QByteArray(R"({"carbs":3,"fats":1,"protein":2,"calories":3,"name":"S","servings":1,
                "healthRating":{"rating":4,"tip1":"a","tip2":"b"}})");
        // One incomplete ingredient fails the whole answer; it is not skipped.
        QTest::newRow("ingredient without calories")
            << QByteArray(R"({"carbs":3,"fats":1,"protein":2,"calories":3,"name":"S","servings":1,
                "ingredients":[{"name":"x","protein":1,"carbs":1,"fats":1}]})");
        QTest::newRow("ingredients not a list") << QByteArray(
            R"({"carbs":3,"fats":1,"protein":2,"calories":3,"name":"S","servings":1,"ingredients":{}})");
        QTest::newRow("isAdded as text")
            << QByteArray(R"({"carbs":3,"fats":1,"protein":2,"calories":3,"name":"S","servings":1,
                "ingredients":[{"name":"x","protein":1,"carbs":1,"fats":1,"calories":1,"isAdded":"yes"}]})");
        // A number does not stand in for a boolean, so 1 is not read as true.
        QTest::newRow("label hint as number") << QByteArray(
            R"({"carbs":3,"fats":1,"protein":2,"calories":3,"name":"S","servings":1,"shouldUseLabelScanner":1})");
    }
    void invalidAnswers()
    {
        QFETCH(QByteArray, json);
        QVERIFY(!decode(json));
    }

    void integralNumbersWithFractionZeroAreWhole()
    {
        // 9007199254740993 is 2^53 + 1, which a double cannot hold: reading it through one would
        // give 9007199254740992. The calories therefore have to be read as a 64-bit integer.
        const auto r = decode(
            R"({"carbs":30.0,"fats":10,"protein":20,"calories":9007199254740993,"name":"S","servings":1})");
        QVERIFY(r);
        QCOMPARE(r->carbs, 30);
        QCOMPARE(r->calories, Q_INT64_C(9007199254740993));
    }

    // Null is allowed for these four fields only because they are optional; a null name is refused
    // above.
    void nullOptionalsAreAbsent()
    {
        const auto r = decode(R"({"carbs":3,"fats":1,"protein":2,"calories":3,"name":"S","servings":1,
            "ethanolCarbRatio":null,"ingredients":null,"healthRating":null,"shouldUseLabelScanner":null})");
        QVERIFY(r);
        QVERIFY(!r->ingredients && !r->healthRating && !r->ethanolCarbRatio && !r->shouldUseLabelScanner);
    }

    void equalityTellsAddedFromAbsent()
    {
        // Both start from the same answer, so the added flag is the only difference. Absent and
        // true are unequal even though a food made from either counts the ingredient as added.
        AnalysisResponse a = *decode(kMinimal);
        AnalysisResponse b = a;
        a.ingredients = QList<Ingredient> { { QStringLiteral("x"), 1, 1, 1, 1, true } };
        b.ingredients = QList<Ingredient> { { QStringLiteral("x"), 1, 1, 1, 1, std::nullopt } };
        QVERIFY(a != b);
        b.ingredients->first().isAdded = true;
        QCOMPARE(a, b);
        // Equal answers must hash alike, or lookups in a QHash or QSet would miss them.
        QCOMPARE(qHash(a), qHash(b));
    }

    // For refused rows the minutes are a mere filler, since they are compared only when decoding
    // succeeds.
    void exerciseAnswers_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("minutes");
        QTest::newRow("whole") << QByteArray(
            R"({"name":"Row","metRate":7,"intensity":0.5,"category":"cardio","duration":45})")
                               << true << 45;
        // 22.5 becomes 23, and 22.4 in the next row becomes 22.
        QTest::newRow("half rounds up")
            << QByteArray(R"({"name":"Row","metRate":7,"intensity":0.5,"category":"cardio","duration":22.5})")
            << true << 23;
        QTest::newRow("below half rounds down") << QByteArray(
            R"({"name":"Row","metRate":7,"intensity":0.5,"category":"strengthTraining","duration":22.4})")
                                                << true << 22;
        // 0.4 rounds to 0, which is still a valid number of minutes and not an absent one.
        QTest::newRow("extra key ignored") << QByteArray(
            R"({"name":"R","metRate":7,"intensity":1,"category":"cardio","duration":0.4,"calories":900})")
                                           << true << 0;
        // The category is matched with its case, so "Cardio" is not "cardio".
        QTest::newRow("capital category")
            << QByteArray(R"({"name":"Row","metRate":7,"intensity":0.5,"category":"Cardio","duration":45})")
            << false << 0;
        QTest::newRow("category missing")
            << QByteArray(R"({"name":"Row","metRate":7,"intensity":0.5,"duration":45})") << false << 0;
        QTest::newRow("duration as text")
            << QByteArray(R"({"name":"Row","metRate":7,"intensity":0.5,"category":"cardio","duration":"45"})")
            << false << 0;
        QTest::newRow("met null") << QByteArray(
            R"({"name":"Row","metRate":null,"intensity":0.5,"category":"cardio","duration":45})")
                                  << false << 0;
    }
    void exerciseAnswers()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, valid);
        QFETCH(int, minutes);
        const auto r = ExerciseResponse::fromJson(QJsonDocument::fromJson(json).object());
        QCOMPARE(bool(r), valid);
        if (r)
            QCOMPARE(r->wholeMinutes(), std::optional<int>(minutes));
    }

    void durationsBeyondTheMinutesFieldHaveNoWholeMinutes()
    {
        // 3.0e9 is above the largest int, 2147483647, and its negative lies below the smallest, so
        // both give no value instead of a wrapped one. The largest int itself still fits, which
        // pins the upper limit exactly.
        ExerciseResponse r { QStringLiteral("x"), 1, 1, ExerciseResponse::Category::cardio, 3.0e9 };
        QVERIFY(!r.wholeMinutes());
        r.duration = -3.0e9;
        QVERIFY(!r.wholeMinutes());
        r.duration = 2147483647;
        QCOMPARE(r.wholeMinutes(), std::optional<int>(2147483647));
    }
};

QTEST_GUILESS_MAIN(TestAnalysisResponse)
#include "tst_analysisresponse.moc"
