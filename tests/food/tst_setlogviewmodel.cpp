/*
 * Drives a SetLogViewModel without a store or any QML and checks the values it shows, the feedback
 * it gives and the food it would hand to Save. The page() helper sets the inputs and calls load(),
 * and the tests then act on the page as a user would. A fixed clock, a haptics recorder and an
 * event log reach the page through m_environment; they belong to the one test object, so init()
 * resets them before each run. Much of the arithmetic concerns excluded ingredients: per-serving
 * values keep them, while the tiles show the value without them.
 */
#include "FoodPageFixture.h"

#include "food/SetLogViewModel.h"
#include "platform/Shared.h"
#include "services/AppEnvironment.h"
#include "services/Preferences.h"
#include "ui/SelectedDayModel.h"

#include <QSignalSpy>
#include <QTest>

// The food detail page's state: loading, the tiles and their write-back, the amounts left
// today, ingredient toggles, the bookmark and the food Save builds.
class TestSetLogViewModel : public QObject
{
    Q_OBJECT

private:
    // Declared before m_scopedClock, which is given its raw pointer. Members are destroyed in
    // reverse order, so the clock outlives its user.
    std::unique_ptr<FixedClock> m_clock;
    std::unique_ptr<ScopedClock> m_scopedClock;
    Haptics m_haptics;
    EventLog m_events;
    // Holds plain pointers to the members above and owns none of them. init() has to set the clock
    // pointer again because each run creates a new clock.
    AppEnvironment m_environment;

    // Everything load() needs must be set before it is called, since a second load() does not
    // replace the page's state (see loadsOnlyOnce). Preferences, day totals and the selected day
    // are given by the tests afterwards.
    std::unique_ptr<SetLogViewModel> page(
        const std::optional<Food> &food, const std::optional<SetLogPageInitialData> &initial = std::nullopt)
    {
        auto vm = std::make_unique<SetLogViewModel>();
        vm->setEnvironment(&m_environment);
        vm->setOriginalFood(food);
        vm->setInitialData(initial);
        vm->load();
        return vm;
    }

    // A logged food with known calories and a single serving, so expected tiles can be worked out
    // without a multiplier. Without a list argument the ingredients are present but empty, not
    // absent; a test that wants none resets the field.
    static Food plainFood(qint64 calories, const QList<FoodIngredient> &ingredients = {})
    {
        Food food = loggedFood();
        food.servingCalories = calories;
        food.quantity = 1;
        food.ingredients = ingredients;
        return food;
    }

private slots:
    // Qt Test calls this before every test function and again for every data row, so rows cannot
    // see each other's events or haptics.
    void init()
    {
        m_clock = std::make_unique<FixedClock>(fixtureNow(), QTimeZone::utc());
        // The selected day and the time formats still read the installed clock.
        m_scopedClock = std::make_unique<ScopedClock>(m_clock.get());
        m_environment.haptics = &m_haptics;
        m_environment.analytics = &m_events;
        m_environment.clock = m_clock.get();
        m_haptics.clear();
        m_events.events.clear();
        m_events.screens.clear();
    }
    void cleanup()
    {
        // The scoped clock goes first because it was installed with a pointer to m_clock.
        m_scopedClock.reset();
        m_clock.reset();
    }

    void loadsNewFoodDefaults()
    {
        const auto vm = page(std::nullopt);
        QCOMPARE(vm->quantity(), 1.0);
        // One sum stands for four checks, because a tile does not go below 0 and so values cannot
        // cancel out.
        QCOMPARE(vm->caloriesTile() + vm->carbsTile() + vm->proteinTile() + vm->fatsTile(), 0);
        QCOMPARE(vm->name(), QString());
        // The placeholder is only a title. The name itself stays empty, so the prompt is not taken
        // for a food's name.
        QCOMPARE(vm->titleText(), QStringLiteral("Tap To Name"));
        QVERIFY(!vm->hasHealthRating());
        QVERIFY(!vm->isBookmarked());
        QCOMPARE(vm->caloriesChange(), 0);
        QCOMPARE(vm->ingredients()->count(), 0);
        QCOMPARE(m_events.screens, QStringList { QStringLiteral("SetLogPage") });
    }

    void loadsFoodAndOpeningData()
    {
        const Food food = loggedFood();
        // The first four numbers are the badges for calories, carbs, protein and fats; the flag is
        // the label scanner choice. The -5 checks that a decrease keeps its sign.
        const auto vm = page(food, SetLogPageInitialData { 40, -5, 8, 0, true });
        // These are per-serving values: with two servings loaded, calories stay 250 and are not
        // doubled.
        QCOMPARE(vm->calories(), 250);
        QCOMPARE(vm->carbs(), 30);
        QCOMPARE(vm->quantity(), 2.0);
        QCOMPARE(vm->name(), food.name);
        QCOMPARE(vm->healthScore(), 4);
        QCOMPARE(vm->ingredients()->ingredients(), *food.ingredients);
        QCOMPARE((QList<qint64> {
                     vm->caloriesChange(), vm->carbsChange(), vm->proteinChange(), vm->fatsChange() }),
            (QList<qint64> { 40, -5, 8, 0 }));
        QVERIFY(vm->shouldUseLabelScanner());
    }

    // Coming back from a page pushed above does not load again over what was edited.
    void loadsOnlyOnce()
    {
        const auto vm = page(loggedFood());
        vm->increaseServings();
        vm->setName(QStringLiteral("Renamed"));
        vm->load();
        // The stored 2 servings plus one half step. A second load would have put 2 and the old
        // name back.
        QCOMPARE(vm->quantity(), 2.5);
        QCOMPARE(vm->name(), QStringLiteral("Renamed"));
        // The screen event is tied to the load that took effect, so returning to the page does not
        // count as another visit.
        QCOMPARE(m_events.screens.size(), 1);
    }

    // v: per-serving value, e: excluded calories, n: what the edit page writes.
    void tileWrite_data()
    {
        // The rows follow two rules: shown = max(0, v - e), and stored = v + (n - shownBefore),
        // kept within the range. In the first row 200 - 50 shows 150, writing 180 stores 200 + 30
        // = 230, and 230 - 50 shows 180 again.
        QTest::addColumn<qint64>("v");
        QTest::addColumn<qint64>("e");
        QTest::addColumn<qint64>("n");
        QTest::addColumn<qint64>("shownBefore");
        QTest::addColumn<qint64>("stored");
        QTest::addColumn<qint64>("shownAfter");
        QTest::newRow("excluded stay excluded on top")
            << qint64(200) << qint64(50) << qint64(180) << qint64(150) << qint64(230) << qint64(180);
        // The tile can end up below what was written. 40 - 60 shows 0, writing 30 stores 70, and
        // 70 - 60 shows 10, because the excess exclusion was hidden before.
        QTest::newRow("excluded beyond the value")
            << qint64(40) << qint64(60) << qint64(30) << qint64(0) << qint64(70) << qint64(10);
        QTest::newRow("same value changes nothing")
            << qint64(200) << qint64(50) << qint64(150) << qint64(150) << qint64(200) << qint64(150);
        QTest::newRow("nothing excluded")
            << qint64(300) << qint64(0) << qint64(0) << qint64(300) << qint64(0) << qint64(0);
        // Unlimited, the sum would be 100 + (2147483647 - 90) = 2147483657, beyond a signed 32-bit
        // integer. It is held at the maximum, and the tile shows that less the 10 excluded.
        QTest::newRow("kept within the store's range")
            << qint64(100) << qint64(10) << qint64(2147483647) << qint64(90) << qint64(2147483647)
            << qint64(2147483637);
    }
    void tileWrite()
    {
        QFETCH(qint64, v);
        QFETCH(qint64, e);
        QFETCH(qint64, n);
        QFETCH(qint64, shownBefore);
        QFETCH(qint64, stored);
        QFETCH(qint64, shownAfter);
        // The final false marks the ingredient as left out, so its calories are exactly the
        // excluded amount e.
        Food food = plainFood(v, { fixtureIngredient("left out", e, 3, 4, 5, false) });
        const auto vm = page(food, SetLogPageInitialData { 25, 7, 0, 0, false });
        QCOMPARE(vm->caloriesTile(), shownBefore);
        vm->setCaloriesTile(n);
        QCOMPARE(vm->calories(), stored);
        QCOMPARE(vm->caloriesTile(), shownAfter);
        QCOMPARE(vm->caloriesChange(), 0); // the written tile's badge goes
        QCOMPARE(vm->carbsChange(), 7); // the others stay
        QCOMPARE(vm->carbs(), food.carbs);
        QCOMPARE(vm->quantity(), food.quantity);
        QCOMPARE(vm->ingredients()->excludedCalories(), e);
    }

    void tilesPerNutrient()
    {
        // The ingredient's figures are calories, protein, carbs, fats, so protein comes before
        // carbs, unlike in the tile order. Here 60 carbs less 9 shows 51, and 20 fats less 6 shows
        // 14.
        Food food = plainFood(500, { fixtureIngredient("sauce", 80, 2, 9, 6, false) });
        food.carbs = 60;
        food.protein = 1; // less than excluded: the tile stops at 0
        food.fats = 20;
        const auto vm = page(food);
        QCOMPARE((QList<qint64> { vm->caloriesTile(), vm->carbsTile(), vm->proteinTile(), vm->fatsTile() }),
            (QList<qint64> { 420, 51, 0, 14 }));
        // A write adds the difference to the tile as shown. Protein showed 0, so 1 + (5 - 0) = 6;
        // fats showed 14, so 20 + (30 - 14) = 36.
        vm->setProteinTile(5);
        vm->setFatsTile(30);
        QCOMPARE(vm->protein(), 6);
        QCOMPARE(vm->fats(), 36);
    }

    // Amount left: goal - the day's total + this food's stored total.
    void outOf_data()
    {
        QTest::addColumn<bool>("withFood");
        QTest::addColumn<bool>("withDay");
        QTest::addColumn<qint64>("outOf");
        // The food's stored total is 2 x 250 = 500. That gives 2000 - 1500 + 500 = 1000; without a
        // day summary nothing is taken off, leaving 2500; a new food adds nothing, leaving 500.
        QTest::newRow("stored food, day known") << true << true << qint64(1000);
        QTest::newRow("no day summary") << true << false << qint64(2500);
        QTest::newRow("new food") << false << true << qint64(500);
    }
    void outOf()
    {
        QFETCH(bool, withFood);
        QFETCH(bool, withDay);
        QFETCH(qint64, outOf);
        // Declared before the page, which receives its address, so it is destroyed after it.
        Preferences preferences;
        preferences.setCalorieGoal(2000);
        Food food = plainFood(250);
        food.quantity = 2;
        food.ingredients.reset();
        auto vm = page(withFood ? std::optional<Food>(food) : std::nullopt);
        vm->setProperty("preferences", QVariant::fromValue(&preferences));
        vm->setDayTotals(withDay ? std::optional(FoodDayTotals { 1500, 0, 0, 0 }) : std::nullopt);
        QCOMPARE(vm->caloriesOutOf(), outOf);
        // Edits on the page do not move it: it counts the food as stored.
        vm->increaseServings();
        vm->setCaloriesTile(900);
        QCOMPARE(vm->caloriesOutOf(), outOf);
    }

    // The amount added back leaves out excluded ingredients. Adding the full 1.5 x 45 carbs would
    // give 58 left instead of 28.
    void outOfCountsExcludedIngredientsAsStored()
    {
        Preferences preferences;
        preferences.setCarbsGoal(90);
        Food food = plainFood(250, { fixtureIngredient("bun", 100, 3, 20, 2, false) });
        food.carbs = 45;
        food.quantity = 1.5;
        auto vm = page(food);
        vm->setProperty("preferences", QVariant::fromValue(&preferences));
        vm->setDayTotals(FoodDayTotals { 0, 100, 0, 0 });
        QCOMPARE(vm->carbsOutOf(), 90 - 100 + 38); // 1.5 x 45 - 1.5 x 20 = 37.5, rounded up
    }

    // Excluding an ingredient lowers every tile by its amount and clears all four badges;
    // adding it back restores the tiles, not the badges.
    void ingredientToggle()
    {
        // The oil has no carbs or protein, so leaving it out moves only two tiles: 600 - 120 = 480
        // calories and 25 - 14 = 11 fats.
        Food food = plainFood(
            600, { fixtureIngredient("rice", 200, 4, 45, 1), fixtureIngredient("oil", 120, 0, 0, 14) });
        food.carbs = 80;
        food.protein = 30;
        food.fats = 25;
        const auto vm = page(food, SetLogPageInitialData { 10, 10, 10, 10, false });
        // Created after page() has loaded, so signals from loading are not counted and only the
        // toggle can satisfy the check.
        QSignalSpy changed(vm.get(), &SetLogViewModel::stateChanged);
        vm->toggleIngredient(1);
        QCOMPARE((QList<qint64> { vm->caloriesTile(), vm->carbsTile(), vm->proteinTile(), vm->fatsTile() }),
            (QList<qint64> { 480, 80, 30, 11 }));
        QCOMPARE((QList<qint64> {
                     vm->caloriesChange(), vm->carbsChange(), vm->proteinChange(), vm->fatsChange() }),
            (QList<qint64> { 0, 0, 0, 0 }));
        QCOMPARE(vm->calories(), 600); // the per-serving value is never lowered
        QVERIFY(changed.count() > 0);
        vm->toggleIngredient(1);
        QCOMPARE(vm->caloriesTile(), 600);
        QCOMPARE(vm->caloriesChange(), 0);
    }

    void bookmarkToggle()
    {
        const auto vm = page(loggedFood());
        vm->toggleBookmark();
        QVERIFY(vm->isBookmarked());
        // Comparing the whole list also shows that loading the page gave no haptic of its own.
        QCOMPARE(m_haptics.feedbacks(), QList<Haptics::Feedback> { Haptics::SuccessNotification });
        vm->toggleBookmark();
        QVERIFY(!vm->isBookmarked());
        QCOMPARE(m_haptics.feedbacks().last(), Haptics::LightImpact);
    }

    // At a quarter, minus has nowhere to go, yet each press must still be felt: two presses, an
    // unchanged count and two light impacts.
    void stepperGivesAHapticEvenWhenStuck()
    {
        Food food = loggedFood();
        food.quantity = 0.25;
        const auto vm = page(food);
        vm->decreaseServings();
        vm->decreaseServings();
        QCOMPARE(vm->quantity(), 0.25);
        QCOMPARE(vm->servingText(), QStringLiteral("¼"));
        QCOMPARE(m_haptics.countOf(Haptics::LightImpact), 2);
    }

    // The suffix after the name, and the count as a screen reader says it: one serving or
    // a part of one in the singular, every other count in the plural.
    void titleAndSuffix_data()
    {
        // The suffix is laid out for every count but shown only above one serving, so the text and
        // its visibility are checked separately.
        QTest::addColumn<double>("quantity");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("said");
        QTest::newRow("one serving: laid out, hidden")
            << 1.0 << QStringLiteral(" x2") << false << "1 serving";
        QTest::newRow("half: hidden") << 0.5 << QStringLiteral(" x½") << false << "½ serving";
        QTest::newRow("a third") << 1.0 / 3.0 << QStringLiteral(" x⅓") << false << "⅓ serving";
        QTest::newRow("a quarter") << 0.25 << QStringLiteral(" x¼") << false << "¼ serving";
        // Below one, the singular goes with counts that have a fraction character. 0.75 is written
        // as a decimal and takes the plural.
        QTest::newRow("three quarters, a decimal")
            << 0.75 << QStringLiteral(" x0.75") << false << "0.75 servings";
        QTest::newRow("two: shown") << 2.0 << QStringLiteral(" x2") << true << "2 servings";
        QTest::newRow("one and a half: shown") << 1.5 << QStringLiteral(" x1.5") << true << "1.5 servings";
    }
    void titleAndSuffix()
    {
        QFETCH(double, quantity);
        QFETCH(QString, suffix);
        QFETCH(bool, shown);
        QFETCH(QString, said);
        Food food = loggedFood();
        food.quantity = quantity;
        const auto vm = page(food);
        QCOMPARE(vm->suffixText(), suffix);
        QCOMPARE(vm->suffixShown(), shown);
        QCOMPARE(vm->servingsSaid(), said);
    }

    // What Save stores: the page's values over the food it opened with. An edited entry
    // keeps its id, date, photo, ratio, links and barcode.
    void makesEditedFood()
    {
        const Food food = loggedFood();
        const auto vm = page(food);
        vm->setName(QStringLiteral("Two beers"));
        // Must come before the carbs write, which is measured against the tile as shown at that
        // moment. In the other order the stored carbs would be 30 + (10 - 30) = 10 instead of 22.
        vm->toggleIngredient(0);
        vm->setCarbsTile(10);
        vm->decreaseServings();
        vm->toggleBookmark();
        // Returns the food as a value. No store was given to this page, so what is checked below
        // is the built food, not a row read back.
        const Food made = vm->makeFood();
        QCOMPARE(made.id, food.id);
        QCOMPARE(made.date, food.date);
        QCOMPARE(made.image, food.image);
        QCOMPARE(made.ethanolCarbRatio, food.ethanolCarbRatio);
        QCOMPARE(made.barcode, food.barcode);
        QCOMPARE(made.isOriginal, true);
        QCOMPARE(made.originalId, food.originalId);
        QCOMPARE(made.name, QStringLiteral("Two beers"));
        QCOMPARE(made.quantity, 1.5);
        // Leaving out an ingredient does not lower the per-serving calories. It stays in the list
        // marked as not added, which is why both entries are still there.
        QCOMPARE(made.servingCalories, 250);
        QCOMPARE(made.carbs, 22); // 30 - 12 excluded shown 18, written 10: 30 + (10 - 18)
        QCOMPARE(made.ingredients->size(), 2);
        QCOMPARE(made.ingredients->at(0).isAdded, false);
        QVERIFY(made.isBookmarked);
        // Turning the bookmark on sets the flag alone; the built food carries no bookmark date.
        QVERIFY(!made.bookmarkedDate);
        QVERIFY(!made.isForEdtingSavedFood);
    }

    void makesNewFood_data()
    {
        QTest::addColumn<int>("dayOffset");
        QTest::addColumn<QDateTime>("date");
        QTest::newRow("today: now") << 0 << fixtureNow();
        // The expected date is written out and must stay the day before fixtureNow(). An earlier
        // day has no current time, so the entry goes to its last minute.
        QTest::newRow("yesterday: 23:59")
            << -1 << QDateTime(QDate(2026, 12, 13), QTime(23, 59), QTimeZone::utc());
    }
    void makesNewFood()
    {
        QFETCH(int, dayOffset);
        QFETCH(QDateTime, date);
        // Created before the page that is handed its address, so it outlives the page.
        SelectedDayModel day;
        day.setDayOffset(dayOffset);
        const auto vm = page(std::nullopt);
        vm->setProperty("selectedDay", QVariant::fromValue(&day));
        const Food first = vm->makeFood();
        QCOMPARE(first.date, date);
        QVERIFY(first.isOriginal);
        QVERIFY(!first.image && !first.barcode && !first.healthRating && !first.originalId);
        QCOMPARE(first.quantity, 1.0);
        QVERIFY(vm->makeFood().id != first.id); // each new food made has its own id
    }

    void offersFixResults_data()
    {
        QTest::addColumn<int>("kind"); // 0 new, 1 logged original, 2 copy, 3 saved food being edited
        QTest::addColumn<bool>("offered");
        QTest::newRow("new food") << 0 << false;
        QTest::newRow("logged original") << 1 << true;
        // A copy is a logged entry too; its corrected result follows the bookmark rule.
        QTest::newRow("logged copy of a saved food") << 2 << true;
        QTest::newRow("saved food being edited") << 3 << false;
    }
    void offersFixResults()
    {
        QFETCH(int, kind);
        QFETCH(bool, offered);
        // Kind 0 matches none of the conditions below and leaves this empty, which is how a new
        // food is opened.
        std::optional<Food> food;
        if (kind == 1)
            food = loggedFood();
        if (kind == 2)
            food = copyFood(QUuid::createUuid());
        // Built like kind 2 apart from the flag, so the differing answers show that the flag
        // decides, not the link to a saved food.
        if (kind == 3) {
            food = copyFood(QUuid::createUuid());
            food->isForEdtingSavedFood = true;
        }
        QCOMPARE(page(food)->offersFixResults(), offered);
    }

    void sharePreviewIsTheEditedFood()
    {
        const auto vm = page(loggedFood());
        QSignalSpy requested(vm.get(), &SetLogViewModel::shareRequested);
        // Renamed before sharing, so the preview can pass only if it is built from the page's
        // current state and not from the loaded food.
        vm->setName(QStringLiteral("Shared"));
        vm->share();
        QVERIFY(vm->showingShareSheet());
        QCOMPARE(requested.count(), 1);
        // The first emission's first argument is the preview map.
        const QVariantMap preview = requested.first().first().toMap();
        QCOMPARE(preview.value("name").toString(), QStringLiteral("Shared"));
        // Calories are per serving and the count travels beside them, so the receiver of the
        // preview has to multiply: 250 and 2, not 500.
        QCOMPARE(preview.value("calories").toLongLong(), 250);
        QCOMPARE(preview.value("quantity").toDouble(), 2.0);
        QCOMPARE(preview.value("healthScore").toLongLong(), 4);
        vm->closeShareSheet();
        QVERIFY(!vm->showingShareSheet());
    }
};

// Unlike the guiless variant, this main creates a GUI or widgets application when the test is
// linked with those modules. The moc include below must stay, since the Q_OBJECT class lives in
// this .cpp file.
QTEST_MAIN(TestSetLogViewModel)
#include "tst_setlogviewmodel.moc"
