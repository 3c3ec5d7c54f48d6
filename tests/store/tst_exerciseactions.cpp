/*
 * Runs the exercise actions against a fresh ScopedStore in each test and compares what the store
 * then holds with the values passed in. Failures are provoked in two ways: by an id that has no
 * row, and by an SQLite trigger that refuses inserts. After a failure the tests check both sides,
 * the rows in the table and the changes still pending in the context, because a leftover pending
 * change would be written by the next save.
 */
#include <QtTest>

#include "StoreFixtures.h"
#include "store/Entities.h"
#include "store/EntityConversions.h"
#include "store/ExerciseActions.h"
#include "store/Persistence.h"

// Adding, overwriting and deleting logged exercises, the not-found error, and a failed
// add that must leave nothing behind.
class TestExerciseActions : public QObject
{
    Q_OBJECT

    static QList<Exercise> stored(ScopedStore &store)
    {
        // Reset before the fetch, so that the comparison does not rest on objects the context
        // still holds from the action under test.
        store.context().reset();
        return EntityConversions::exercises(
            store.context().fetch<ExerciseEntity>(ExerciseEntity::fetchRequest()),
            store.controller().clock());
    }

private slots:
    void addUpdateDelete()
    {
        ScopedStore store;
        Exercise exercise = sampleExercise();
        ExerciseActions::addExercise(store, exercise);
        QCOMPARE(stored(store), QList<Exercise> { exercise });

        // The id stays the same, as the update finds its row by it. Clearing the name checks that
        // an absent value overwrites a stored one.
        exercise.duration = 45;
        exercise.name.reset();
        exercise.text = QStringLiteral("hills");
        exercise.type = ExerciseType::custom;
        ExerciseActions::updateExercise(store, exercise);
        QCOMPARE(stored(store), QList<Exercise> { exercise });

        ExerciseActions::deleteExercise(store, exercise);
        QVERIFY(stored(store).isEmpty());
    }

    void missingRowGives404_data()
    {
        QTest::addColumn<bool>("update");
        QTest::newRow("update") << true;
        QTest::newRow("delete") << false;
    }
    void missingRowGives404()
    {
        QFETCH(bool, update);
        ScopedStore store;
        const Exercise kept = sampleExercise();
        ExerciseActions::addExercise(store, kept);
        // Created after the add, so that the add's own save is not counted and the expected count
        // is 0.
        QSignalSpy saves(&store.controller(), &PersistenceController::storeChanged);
        try {
            // Each sampleExercise() call must give a new id; with a repeated one the kept row
            // would be found and nothing thrown.
            if (update)
                ExerciseActions::updateExercise(store, sampleExercise());
            else
                ExerciseActions::deleteExercise(store, sampleExercise());
            QFAIL("no error thrown");
        } catch (const StoreError &error) {
            QCOMPARE(error.code(), 404);
            QCOMPARE(error.domain(), QString());
            QCOMPARE(error.localizedDescription(), QStringLiteral("Exercise entity not found."));
        }
        QCOMPARE(saves.size(), 0);
        QCOMPARE(stored(store), QList<Exercise> { kept });
    }

    void failedAddLeavesNothingAndRetryDoesNotDuplicate()
    {
        ScopedStore store;
        QVERIFY(store.exec(QStringLiteral("CREATE TRIGGER full BEFORE INSERT ON ExerciseEntity "
                                          "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END")));
        const Exercise exercise = sampleExercise();
        // A flag rather than QFAIL in the try block, since the checks after the catch must run
        // too.
        bool thrown = false;
        try {
            ExerciseActions::addExercise(store, exercise);
        } catch (const StoreError &error) {
            thrown = true;
            QVERIFY(error.localizedDescription().contains(QStringLiteral("database or disk is full")));
        }
        QVERIFY(thrown);
        // Were the refused insert still pending, the retry below would save it as well and leave 2
        // rows instead of 1.
        QVERIFY(!store.context().hasChanges());
        QCOMPARE(store.rows(QStringLiteral("ExerciseEntity")), 0);

        QVERIFY(store.exec(QStringLiteral("DROP TRIGGER full")));
        ExerciseActions::addExercise(store, exercise);
        QCOMPARE(store.rows(QStringLiteral("ExerciseEntity")), 1);
        // An unrelated later save writes nothing more.
        ExerciseActions::save(store);
        QCOMPARE(store.rows(QStringLiteral("ExerciseEntity")), 1);
    }

    void failedSaveKeepsEarlierRowsAndUndoesPendingEdits()
    {
        ScopedStore store;
        Exercise exercise = sampleExercise();
        ExerciseActions::addExercise(store, exercise);
        auto row = ExerciseActions::fetchEntity(store, exercise.id);
        // One save carries an update and an insert. The trigger refuses only the insert, so the
        // duration must go back from 99 to 30 with it.
        row->duration = 99;
        store.context().insertNew<ExerciseEntity>()->name = QStringLiteral("second");
        QVERIFY(store.exec(QStringLiteral("CREATE TRIGGER full BEFORE INSERT ON ExerciseEntity "
                                          "BEGIN SELECT RAISE(ABORT, 'full'); END")));
        QVERIFY_THROWS_EXCEPTION(StoreError, store.context().save());
        // Neither the edit nor the insert reached the store, and neither is pending.
        QCOMPARE(row->duration, 30);
        QVERIFY(!store.context().hasChanges());
        // Read by SQL, past the context, to check the table itself.
        QCOMPARE(store.scalar(QStringLiteral("SELECT duration FROM ExerciseEntity")).toInt(), 30);
        QCOMPARE(store.rows(QStringLiteral("ExerciseEntity")), 1);
    }
};

QTEST_GUILESS_MAIN(TestExerciseActions)
#include "tst_exerciseactions.moc"
