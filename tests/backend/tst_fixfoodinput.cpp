/*
 * Checks the three steps of correcting a logged food, without sending anything:
 * FixFood::Input::make turns the food and the user's complaint into a request, correctedFood lays
 * the answer over the old food, and fixChangeFigures compares the two foods for the badges. The
 * tests start from the same logged beer and change the fields their case turns on. The photo cases
 * also go through the sandbox documents folder, where make looks up the file named by the food's
 * image.
 */
#include <QtTest>

#include "backend/AnalysedFood.h"
#include "backend/FixFood.h"
#include "model/Food.h"
#include "model/JsonCoding.h"
#include "platform/Sandbox.h"

#include <QDir>

namespace {

// The figures are picked so that mistakes show. A quarter of the 40 carbs is ethanol, which splits
// evenly into 10 and 30, and the quantity of 2.5 would give 375 calories if a per-serving 150 were
// multiplied by mistake. The bookmark, origin and editing fields are set away from plain values so
// that correctedFood can be seen to keep or clear them.
Food fixFoodInputLoggedFood()
{
    Food food;
    food.id = QUuid::createUuid();
    food.date = QDateTime(QDate(2026, 3, 14), QTime(8, 0), QTimeZone::utc());
    food.name = QStringLiteral("Beer");
    food.carbs = 40;
    food.protein = 2;
    food.fats = 0;
    food.ethanolCarbRatio = 0.25;
    food.servingCalories = 150;
    food.quantity = 2.5;
    food.barcode = QStringLiteral("123");
    food.isBookmarked = true;
    food.bookmarkedDate = food.date;
    food.isOriginal = false;
    food.originalId = QUuid::createUuid();
    food.isForEdtingSavedFood = true;
    return food;
}

// An ingredient with added false counts as excluded: fixChangeFigures takes its calories off the
// food's total. The macros stay at their defaults, as no test here reads them.
FoodIngredient ingredient(const QString &name, qint64 calories, bool added)
{
    FoodIngredient i;
    i.id = QUuid::createUuid();
    i.name = name;
    i.calories = calories;
    i.isAdded = added;
    return i;
}

} // namespace

// The correction request built from a logged food, the corrected food and its change badges.
class TestFixFoodInput : public QObject
{
    Q_OBJECT
private slots:
    void foodDataCarriesPerServingFigures()
    {
        Food food = fixFoodInputLoggedFood();
        food.ingredients = QList<FoodIngredient> { ingredient("Malt", 50, false) };
        const FixFood::Input input = FixFood::Input::make(food, QStringLiteral("it was a pint"));
        const QJsonObject json = *input.toJson();
        QCOMPARE(json.value("issue").toString(), QStringLiteral("it was a pint"));
        QVERIFY(!json.contains("imageData"));
        const QJsonObject data = json.value("foodData").toObject();
        QCOMPARE(data.value("name").toString(), QStringLiteral("Beer"));
        // Calories go out for one serving, not times the 2.5 servings. Carbs are split by the
        // ratio: 40 x 0.25 = 10 go as ethanol and the remaining 30 as carbs.
        QCOMPARE(data.value("calories").toInteger(), 150);
        QCOMPARE(data.value("carbs").toInteger(), 30);
        QCOMPARE(data.value("ethanol").toInteger(), 10);
        QCOMPARE(data.value("servings").toDouble(), 2.5);
        const QJsonArray ingredients = data.value("ingredients").toArray();
        QCOMPARE(ingredients.size(), 1);
        // The default of true makes a missing isAdded key fail here, instead of reading as false.
        QCOMPARE(
            ingredients.first().toObject().value("isAdded").toBool(true), false); // excluded ones still go
    }

    void withoutRatioCarbsGoUnchanged()
    {
        Food food = fixFoodInputLoggedFood();
        food.ethanolCarbRatio.reset();
        food.ingredients.reset();
        const QJsonObject data = *FixFood::FoodData::from(food).toJson();
        QCOMPARE(data.value("carbs").toInteger(), 40);
        QVERIFY(!data.contains("ethanol"));
        QVERIFY(!data.contains("ingredients"));
        food.ingredients = QList<FoodIngredient> {};
        // An empty list and no list are different requests: the first sends an empty array, the
        // second leaves the key out. The size is 0 for a missing key too, so the next check is the
        // one that tells them apart.
        QCOMPARE(FixFood::FoodData::from(food).toJson()->value("ingredients").toArray().size(), 0);
        QVERIFY(FixFood::FoodData::from(food).toJson()->contains("ingredients"));
    }

    void storedPhotoTravelsAsJpeg()
    {
        Food food = fixFoodInputLoggedFood();
        food.image = Coding::uuidText(food.id) + QStringLiteral(".png");
        QImage photo(2160, 1080, QImage::Format_RGB32);
        photo.fill(Qt::yellow);
        QVERIFY(photo.save(QDir(Sandbox::documentsDirectory()).filePath(*food.image), "PNG"));
        // Must be set before the call that logs. It also serves as a check, since QTest fails the
        // test if the expected message never comes.
        QTest::ignoreMessage(QtInfoMsg, "no image: false");
        const FixFood::Input input = FixFood::Input::make(food, QStringLiteral("x"));
        QVERIFY(input.imageData);
        const QByteArray jpeg = QByteArray::fromBase64(input.imageData->toLatin1());
        QVERIFY(jpeg.startsWith("\xff\xd8"));
        QImage decoded;
        QVERIFY(decoded.loadFromData(jpeg));
        // The PNG was 2160 x 1080, so both sides are halved and the 2:1 shape is kept.
        QCOMPARE(decoded.size(), QSize(1080, 540));
    }

    void photoLeftOut_data()
    {
        QTest::addColumn<QString>("image");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("no photo name") << QString() << QByteArray();
        QTest::newRow("file deleted") << "gone.png" << QByteArray();
        QTest::newRow("not an image") << "junk.png" << QByteArray("not a picture");
        QTest::newRow("name outside the folder") << "../outside.png" << QByteArray();
    }
    void photoLeftOut()
    {
        QFETCH(QString, image);
        QFETCH(QByteArray, bytes);
        Food food = fixFoodInputLoggedFood();
        if (!image.isEmpty())
            food.image = image;
        // Only the "not an image" row has bytes to write. The file closes at the end of this
        // block, so its content is on disk before make reads it.
        if (!bytes.isEmpty()) {
            QFile file(QDir(Sandbox::documentsDirectory()).filePath(image));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        QTest::ignoreMessage(QtInfoMsg, "no image: true");
        const FixFood::Input input = FixFood::Input::make(food, QStringLiteral("x"));
        QVERIFY(!input.imageData);
        QVERIFY(!input.toJson()->contains("imageData"));
    }

    void correctedFoodKeepsIdentity()
    {
        Food old = fixFoodInputLoggedFood();
        AnalysisResponse answer;
        answer.name = QStringLiteral("Pint of beer");
        answer.carbs = 50;
        answer.protein = 3;
        answer.fats = 1;
        answer.calories = 200;
        answer.servings = 1;
        answer.shouldUseLabelScanner = true;
        answer.ingredients = QList<Ingredient> { { QStringLiteral("Malt"), 1, 2, 0, 20, std::nullopt } };
        const Food food = correctedFood(old, answer);
        QCOMPARE(food.id, old.id);
        QCOMPARE(food.date, old.date);
        QCOMPARE(food.image, old.image);
        QCOMPARE(food.barcode, old.barcode);
        QCOMPARE(food.isBookmarked, true);
        // The bookmark itself survives the correction, but its date does not.
        QVERIFY(!food.bookmarkedDate);
        QCOMPARE(food.isOriginal, old.isOriginal);
        QCOMPARE(food.originalId, old.originalId);
        QCOMPARE(food.isForEdtingSavedFood, false);
        QCOMPARE(food.name, answer.name);
        QCOMPARE(food.servingCalories, 200);
        // The old ratio of 0.25 described the old carbs, and it is not carried over to the
        // answer's 50.
        QVERIFY(!food.ethanolCarbRatio);
        QCOMPARE(food.ingredients->size(), 1);
        QCOMPARE(food.ingredients->first().isAdded, true);
        answer.ingredients.reset();
        // An answer without ingredients gives an empty list, not an unset one.
        QCOMPARE(correctedFood(old, answer).ingredients,
            std::optional<QList<FoodIngredient>>(QList<FoodIngredient> {}));
    }

    void changeFigures_data()
    {
        // QTest matches column types exactly, so the whole numbers in the rows need their qint64
        // casts.
        QTest::addColumn<double>("oldServings");
        QTest::addColumn<qint64>("oldCalories");
        QTest::addColumn<qint64>("oldExcluded");
        QTest::addColumn<double>("newServings");
        QTest::addColumn<qint64>("newCalories");
        QTest::addColumn<qint64>("newExcluded");
        QTest::addColumn<qint64>("change");
        // 2 x 300 - 2 x 50 = 500 -> 250 a serving; 1.5 x 400 = 600 -> 400 a serving.
        QTest::newRow("larger portion")
            << 2.0 << qint64(300) << qint64(50) << 1.5 << qint64(400) << qint64(0) << qint64(150);
        // Excluded calories beyond the total give 0 a serving, never less.
        QTest::newRow("excluded beyond total")
            << 1.0 << qint64(200) << qint64(0) << 1.0 << qint64(100) << qint64(150) << qint64(-200);
        // Zero servings count as 0 calories a serving rather than a division by zero: 0 - 200 =
        // -200.
        QTest::newRow("no servings in the answer")
            << 1.0 << qint64(200) << qint64(0) << 0.0 << qint64(100) << qint64(0) << qint64(-200);
        // The same rule on the old side: 100 - 0 = 100.
        QTest::newRow("no servings logged")
            << 0.0 << qint64(200) << qint64(0) << 1.0 << qint64(100) << qint64(0) << qint64(100);
    }
    // The change is new minus old, per serving and after exclusions. In the second row, 100 - 150
    // = -50 is raised to 0, and 0 - 200 gives -200.
    void changeFigures()
    {
        QFETCH(double, oldServings);
        QFETCH(qint64, oldCalories);
        QFETCH(qint64, oldExcluded);
        QFETCH(double, newServings);
        QFETCH(qint64, newCalories);
        QFETCH(qint64, newExcluded);
        QFETCH(qint64, change);
        Food old = fixFoodInputLoggedFood();
        old.quantity = oldServings;
        old.servingCalories = oldCalories;
        old.ingredients = QList<FoodIngredient> { ingredient("x", oldExcluded, false) };
        Food corrected = old;
        corrected.quantity = newServings;
        corrected.servingCalories = newCalories;
        corrected.ingredients = QList<FoodIngredient> { ingredient("y", newExcluded, false) };
        const SetLogPageInitialData figures = fixChangeFigures(old, corrected);
        QCOMPARE(figures.caloriesChange, change);
        QCOMPARE(figures.shouldUseLabelScanner, false);
    }

    void macroChanges()
    {
        // Both foods keep the ratio of 0.25, yet the carbs change is the plain 15 - 10 = 5. Taking
        // ethanol out first, as the request does, would give 11.25 - 7.5 = 3.75.
        Food old = fixFoodInputLoggedFood();
        old.quantity = 1;
        old.carbs = 10;
        old.protein = 20;
        old.fats = 5;
        Food corrected = old;
        corrected.carbs = 15;
        corrected.protein = 18;
        corrected.fats = 5;
        const SetLogPageInitialData figures = fixChangeFigures(old, corrected);
        QCOMPARE(figures.carbsChange, 5);
        QCOMPARE(figures.proteinChange, -2);
        QCOMPARE(figures.fatsChange, 0);
    }
};

// No GUI application is needed, because QImage loads, scales and saves without one.
QTEST_GUILESS_MAIN(TestFixFoodInput)
#include "tst_fixfoodinput.moc"
