/*
 * Steps the queue through virtual time to check what a user sees while analyses run: percentages,
 * texts, completion notices and the notice for a quit app. Progress and text loops move only when
 * the scheduler is advanced, and requests stay open until a test answers them, so each moment can
 * be inspected. Requests are numbered in the order they are sent, foods and exercises together,
 * and that number is what answer() takes. The item lists run the other way, newest first, so the
 * first food added is the last one listed.
 */
#include <QtTest>

#include "PendingLogsFixture.h"

using namespace std::chrono_literals;

namespace {

const QDateTime kPendingLogsProgressNow(QDate(2026, 3, 14), QTime(12, 0), QTimeZone::utc());
// The smallest useful answer, without ingredients or rating, as these tests look at the card and
// not at the stored food.
const QJsonObject kAnswer { { "carbs", 10 }, { "fats", 2 }, { "protein", 3 }, { "calories", 70 },
    { "name", "Toast" }, { "servings", 1 } };

} // namespace

// Progress texts and percentages in virtual time, completion notices and the
// termination notice of the analysis queue.
class TestPendingLogsProgress : public QObject, protected PendingLogsFixture
{
    Q_OBJECT

    QStringList notices() const
    {
        // Joins identifier and title, because several notices share an identifier and only the
        // title tells them apart.
        QStringList out;
        for (const AnalysisNotice &n : m_notifier->posted())
            out.append(n.identifier + ": " + n.title);
        return out;
    }

private slots:
    // This queue runs without background tasks.
    void init() { setUpControlledQueue(kPendingLogsProgressNow, false); }
    void cleanup() { tearDownQueue(); }

    // The seed decides where the ramp pauses, so several are tried; the limits must hold for any
    // of them.
    void percentageNeverPasses99BeforeTheAnswer_data()
    {
        QTest::addColumn<quint32>("seed");
        for (quint32 seed : { 1u, 2u, 3u, 4u, 5u, 6u })
            QTest::newRow(qPrintable(QString::number(seed))) << seed;
    }
    void percentageNeverPasses99BeforeTheAnswer()
    {
        QFETCH(quint32, seed);
        PendingLogsViewModel::Dependencies deps = dependencies();
        deps.apiService.apiClient = m_client;
        deps.randomSeed = seed;
        // Replaces the queue from init() with one that uses this row's seed. The client is handed
        // over again, so the answer below still reaches the new queue.
        buildQueue(deps);

        m_queue->addFood(QImage(), PendingFoodItemType::text("toast"), kPendingLogsProgressNow);
        const QUuid id = m_queue->pendingFoods().first().id;
        int last = 0;
        int pauses = 0;
        for (int step = 0; step < 400; ++step) { // 30 s of virtual time in 75 ms steps
            m_scheduler->advance(75ms);
            // The food can be read without a null check because nothing has answered yet, so the
            // card stays listed.
            const int p = m_queue->food(id)->progress;
            QVERIFY2(p <= 99, qPrintable(QString::number(p)));
            QVERIFY(p >= last);
            // Counts steps without movement, but only below 99: once the ramp rests at its cap
            // every step stands still and would count as a pause.
            if (p == last && p < 99)
                ++pauses;
            last = p;
        }
        QCOMPARE(last, 99);
        QVERIFY(pauses > 0); // the ramp stopped at a pause point at least once
        // Answered through the client, so the card can be seen at 100 before the settle delay
        // removes it.
        m_client->answer(0, ControlledClient::success(kAnswer));
        QCOMPARE(m_queue->food(id)->progress, 100);
        m_scheduler->advance(300ms);
        QVERIFY(m_queue->pendingFoods().isEmpty());
        // A loop that went on after its card had gone would still have an entry in the scheduler.
        QCOMPARE(m_scheduler->pendingCount(), 0); // every loop ended
    }

    // The texts are compared exactly, including the space at the end of the last food text. A
    // barcode has a single text, as the product is looked up and nothing is taken apart.
    void foodMessages_data()
    {
        QTest::addColumn<bool>("barcode");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("description") << false
                                     << QStringList { "Analyzing food...", "Separating ingredients...",
                                            "Breaking down macros...", "Searching nutrition database...",
                                            "Finalizing results... " };
        QTest::newRow("barcode") << true << QStringList { "Searching nutrition database..." };
    }
    void foodMessages()
    {
        QFETCH(bool, barcode);
        QFETCH(QStringList, expected);
        m_queue->addFood(QImage(),
            barcode ? PendingFoodItemType::barcode("1") : PendingFoodItemType::text("x"),
            kPendingLogsProgressNow);
        const QUuid id = m_queue->pendingFoods().first().id;
        // The first text is set when the food is added, before any time has passed, so it has to
        // be read here.
        QStringList seen { m_queue->food(id)->state.message };
        for (int step = 0; step < 600; ++step) { // 60 s
            m_scheduler->advance(100ms);
            const QString message = m_queue->food(id)->state.message;
            // Adds a text only when it changes, so the list holds the sequence of texts and not
            // one entry per step. A text that came back later would appear again and fail the
            // comparison.
            if (message != seen.last())
                seen.append(message);
        }
        QCOMPARE(seen, expected);
        // The loading state compares equal whatever its text; an error never does.
        QCOMPARE(m_queue->food(id)->state, FoodAnalysisState::loading());
        m_client->answer(0, ControlledClient::refusal("noFoodDetectedText"));
        m_scheduler->advance(300ms);
        const FoodAnalysisState failed = m_queue->food(id)->state;
        // A failed state is not even equal to itself, so tests have to compare its parts, and code
        // that skips equal states will not skip a failure.
        QVERIFY(!(failed == failed));
        // Later loop steps find no loading item and change nothing.
        m_scheduler->advance(5s);
        QVERIFY(!m_queue->food(id)->state.isLoading);
        QCOMPARE(m_queue->food(id)->progress, 100);
    }

    // Exercises have texts but no ramp: the progress stays at 0 until the answer takes it straight
    // to 100.
    void exerciseMessagesAndProgress()
    {
        m_queue->addExercise("ran 5k", kPendingLogsProgressNow, 70);
        const QUuid id = m_queue->pendingExercises().first().id;
        QStringList seen { m_queue->pendingExercises().first().state.message };
        for (int step = 0; step < 100; ++step) {
            m_scheduler->advance(100ms);
            QCOMPARE(m_queue->pendingExercises().first().progress, 0);
            const QString message = m_queue->pendingExercises().first().state.message;
            if (message != seen.last())
                seen.append(message);
        }
        QCOMPARE(seen,
            (QStringList {
                "Analyzing exercise...", "Calculating calories burned...", "Finalizing results..." }));
        m_client->answer(0, ControlledClient::refusal("invalidExercise"));
        // The answer fills the bar at once, while the state turns to failed only after the settle
        // delay.
        QCOMPARE(m_queue->pendingExercises().first().progress, 100);
        m_scheduler->advance(300ms);
        QVERIFY(!m_queue->pendingExercises().first().state.isLoading);
        QCOMPARE(m_queue->pendingExercises().first().id, id);
    }

    void newestItemsComeFirst()
    {
        m_queue->addFood(QImage(), PendingFoodItemType::barcode("1"), kPendingLogsProgressNow);
        m_queue->addFood(QImage(), PendingFoodItemType::text("soup"), kPendingLogsProgressNow);
        QCOMPARE(m_queue->pendingFoods().size(), 2);
        QCOMPARE(m_queue->pendingFoods().first().type, PendingFoodItemType::text("soup"));
        // Both requests are out before either is answered, so a second food does not wait for the
        // first.
        QCOMPARE(m_client->sent.size(), 2); // both run at once
        QCOMPARE(m_queue->pendingFoodsModel()->rowCount(), 2);
        // Row 0 of the model has to match the first item of the list, or a view would show the
        // cards in another order.
        QCOMPARE(m_queue->pendingFoodsModel()->data(
                     m_queue->pendingFoodsModel()->index(0), PendingFoodsModel::KindRole),
            QVariant(QStringLiteral("text")));
    }

    // Which completion notice the settling of each item posts.
    void completionNotices_data()
    {
        QTest::addColumn<bool>("firstFails");
        QTest::addColumn<bool>("removeFailedFirst");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("both succeed")
            << false << false << QStringList { "food_processing_notification: Food Processing Completed" };
        QTest::newRow("first fails") << true << false
                                     << QStringList {
                                            "food_processing_notification: Error Processing Foods"
                                        };
        QTest::newRow("failed card removed")
            << true << true << QStringList { "food_processing_notification: Food Processing Completed" };
    }
    void completionNotices()
    {
        QFETCH(bool, firstFails);
        QFETCH(bool, removeFailedFirst);
        QFETCH(QStringList, expected);
        m_queue->addFood(QImage(), PendingFoodItemType::text("a"), kPendingLogsProgressNow);
        m_queue->addFood(QImage(), PendingFoodItemType::text("b"), kPendingLogsProgressNow);
        // New foods go to the front, so "a", which was added first and owns request 0, is at the
        // end.
        const QUuid first = m_queue->pendingFoods().last().id;
        answer(0,
            firstFails ? ControlledClient::refusal("noFoodDetectedText")
                       : ControlledClient::success(kAnswer));
        QVERIFY(m_notifier->posted().isEmpty()); // the other is still loading
        // Taken away while "b" is still loading. The notice depends on the failed cards listed
        // when the last one settles, so this turns the expected text from an error into a
        // completion.
        if (removeFailedFirst)
            m_queue->removeFood(first);
        // The last food to settle posts the one notice for both. Its own success does not hide an
        // earlier failure: with "a" failed and still listed, the title reports an error.
        answer(1, ControlledClient::success(kAnswer));
        QCOMPARE(notices(), expected);
    }

    // The food's request 0 is left open throughout. Foods and exercises are counted apart, so the
    // exercise still posts its notice when it ends.
    void exerciseNoticesIgnoreFoods()
    {
        m_queue->addFood(QImage(), PendingFoodItemType::text("a"), kPendingLogsProgressNow);
        m_queue->addExercise("ran", kPendingLogsProgressNow, 70);
        answer(1,
            ControlledClient::success({ { "name", "Run" }, { "metRate", 8 }, { "intensity", 0.5 },
                { "category", "cardio" }, { "duration", 30 } }));
        // Exercises use the same identifier as foods, so code that tells them apart must not rely
        // on it.
        QCOMPARE(notices(), QStringList { "food_processing_notification: Exercise Processing Completed" });
        m_queue->addExercise("??", kPendingLogsProgressNow, 70);
        answer(2, ControlledClient::refusal("invalidExercise"));
        QCOMPARE(
            notices().last(), QStringLiteral("food_processing_notification: Error Processing Exercises"));
    }

    void terminationNotice()
    {
        QVERIFY(!m_queue->observerAdded());
        m_queue->addFood(QImage(), PendingFoodItemType::text("a"), kPendingLogsProgressNow);
        m_queue->addFood(QImage(), PendingFoodItemType::text("b"), kPendingLogsProgressNow);
        QVERIFY(m_queue->observerAdded());
        emit m_termination->willTerminate();
        // One notice covers both foods, however many are loading.
        QCOMPARE(notices(), QStringList { "notification on app kill immediate: Food results were canceled" });
        QCOMPARE(m_notifier->posted().first().body,
            QStringLiteral("The app was killed, please scan your food again and then leave the app open."));
        QCOMPARE(m_notifier->posted().first().triggerSeconds, 1.0);
        // The first food to finish must not remove the observer, since quitting now would still
        // lose the second.
        answer(0, ControlledClient::success(kAnswer));
        QVERIFY(m_queue->observerAdded()); // one food still loading
        answer(1, ControlledClient::success(kAnswer));
        QVERIFY(!m_queue->observerAdded());
        // Drops the notices posted so far, so the check below speaks only of the second quit.
        m_notifier->clear();
        emit m_termination->willTerminate();
        QVERIFY(m_notifier->posted().isEmpty());
    }

    // The observer is added for an exercise as well, and the notice it posts is the same one,
    // worded for food.
    void exerciseAloneStillWarnsOfFood()
    {
        m_queue->addExercise("ran", kPendingLogsProgressNow, 70);
        QVERIFY(m_queue->observerAdded());
        emit m_termination->willTerminate();
        QCOMPARE(notices(), QStringList { "notification on app kill immediate: Food results were canceled" });
    }

    void foodEndRemovesObserverWhileExerciseRuns()
    {
        m_queue->addExercise("ran", kPendingLogsProgressNow, 70);
        m_queue->addFood(QImage(), PendingFoodItemType::text("a"), kPendingLogsProgressNow);
        // Request 1 is the food; the exercise was added first and owns request 0, which stays
        // open.
        answer(1, ControlledClient::success(kAnswer));
        QVERIFY(!m_queue->observerAdded());
        // Clears the completion notice of the food, which would otherwise be found by the check
        // below.
        m_notifier->clear();
        emit m_termination->willTerminate();
        QVERIFY(m_notifier->posted().isEmpty());
    }

    // A tick moves the percentage alone and a new text the message alone, so a view
    // redraws no more of the card than moved; nothing is announced once the ramp rests
    // at its cap.
    void ticksAnnounceOnlyWhatMoved()
    {
        using Roles = QList<int>;
        m_queue->addFood(QImage(), PendingFoodItemType::text("toast"), kPendingLogsProgressNow);
        PendingFoodsModel *model = m_queue->pendingFoodsModel();
        // Set up after the food is added, so the changes made while adding it are not counted.
        QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
        // One tick of the ramp. It must announce a single change, for one row and one role.
        m_scheduler->advance(75ms);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().at(0).toModelIndex(), model->index(0));
        QCOMPARE(changed.first().at(2).value<Roles>(), Roles { PendingFoodsModel::ProgressRole });
        QCOMPARE(model->data(model->index(0), PendingFoodsModel::ProgressRole), QVariant(2));

        changed.clear();
        // Long enough for the ramp to reach its cap and for every text to be shown, with no answer
        // given.
        m_scheduler->advance(30s);
        int messageChanges = 0;
        for (const QList<QVariant> &signal : std::as_const(changed)) {
            QCOMPARE(signal.at(0).toModelIndex(), model->index(0));
            const Roles roles = signal.at(2).value<Roles>();
            // The whole list of roles is compared, so a signal that named text and progress
            // together would match neither branch and fail.
            if (roles == Roles { PendingFoodsModel::MessageRole })
                ++messageChanges;
            else
                QCOMPARE(roles, Roles { PendingFoodsModel::ProgressRole });
        }
        // The food shows five texts and the first was set before the spy existed, which leaves 5 -
        // 1 = 4 changes.
        QCOMPARE(messageChanges, 4); // every text after the first
        QCOMPARE(model->data(model->index(0), PendingFoodsModel::ProgressRole), QVariant(99));
        changed.clear();
        // The loop may go on ticking at 99, but a tick that changes nothing must not make the view
        // redraw.
        m_scheduler->advance(5s);
        QVERIFY(changed.isEmpty());

        // The answer fills the bar, again as a progress change alone.
        m_client->answer(0, ControlledClient::success(kAnswer));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().at(2).value<Roles>(), Roles { PendingFoodsModel::ProgressRole });
        QCOMPARE(model->data(model->index(0), PendingFoodsModel::ProgressRole), QVariant(100));
    }

    // The queue's diagnostic lines come through the backend's category, texts as they were.
    void diagnosticsUseTheBackendCategory()
    {
        using Line = std::pair<QString, QString>;
        // The handler has to be a plain function pointer, so its lambda cannot capture the local
        // list. This static pointer gives it access instead.
        static QList<Line> *sink = nullptr;
        QList<Line> lines;
        sink = &lines;
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &context, const QString &message) {
                // The line is kept here and not passed on to the previous handler, so nothing is
                // printed while the test runs.
                if (sink)
                    sink->append({ QString::fromLatin1(context.category), message });
            });
        // A failed QCOMPARE returns from the test at once. The guard restores the old handler even
        // then; otherwise later messages would be written to a list that no longer exists.
        const auto restore = qScopeGuard([previous] {
            qInstallMessageHandler(previous);
            sink = nullptr;
        });
        m_queue->addFood(QImage(), PendingFoodItemType::text("a"), kPendingLogsProgressNow);
        answer(0, ControlledClient::refusal("noFoodDetectedText"));
        const QString backend = QStringLiteral("brivo.backend");
        // The list is compared as a whole, so an extra line, a missing one or a different order
        // fails as well as a changed text.
        QCOMPARE(lines,
            (QList<Line> { { backend, "Starting message updates" },
                { backend, "Starting percentage updates" },
                { backend,
                    ErrorResponse<AnalysisError>::server(AnalysisError::noFoodDetectedText).description() },
                { backend, "Notification sent successfully" } }));
    }

    // Covers ids that are valid but belong to no card, and a text that is no id at all. Each must
    // be ignored without a request or a new card.
    void retryOfUnknownIdDoesNothing()
    {
        m_queue->retryFood(QUuid::createUuid());
        m_queue->retryExercise(QUuid::createUuid());
        m_queue->retryFoodCard(QStringLiteral("not an id"));
        QVERIFY(m_client->sent.isEmpty());
        QVERIFY(m_queue->pendingFoods().isEmpty());
    }
};

// Time is virtual here, but signals and models still need an application object, and a
// QCoreApplication is enough for them.
QTEST_GUILESS_MAIN(TestPendingLogsProgress)
#include "tst_pendinglogsprogress.moc"
