/*
 * Each test attaches a QSignalSpy to the controller's changed signal, makes a write through one of
 * the action classes and compares the StoreChanges that arrived with a hand-built expectation. The
 * spy is created after the setup writes, so that only the write under test is recorded. Comparing
 * whole lists checks the number and order of the signals as well as their content. A change either
 * names its ids and days or covers all rows of its kind, and the touches functions at the end are
 * how a reader queries both forms.
 */
#include <QtTest>

#include "FoodFamily.h"
#include "StoreFixtures.h"
#include "model/Food.h"
#include "platform/Clock.h"
#include "store/CopyLogActions.h"
#include "store/ExerciseActions.h"
#include "store/FoodActionsCoreData.h"
#include "store/Persistence.h"
#include "store/SDRepository.h"
#include "store/SavedFoodActions.h"
#include "store/WeightLogActions.h"

namespace {
const QTimeZone kUtc = QTimeZone::utc();
const QDate kDay(2026, 12, 14);
// Well inside the day in UTC, so the tests using it don't depend on a midnight boundary.
const QDateTime kMorning(kDay, QTime(8, 30), kUtc);
} // namespace

// What the store says changed after each kind of write: the kinds of rows, their ids and
// the days they are dated on (in the store clock's zone), so readers refetch only that.
class TestStoreChanges : public QObject
{
    Q_OBJECT

    FixedClock m_clock { QDateTime(kDay, QTime(12, 0), kUtc), kUtc };

    // Gives one entry per emitted signal, in the order sent. An empty list means that nothing was
    // reported.
    static QList<StoreChanges> received(const QSignalSpy &spy)
    {
        QList<StoreChanges> list;
        for (const QList<QVariant> &arguments : spy)
            list.append(arguments.at(0).value<StoreChanges>());
        return list;
    }

    // Builds the expected change for named rows. Lists compare element by element and random ids
    // have no fixed order, so ids and days are put in ascending order, the order the store must
    // report them in. Duplicates are not removed: a day two rows share should be passed once.
    static StoreChange change(EntityKind kind, QList<QUuid> ids, QList<QDate> days)
    {
        std::sort(ids.begin(), ids.end());
        std::sort(days.begin(), days.end());
        return StoreChange { kind, false, ids, days };
    }

    // Wraps one change as a whole signal, for writes that must touch a single kind.
    static StoreChanges only(const StoreChange &change) { return StoreChanges { { change } }; }

private slots:
    void eachKindReportsItsRow_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("food") << int(EntityKind::food);
        QTest::newRow("saved food") << int(EntityKind::savedFood);
        QTest::newRow("exercise") << int(EntityKind::exercise);
        QTest::newRow("weight") << int(EntityKind::weightLog);
        QTest::newRow("streak day") << int(EntityKind::streakDay);
    }
    // One insert per kind. Each case sets the id it expects, and days stays at kDay unless the
    // kind has no date.
    void eachKindReportsItsRow()
    {
        QFETCH(int, kind);
        ScopedStore store(true, &m_clock);
        SDRepository streaks(store);
        // Attached before the switch, since the insert in each case is the write under test.
        QSignalSpy spy(&store.controller(), &PersistenceController::changed);
        QUuid id;
        QList<QDate> days { kDay };
        switch (EntityKind(kind)) {
        case EntityKind::food: {
            const Food food = sampleFood(QStringLiteral("Soup"), kMorning);
            id = food.id;
            FoodActionsCoreData::addFood(store, food);
            break;
        }
        case EntityKind::savedFood: {
            // The id is read from the value before it is added, so fromFood has to have set one.
            SavedFood saved = SavedFood::fromFood(sampleFood(), false);
            id = *saved.id;
            days.clear(); // saved foods are not dated
            SavedFoodActions::addSavedFood(store, saved);
            break;
        }
        case EntityKind::exercise: {
            const Exercise exercise = sampleExercise(kMorning);
            id = exercise.id;
            ExerciseActions::addExercise(store, exercise);
            break;
        }
        case EntityKind::weightLog:
            id = QUuid::createUuid();
            WeightLogActions::insert(store, WeightLog { id, kMorning, 80, MeasurementType::metric });
            break;
        // The caller passes only a date here, so the id of the new row is read back from the
        // store.
        case EntityKind::streakDay: {
            streaks.recordLoggedDay(kMorning);
            const auto rows = store.context().fetch<StreaksDayEnity>(StreaksDayEnity::fetchRequest());
            // Checked before first() is used, which needs a non-empty list.
            QCOMPARE(rows.size(), 1);
            id = *rows.first()->id;
            break;
        }
        }
        // Exactly one signal with one change: a second signal, or another kind in the same one,
        // fails the test.
        QCOMPARE(received(spy), QList<StoreChanges> { only(change(EntityKind(kind), { id }, days)) });
    }

    // The day of a food is the one in the store clock's zone.
    void daysAreTheStoreClocksDays_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDate>("day");
        QTest::newRow("UTC") << QByteArray("UTC") << kDay;
        // 23:30 UTC is 00:30 on the 15th in Berlin.
        QTest::newRow("Berlin, after midnight there") << QByteArray("Europe/Berlin") << kDay.addDays(1);
        // Eight hours behind UTC in December, so it is still 15:30 on the 14th.
        QTest::newRow("Los Angeles") << QByteArray("America/Los_Angeles") << kDay;
    }
    void daysAreTheStoreClocksDays()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDate, day);
        const FixedClock clock(QDateTime(kDay, QTime(12, 0), kUtc), QTimeZone(zone));
        ScopedStore store(true, &clock);
        QSignalSpy spy(&store.controller(), &PersistenceController::changed);
        // The food's date is given in UTC in every row, so a day taken from the date's own zone
        // would fail for Berlin.
        const Food food = sampleFood(QStringLiteral("Late snack"), QDateTime(kDay, QTime(23, 30), kUtc));
        FoodActionsCoreData::addFood(store, food);
        QCOMPARE(received(spy), QList<StoreChanges> { only(change(EntityKind::food, { food.id }, { day })) });
    }

    void editReportsTheDayBeforeAndAfter()
    {
        ScopedStore store(true, &m_clock);
        Food food = sampleFood(QStringLiteral("Soup"), kMorning);
        FoodActionsCoreData::addFood(store, food);
        QSignalSpy spy(&store.controller(), &PersistenceController::changed);
        // Moves the food from the 14th to the 11th. Both days must be reported in one change: a
        // reader showing the 14th has to drop the food, and one showing the 11th has to add it.
        food.date = kMorning.addDays(-3);
        FoodActionsCoreData::updateFood(store, food.id, food);
        QCOMPARE(received(spy),
            QList<StoreChanges> { only(change(EntityKind::food, { food.id }, { kDay.addDays(-3), kDay })) });
    }

    void deleteReportsTheRowItRemoved()
    {
        ScopedStore store(true, &m_clock);
        // Dated the day before the exercise, so a day mixed up between the two deletes would show.
        const Food food = sampleFood(QStringLiteral("Soup"), kMorning.addDays(-1));
        const Exercise exercise = sampleExercise(kMorning);
        FoodActionsCoreData::addFood(store, food);
        ExerciseActions::addExercise(store, exercise);
        QSignalSpy spy(&store.controller(), &PersistenceController::changed);
        // Only the id is passed, so the reported day, the 13th, has to come from the row being
        // removed.
        FoodActionsCoreData::deleteFood(store, food.id);
        ExerciseActions::deleteExercise(store, exercise);
        // Two deletes give two signals, in the order of the calls.
        QCOMPARE(received(spy),
            (QList<StoreChanges> { only(change(EntityKind::food, { food.id }, { kDay.addDays(-1) })),
                only(change(EntityKind::exercise, { exercise.id }, { kDay })) }));
    }

    void copyReportsTheCopyOnItsOwnDay()
    {
        ScopedStore store(true, &m_clock);
        const FoodFamily family = FoodFamily::make(store, HealthRating { 5, "a", "b", "c" });
        QSignalSpy spy(&store.controller(), &PersistenceController::changed);
        // The copy is dated the 19th, five days after kDay. Only its own id and day may be
        // reported, not those of the saved food or the original it belongs to.
        const Food copy = Food::fromSavedFood(family.saved, false, kMorning.addDays(5));
        CopyLogActions::insertFoodEntity(store, copy);
        QCOMPARE(received(spy),
            QList<StoreChanges> { only(change(EntityKind::food, { copy.id }, { kDay.addDays(5) })) });
    }

    void batchUpdateReportsEveryRowItSet()
    {
        ScopedStore store(true, &m_clock);
        const FoodFamily family = FoodFamily::make(store, HealthRating { 5, "a", "b", "c" });
        QSignalSpy spy(&store.controller(), &PersistenceController::changed);
        // Watches the second signal as well, to show that both are sent once for each write that
        // changed rows.
        QSignalSpy entities(&store.controller(), &PersistenceController::storeChanged);

        // Given the original's id, this call sets the two copies and leaves the original alone;
        // clearBookmark then changes the original and not the copies. Together they cover the
        // family in two separate signals.
        CopyLogActions::setBookmarked(store, family.original.id, false);
        CopyLogActions::clearBookmark(store, family.original.id);
        // Matching no row writes nothing and says nothing.
        CopyLogActions::setBookmarked(store, QUuid::createUuid(), true);

        // date() reads the day in the zone the date itself carries, which is the store's day only
        // while that agrees with the clock's UTC.
        QCOMPARE(received(spy),
            (QList<StoreChanges> { only(change(EntityKind::food, { family.copy1.id, family.copy2.id },
                                       { family.copy1.date.date(), family.copy2.date.date() })),
                only(change(EntityKind::food, { family.original.id }, { family.original.date.date() })) }));
        // Three calls but two signals: the call with an unknown id adds none.
        QCOMPARE(entities.size(), 2);
    }

    void wipeReportsEveryKindWhole()
    {
        ScopedStore store(true, &m_clock);
        // Only a food is stored, yet the wipe must report all five kinds, whether they had rows or
        // not.
        FoodActionsCoreData::addFood(store, sampleFood());
        QSignalSpy spy(&store.controller(), &PersistenceController::changed);
        store.controller().deleteAll();

        QList<StoreChange> whole;
        // The order matters, as it is compared with the order of the changes inside the single
        // signal.
        for (const EntityKind kind : { EntityKind::food, EntityKind::savedFood, EntityKind::exercise,
                 EntityKind::weightLog, EntityKind::streakDay })
            whole.append(StoreChange { kind, true, {}, {} });
        QCOMPARE(received(spy), QList<StoreChanges> { StoreChanges { whole } });
        const StoreChanges changes = received(spy).first();
        // With all rows marked and no days or ids listed, any day and any id must count as
        // touched, even a day long past or an id just made up. A reader that looked only at the
        // lists would miss the wipe.
        QVERIFY(changes.touchesDay(EntityKind::exercise, QDate(2001, 1, 1)));
        QVERIFY(changes.touchesId(EntityKind::savedFood, QUuid::createUuid()));
    }

    // Save on a copy that takes the bookmark away: the saved food goes, and the original
    // and every copy lose their flag; each write says what it touched.
    void unbookmarkingACopyReportsTheSavedFoodAndTheFamily()
    {
        ScopedStore store(true, &m_clock);
        FoodFamily family = FoodFamily::make(store, HealthRating { 5, "a", "b", "c" });
        QSignalSpy spy(&store.controller(), &PersistenceController::changed);
        // The page is the copy as stored with just the flag turned off, which is what makes
        // toggleBookmark take the unbookmark path.
        Food page = family.copy1;
        page.isBookmarked = false;
        CopyLogActions::toggleBookmark(store, family.copy1.id, page);

        // Ids are gathered over all signals, so the test doesn't fix how many writes the operation
        // takes or their order.
        QSet<QUuid> foods;
        QSet<QUuid> savedFoods;
        for (const StoreChanges &changes : received(spy)) {
            for (const StoreChange &c : changes.changes) {
                // An all-rows change carries no ids and would vanish in the union below, so it is
                // ruled out first.
                QVERIFY(!c.allRows);
                (c.kind == EntityKind::savedFood ? savedFoods : foods)
                    .unite(QSet<QUuid>(c.ids.begin(), c.ids.end()));
            }
        }
        QCOMPARE(savedFoods, QSet<QUuid> { *family.saved.id });
        QCOMPARE(foods, (QSet<QUuid> { family.original.id, family.copy1.id, family.copy2.id }));
    }

    void nothingWrittenNothingReported()
    {
        ScopedStore store(true, &m_clock);
        const Food food = sampleFood();
        FoodActionsCoreData::addFood(store, food);
        // Starts the checks from a clean context, with the added food already stored.
        store.context().reset();
        QSignalSpy spy(&store.controller(), &PersistenceController::changed);
        // Saves with nothing pending.
        FoodActionsCoreData::save(store);
        // A row read, or set to what it holds, is not a change.
        const FoodEntityPtr row = FoodActionsCoreData::fetchFoodEntity(store, food.id);
        QVERIFY(row);
        // Assigns the value the row already has, so the save below has no difference to write.
        row->name = food.name;
        store.context().save();
        // A failed save stores nothing and reports nothing.
        QVERIFY(store.exec(QStringLiteral("CREATE TRIGGER full BEFORE INSERT ON ExerciseEntity "
                                          "BEGIN SELECT RAISE(ABORT, 'full'); END")));
        // The trigger aborts the insert, and the error must reach the caller even though no signal
        // is sent.
        QVERIFY_THROWS_EXCEPTION(StoreError, ExerciseActions::addExercise(store, sampleExercise()));
        // One count at the end covers all three: the empty save, the unchanged row and the refused
        // insert.
        QCOMPARE(spy.size(), 0);
    }

    void readersAskByKindDayAndId_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<bool>("touchesKind");
        QTest::addColumn<bool>("touchesDay");
        QTest::newRow("food that day") << int(EntityKind::food) << kDay << true << true;
        // The kind matches but the day doesn't: a reader may ask by kind alone and refetch more
        // than it needs, or add the day to narrow it.
        QTest::newRow("food another day") << int(EntityKind::food) << kDay.addDays(1) << true << false;
        QTest::newRow("exercise, not written") << int(EntityKind::exercise) << kDay << false << false;
    }
    void readersAskByKindDayAndId()
    {
        QFETCH(int, kind);
        QFETCH(QDate, day);
        QFETCH(bool, touchesKind);
        QFETCH(bool, touchesDay);
        const QUuid id = QUuid::createUuid();
        // Built by hand, without a store, because only the queries are tested here.
        const StoreChanges changes = only(change(EntityKind::food, { id }, { kDay }));
        QCOMPARE(changes.touches(EntityKind(kind)), touchesKind);
        QCOMPARE(changes.touchesDay(EntityKind(kind), day), touchesDay);
        // The id is the one in the change, so the kind alone decides the answer: the same id asked
        // for as an exercise is not touched.
        QCOMPARE(changes.touchesId(EntityKind(kind), id), touchesKind);
        // An unknown id is not touched even when the kind matches, since this change lists its
        // rows.
        QVERIFY(!changes.touchesId(EntityKind(kind), QUuid::createUuid()));
    }
};

QTEST_GUILESS_MAIN(TestStoreChanges)
#include "tst_storechanges.moc"
