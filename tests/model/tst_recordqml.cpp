/*
 * Reads records from JavaScript the way QML code does, to check the names and value types visible
 * there and not only the C++ members. Each test creates its own engine, converts records with
 * toScriptValue(), sets them as global properties and evaluates short expressions on them. Derived
 * values are checked with small numbers that can be worked out by hand.
 */
#include <QtTest>

#include "model/Exercise.h"
#include "model/Food.h"
#include "model/SavedFood.h"
#include "model/WeightLog.h"

#include <QQmlEngine>

// What pages read from the records through the QML engine: plain fields, optional fields
// as null or text, nested ratings and ingredients, derived totals.
class TestRecordQml : public QObject
{
    Q_OBJECT
private slots:
    void foodReadsInQml()
    {
        QQmlEngine engine;
        const Food food { .id = QUuid::fromString(QStringLiteral("6f1c2e3a-4b5d-4e6f-8a9b-0c1d2e3f4a5b")),
            .date = QDateTime::currentDateTimeUtc(),
            .name = QStringLiteral("Wine"),
            .carbs = 8,
            .ethanolCarbRatio = 0.5,
            .servingCalories = 125,
            .quantity = 2,
            .healthRating = HealthRating { 3, "a", "b", "c" },
            .ingredients = QList { FoodIngredient { QUuid::createUuid(), "Grape", 0, 1, 0, 5, false } } };
        engine.globalObject().setProperty(QStringLiteral("food"), engine.toScriptValue(food));

        // The reference to engine is fine because the lambda does not leave this function. An
        // error value is logged here, since toInt() or toBool() on it would otherwise only show up
        // as an unexplained mismatch.
        const auto eval = [&engine](const char *expression) {
            const QJSValue value = engine.evaluate(QString::fromLatin1(expression));
            if (value.isError())
                qWarning() << value.toString();
            return value;
        };
        QCOMPARE(eval("food.name").toString(), QStringLiteral("Wine"));
        QCOMPARE(eval("food.idText").toString(), QStringLiteral("6F1C2E3A-4B5D-4E6F-8A9B-0C1D2E3F4A5B"));
        // The grape is excluded, so this is 2 x (125 - 5) = 240.
        QCOMPARE(eval("food.totalCalories").toInt(), 240);
        // 0.5 x 8 = 4 for one serving; the quantity of 2 is not applied.
        QCOMPARE(eval("food.ethanol").toInt(), 4);
        // An absent barcode reads as empty text, while the absent date in the next check reads as
        // null. Strict equality matters in both: undefined, which a misspelt property would give,
        // does not pass.
        QVERIFY(eval("food.barcode === ''").toBool());
        QVERIFY(eval("food.bookmarkedDate === null").toBool());
        QCOMPARE(eval("food.healthRating.tip2").toString(), QStringLiteral("b"));
        // The list acts as an array in script, with length and index access to the fields of each
        // ingredient.
        QCOMPARE(eval("food.ingredients.length").toInt(), 1);
        QCOMPARE(eval("food.ingredients[0].name").toString(), QStringLiteral("Grape"));
        QCOMPARE(eval("food.ingredients[0].isAdded").toBool(), false);
    }

    void otherRecordsReadInQml()
    {
        QQmlEngine engine;
        const Exercise run { .duration = 30,
            .type = ExerciseType::running,
            .met = 9.5,
            .weight = 70,
            .id = QUuid::createUuid(),
            .date = QDateTime::currentDateTimeUtc() };
        engine.globalObject().setProperty(QStringLiteral("run"), engine.toScriptValue(run));
        // The value agrees with the usual MET formula, 9.5 x 3.5 x 70 / 200 per minute: over 30
        // minutes that is 349.125, read as 349.
        QCOMPARE(engine.evaluate(QStringLiteral("run.calories")).toInt(), 349);
        // Enum values reach script as their names, so expressions compare text and not numbers.
        // The measurement type below works the same way.
        QCOMPARE(engine.evaluate(QStringLiteral("run.type")).toString(), QStringLiteral("running"));
        QVERIFY(engine.evaluate(QStringLiteral("run.externalCalories === null")).toBool());

        SavedFood saved;
        saved.name = QStringLiteral("Toast");
        saved.rating = 5;
        engine.globalObject().setProperty(QStringLiteral("saved"), engine.toScriptValue(saved));
        // Joining text and a number in one expression checks both fields; a null rating would give
        // "Toastnull".
        QCOMPARE(engine.evaluate(QStringLiteral("saved.name + saved.rating")).toString(),
            QStringLiteral("Toast5"));

        const WeightLog log { QUuid::createUuid(), QDateTime::currentDateTimeUtc(), 154,
            MeasurementType::imperial };
        engine.globalObject().setProperty(QStringLiteral("log"), engine.toScriptValue(log));
        QCOMPARE(
            engine.evaluate(QStringLiteral("log.measurementType")).toString(), QStringLiteral("imperial"));
        // The weight is read exactly as stored, with no conversion although the log is marked
        // imperial.
        QCOMPARE(engine.evaluate(QStringLiteral("log.weight")).toInt(), 154);
    }
};

QTEST_GUILESS_MAIN(TestRecordQml)
#include "tst_recordqml.moc"
