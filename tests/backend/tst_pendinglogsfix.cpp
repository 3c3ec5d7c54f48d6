/*
 * Runs corrections of a logged food through the queue, with a client that answers on demand and a
 * store that records what it receives. A test calls fixFood, waits for the request to be sent,
 * answers it by its index and then checks the store, card, analytics, haptics and notices. The
 * fixture's answer() returns with the card already settled, while m_client->answer() leaves the
 * card waiting for the 300 ms settle delay, which the last test uses to look in between. The
 * fixture's members are shared, so init() and cleanup() build and drop them around each test.
 */
#include <QtTest>

#include "PendingLogsFixture.h"
#include "model/JsonCoding.h"
#include "platform/AccountScope.h"

using namespace std::chrono_literals;

namespace {

// A fixed instant in UTC keeps date checks independent of the machine's clock and time zone.
const QDateTime kPendingLogsFixNow(QDate(2026, 3, 14), QTime(12, 0), QTimeZone::utc());

// Every figure here differs from kCorrection, so a value that was not overwritten shows up. The id
// is new on each call, so a test that compares ids or whole foods must keep the returned object.
Food pendingLogsFixLoggedFood()
{
    Food food;
    food.id = QUuid::createUuid();
    // Two days back, so a correction that stamped the food with the current time would fail the
    // date check.
    food.date = kPendingLogsFixNow.addDays(-2);
    food.name = QStringLiteral("Pasta");
    food.carbs = 60;
    food.protein = 12;
    food.fats = 8;
    food.servingCalories = 300;
    food.quantity = 2;
    FoodIngredient cheese;
    cheese.id = QUuid::createUuid();
    cheese.name = QStringLiteral("Cheese");
    cheese.calories = 50;
    // An ingredient that is not added counts against the serving: 300 - 50 leaves 250 calories,
    // the base that the change badge is measured from.
    cheese.isAdded = false;
    food.ingredients = QList<FoodIngredient> { cheese };
    food.isBookmarked = true;
    return food;
}

// Carries no ingredients, which lets a test see that the old list is dropped. The scanner hint is
// set on purpose, since a correction is expected not to pass it on.
const QJsonObject kCorrection { { "carbs", 80 }, { "fats", 10 }, { "protein", 15 }, { "calories", 400 },
    { "name", "Large pasta" }, { "servings", 1.5 }, { "shouldUseLabelScanner", true } };

} // namespace

// The correction run: the food overwritten in place, its change badges, failures that
// keep what a retry needs, and retries.
class TestPendingLogsFix : public QObject, protected PendingLogsFixture
{
    Q_OBJECT

    // The correction input is built off the GUI thread; waits for its request.
    void waitForRequest(int count) { QTRY_COMPARE_WITH_TIMEOUT(m_client->sent.size(), count, 10000); }

private slots:
    void init() { setUpControlledQueue(kPendingLogsFixNow); }
    void cleanup() { tearDownQueue(); }

    // Follows one correction from card to store. The card lives under its own id while the food
    // keeps its id, and the checks tell the two apart.
    void successOverwritesTheFood()
    {
        const Food food = pendingLogsFixLoggedFood();
        // The null image stands for a food without a photo; the correction must still go out, and
        // its card still has the picture type.
        m_queue->fixFood(QImage(), food, QStringLiteral("it was a bigger plate"));
        QCOMPARE(m_queue->pendingFoods().size(), 1);
        const PendingFoodItem item = m_queue->pendingFoods().first();
        // The card needs an id of its own, because the logged food stays in the store under its id
        // while the correction runs.
        QVERIFY(item.id != food.id);
        QCOMPARE(item.date, food.date);
        QCOMPARE(item.type, PendingFoodItemType::picture());
        QCOMPARE(item.state.message, QStringLiteral("Analyzing food..."));
        waitForRequest(1);
        QCOMPARE(m_client->sent.first().path, QStringLiteral("/v2/fixFood"));
        QCOMPARE(
            m_client->sent.first().input->value("issue").toString(), QStringLiteral("it was a bigger plate"));
        answer(0, ControlledClient::success(kCorrection));

        QCOMPARE(m_store->fixedFoods.size(), 1);
        const auto &[corrected, issue] = m_store->fixedFoods.first();
        QCOMPARE(issue, QStringLiteral("it was a bigger plate"));
        // Same id and date as before: the correction replaces the logged food instead of logging
        // another, which the empty addedFoods below confirms.
        QCOMPARE(corrected.id, food.id);
        QCOMPARE(corrected.date, food.date);
        QCOMPARE(corrected.name, QStringLiteral("Large pasta"));
        QCOMPARE(corrected.quantity, 1.5);
        QVERIFY(corrected.isBookmarked);
        // The list must be present but empty. If the old cheese survived, its 50 calories would go
        // on being subtracted from figures that no longer include it.
        QVERIFY(corrected.ingredients && corrected.ingredients->isEmpty());
        QVERIFY(m_store->addedFoods.isEmpty());
        // 2 x 300 - 2 x 50 = 500, i.e. 250 a serving, against 1.5 x 400 = 600, i.e. 400.
        const auto figures = m_queue->initialData(food.id);
        QVERIFY(figures);
        QCOMPARE(figures->caloriesChange, 150);
        // Compared per serving, as the calories are: 80 - 60 = 20. Multiplied by the quantities it
        // would be 120 - 120 = 0 and the badge would show no change.
        QCOMPARE(figures->carbsChange, 80 - 60);
        // False although the answer sets the hint to true.
        QCOMPARE(figures->shouldUseLabelScanner, false);
        QCOMPARE(m_analytics->names(), QStringList { "fix_food" });
        QVERIFY(m_analytics->events.first().properties.isEmpty());
        QCOMPARE(m_haptics->feedbacks(), QList<Haptics::Feedback> { Haptics::SuccessNotification });
        QVERIFY(m_queue->pendingFoods().isEmpty());
        // The background task is named after the corrected food, not after the card.
        QCOMPARE(m_tasks->history(), QStringList { "food-" + Coding::uuidText(food.id) });
        QCOMPARE(m_notifier->posted().first().title, QStringLiteral("Food Processing Completed"));
        QVERIFY(!m_queue->observerAdded());
    }

    // A failed correction has to carry its issue text and the original food in the card's state,
    // since the retry is started from the card's id alone.
    void failureKeepsWhatARetryNeeds()
    {
        const Food food = pendingLogsFixLoggedFood();
        m_queue->fixFood(QImage(), food, QStringLiteral("wrong dish"));
        const QUuid id = m_queue->pendingFoods().first().id;
        waitForRequest(1);
        answer(0, ControlledClient::refusal("noFoodDetected"));

        const PendingFoodItem &failed = m_queue->pendingFoods().first();
        QVERIFY(!failed.state.isLoading);
        QVERIFY(failed.state.fixInfo);
        // This is the id of the card, which is how retryFix finds it again; the food's own id is
        // inside existingFood.
        QCOMPARE(failed.state.fixInfo->uuid, id);
        QCOMPARE(failed.state.fixInfo->issue, QStringLiteral("wrong dish"));
        QCOMPARE(*failed.state.fixInfo->existingFood, food);
        QCOMPARE(m_analytics->names(), QStringList { "fix_food_errored" });
        QCOMPARE(m_analytics->events.first().properties.value("message").toString(),
            QStringLiteral("No food detected"));
        QCOMPARE(m_haptics->feedbacks(), QList<Haptics::Feedback> { Haptics::ErrorNotification });
        QVERIFY(m_store->fixedFoods.isEmpty());
        QCOMPARE(m_queue->pendingFoodsModel()->data(
                     m_queue->pendingFoodsModel()->index(0), PendingFoodsModel::IsFixFailureRole),
            QVariant(true));

        // The card's retry sends the same correction again.
        m_queue->retryFoodCard(Coding::uuidText(id));
        QVERIFY(m_queue->pendingFoods().first().state.isLoading);
        QVERIFY(m_queue->pendingFoods().first().progress <= 1); // reset, the new ramp has started
        waitForRequest(2);
        QCOMPARE(m_client->sent.at(1).path, QStringLiteral("/v2/fixFood"));
        // QJsonObject keeps its keys sorted, so equal inputs give equal text and the comparison
        // covers every field at once.
        QCOMPARE(QJsonDocument(*m_client->sent.at(1).input).toJson(),
            QJsonDocument(*m_client->sent.at(0).input).toJson());
        answer(1, ControlledClient::success(kCorrection));
        QCOMPARE(m_store->fixedFoods.size(), 1);
        QVERIFY(m_queue->pendingFoods().isEmpty());
    }

    // A correction the store refuses is not passed off as done: the card fails with a
    // retry that sends the same correction, and no change badges or event claim it.
    void refusedStoreKeepsTheCardWithItsRetry()
    {
        const Food food = pendingLogsFixLoggedFood();
        // Set before the answer arrives, because the store is asked only once the analysis has
        // succeeded.
        m_store->fixFailure = QStringLiteral("database or disk is full");
        m_queue->fixFood(QImage(), food, QStringLiteral("wrong dish"));
        const QUuid id = m_queue->pendingFoods().first().id;
        waitForRequest(1);
        answer(0, ControlledClient::success(kCorrection));

        QCOMPARE(m_queue->pendingFoods().size(), 1);
        const PendingFoodItem &failed = m_queue->pendingFoods().first();
        QVERIFY(!failed.state.isLoading);
        QVERIFY(failed.state.fixInfo);
        QCOMPARE(*failed.state.fixInfo->existingFood, food);
        QCOMPARE(failed.state.failure->recoveryAction(), LogErrorRecoveryAction::retry);
        QCOMPARE(failed.state.failure->displayTexts(),
            (LogErrorTexts { QStringLiteral("Food not saved"),
                QStringLiteral("It could not be stored on this device: database or disk is full"),
                QStringLiteral("Retry") }));
        QVERIFY(!m_analytics->names().contains(QStringLiteral("fix_food")));
        // Badges are looked up by food id, so an entry left here would show changes on a food that
        // still has its old figures.
        QVERIFY(!m_queue->initialData(food.id));

        // The store accepts again from here. The retry still sends a second request: it repeats
        // the whole analysis rather than storing the first answer.
        m_store->fixFailure.reset();
        m_queue->retryFoodCard(Coding::uuidText(id));
        waitForRequest(2);
        answer(1, ControlledClient::success(kCorrection));
        QCOMPARE(m_store->fixedFoods.size(), 1);
        QVERIFY(m_queue->pendingFoods().isEmpty());
    }

    void retryAfterRemovalDoesNothing()
    {
        m_queue->fixFood(QImage(), pendingLogsFixLoggedFood(), QStringLiteral("x"));
        waitForRequest(1);
        answer(0, ControlledClient::refusal("noFoodDetected"));
        // Taken as a copy, because removing the card below also removes the state that holds it.
        const FixFoodErrorInfo info = *m_queue->pendingFoods().first().state.fixInfo;
        m_queue->removeFood(info.uuid);
        // The info is still complete, but its card is gone; the retry must neither bring the card
        // back nor send a second request.
        m_queue->retryFix(info);
        QVERIFY(m_queue->pendingFoods().isEmpty());
        QCOMPARE(m_client->sent.size(), 1);
    }

    // Removing the card cancels the correction even when the answer is a success. A plain analysis
    // behaves differently: its food is still stored after its card is removed.
    void removedInFlightChangesNothing()
    {
        m_queue->fixFood(QImage(), pendingLogsFixLoggedFood(), QStringLiteral("x"));
        waitForRequest(1);
        m_queue->removeFood(m_queue->pendingFoods().first().id);
        answer(0, ControlledClient::success(kCorrection));
        QVERIFY(m_store->fixedFoods.isEmpty());
        QVERIFY(m_analytics->events.isEmpty());
        QVERIFY(m_haptics->feedbacks().isEmpty());
        QVERIFY(m_notifier->posted().isEmpty());
        QVERIFY(m_queue->allInitialData().isEmpty());
    }

    // A correction whose answer is in hand is noted with what it writes (so that a process
    // killed before it is stored names it at the next start) until its card ends, whichever
    // way: stored, refused by the store, its card removed, its account ended or its queue
    // gone before the settle. A failed analysis notes nothing.
    void aCorrectionInHandIsNotedUntilItsCardEnds_data()
    {
        QTest::addColumn<QString>("end");
        for (const char *end :
            { "stored", "refused by the store", "its card removed", "its account ended", "its queue gone" })
            QTest::newRow(end) << QString::fromLatin1(end);
        QTest::newRow("the analysis failed") << "failed";
    }
    void aCorrectionInHandIsNotedUntilItsCardEnds()
    {
        QFETCH(QString, end);
        AccountScope accounts;
        // init() has already built a queue without an account scope, so it is torn down and built
        // again with one. The dependencies must be complete before buildQueue() takes them.
        tearDownQueue();
        setUpCollaborators(kPendingLogsFixNow);
        m_client = std::make_shared<ControlledClient>();
        PendingLogsViewModel::Dependencies deps = dependencies();
        deps.apiService.apiClient = m_client;
        deps.accounts = &accounts;
        buildQueue(deps);
        if (end == QLatin1String("refused by the store"))
            m_store->fixFailure = QStringLiteral("database or disk is full");
        const Food food = pendingLogsFixLoggedFood();
        m_queue->fixFood(QImage(), food, QStringLiteral("it was a bigger plate"));
        waitForRequest(1);
        // Answered through the client directly, so the test stops after the answer has arrived and
        // before the settle delay has passed.
        m_client->answer(0,
            end == QLatin1String("failed") ? ControlledClient::refusal("noFoodDetected")
                                           : ControlledClient::success(kCorrection));
        // In hand, the card's bar full: noted with what it writes.
        if (end == QLatin1String("failed")) {
            QVERIFY(m_store->inHand.isEmpty());
        } else {
            QCOMPARE(m_store->inHand.size(), 1);
            const Food noted = m_store->inHand.constBegin().value();
            QCOMPARE(noted.id, food.id);
            QCOMPARE(noted.name, QStringLiteral("Large pasta"));
            QCOMPARE(noted.servingCalories, 400);
            // The note is filed under a key other than the food's id, so code that looks for it
            // must read the id from the noted food.
            QVERIFY(m_store->inHand.constBegin().key() != food.id);
        }
        if (end == QLatin1String("its card removed")) {
            m_queue->removeFood(m_queue->pendingFoods().first().id);
        } else if (end == QLatin1String("its account ended")) {
            accounts.end();
        } else if (end == QLatin1String("its queue gone")) {
            // The model testers are dropped before the queue, so none is left when the queue goes.
            m_modelTesters.clear();
            m_queue.reset();
        }
        // The delay passes for every ending, including those where card, account or queue is
        // already gone, so a late settle that still stored the food would be caught below.
        m_scheduler->advance(300ms);
        QVERIFY(m_store->inHand.isEmpty());
        QCOMPARE(m_store->fixedFoods.size(), end == QLatin1String("stored") ? 1 : 0);
    }
};

// A QCoreApplication is enough, as QImage and item models work without a GUI application. The
// include after it is needed because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestPendingLogsFix)
#include "tst_pendinglogsfix.moc"
