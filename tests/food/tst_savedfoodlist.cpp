/*
 * Checks the saved-foods list model, and the actions behind choosing a food, against a store that
 * executes real SQL. Tests put rows in through the store's action classes, hand the view model its
 * environment and then the store, and compare the list with the tables afterwards. Time is fixed:
 * a fixed UTC clock is installed and also handed over in the environment, since the order of the
 * list depends on the clock's zone. Failures come from SQL triggers that refuse one kind of
 * statement, which shows whether a partly finished action is taken back.
 */
#include "FoodPageFixture.h"
#include "StoreFixtures.h"
#include "platform/Shared.h"
#include "store/Entities.h"
#include "store/Persistence.h"

#include "food/FoodRoutes.h"
#include "food/SavedFoodListViewModel.h"
#include "services/AppEnvironment.h"
#include "store/CopyLogActions.h"
#include "store/EntityConversions.h"
#include "store/FoodActionsCoreData.h"
#include "store/SavedFoodActions.h"
#include "ui/PathModel.h"

#include <QSignalSpy>
#include <QTest>

// The saved-foods list: its time-of-day order, delete, and following the store.
class TestSavedFoodList : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ScopedStore> m_store;
    std::unique_ptr<FixedClock> m_clock;
    std::unique_ptr<ScopedClock> m_scopedClock;
    AppEnvironment m_environment;

    // Sets both ids, because the list deletes nothing that lacks one of them; deleteNeedsBothIds
    // clears them again one at a time. A missing date makes an undated bookmark.
    static SavedFood saved(const QString &name, const std::optional<QDateTime> &when)
    {
        SavedFood food;
        food.id = QUuid::createUuid();
        food.originalId = QUuid::createUuid();
        food.name = name;
        food.bookmarkedDate = when;
        food.servingCalories = 100;
        food.quantity = 1;
        return food;
    }
    // A moment in December 2026, in UTC like the fixed clock, so the hour given here is the hour
    // the list sorts by unless a test hands it another zone.
    static QDateTime at(int day, int hour, int minute = 0, int second = 0)
    {
        return QDateTime(QDate(2026, 12, day), QTime(hour, minute, second), QTimeZone::utc());
    }
    static QStringList names(const QList<SavedFood> &foods)
    {
        QStringList out;
        for (const SavedFood &f : foods)
            out.append(f.nameText());
        return out;
    }
    static Food foodRow(bool bookmarked, const std::optional<QUuid> &originalId = std::nullopt)
    {
        // Takes the fixture's logged food but gives it a new id, so that several rows can be
        // stored side by side. Without an originalId the row is an original, with one it is a
        // copy.
        Food food = loggedFood();
        food.id = QUuid::createUuid();
        food.isBookmarked = bookmarked;
        food.isOriginal = !originalId;
        food.originalId = originalId;
        return food;
    }

private slots:
    void init()
    {
        m_store = std::make_unique<ScopedStore>();
        m_clock = std::make_unique<FixedClock>(fixtureNow(), QTimeZone::utc());
        // The row times are still formatted in the installed clock's zone.
        m_scopedClock = std::make_unique<ScopedClock>(m_clock.get());
        m_environment.clock = m_clock.get();
    }
    void cleanup()
    {
        // The scoped clock was given the address of m_clock, so it has to go before the clock
        // does.
        m_scopedClock.reset();
        m_clock.reset();
        m_store.reset();
    }

    // The time of day orders the list; the day plays no part; equal times keep the older
    // bookmark first; a food without a bookmark date goes last.
    void timeOfDayOrder_data()
    {
        QTest::addColumn<QList<SavedFood>>("stored");
        QTest::addColumn<QStringList>("order");
        // In each row the foods are stored in exactly the reverse of the expected order, so a list
        // that merely kept the order of insertion would fail.
        QTest::newRow("Monday 08:00 after Tuesday 07:00") << QList<SavedFood> { saved("monday", at(7, 8)),
            saved("tuesday", at(8, 7)) } << QStringList { "tuesday", "monday" };
        // Both were bookmarked at 09:15:30, so the full date decides: 3 December comes before 10
        // December.
        QTest::newRow("same time: older first") << QList<SavedFood> { saved("newer", at(10, 9, 15, 30)),
            saved("older", at(3, 9, 15, 30)) } << QStringList { "older", "newer" };
        QTest::newRow("seconds count")
            << QList<SavedFood> { saved("b", at(5, 12, 0, 2)), saved("a", at(9, 12, 0, 1)) }
            << QStringList { "a", "b" };
        // 00:01 on the 2nd comes before 23:59 on the 1st, and the undated food goes last although
        // it was stored first.
        QTest::newRow("no date last") << QList<SavedFood> { saved("undated", std::nullopt),
            saved("late", at(1, 23, 59)), saved("early", at(2, 0, 1)) }
                                      << QStringList { "early", "late", "undated" };
    }
    void timeOfDayOrder()
    {
        QFETCH(QList<SavedFood>, stored);
        QFETCH(QStringList, order);
        for (const SavedFood &food : stored)
            SavedFoodActions::addSavedFood(m_store->controller(), food);
        SavedFoodListViewModel vm;
        vm.setEnvironment(&m_environment);
        vm.setStore(&m_store->controller());
        QCOMPARE(names(vm.foods()), order);
        QCOMPARE(vm.rowCount(), order.size());
        QCOMPARE(vm.data(vm.index(0), SavedFoodListViewModel::NameRole).toString(), order.first());
    }

    // The time of day is read in the zone of the clock the list is handed.
    void orderFollowsTheHandedClock()
    {
        SavedFoodActions::addSavedFood(m_store->controller(), saved("morning utc", at(3, 9)));
        SavedFoodActions::addSavedFood(m_store->controller(), saved("evening utc", at(4, 20)));
        const QTimeZone east(10 * 3600);
        // The clock and the environment are declared before the view model, which gets a pointer
        // to them, so they are destroyed after it.
        FixedClock eastClock(fixtureNow(), east);
        AppEnvironment environment;
        environment.clock = &eastClock;
        SavedFoodListViewModel vm;
        vm.setEnvironment(&environment);
        vm.setStore(&m_store->controller());
        // 20:00 UTC is 06:00 at UTC+10; 09:00 UTC is 19:00.
        QCOMPARE(names(vm.foods()), QStringList({ "evening utc", "morning utc" }));
        // Handing over another environment sorts the list again without setting the store a second
        // time.
        vm.setEnvironment(&m_environment);
        QCOMPARE(names(vm.foods()), QStringList({ "morning utc", "evening utc" }));
    }

    // Delete takes the saved food off and unmarks the food it was saved from and every
    // copy of it; other foods keep their marks.
    void deleteUnmarksOriginalAndCopies()
    {
        Food original = foodRow(true);
        FoodActionsCoreData::addFood(m_store->controller(), original);
        // Storing the bookmarked food and then updating it leaves a saved food in the store, which
        // is fetched next. It has to be fetched before the second food is stored: as long as there
        // is one row, first() can only be the right one.
        FoodActionsCoreData::updateFood(m_store->controller(), original.id, original);
        const SavedFood savedFood = EntityConversions::savedFoods(
            m_store->context().fetch<SavedFoodEntity>(SavedFoodEntity::fetchRequest()))
                                        .first();
        // The copy is linked to its original through the saved food, and that link is how a delete
        // finds it.
        const Food copy = Food::fromSavedFood(savedFood, false, fixtureNow());
        CopyLogActions::insertFoodEntity(m_store->controller(), copy);
        Food other = foodRow(true);
        FoodActionsCoreData::addFood(m_store->controller(), other);
        FoodActionsCoreData::updateFood(m_store->controller(), other.id, other);

        SavedFoodListViewModel vm;
        vm.setEnvironment(&m_environment);
        vm.setStore(&m_store->controller());
        // Two and not three: the original and the other food each have a saved food, while the
        // logged copy adds none.
        QCOMPARE(vm.count(), 2);
        // Looked up by value, since the row depends on the sorting and not on the order of
        // storing.
        const int row = vm.foods().indexOf(savedFood);
        QVERIFY(row >= 0);
        vm.removeAt(row);
        QCOMPARE(vm.count(), 1);
        QVERIFY(!vm.foods().contains(savedFood));
        // Reads the mark from the store at each call, so it shows the state after the delete and
        // not that of the local Food values. The id must exist, as the result is dereferenced.
        auto bookmarked = [this](const QUuid &id) {
            return CopyLogActions::fetchFoodEntity(m_store->controller(), id)->isBookmarked;
        };
        QVERIFY(!bookmarked(original.id));
        QVERIFY(!bookmarked(copy.id));
        QVERIFY(bookmarked(other.id));
    }

    // A delete the store refuses part-way (the saved food goes, clearing the copies'
    // marks is refused): the list says why and keeps the food, and the saved food and
    // every mark stay as they were.
    void refusedDeleteChangesNothing()
    {
        Food original = foodRow(true);
        FoodActionsCoreData::addFood(m_store->controller(), original);
        FoodActionsCoreData::updateFood(m_store->controller(), original.id, original);
        const SavedFood savedFood = EntityConversions::savedFoods(
            m_store->context().fetch<SavedFoodEntity>(SavedFoodEntity::fetchRequest()))
                                        .first();
        const Food copy = Food::fromSavedFood(savedFood, false, fixtureNow());
        CopyLogActions::insertFoodEntity(m_store->controller(), copy);

        SavedFoodListViewModel vm;
        vm.setEnvironment(&m_environment);
        vm.setStore(&m_store->controller());
        // Refuses only updates of rows with an originalId. The original has none and its own
        // update would pass, so the delete fails after part of its work is done, and the checks
        // below can tell a full undo from a partial one.
        QVERIFY(m_store->exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON FoodEntity "
                                             "WHEN NEW.originalId IS NOT NULL BEGIN "
                                             "SELECT RAISE(ABORT, 'database or disk is full'); END")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Error deleting saved food: .*disk is full"));
        // One saved food is stored, so row 0 is the right one both here and in the second attempt.
        vm.removeAt(0);
        QVERIFY(vm.errorMessage().contains(QStringLiteral("disk is full")));
        QCOMPARE(vm.count(), 1);
        QCOMPARE(m_store->rows("SavedFoodEntity"), 1);
        auto bookmarked = [this](const QUuid &id) {
            return CopyLogActions::fetchFoodEntity(m_store->controller(), id)->isBookmarked;
        };
        QVERIFY(bookmarked(original.id));
        QVERIFY(bookmarked(copy.id));

        QVERIFY(m_store->exec(QStringLiteral("DROP TRIGGER refuse")));
        // The same call now goes through: the earlier message is cleared, and the copy loses the
        // mark it still had after the refusal.
        vm.removeAt(0);
        QVERIFY(vm.errorMessage().isEmpty());
        QCOMPARE(vm.count(), 0);
        QVERIFY(!bookmarked(copy.id));
    }

    // Logging a saved food again on a store that refuses it stores nothing and says why.
    void refusedLogAgainStoresNothing()
    {
        const SavedFood food = saved("soup", at(2, 10));
        QVERIFY(m_store->exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON FoodEntity BEGIN "
                                             "SELECT RAISE(ABORT, 'database or disk is full'); END")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Error logging saved food: .*disk is full"));
        const auto refused = SavedFoodChoice::logAgain(*m_store, food, fixtureNow());
        // logAgain hands back the reason of a failure as an optional text, so it has to hold a
        // value here before the text is looked at.
        QVERIFY(refused && refused->contains(QStringLiteral("disk is full")));
        QCOMPARE(m_store->rows("FoodEntity"), 0);
        // An insert left pending in the context would be written by the next save of something
        // else, so the refused one must be gone from there as well as from the table.
        QVERIFY(!m_store->context().hasChanges());
    }

    void deleteNeedsBothIds_data()
    {
        QTest::addColumn<bool>("withId");
        QTest::addColumn<bool>("withOriginalId");
        QTest::newRow("no id") << false << true;
        QTest::newRow("no original id") << true << false;
    }
    void deleteNeedsBothIds()
    {
        QFETCH(bool, withId);
        QFETCH(bool, withOriginalId);
        // One id is missing in each row, never both, so each of the two conditions is tried by
        // itself.
        SavedFood food = saved("kept", at(1, 8));
        if (!withId)
            food.id.reset();
        if (!withOriginalId)
            food.originalId.reset();
        SavedFoodActions::addSavedFood(m_store->controller(), food);
        SavedFoodListViewModel vm;
        vm.setEnvironment(&m_environment);
        vm.setStore(&m_store->controller());
        // The delete does nothing: the food stays in the list and in the table.
        vm.removeAt(0);
        QCOMPARE(vm.count(), 1);
        QCOMPARE(m_store->rows("SavedFoodEntity"), 1);
    }

    // A saved food added or removed elsewhere (the detail page) reaches the list.
    void followsTheStore()
    {
        SavedFoodListViewModel vm;
        vm.setEnvironment(&m_environment);
        vm.setStore(&m_store->controller());
        QCOMPARE(vm.count(), 0);
        QSignalSpy changed(&vm, &SavedFoodListViewModel::foodsChanged);
        const SavedFood food = saved("new", at(2, 10));
        SavedFoodActions::addSavedFood(m_store->controller(), food);
        // The change may reach the list through the event loop, so it is waited for. Waiting
        // before the delete also makes sure the addition is seen by itself and not cancelled out
        // by the removal.
        QTRY_COMPARE(vm.count(), 1);
        SavedFoodActions::deleteSavedFood(m_store->controller(), *food.id);
        QTRY_COMPARE(vm.count(), 0);
        // At least one signal for the addition and one for the removal; more are allowed.
        QVERIFY(changed.count() >= 2);
    }

    // Choosing a food logs a copy on the given day; the pencil opens it for editing.
    void choosingAFood()
    {
        const SavedFood food = saved("soup", at(2, 10));
        // A day and a time that both differ from the bookmark's, 10:00 on the 2nd, so a copy that
        // kept the bookmark's date would fail.
        const QDateTime day(QDate(2026, 12, 12), QTime(23, 59), QTimeZone::utc());
        SavedFoodChoice::logAgain(*m_store, food, day);
        const QList<Food> logged
            = EntityConversions::foods(m_store->context().fetch<FoodEntity>(FoodEntity::fetchRequest()));
        QCOMPARE(logged.size(), 1);
        QCOMPARE(logged.first().date, day);
        // The log entry gets an id of its own and is marked as a copy, not an original.
        QVERIFY(logged.first().id != *food.id);
        QVERIFY(!logged.first().isOriginal);

        PathModel path;
        SavedFoodChoice::openForEditing(food, path);
        const SetLogPageLink *link = path.at(0).get<SetLogPageLink>();
        QVERIFY(link);
        // Editing works on the saved food itself, so here the id is kept, unlike in the logged
        // copy above.
        QCOMPARE(link->food.id, *food.id);
        QVERIFY(link->food.isForEdtingSavedFood);
        QCOMPARE(link->numPagesToPop, 1);
        QVERIFY(!link->vibrateOnAppear);
    }
};

QTEST_MAIN(TestSavedFoodList)
#include "tst_savedfoodlist.moc"
