/*
 * Drives the exercise side of the pending queue through the fixture's controlled client, store,
 * scheduler and notifier. A test queues a described workout, settles request 0 by hand, and then
 * looks at the store, the pending card and the side effects. Success empties the pending list,
 * while a refusal, an unusable answer, a network failure or a refused write leaves a card carrying
 * its failure. A retry sends a further request, which the tests answer as number 1.
 */
#include <QtTest>

#include "PendingLogsFixture.h"
#include "model/JsonCoding.h"

using namespace std::chrono_literals;

namespace {

// A fixed UTC time keeps the date comparisons independent of the machine's clock and time zone.
const QDateTime kPendingLogsExerciseNow(QDate(2026, 3, 14), QTime(18, 30), QTimeZone::utc());

QByteArray workout(double duration)
{
    // Only the duration varies. The category does not become the exercise's type:
    // updateVersusInsert sends strengthTraining and still expects custom.
    return ControlledClient::success({ { "name", "Rowing" }, { "metRate", 7.5 }, { "intensity", 0.6 },
        { "category", "strengthTraining" }, { "duration", duration } });
}

// Name, minutes, text, weight and date all differ from what the tests expect after an answer, so a
// value left over from the old exercise shows up in the comparisons.
Exercise logged(double weight)
{
    Exercise e;
    e.id = QUuid::createUuid();
    e.name = QStringLiteral("Old");
    e.duration = 10;
    e.type = ExerciseType::custom;
    e.text = QStringLiteral("old text");
    e.weight = weight;
    e.date = kPendingLogsExerciseNow.addDays(-1);
    return e;
}

} // namespace

// The described-workout run: what is stored, replaced or refused, and what a retry does.
class TestPendingLogsExercise : public QObject, protected PendingLogsFixture
{
    Q_OBJECT

private slots:
    // QtTest runs init and cleanup around each data row as well as each plain test, so every row
    // starts with a fresh queue and its first request is number 0.
    void init() { setUpControlledQueue(kPendingLogsExerciseNow); }
    void cleanup() { tearDownQueue(); }

    // A re-described exercise that is stored is overwritten in place, whatever its weight;
    // otherwise a new row is inserted (a failed card's workout was never stored).
    void updateVersusInsert_data()
    {
        QTest::addColumn<int>("existing"); // 0 none, 1 weight 70, 2 weight 0
        QTest::addColumn<bool>("isStored");
        QTest::addColumn<bool>("updates");
        QTest::newRow("new description") << 0 << false << false;
        QTest::newRow("re-described") << 1 << true << true;
        QTest::newRow("re-described, stored without weight") << 2 << true << true;
        // Both weights occur once as stored and once as not stored, so the outcome can only follow
        // from isStored.
        QTest::newRow("failed card's workout") << 2 << false << false;
        QTest::newRow("not stored, with a weight") << 1 << false << false;
    }
    void updateVersusInsert()
    {
        QFETCH(int, existing);
        QFETCH(bool, isStored);
        QFETCH(bool, updates);
        const std::optional<Exercise> old
            = existing == 0 ? std::nullopt : std::optional<Exercise>(logged(existing == 1 ? 70 : 0));
        // The id is registered before the workout is queued. Apart from the weight, this is all
        // that separates a stored exercise from one that only a failed card knew.
        if (old && isStored)
            m_store->storedExercises.insert(old->id);
        // The weight given here, 82, must win over the old exercise's 70 or 0.
        m_queue->addExercise(QStringLiteral("rowed half an hour"), kPendingLogsExerciseNow, 82, old);
        // The request is already out when addExercise returns, as nothing advances the scheduler
        // before this check. Its body holds the text alone, without weight or date.
        QCOMPARE(m_client->sent.first().path, QStringLiteral("/v2/customExercise"));
        QCOMPARE(*m_client->sent.first().input, (QJsonObject { { "text", "rowed half an hour" } }));
        answer(0, workout(22.5));

        // Exactly one of the two lists receives the exercise. Checking the sizes first also
        // protects the first() call below, which must not run on an empty list.
        QCOMPARE(m_store->updatedExercises.size(), updates ? 1 : 0);
        QCOMPARE(m_store->addedExercises.size(), updates ? 0 : 1);
        const Exercise stored = updates ? m_store->updatedExercises.first() : m_store->addedExercises.first();
        // The old id is kept even when the row is inserted because the store does not know it. A
        // new description has no earlier id to compare with.
        if (old)
            QCOMPARE(stored.id, old->id);
        QCOMPARE(stored.name, std::optional<QString>(QStringLiteral("Rowing")));
        // The answer's 22.5 minutes are rounded up to 23.
        QCOMPARE(stored.duration, 23);
        QCOMPARE(stored.type, ExerciseType::custom);
        QCOMPARE(stored.text, std::optional<QString>(QStringLiteral("rowed half an hour")));
        QCOMPARE(stored.intensity, 0.6);
        QCOMPARE(stored.met, 7.5);
        QCOMPARE(stored.weight, 82.0);
        QCOMPARE(stored.date, kPendingLogsExerciseNow);
        QCOMPARE(stored.source, Exercise::DataSource::native);
        QVERIFY(!stored.externalCalories);
        // The background task is named after the id that ends up in the store, and it must have
        // finished by now.
        QCOMPARE(m_tasks->history(), QStringList { "exercise-" + Coding::uuidText(stored.id) });
        QVERIFY(m_tasks->activeNames().isEmpty());
        QVERIFY(m_queue->pendingExercises().isEmpty());
        QCOMPARE(m_haptics->feedbacks(), QList<Haptics::Feedback> { Haptics::SuccessNotification });
        QVERIFY(m_analytics->events.isEmpty()); // no success event for exercises
        QCOMPARE(m_notifier->posted().first().title, QStringLiteral("Exercise Processing Completed"));
    }

    // Minutes are the answer's duration rounded (halves away from zero); an answer the
    // intensity page would refuse (outside 1 to 1440 minutes, a MET not above 0) is stored
    // as nothing and shows the card that asks for the workout again.
    void answers_data()
    {
        QTest::addColumn<double>("duration");
        QTest::addColumn<double>("met");
        QTest::addColumn<int>("minutes"); // -1: refused, with the card titled below
        QTest::addColumn<QString>("title");
        const QString invalid = QStringLiteral("Invalid Exercise");
        QTest::newRow("22.4") << 22.4 << 7.5 << 22 << QString();
        QTest::newRow("22.5") << 22.5 << 7.5 << 23 << QString();
        QTest::newRow("0.5 rounds to 1") << 0.5 << 7.5 << 1 << QString();
        // The range applies after rounding: 1440.4 becomes 1440 and is accepted, while 1440.5
        // below becomes 1441 and is refused. At the lower end, 0.5 passes as 1 and 0.4 fails as 0.
        QTest::newRow("a whole day") << 1440.4 << 7.5 << 1440 << QString();
        QTest::newRow("0.4 rounds to 0") << 0.4 << 7.5 << -1 << invalid;
        QTest::newRow("negative") << -30.0 << 7.5 << -1 << invalid;
        QTest::newRow("more than a day") << 1440.5 << 7.5 << -1 << invalid;
        QTest::newRow("MET 0") << 30.0 << 0.0 << -1 << invalid;
        QTest::newRow("negative MET") << 30.0 << -2.0 << -1 << invalid;
        // 5.0e9 does not fit a 32-bit integer, whose maximum is 2147483647. It gets the general
        // processing card and not the one asking for the workout again, so this case has to be
        // caught apart from the range check.
        QTest::newRow("beyond 32 bits") << 5.0e9 << 7.5 << -1 << QStringLiteral("Error processing food");
    }
    void answers()
    {
        QFETCH(double, duration);
        QFETCH(double, met);
        QFETCH(int, minutes);
        QFETCH(QString, title);
        m_queue->addExercise(QStringLiteral("x"), kPendingLogsExerciseNow, 70);
        answer(0,
            ControlledClient::success({ { "name", "Rowing" }, { "metRate", met }, { "intensity", 0.6 },
                { "category", "cardio" }, { "duration", duration } }));
        if (minutes < 0) {
            QVERIFY(m_store->addedExercises.isEmpty());
            // The card has to stay so that the user sees the failure; its size is checked before
            // first() reads it.
            QCOMPARE(m_queue->pendingExercises().size(), 1);
            QCOMPARE(m_queue->pendingExercises().first().state.failure->displayTexts().title, title);
        } else {
            QCOMPARE(m_store->addedExercises.size(), 1);
            QCOMPARE(m_store->addedExercises.first().duration, minutes);
            QCOMPARE(m_store->addedExercises.first().met, met);
        }
    }

    void refusalShowsItsCard()
    {
        m_queue->addExercise(QStringLiteral("blorp"), kPendingLogsExerciseNow, 70);
        answer(0, ControlledClient::refusal("invalidExercise"));
        const PendingExerciseItem &item = m_queue->pendingExercises().first();
        QVERIFY(!item.state.isLoading);
        // Progress ends at 100 on failure too, so a full bar does not mean success; isLoading and
        // failure tell the two apart.
        QCOMPARE(item.progress, 100);
        QCOMPARE(item.state.failure->displayTexts().title, QStringLiteral("Invalid Exercise"));
        QCOMPARE(item.state.failure->recoveryAction(), LogErrorRecoveryAction::editExerciseText);
        // Failures are reported to analytics although exercise successes are not. The message
        // property holds the card's title, not its longer text.
        QCOMPARE(m_analytics->names(), QStringList { "exercise_errored" });
        QCOMPARE(m_analytics->events.first().properties.value("message").toString(),
            QStringLiteral("Invalid Exercise"));
        QCOMPARE(m_haptics->feedbacks(), QList<Haptics::Feedback> { Haptics::ErrorNotification });
        QCOMPARE(m_notifier->posted().first().title, QStringLiteral("Error Processing Exercises"));
        QVERIFY(m_store->addedExercises.isEmpty());
        // The card's texts as QML reads them.
        PendingExercisesModel *model = m_queue->pendingExercisesModel();
        const QModelIndex row = model->index(0);
        QCOMPARE(model->data(row, PendingExercisesModel::LoadingRole), QVariant(false));
        QCOMPARE(model->data(row, PendingExercisesModel::ErrorTitleRole),
            QVariant(QStringLiteral("Invalid Exercise")));
        QCOMPARE(model->data(row, PendingExercisesModel::ErrorButtonLabelRole),
            QVariant(QStringLiteral("Edit text")));
        // The model hands out the recovery action as a plain integer; 4 is editExerciseText.
        QCOMPARE(model->data(row, PendingExercisesModel::RecoveryActionRole), QVariant(4));
        QCOMPARE(model->data(row, PendingExercisesModel::TextRole), QVariant(QStringLiteral("blorp")));
    }

    // A refused store write is a failure with a retry, not a success; the retry still
    // replaces the exercise that was re-described.
    void storeFailureKeepsTheCardAndRetryReplaces()
    {
        const Exercise old = logged(70);
        m_store->storedExercises.insert(old.id);
        // While this is set the store refuses the write, and the text is expected at the end of
        // the card's message.
        m_store->exerciseFailure = QStringLiteral("disk full");
        m_queue->addExercise(QStringLiteral("rowed"), kPendingLogsExerciseNow, 82, old);
        // The id is taken while the card exists, because the retry below has to address this same
        // card.
        const QUuid id = m_queue->pendingExercises().first().id;
        // The answer itself is valid, so the failure that follows can only come from the store.
        answer(0, workout(30));
        QCOMPARE(m_queue->pendingExercises().size(), 1);
        const PendingExerciseItem &failed = m_queue->pendingExercises().first();
        QVERIFY(!failed.state.isLoading);
        QCOMPARE(failed.state.failure->recoveryAction(), LogErrorRecoveryAction::retry);
        QCOMPARE(failed.state.failure->displayTexts(),
            (LogErrorTexts { QStringLiteral("Exercise not saved"),
                QStringLiteral("It could not be stored on this device: disk full"),
                QStringLiteral("Retry") }));
        QCOMPARE(m_haptics->feedbacks(), QList<Haptics::Feedback> { Haptics::ErrorNotification });
        QCOMPARE(m_analytics->names(), QStringList { "exercise_errored" });
        QCOMPARE(m_notifier->posted().first().title, QStringLiteral("Error Processing Exercises"));

        // The refusal is lifted before the retry, otherwise the second write would fail in the
        // same way.
        m_store->exerciseFailure.reset();
        // This entry point takes the id as text, while retryExercise, used in
        // networkFailureThenRetry, takes the QUuid.
        m_queue->retryExerciseCard(Coding::uuidText(id));
        QVERIFY(m_queue->pendingExercises().first().state.isLoading);
        QCOMPARE(m_queue->pendingExercises().first().progress, 0);
        // Index 1 shows that the retry asks the backend again; the first answer is not kept for a
        // second write.
        answer(1, workout(30));
        QVERIFY(m_store->addedExercises.isEmpty());
        QCOMPARE(m_store->updatedExercises.size(), 1);
        // The card must remember the re-described exercise across the failure. If it were lost,
        // the retry would insert a second row and leave the old one in place.
        QCOMPARE(m_store->updatedExercises.first().id, old.id);
        QCOMPARE(m_tasks->history().last(), "exercise-" + Coding::uuidText(old.id));
        QVERIFY(m_queue->pendingExercises().isEmpty());
    }

    void networkFailureThenRetry()
    {
        m_queue->addExercise(QStringLiteral("ran"), kPendingLogsExerciseNow, 60);
        m_client->fail(0);
        // The test moves the scheduler on by 300 ms itself, so nothing waits in real time before
        // the card is read.
        m_scheduler->advance(300ms);
        QCOMPARE(m_queue->pendingExercises().first().state.failure->displayTexts().title,
            QStringLiteral("Connection failed"));
        m_queue->retryExercise(m_queue->pendingExercises().first().id);
        answer(1, workout(30));
        // No earlier exercise was given, so here the retry ends in an insert, unlike the
        // replacement in the test above.
        QCOMPARE(m_store->addedExercises.size(), 1);
        QVERIFY(m_queue->pendingExercises().isEmpty());
    }

    void removedCardChangesNothing()
    {
        m_queue->addExercise(QStringLiteral("ran"), kPendingLogsExerciseNow, 60);
        // The card is removed while its request is still unanswered, so the answer below arrives
        // for a card that is gone.
        m_queue->removeExercise(m_queue->pendingExercises().first().id);
        // In refusalShowsItsCard this same refusal causes an analytics event, a haptic and a
        // notification. Their absence here shows that the late answer is ignored.
        answer(0, ControlledClient::refusal("invalidExercise"));
        QVERIFY(m_analytics->events.isEmpty());
        QVERIFY(m_haptics->feedbacks().isEmpty());
        QVERIFY(m_notifier->posted().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestPendingLogsExercise)
#include "tst_pendinglogsexercise.moc"
