#include <QtTest>

#include "FoodFamily.h"
#include "StoreSnapshot.h"
#include "platform/Clock.h"
#include "store/CopyLogActions.h"
#include "store/ExerciseActions.h"
#include "store/FoodActionsCoreData.h"
#include "store/Persistence.h"
#include "store/SDRepository.h"

#include <functional>

// Writes a user starts on a store that refuses them (a full disk, stood in for by a trigger
// that aborts the statement): the process goes on, the error reaches the caller, and
// nothing of a write made of several steps stays behind.
class TestRefusedWrites : public QObject
{
    Q_OBJECT

    FixedClock m_clock { QDateTime(QDate(2026, 12, 14), QTime(12, 0), Qt::UTC) };

    static FoodFamily makeFamily(ScopedStore &store)
    {
        FoodFamily f = FoodFamily::make(store, HealthRating { 5, "a", "b", "c" });
        f.copy1.bookmarkedDate.reset();
        f.copy2.bookmarkedDate.reset();
        return f;
    }

    static void refuse(ScopedStore &store, const QString &when)
    {
        QVERIFY(store.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE %1 BEGIN "
                                          "SELECT RAISE(ABORT, 'database or disk is full'); END")
                               .arg(when)));
    }

    // Runs step, which must throw the refusal.
    static void expectRefusal(const std::function<void()> &step)
    {
        bool thrown = false;
        try {
            step();
        } catch (const StoreError &error) {
            thrown = true;
            QVERIFY2(error.localizedDescription().contains(QStringLiteral("disk is full")),
                qPrintable(error.localizedDescription()));
        }
        QVERIFY(thrown);
    }

private slots:
    // Each operation's first write goes through and a later one is refused: the store is
    // left exactly as before, and the same operation succeeds once the store accepts it.
    void bookmarkStepsLandTogetherOrNotAtAll_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("refused");
        // The copy is detached first; setting the other copies' flags is refused.
        QTest::newRow("edited copy saved bookmarked")
            << "detach"
            << "UPDATE ON FoodEntity WHEN NEW.originalId IS NOT NULL";
        // The saved food is deleted first; rewriting the copy is refused.
        QTest::newRow("copy saved unbookmarked") << "unbookmark"
                                                 << "UPDATE ON FoodEntity WHEN NEW.originalId IS NOT NULL";
        // The original's row is rewritten first; removing its saved food is refused.
        QTest::newRow("original unbookmarked") << "original"
                                               << "DELETE ON SavedFoodEntity";
    }
    void bookmarkStepsLandTogetherOrNotAtAll()
    {
        QFETCH(QString, operation);
        QFETCH(QString, refused);
        ScopedStore store(true, &m_clock);
        const FoodFamily f = makeFamily(store);
        const StoreSnapshot before = StoreSnapshot::take(store);

        Food page = f.copy1;
        if (operation == "detach") {
            page.name = QStringLiteral("Pasta, large");
            page.isBookmarked = true;
        } else if (operation == "unbookmark") {
            page.isBookmarked = false;
        } else if (operation == "original") {
            page = f.original;
            page.isBookmarked = false;
        }
        const std::function<void()> run = [&] {
            if (operation == "original")
                FoodActionsCoreData::updateFood(store, page.id, page);
            else
                CopyLogActions::toggleBookmark(store, page.id, page);
        };

        refuse(store, refused);
        QSignalSpy changes(&store.controller(), &PersistenceController::changed);
        expectRefusal(run);
        QVERIFY(changes.isEmpty());
        const StoreSnapshot after = StoreSnapshot::take(store);
        QCOMPARE(after.foods, before.foods);
        QCOMPARE(after.savedFoods, before.savedFoods);

        QVERIFY(store.exec(QStringLiteral("DROP TRIGGER refuse")));
        run();
        const StoreSnapshot done = StoreSnapshot::take(store);
        QVERIFY(done.foods != before.foods || done.savedFoods != before.savedFoods);
        QVERIFY(!changes.isEmpty());
    }

    // Editing and deleting a logged exercise: the refused save is thrown to the page, and
    // the stored row stays as it was.
    void singleWritesThrowAndKeepTheRow_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::newRow("exercise edited") << "update";
        QTest::newRow("exercise deleted") << "delete";
    }
    void singleWritesThrowAndKeepTheRow()
    {
        QFETCH(QString, operation);
        ScopedStore store(true, &m_clock);
        Exercise exercise = sampleExercise();
        ExerciseActions::addExercise(store, exercise);
        refuse(store, operation == "update" ? "UPDATE ON ExerciseEntity" : "DELETE ON ExerciseEntity");
        Exercise edited = exercise;
        edited.duration = 45;
        expectRefusal([&] {
            if (operation == "update")
                ExerciseActions::updateExercise(store, edited);
            else
                ExerciseActions::deleteExercise(store, exercise);
        });
        QVERIFY(!store.context().hasChanges());
        QCOMPARE(store.rows(QStringLiteral("ExerciseEntity")), 1);
        QCOMPARE(store.scalar(QStringLiteral("SELECT duration FROM ExerciseEntity")).toInt(), 30);
    }

    // The food that logs a day is stored already: a refused streak day is left out and
    // the caller goes on.
    void refusedStreakDayIsLeftOutAndTheCallerGoesOn()
    {
        ScopedStore store(true, &m_clock);
        SDRepository streaks(store);
        refuse(store, QStringLiteral("INSERT ON StreaksDayEnity"));
        QSignalSpy recorded(&streaks, &SDRepository::loggedDayRecorded);
        bool done = false;
        streaks.recordLoggedDay(m_clock.now(), [&] { done = true; });
        QVERIFY(done);
        QVERIFY(recorded.isEmpty());
        QVERIFY(!store.context().hasChanges());
        QCOMPARE(store.rows(QStringLiteral("StreaksDayEnity")), 0);

        QVERIFY(store.exec(QStringLiteral("DROP TRIGGER refuse")));
        streaks.recordLoggedDay(m_clock.now());
        QCOMPARE(recorded.size(), 1);
        QCOMPARE(store.rows(QStringLiteral("StreaksDayEnity")), 1);
    }
};

QTEST_GUILESS_MAIN(TestRefusedWrites)
#include "tst_refusedwrites.moc"
