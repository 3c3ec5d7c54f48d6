#include "FoodPageFixture.h"
#include "StoreFixtures.h"
#include "platform/Shared.h"
#include "store/Entities.h"
#include "store/Persistence.h"

#include "food/SetLogViewModel.h"
#include "model/SavedFood.h"
#include "services/AppEnvironment.h"
#include "store/CopyLogActions.h"
#include "store/EntityConversions.h"
#include "store/FoodActionsCoreData.h"
#include "store/SavedFoodActions.h"
#include "ui/PathModel.h"

#include "food/FoodRoutes.h"

#include <QRegularExpression>
#include <QTest>

// What the detail page stores: Save for each kind of food, Delete, and the clean-up when
// the page leaves the stack, on a real (in-memory) store.
class TestSetLogSaving : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ScopedStore> m_store;
    std::unique_ptr<FixedClock> m_clock;
    std::unique_ptr<ScopedClock> m_scopedClock;
    Haptics m_haptics;
    EventLog m_events;
    AppEnvironment m_environment;
    PathModel m_path;

    std::unique_ptr<SetLogViewModel> page(const std::optional<Food> &food, int numPagesToPop = 1)
    {
        auto vm = std::make_unique<SetLogViewModel>();
        vm->setEnvironment(&m_environment);
        vm->setStore(&m_store->controller());
        vm->setOriginalFood(food);
        vm->setProperty("numPagesToPop", numPagesToPop);
        vm->setProperty("pathModel", QVariant::fromValue(&m_path));
        vm->load();
        return vm;
    }

    std::optional<Food> storedFood(const QUuid &id)
    {
        const FoodEntityPtr row = CopyLogActions::fetchFoodEntity(m_store->controller(), id);
        return row ? EntityConversions::food(*row) : std::nullopt;
    }
    QList<SavedFood> savedFoods()
    {
        return EntityConversions::savedFoods(
            m_store->context().fetch<SavedFoodEntity>(SavedFoodEntity::fetchRequest()));
    }

    // A logged original, bookmarked, with its saved food and one logged copy.
    struct Family
    {
        Food original;
        SavedFood saved;
        Food copy;
    };
    // withIngredients false: the original was logged without an ingredient list, so its
    // saved food and the copy have none either.
    Family storeFamily(bool withIngredients = true)
    {
        Family f;
        f.original = loggedFood();
        if (!withIngredients)
            f.original.ingredients.reset();
        f.original.isBookmarked = true;
        FoodActionsCoreData::addFood(m_store->controller(), f.original);
        FoodActionsCoreData::updateFood(m_store->controller(), f.original.id,
            f.original); // marks it and makes the saved food
        f.saved = savedFoods().first();
        f.copy = Food::fromSavedFood(f.saved, false, fixtureNow());
        CopyLogActions::insertFoodEntity(m_store->controller(), f.copy);
        return f;
    }

    // Opens a saved food for editing as the saved-foods list does.
    static Food editingFood(const SavedFood &saved)
    {
        Food food = Food::fromSavedFood(saved, true);
        food.isForEdtingSavedFood = true;
        return food;
    }

    void pushPages(int n)
    {
        for (int i = 0; i < n; ++i)
            m_path.append(NilFood {});
    }

private slots:
    void init()
    {
        m_store = std::make_unique<ScopedStore>();
        m_clock = std::make_unique<FixedClock>(fixtureNow(), QTimeZone::utc());
        // The selected day and the time formats still read the installed clock.
        m_scopedClock = std::make_unique<ScopedClock>(m_clock.get());
        m_environment.haptics = &m_haptics;
        m_environment.analytics = &m_events;
        m_environment.clock = m_clock.get();
        m_haptics.clear();
        m_events.events.clear();
        m_path.clear();
    }
    void cleanup()
    {
        m_scopedClock.reset();
        m_clock.reset();
        m_store.reset();
    }

    void savesNewFood_data()
    {
        QTest::addColumn<bool>("bookmarked");
        QTest::addColumn<QStringList>("events");
        QTest::newRow("plain") << false << QStringList { "food_logged_manually" };
        QTest::newRow("bookmarked") << true << QStringList { "food_saved", "food_logged_manually" };
    }
    void savesNewFood()
    {
        QFETCH(bool, bookmarked);
        QFETCH(QStringList, events);
        pushPages(1);
        const auto vm = page(std::nullopt);
        vm->setName(QStringLiteral("Toast"));
        vm->setCaloriesTile(180);
        if (bookmarked)
            vm->toggleBookmark();
        vm->save();

        QCOMPARE(m_events.events, events);
        QCOMPARE(m_store->rows("FoodEntity"), 1);
        const Food stored
            = EntityConversions::foods(m_store->context().fetch<FoodEntity>(FoodEntity::fetchRequest()))
                  .first();
        QCOMPARE(stored.name, QStringLiteral("Toast"));
        QCOMPARE(stored.servingCalories, 180);
        QCOMPARE(stored.date, fixtureNow());
        QVERIFY(stored.isOriginal);
        QVERIFY(!stored.image && !stored.barcode && !stored.healthRating);
        // The bookmark is kept, with its saved food: a bookmark is never announced and then dropped.
        QCOMPARE(stored.isBookmarked, bookmarked);
        QCOMPARE(savedFoods().size(), bookmarked ? 1 : 0);
        if (bookmarked)
            QCOMPARE(savedFoods().first().originalId, std::optional(stored.id));
        QCOMPARE(m_path.count(), 0);
        QCOMPARE(m_haptics.countOf(Haptics::LightImpact), 1);
    }

    void savesLoggedOriginal_data()
    {
        QTest::addColumn<bool>("wasBookmarked");
        QTest::addColumn<bool>("bookmarked");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<int>("savedFoods");
        QTest::newRow("bookmark turned on")
            << false << true << QStringList { "food_saved", "food_edited" } << 1;
        QTest::newRow("bookmark stays on") << true << true << QStringList { "food_edited" } << 1;
        QTest::newRow("bookmark stays off") << false << false << QStringList { "food_edited" } << 0;
        QTest::newRow("bookmark turned off") << true << false << QStringList { "food_edited" } << 0;
    }
    void savesLoggedOriginal()
    {
        QFETCH(bool, wasBookmarked);
        QFETCH(bool, bookmarked);
        QFETCH(QStringList, events);
        QFETCH(int, savedFoods);
        Food food = loggedFood();
        food.isBookmarked = wasBookmarked;
        FoodActionsCoreData::addFood(m_store->controller(), food);
        FoodActionsCoreData::updateFood(m_store->controller(), food.id, food);
        const auto vm = page(food);
        vm->setName(QStringLiteral("Edited"));
        if (wasBookmarked != bookmarked)
            vm->toggleBookmark();
        vm->save();

        QCOMPARE(m_events.events, events);
        const auto stored = storedFood(food.id);
        QVERIFY(stored);
        QCOMPARE(stored->name, QStringLiteral("Edited"));
        QCOMPARE(stored->date, food.date);
        QCOMPARE(stored->image, food.image);
        QCOMPARE(stored->ethanolCarbRatio, food.ethanolCarbRatio);
        QCOMPARE(stored->barcode, food.barcode); // an edit keeps the product's barcode
        QCOMPARE(stored->isBookmarked, bookmarked);
        QCOMPARE(this->savedFoods().size(), savedFoods);
    }

    void savesCopyOfSavedFood()
    {
        const Family f = storeFamily();
        const auto vm = page(f.copy);
        vm->setCaloriesTile(999);
        vm->increaseServings(); // the copy's serving count is always written
        vm->save();
        QVERIFY(m_events.events.isEmpty());
        const auto stored = storedFood(f.copy.id);
        QVERIFY(stored);
        QCOMPARE(stored->servingCalories, 999);
        QCOMPARE(stored->quantity, f.copy.quantity + 0.5);
        QCOMPARE(savedFoods().size(), 1);
    }

    // What the user eats is personal: saving an edit or a copy logs that it happened,
    // never the food's name or figures.
    void savingLogsNoFoodContents_data()
    {
        QTest::addColumn<bool>("copy");
        QTest::newRow("logged original") << false;
        QTest::newRow("copy of a saved food") << true;
    }
    void savingLogsNoFoodContents()
    {
        QFETCH(bool, copy);
        Food food;
        if (copy) {
            food = storeFamily().copy;
        } else {
            food = loggedFood();
            FoodActionsCoreData::addFood(m_store->controller(), food);
        }
        const auto vm = page(food);
        vm->setName(QStringLiteral("Secret stew"));
        vm->setCaloriesTile(987);
        LogCapture log;
        vm->save();

        QVERIFY(storedFood(food.id));
        QCOMPARE(storedFood(food.id)->servingCalories, 987);
        bool redacted = false;
        for (const QString &line : log.lines()) {
            for (const QString &personal : { food.name, QStringLiteral("Secret stew") })
                QVERIFY2(!line.contains(personal), qPrintable(line));
            QVERIFY2(!line.contains(QRegularExpression(QStringLiteral("\\b987\\b"))), qPrintable(line));
            redacted = redacted || line.contains(QStringLiteral("<redacted>"));
        }
        QVERIFY(redacted);
    }

    void savesSavedFoodBeingEdited_data()
    {
        QTest::addColumn<bool>("keepBookmark");
        QTest::newRow("bookmark on: rewritten") << true;
        QTest::newRow("bookmark off: removed") << false;
    }
    void savesSavedFoodBeingEdited()
    {
        QFETCH(bool, keepBookmark);
        const Family f = storeFamily();
        const auto vm = page(editingFood(f.saved));
        vm->setName(QStringLiteral("Better name"));
        if (!keepBookmark)
            vm->toggleBookmark();
        vm->save();
        QVERIFY(m_events.events.isEmpty());
        const QList<SavedFood> saved = savedFoods();
        QCOMPARE(saved.size(), keepBookmark ? 1 : 0);
        if (keepBookmark) {
            QCOMPARE(saved.first().id, f.saved.id);
            QCOMPARE(saved.first().name, std::optional<QString>(QStringLiteral("Better name")));
        }
        // No logged entry changes its values; with the saved food gone, the original and
        // its copy are no longer marked as saved.
        QCOMPARE(storedFood(f.original.id)->name, f.original.name);
        QCOMPARE(storedFood(f.copy.id)->name, f.copy.name);
        QCOMPARE(storedFood(f.original.id)->isBookmarked, keepBookmark);
        QCOMPARE(storedFood(f.copy.id)->isBookmarked, keepBookmark);
    }

    // Saving the copy later (renamed, bookmark as the page shows it) does not bring back
    // a saved food removed while it was being edited.
    void renamedCopyAfterSavedFoodRemovedStaysUnsaved()
    {
        const Family f = storeFamily();
        const auto editing = page(editingFood(f.saved));
        editing->toggleBookmark();
        editing->save();
        const auto copyPage = page(*storedFood(f.copy.id));
        QVERIFY(!copyPage->isBookmarked());
        copyPage->setName(QStringLiteral("Renamed"));
        copyPage->save();
        QVERIFY(savedFoods().isEmpty());
        QCOMPARE(storedFood(f.copy.id)->name, QStringLiteral("Renamed"));
        QVERIFY(!storedFood(f.copy.id)->isBookmarked);
    }

    // The serving count is the one edit a bookmarked copy keeps without detaching, also
    // when its row has no ingredient list (the page shows and hands back an empty one).
    void copyWithOnlyServingsChangedKeepsThem_data()
    {
        QTest::addColumn<bool>("withIngredients");
        QTest::newRow("with an ingredient list") << true;
        QTest::newRow("without an ingredient list") << false;
    }
    void copyWithOnlyServingsChangedKeepsThem()
    {
        QFETCH(bool, withIngredients);
        const Family f = storeFamily(withIngredients);
        QCOMPARE(storedFood(f.copy.id)->ingredients.has_value(), withIngredients);
        const auto vm = page(*storedFood(f.copy.id));
        vm->increaseServings();
        vm->save();
        const auto stored = storedFood(f.copy.id);
        QCOMPARE(stored->quantity, f.copy.quantity + 0.5);
        QVERIFY(stored->isBookmarked);
        QVERIFY(!stored->isOriginal);
        QCOMPARE(stored->originalId, std::optional<QUuid>(f.original.id));
        QCOMPARE(savedFoods().size(), 1);
        QCOMPARE(savedFoods().first().quantity, f.saved.quantity);
    }

    // A store that refuses the write: the page stays open with the reason, nothing of the
    // edit is stored, no event claims it was, and Save works once the store accepts it.
    void refusedSaveKeepsThePage_data()
    {
        QTest::addColumn<int>("kind"); // 0 new, 1 logged original, 2 copy, 3 saved food being edited
        QTest::addColumn<QString>("refused");
        QTest::newRow("new food") << 0 << "INSERT ON FoodEntity";
        QTest::newRow("logged original") << 1 << "UPDATE ON FoodEntity";
        QTest::newRow("copy of a saved food") << 2 << "UPDATE ON FoodEntity";
        QTest::newRow("saved food being edited") << 3 << "UPDATE ON SavedFoodEntity";
    }
    void refusedSaveKeepsThePage()
    {
        QFETCH(int, kind);
        QFETCH(QString, refused);
        const Family f = storeFamily();
        pushPages(2);
        std::optional<Food> food;
        if (kind == 1)
            food = f.original;
        if (kind == 2)
            food = f.copy;
        if (kind == 3)
            food = editingFood(f.saved);
        const auto vm = page(food);
        vm->setName(QStringLiteral("Edited"));
        QVERIFY(m_store->exec(QStringLiteral("CREATE TRIGGER refuse BEFORE %1 BEGIN "
                                             "SELECT RAISE(ABORT, 'database or disk is full'); END")
                                  .arg(refused)));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Error saving food: .*disk is full"));
        vm->save();
        QCOMPARE(m_path.count(), 2);
        QVERIFY(vm->storeError().contains(QStringLiteral("disk is full")));
        QVERIFY(m_events.events.isEmpty());
        QCOMPARE(m_store->rows("FoodEntity"), 2);
        QCOMPARE(storedFood(f.original.id)->name, f.original.name);
        QCOMPARE(storedFood(f.copy.id)->name, f.copy.name);
        QCOMPARE(savedFoods(), QList<SavedFood> { f.saved });

        QVERIFY(m_store->exec(QStringLiteral("DROP TRIGGER refuse")));
        vm->save();
        QVERIFY(vm->storeError().isEmpty());
        QCOMPARE(m_path.count(), 1);
    }

    void refusedDeleteKeepsThePage()
    {
        const Family f = storeFamily();
        pushPages(2);
        const auto vm = page(f.original);
        QVERIFY(m_store->exec(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON FoodEntity BEGIN "
                                             "SELECT RAISE(ABORT, 'database or disk is full'); END")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Error saving food: .*disk is full"));
        vm->deleteFood();
        QCOMPARE(m_path.count(), 2);
        QVERIFY(!vm->storeError().isEmpty());
        QVERIFY(storedFood(f.original.id));
    }

    void leavesByPoppingPages_data()
    {
        QTest::addColumn<int>("numPagesToPop");
        QTest::addColumn<int>("left");
        QTest::newRow("this page") << 1 << 3;
        QTest::newRow("three pages") << 3 << 1;
    }
    void leavesByPoppingPages()
    {
        QFETCH(int, numPagesToPop);
        QFETCH(int, left);
        pushPages(4);
        page(std::nullopt, numPagesToPop)->save();
        QCOMPARE(m_path.count(), left);
    }

    void deletes_data()
    {
        QTest::addColumn<int>("kind"); // 0 new, 1 logged original, 2 saved food being edited
        QTest::newRow("new food: only closes") << 0;
        QTest::newRow("logged food") << 1;
        QTest::newRow("saved food being edited") << 2;
    }
    void deletes()
    {
        QFETCH(int, kind);
        const Family f = storeFamily();
        pushPages(2);
        std::optional<Food> food;
        if (kind == 1)
            food = f.copy;
        if (kind == 2)
            food = editingFood(f.saved);
        page(food)->deleteFood();
        QCOMPARE(m_path.count(), 1);
        QCOMPARE(bool(storedFood(f.copy.id)), kind != 1);
        // Deleting a saved food being edited takes it off the list and unmarks the
        // original and its copies, as the list's delete does.
        QCOMPARE(savedFoods().size(), kind == 2 ? 0 : 1);
        QCOMPARE(storedFood(f.original.id)->isBookmarked, kind != 2);
        QCOMPARE(storedFood(f.copy.id).value_or(Food {}).isBookmarked, kind == 0);
        QCOMPARE(m_store->rows("FoodEntity"), kind == 1 ? 1 : 2);
    }

    // Only the clean-up of a popped page removes a saved food whose bookmark was turned
    // off; saving with the bookmark on keeps it, and the clean-up runs once.
    void cleanUpOfSavedFood_data()
    {
        QTest::addColumn<bool>("turnOff");
        QTest::addColumn<int>("savedAfter");
        QTest::newRow("bookmark turned off") << true << 0;
        QTest::newRow("bookmark kept") << false << 1;
    }
    void cleanUpOfSavedFood()
    {
        QFETCH(bool, turnOff);
        QFETCH(int, savedAfter);
        const Family f = storeFamily();
        const auto vm = page(editingFood(f.saved));
        if (turnOff)
            vm->toggleBookmark();
        QCOMPARE(savedFoods().size(), 1); // nothing happens while the page is open
        vm->cleanUp();
        QCOMPARE(savedFoods().size(), savedAfter);
        // A removed saved food leaves its original and copy unmarked.
        QCOMPARE(storedFood(f.original.id)->isBookmarked, savedAfter == 1);
        QCOMPARE(storedFood(f.copy.id)->isBookmarked, savedAfter == 1);
        vm->cleanUp();
        QCOMPARE(m_store->rows("FoodEntity"), 2);
    }
};

QTEST_MAIN(TestSetLogSaving)
#include "tst_setlogsaving.moc"
