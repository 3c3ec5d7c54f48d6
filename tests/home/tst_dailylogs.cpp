#include "DrainEvents.h"
#include "StoreFixtures.h"

#include "InertQueue.h"
#include "backend/PendingLogsViewModel.h"
#include "home/DailyLogsViewModel.h"
#include "platform/Clock.h"
#include "services/Preferences.h"
#include "store/ExerciseActions.h"
#include "store/FoodActionsCoreData.h"
#include "ui/SelectedDayModel.h"

#include <QSignalSpy>
#include <QTest>

namespace {
const QTimeZone kZone("Europe/Berlin");
const QDateTime kNow(QDate(2026, 12, 14), QTime(15, 0), kZone);

// Health answers the test hands over when it likes, to put loads in any order.
class HeldHealthSource : public DayHealthSource
{
public:
    StepsPermission permission = StepsPermission::notRequested;
    QHash<int, qint64> steps;
    QList<Exercise> workouts; // answered for every day
    bool hold = false;
    QList<std::function<void()>> held;

    void permissionStatus(std::function<void(StepsPermission)> done) override
    {
        deliver([this, done] { done(permission); });
    }
    void requestPermission(std::function<void()> done) override { deliver(done); }
    void stepCountPastFiveWeeks(std::function<void(QHash<int, qint64>)> done) override
    {
        deliver([this, done] { done(steps); });
    }
    void exercises(const QDateTime &day, std::function<void(QList<Exercise>)> done) override
    {
        const QDate date = day.toTimeZone(kZone).date();
        QList<Exercise> list;
        for (const Exercise &e : workouts)
            if (e.date.toTimeZone(kZone).date() == date)
                list.append(e);
        deliver([done, list] { done(list); });
    }

    void deliver(std::function<void()> f)
    {
        if (hold)
            held.append(std::move(f));
        else
            QMetaObject::invokeMethod(this, std::move(f), Qt::QueuedConnection);
    }
    void release(int index) { held.takeAt(index)(); }
};

QList<QUuid> ids(const QList<LogEntry> &entries)
{
    QList<QUuid> list;
    for (const LogEntry &e : entries)
        list.append(e.id());
    return list;
}
} // namespace

// The day's log over a real store: the day's bounds, the merged order, live refetches on
// store changes, stale loads dropped, the health data and the in-memory removals.
class TestDailyLogs : public QObject
{
    Q_OBJECT

    std::unique_ptr<FixedClock> m_clock;
    std::unique_ptr<ScopedStore> m_store;
    std::unique_ptr<Preferences> m_preferences;
    std::unique_ptr<SelectedDayModel> m_day;
    std::unique_ptr<HeldHealthSource> m_health;
    std::unique_ptr<DailyLogsViewModel> m_model;

    void storeFood(const Food &food) { FoodActionsCoreData::addFood(*m_store, food); }

    void startModel()
    {
        m_model->start();
        QVERIFY(drainUntil([this] { return !m_model->loading(); }));
    }

private slots:
    void init()
    {
        m_clock = std::make_unique<FixedClock>(kNow, kZone);
        m_store = std::make_unique<ScopedStore>();
        m_preferences = std::make_unique<Preferences>();
        m_day = std::make_unique<SelectedDayModel>();
        m_health = std::make_unique<HeldHealthSource>();
        m_model = std::make_unique<DailyLogsViewModel>(*m_clock);
        m_model->setStore(&m_store->controller());
        m_model->setPreferences(m_preferences.get());
        m_model->setSelectedDay(m_day.get());
        m_model->setHealthSource(m_health.get());
    }
    void cleanup()
    {
        m_model.reset();
        m_health.reset();
        m_day.reset();
        m_preferences.reset();
        m_store.reset();
        m_clock.reset();
    }

    void beforeTheFirstLoad()
    {
        QVERIFY(m_model->loading());
        QVERIFY(!m_model->hasSummary());
        QVERIFY(m_model->logs().isEmpty());
    }

    // A day runs from its first moment, included, to the next day's first, excluded.
    void dayBounds_data()
    {
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<bool>("listed");
        const QDate yesterday = kNow.date().addDays(-1);
        QTest::newRow("midnight") << QDateTime(yesterday, QTime(0, 0), kZone) << true;
        QTest::newRow("last second") << QDateTime(yesterday, QTime(23, 59, 59, 400), kZone) << true;
        QTest::newRow("next midnight") << QDateTime(yesterday.addDays(1), QTime(0, 0), kZone) << false;
        QTest::newRow("the second before") << QDateTime(yesterday, QTime(0, 0), kZone).addMSecs(-1) << false;
    }

    void dayBounds()
    {
        QFETCH(QDateTime, date);
        QFETCH(bool, listed);
        storeFood(sampleFood(QStringLiteral("Edge"), date));
        m_day->setDayOffset(-1);
        startModel();
        QCOMPARE(m_model->foods().size(), listed ? 1 : 0);
    }

    // Newest first; on equal times a food before an exercise, a stored exercise before a
    // workout of the health data.
    void mergedOrder()
    {
        const QDateTime t(kNow.date(), QTime(9, 0), kZone);
        const Food early = sampleFood(QStringLiteral("Early"), t.addSecs(-3600));
        const Food same = sampleFood(QStringLiteral("Same"), t);
        Exercise stored = sampleExercise(t);
        Exercise workout = sampleExercise(t);
        workout.source = Exercise::DataSource::external;
        workout.externalCalories = 120;
        const Exercise late = sampleExercise(t.addSecs(3600));
        storeFood(early);
        storeFood(same);
        ExerciseActions::addExercise(*m_store, stored);
        ExerciseActions::addExercise(*m_store, late);
        m_health->workouts = { workout };
        startModel();
        QCOMPARE(ids(m_model->logs()), (QList<QUuid> { late.id, same.id, stored.id, workout.id, early.id }));
    }

    // A store change refreshes the lists and totals without a loading phase and keeps the
    // health workouts of the last load.
    void storeChangeRefetches()
    {
        Exercise workout = sampleExercise(kNow.addSecs(-600));
        workout.source = Exercise::DataSource::external;
        workout.externalCalories = 50;
        m_health->workouts = { workout };
        startModel();
        QSignalSpy loading(m_model.get(), &DailyLogsViewModel::loadingChanged);
        QSignalSpy summary(m_model.get(), &DailyLogsViewModel::summaryDataChanged);
        const Food food = sampleFood(QStringLiteral("Soup"), kNow.addSecs(-60));
        storeFood(food);
        QCOMPARE(m_model->foods().size(), 1);
        QCOMPARE(m_model->logs().size(), 2);
        QCOMPARE(m_model->summaryData()->totalCalories, food.totalCalories());
        QCOMPARE(m_model->summaryData()->burnedCalories, 50);
        QVERIFY(summary.size() >= 1);
        QCOMPARE(loading.size(), 0);
    }

    // Switching days quickly: the older load's late answer never overwrites the newer day.
    void staleLoadDropped()
    {
        const Food today = sampleFood(QStringLiteral("Today"), kNow.addSecs(-60));
        const Food older = sampleFood(QStringLiteral("Three days ago"), kNow.addDays(-3));
        storeFood(today);
        storeFood(older);
        startModel();
        m_health->hold = true;
        m_day->setDayOffset(-3);
        m_day->setDayOffset(0);
        // Wait: the offset returned to 0 from -3, so today loads again.
        QCOMPARE(m_health->held.size(), 2);
        m_health->release(1); // today's answer first
        QVERIFY(!m_model->loading());
        QCOMPARE(ids(m_model->logs()), QList<QUuid> { today.id });
        m_health->release(0); // then the slow answer for three days ago
        QCOMPARE(ids(m_model->logs()), QList<QUuid> { today.id });
        QVERIFY(!m_model->loading());
    }

    // The first load waits for the steps permission, so walking calories count at once.
    void firstLoadWaitsForPermission()
    {
        m_preferences->setMeasurementType(MeasurementType::metric);
        m_preferences->setWeight(70);
        m_preferences->setHeight(170);
        m_health->permission = StepsPermission::granted;
        m_health->steps = { { 34, 10000 } };
        startModel();
        QCOMPARE(m_model->summaryData()->burnedCaloriesByWalking, 375);
        QCOMPARE(m_model->selectedDaySteps(), 10000);
    }

    void sameDayAgainDoesNotReload()
    {
        startModel();
        m_day->setDayOffset(-2);
        QVERIFY(drainUntil([this] { return !m_model->loading(); }));
        QSignalSpy loading(m_model.get(), &DailyLogsViewModel::loadingChanged);
        m_day->setDayOffset(-2);
        drainEvents();
        QCOMPARE(loading.size(), 0);
    }

    // Hidden in memory only; a failed or dismissed correction brings the food back.
    void removedFoodReturnsWhenItsCorrectionFails()
    {
        const Food food = sampleFood(QStringLiteral("Pasta"), kNow.addSecs(-60));
        storeFood(food);
        InertQueue inert(m_store->controller());
        PendingLogsViewModel &queue = inert.queue;
        m_model->setPendingLogs(&queue);
        startModel();
        m_model->removeFood(food.id);
        QVERIFY(m_model->logs().isEmpty());
        QCOMPARE(m_model->summaryData()->totalCalories, food.totalCalories());

        PendingFoodItem item;
        item.id = QUuid::createUuid();
        item.date = food.date;
        item.state = FoodAnalysisState::loading();
        queue.pendingFoodsModel()->prepend(item);
        queue.pendingFoodsModel()->update(0, [&](PendingFoodItem &i) {
            i.state = FoodAnalysisState::error(
                std::make_shared<LogErrorValue<AnalysisError>>(AnalysisError::noFoodDetected),
                FixFoodErrorInfo { QStringLiteral("bigger"), item.id, food });
        });
        QCOMPARE(ids(m_model->logs()), QList<QUuid> { food.id });

        m_model->removeFood(food.id);
        queue.removeFood(item.id);
        drainEvents();
        QCOMPARE(ids(m_model->logs()), QList<QUuid> { food.id });
    }

    // A re-described workout is hidden while its analysis runs; when the analysis fails,
    // or its failed card is dismissed, the stored workout is listed again as it was.
    void redescribedWorkoutReturnsWhenItsAnalysisFails_data()
    {
        QTest::addColumn<bool>("dismissed");
        QTest::newRow("failed") << false;
        QTest::newRow("failed card dismissed") << true;
    }
    void redescribedWorkoutReturnsWhenItsAnalysisFails()
    {
        QFETCH(bool, dismissed);
        const Exercise workout = sampleExercise(kNow.addSecs(-3600));
        ExerciseActions::addExercise(*m_store, workout);
        InertQueue inert(m_store->controller());
        PendingLogsViewModel &queue = inert.queue;
        m_model->setPendingLogs(&queue);
        startModel();
        m_model->removeExercise(workout.id);
        QVERIFY(m_model->logs().isEmpty());
        QVERIFY(m_model->exercises().isEmpty());

        PendingExerciseItem item;
        item.id = QUuid::createUuid();
        item.date = workout.date;
        item.text = QStringLiteral("Rowed for 30 mins");
        item.state = PendingExerciseState::loading();
        item.existingExercise = workout;
        queue.pendingExercisesModel()->prepend(item);
        drainEvents();
        QVERIFY(m_model->logs().isEmpty()); // still hidden while it runs
        queue.pendingExercisesModel()->update(0, [](PendingExerciseItem &i) {
            i.state = PendingExerciseState::error(
                std::make_shared<LogErrorValue<ExerciseError>>(ExerciseError::invalidExercise));
        });
        if (dismissed) {
            m_model->removeExercise(workout.id);
            queue.removeExercise(item.id);
        }
        drainEvents();
        QCOMPARE(ids(m_model->logs()), QList<QUuid> { workout.id });
        QCOMPARE(m_model->exercises().size(), 1);
        QCOMPARE(m_model->exercises().first().duration, workout.duration);
    }

    // Entries that stay keep their rows: a new food is one inserted row, not a new list.
    void rowsStayWhenTheDayChanges()
    {
        const Food first = sampleFood(QStringLiteral("First"), kNow.addSecs(-7200));
        storeFood(first);
        startModel();
        LogsListModel *rows = m_model->logsModel();
        QSignalSpy resets(rows, &QAbstractItemModel::modelReset);
        QSignalSpy inserted(rows, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(rows, &QAbstractItemModel::rowsRemoved);
        const Food second = sampleFood(QStringLiteral("Second"), kNow.addSecs(-60));
        storeFood(second);
        QCOMPARE(resets.size(), 0);
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(inserted.first().at(1).toInt(), 0);
        FoodActionsCoreData::deleteFood(*m_store, first.id);
        QCOMPARE(removed.size(), 1);
        QCOMPARE(resets.size(), 0);
        QCOMPARE(ids(m_model->logs()), QList<QUuid> { second.id });
        QCOMPARE(rows->data(rows->index(0), LogsListModel::TitleRole).toString(), QStringLiteral("Second"));
    }

    // What the steps card reads: why steps cannot be shown, the selected day's weekday
    // (14 December 2026 is a Monday) and the day's exercises, which follow a removal.
    void publishesWhatTheStepsCardShows_data()
    {
        QTest::addColumn<int>("permission");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("weekday");
        QTest::newRow("never asked, today") << int(StepsPermission::notRequested) << 0 << "notRequested" << 1;
        QTest::newRow("no steps, yesterday") << int(StepsPermission::noData) << -1 << "noData" << 0;
        QTest::newRow("granted, a week ago") << int(StepsPermission::granted) << -8 << "granted" << 0;
        QTest::newRow("granted, Saturday") << int(StepsPermission::granted) << -2 << "granted" << 6;
    }

    void publishesWhatTheStepsCardShows()
    {
        QFETCH(int, permission);
        QFETCH(int, offset);
        QFETCH(QString, status);
        QFETCH(int, weekday);
        m_health->permission = StepsPermission(permission);
        m_day->setDayOffset(offset);
        const QDateTime day = SelectedDayModel::dateForDayOffset(offset, *m_clock);
        const Exercise run = sampleExercise(day.addSecs(-3600));
        Exercise workout = sampleExercise(day.addSecs(-60));
        workout.source = Exercise::DataSource::external;
        ExerciseActions::addExercise(*m_store, run);
        m_health->workouts = { workout };
        startModel();
        QCOMPARE(m_model->property("stepsPermissionStatus").toString(), status);
        QCOMPARE(m_model->property("selectedWeekdayIndex").toInt(), weekday);
        QSignalSpy exercisesChanged(m_model.get(), &DailyLogsViewModel::exercisesChanged);
        QVariantList exercises = m_model->property("exercises").toList();
        QCOMPARE(exercises.size(), 2);
        QCOMPARE(exercises.at(0).value<Exercise>().id, workout.id);
        QCOMPARE(exercises.at(1).value<Exercise>().id, run.id);
        m_model->removeExercise(run.id);
        QCOMPARE(exercisesChanged.size(), 1);
        exercises = m_model->property("exercises").toList();
        QCOMPARE(exercises.size(), 1);
        QCOMPARE(exercises.at(0).value<Exercise>().id, workout.id);
    }

    // The date turns while the day is shown: the day's log and steps are those of the day
    // now named by the selection (today, or the same picked day), both while the new steps
    // are on their way and once they are in.
    void followsTheDateAcrossMidnight_data()
    {
        QTest::addColumn<int>("offset"); // picked before midnight
        QTest::addColumn<int>("daysOn");
        QTest::addColumn<qint64>("stepsShown"); // of the day shown after the turn
        QTest::addColumn<QString>("food"); // the entry shown after the turn
        // Steps by day index, 34 today: 9000 today, 4000 yesterday, 2500 the day before.
        QTest::newRow("today, at midnight") << 0 << 1 << qint64(0) << "";
        QTest::newRow("yesterday picked, at midnight") << -1 << 1 << qint64(4000) << "Yesterday's";
        QTest::newRow("today, two days on") << 0 << 2 << qint64(0) << "";
    }
    void followsTheDateAcrossMidnight()
    {
        QFETCH(int, offset);
        QFETCH(int, daysOn);
        QFETCH(qint64, stepsShown);
        QFETCH(QString, food);
        m_health->permission = StepsPermission::granted;
        m_health->steps = { { 34, 9000 }, { 33, 4000 }, { 32, 2500 } };
        storeFood(sampleFood(QStringLiteral("Today's"), kNow.addSecs(-60)));
        storeFood(sampleFood(QStringLiteral("Yesterday's"), kNow.addDays(-1)));
        m_day->setDayOffset(offset);
        startModel();
        const QDate before = m_clock->date();
        m_clock->setNow(kNow.addDays(daysOn));
        // The health data read after the turn counts from the new today.
        QHash<int, qint64> after;
        for (auto it = m_health->steps.cbegin(); it != m_health->steps.cend(); ++it)
            after.insert(it.key() - daysOn, it.value());
        m_health->steps = { { 34, 0 } };
        for (auto it = after.cbegin(); it != after.cend(); ++it)
            m_health->steps.insert(it.key(), it.value());
        m_day->followDate(before, m_clock->date());
        // At once, before the reload has answered.
        QCOMPARE(m_model->selectedDaySteps(), stepsShown);
        QVERIFY(drainUntil([this] { return !m_model->loading(); }));
        QCOMPARE(m_model->selectedDaySteps(), stepsShown);
        QCOMPARE(m_model->logs().size(), food.isEmpty() ? 0 : 1);
        if (!food.isEmpty())
            QCOMPARE(m_model->foods().constFirst().name, food);
        QCOMPARE(m_model->lastDate().toTimeZone(kZone).date(),
            offset == 0 ? m_clock->date() : before.addDays(offset));
    }

    void noSelectedDayHasNoWeekday()
    {
        m_model->setSelectedDay(nullptr);
        QVERIFY(m_model->property("selectedWeekdayIndex").isNull());
    }

    void removeUnknownIdChangesNothing()
    {
        storeFood(sampleFood(QStringLiteral("A"), kNow.addSecs(-60)));
        startModel();
        m_model->removeFood(QUuid::createUuid());
        m_model->removeExercise(QUuid::createUuid());
        QCOMPARE(m_model->logs().size(), 1);
    }
};

QTEST_MAIN(TestDailyLogs)
#include "tst_dailylogs.moc"
