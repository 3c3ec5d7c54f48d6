/*
 * Sends analyses of new foods over HTTP to a local fake backend and checks what reaches the store,
 * the analytics, the notices and the card. Two clocks are involved: network traffic runs in real
 * time and is waited for with the event loop, while the queue's own delays run on the fixture's
 * scheduler and pass only when a test advances it. settle() joins the two for a card that is still
 * listed. The backend is started once for the class, and its recorded requests are cleared and the
 * queue rebuilt before each test.
 */
#include <QtTest>

#include "Deadline.h"
#include "FakeAuthClient.h"
#include "FakeBackend.h"
#include "PendingLogsFixture.h"
#include "backend/APIClientHTTP.h"
#include "model/JsonCoding.h"

using namespace std::chrono_literals;

namespace {

const QString kPendingLogsFoodKey
    = QStringLiteral("brv_test__0123456789abcdefghijkl_0123456789abcdefghijklmnopqrstuvwxyzabcdefgh");
// Noon leaves room on both sides of the day, so a test can pick a moment less than 24 hours back
// that still falls on the previous date.
const QDateTime kPendingLogsFoodNow(QDate(2026, 3, 14), QTime(12, 0), QTimeZone::utc());

// Builds a full answer for one food. Rice leaves out isAdded and oil sets it to false, which
// covers both the default and the explicit value. Without labelHint the key is absent rather than
// false, so the default of the hint is tested as well.
QJsonObject analysis(bool labelHint = false)
{
    QJsonObject o { { "carbs", 40 }, { "fats", 12 }, { "protein", 25 }, { "calories", 380 },
        { "name", "Bowl" }, { "servings", 1.5 }, { "ethanolCarbRatio", 0.1 },
        { "ingredients",
            QJsonArray { QJsonObject { { "name", "Rice" }, { "protein", 4 }, { "carbs", 30 }, { "fats", 1 },
                             { "calories", 150 } },
                QJsonObject { { "name", "Oil" }, { "protein", 0 }, { "carbs", 0 }, { "fats", 10 },
                    { "calories", 90 }, { "isAdded", false } } } },
        { "healthRating",
            QJsonObject { { "rating", 6 }, { "tip1", "a" }, { "tip2", "b" }, { "tip3", "c" } } } };
    if (labelHint)
        o.insert("shouldUseLabelScanner", true);
    return o;
}

// The pixels do not matter, only that the image is not null: photo items fail before any request
// when they have none.
QImage photo()
{
    QImage image(800, 600, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    return image;
}

} // namespace

// The food run against a local fake backend: what is stored, reported and shown.
class TestPendingLogsFood : public QObject, protected PendingLogsFixture
{
    Q_OBJECT

    FakeBackend m_backend;
    FakeAuthClient m_auth;

    // Builds the queue around a real HTTP client. Tests call it again to replace the queue from
    // init() with one that has no base URL or a short timeout.
    void makeQueue(const QString &baseUrl, std::chrono::milliseconds timeout = 60s)
    {
        auto client = std::make_shared<APIClientHTTP>(
            std::make_shared<UserInfoService>(m_auth), baseUrl, kPendingLogsFoodKey);
        // This timeout runs in real time and is not moved by the scheduler, so a test that waits
        // for it must keep it short.
        client->setTransferTimeout(timeout);
        PendingLogsViewModel::Dependencies deps = dependencies();
        deps.apiService.apiClient = client;
        // A fixed seed makes the progress ramp the same on every run.
        deps.randomSeed = 7;
        buildQueue(deps);
    }

    // Waits for the backend's answer to reach the card (progress 100), then lets the
    // settle delay pass.
    void settle(const QUuid &id)
    {
        // Progress reaches 100 on success and on failure alike, so this wait serves both. The card
        // must still be listed: for a removed id food() gives null and the wait would run into its
        // limit.
        QTRY_VERIFY_WITH_TIMEOUT(m_queue->food(id) && m_queue->food(id)->progress == 100, 10000);
        m_scheduler->advance(300ms);
    }

    // Titles in the order in which they were posted, so tests can check the sequence as well as
    // the content.
    QStringList noticeTitles() const
    {
        QStringList out;
        for (const AnalysisNotice &n : m_notifier->posted())
            out.append(n.title);
        return out;
    }

private slots:
    void initTestCase() { QVERIFY(m_backend.start()); }

    void init()
    {
        setUpCollaborators(kPendingLogsFoodNow);
        // The backend is shared by all tests, so requests left from an earlier one would spoil the
        // counts. Replies are set by each test for the route it uses.
        m_backend.clearRequests();
        makeQueue(m_backend.baseUrl());
    }

    void cleanup() { tearDownQueue(); }

    // One row for each way to log a food. Picture and label send the same key and differ only in
    // the route and in the event they report.
    void storesOneFoodBeforeTheItemGoes_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QString>("event");
        QTest::addColumn<QString>("sentKey");
        QTest::newRow("picture") << int(PendingFoodItemType::Kind::picture) << QByteArray("/v2/scanImage")
                                 << "food_logged_image"
                                 << "imageData";
        QTest::newRow("label") << int(PendingFoodItemType::Kind::label) << QByteArray("/v2/scanLabel")
                               << "food_logged_label"
                               << "imageData";
        QTest::newRow("barcode") << int(PendingFoodItemType::Kind::barcode) << QByteArray("/v2/scanBarcode")
                                 << "food_logged_barcode"
                                 << "barcode";
        QTest::newRow("text") << int(PendingFoodItemType::Kind::text) << QByteArray("/v2/describeMeal")
                              << "food_logged_text"
                              << "text";
    }
    void storesOneFoodBeforeTheItemGoes()
    {
        QFETCH(int, kind);
        QFETCH(QByteArray, path);
        QFETCH(QString, event);
        QFETCH(QString, sentKey);
        const auto k = PendingFoodItemType::Kind(kind);
        // The value is the code for a barcode, the description for text and empty for the two
        // photo kinds, whose input is the image.
        const PendingFoodItemType type { k,
            k == PendingFoodItemType::Kind::barcode    ? QStringLiteral("4006381333931")
                : k == PendingFoodItemType::Kind::text ? QStringLiteral("rice bowl")
                                                       : QString() };
        const bool withPhoto = k != PendingFoodItemType::Kind::text;
        // Replies with status 201 instead of 200, so the client has to accept that as a success
        // too.
        m_backend.setReply(path, FakeBackend::success(analysis(true), 201));
        bool listedWhileStored = false;
        // Runs inside the store's add call, the only moment at which the order can be seen: the
        // card must still be listed then, or the food would for a while be in neither place.
        m_store->onAddFood = [&](const Food &) { listedWhileStored = m_queue->pendingFoods().size() == 1; };

        // The barcode row gets a photo as well. It is kept with the food, yet the request must
        // carry the barcode alone.
        m_queue->addFood(withPhoto ? photo() : QImage(), type, kPendingLogsFoodNow);
        QCOMPARE(m_queue->pendingFoods().size(), 1);
        const QUuid id = m_queue->pendingFoods().first().id;
        // The observer is what posts the notice when the app quits, so it has to be there as long
        // as a food is loading.
        QVERIFY(m_queue->observerAdded());
        settle(id);

        // The request carries only the route's own input.
        QCOMPARE(m_backend.requests().size(), 1);
        QCOMPARE(m_backend.requests().first().path, path);
        const QJsonObject data = m_backend.requests().first().json().value("data").toObject();
        QCOMPARE(data.keys(), QStringList { sentKey });

        // Exactly one food, stored while its card was still listed; then the card goes.
        QCOMPARE(m_store->addedFoods.size(), 1);
        QVERIFY(listedWhileStored);
        QVERIFY(m_queue->pendingFoods().isEmpty());
        const Food food = m_store->addedFoods.first();
        QCOMPARE(food.date, kPendingLogsFoodNow);
        QCOMPARE(food.name, QStringLiteral("Bowl"));
        QCOMPARE(food.servingCalories, 380);
        QCOMPARE(food.quantity, 1.5);
        // Stays unset even for the barcode row; the code scanned serves the request and is not
        // copied to the food.
        QVERIFY(!food.barcode);
        // The image is named after the food, e.g. its id followed by ".png", and stays unset for
        // the row that has no photo.
        QCOMPARE(food.image,
            withPhoto ? std::optional<QString>(Coding::uuidText(food.id) + ".png") : std::nullopt);
        QCOMPARE(m_store->addedWithPhoto.first(), withPhoto);
        QCOMPARE(food.ingredients->size(), 2);
        // True although the answer does not say so: an ingredient without isAdded counts as part
        // of the meal.
        QCOMPARE(food.ingredients->at(0).isAdded, true);
        QCOMPARE(food.ingredients->at(1).isAdded, false);
        QVERIFY(food.isOriginal && !food.isBookmarked && !food.isForEdtingSavedFood);
        QCOMPARE(food.healthRating->rating, 6);

        // Streak day (today), initial data, event, count, haptic, notice, background task.
        QCOMPARE(m_store->streakDays, QList<QDateTime> { kPendingLogsFoodNow });
        QCOMPARE(m_queue->initialData(food.id)->shouldUseLabelScanner, true);
        QCOMPARE(m_analytics->names(), QStringList { event });
        QCOMPARE(
            m_analytics->events.first().properties.value("when_logged").toString(), QStringLiteral("today"));
        QCOMPARE(m_foodsLogged->value(), qint64(1));
        QCOMPARE(m_haptics->feedbacks(), QList<Haptics::Feedback> { Haptics::SuccessNotification });
        QCOMPARE(noticeTitles(), QStringList { "Food Processing Completed" });
        QCOMPARE(m_notifier->posted().first().identifier, QStringLiteral("food_processing_notification"));
        // The task carries the id of the stored food, so the two can be matched.
        QCOMPARE(m_tasks->history(), QStringList { "food-" + Coding::uuidText(food.id) });
        QVERIFY(m_tasks->activeNames().isEmpty());
        QVERIFY(!m_queue->observerAdded());
    }

    // A failure leaves the card in place and stores nothing; a retry then reuses the card under
    // the same id and ends with exactly one food.
    void failureThenRetryStoresOneFood()
    {
        m_backend.setReply("/v2/scanImage", FakeBackend::failure("noFoodDetected"));
        m_queue->addFood(photo(), PendingFoodItemType::picture(), kPendingLogsFoodNow);
        const QUuid id = m_queue->pendingFoods().first().id;
        settle(id);

        const PendingFoodItem *failed = m_queue->food(id);
        QVERIFY(failed && !failed->state.isLoading);
        QCOMPARE(failed->progress, 100);
        QCOMPARE(failed->state.failure->displayTexts().title, QStringLiteral("No food detected"));
        QCOMPARE(failed->state.failure->recoveryAction(), LogErrorRecoveryAction::openCamera);
        // Only failed corrections carry this, and it is how a card's retry can tell a correction
        // from a first analysis.
        QVERIFY(!failed->state.fixInfo);
        QVERIFY(m_store->addedFoods.isEmpty() && m_store->streakDays.isEmpty());
        QCOMPARE(m_analytics->events.size(), 1);
        QCOMPARE(m_analytics->events.first().name, QStringLiteral("food_errored"));
        QCOMPARE(m_analytics->events.first().properties,
            (QVariantMap { { QStringLiteral("message"), QStringLiteral("No food detected") } }));
        QCOMPARE(m_haptics->feedbacks(), QList<Haptics::Feedback> { Haptics::ErrorNotification });
        QCOMPARE(noticeTitles(), QStringList { "Error Processing Foods" });
        QVERIFY(m_queue->initialData(QUuid()) == std::nullopt && m_queue->allInitialData().isEmpty());

        // The new reply must be in place before the retry sends its request.
        m_backend.setReply("/v2/scanImage", FakeBackend::success(analysis()));
        m_queue->retryFood(id);
        QVERIFY(m_queue->food(id)->state.isLoading);
        // Works only because the retry resets the progress. The 100 left by the failure would
        // otherwise end the wait at once, before the second answer is in.
        settle(id);
        QCOMPARE(m_backend.requests().size(), 2);
        QCOMPARE(m_store->addedFoods.size(), 1);
        QVERIFY(m_queue->pendingFoods().isEmpty());
        QCOMPARE(m_tasks->history().size(), 2);
        QCOMPARE(m_tasks->history().last(), "food-" + Coding::uuidText(m_store->addedFoods.first().id));
        // Each run starts a background task under a name of its own, so ending the second cannot
        // be mistaken for the end of the first.
        QVERIFY(m_tasks->history().first() != m_tasks->history().last());
        QCOMPARE(noticeTitles(), (QStringList { "Error Processing Foods", "Food Processing Completed" }));
        // The second answer leaves the hint out, which reads as false.
        QCOMPARE(m_queue->initialData(m_store->addedFoods.first().id)->shouldUseLabelScanner, false);
    }

    void cardRemovedInFlight_data()
    {
        QTest::addColumn<bool>("succeeds");
        QTest::newRow("success") << true;
        QTest::newRow("failure") << false;
    }
    void cardRemovedInFlight()
    {
        QFETCH(bool, succeeds);
        m_backend.setReply("/v2/describeMeal",
            succeeds ? FakeBackend::success(analysis()) : FakeBackend::failure("noFoodDetectedText"));
        // Set up before the food is added, so the request cannot arrive unnoticed.
        QSignalSpy answered(&m_backend, &FakeBackend::requestReceived);
        m_queue->addFood(QImage(), PendingFoodItemType::text("soup"), kPendingLogsFoodNow);
        const QUuid id = m_queue->pendingFoods().first().id;
        // Removed before the event loop has run, so the answer always finds the card gone.
        m_queue->removeFood(id);
        QVERIFY(m_queue->pendingFoods().isEmpty());
        QVERIFY(!m_queue->observerAdded()); // a later quit posts nothing
        // Removing the card does not cancel the request; it still has to reach the backend for the
        // rest of the test to mean anything.
        QVERIFY(answered.wait(Deadline::ms(10000)));
        // Once the answer is in, the progress loops are gone and only the settle delay waits.
        QTRY_COMPARE_WITH_TIMEOUT(m_scheduler->pendingCount(), 1, 10000);
        m_scheduler->advance(300ms);
        // A success is still stored, counted and reported; nothing is shown either way.
        QCOMPARE(m_store->addedFoods.size(), succeeds ? 1 : 0);
        QCOMPARE(m_analytics->names(), succeeds ? QStringList { "food_logged_text" } : QStringList {});
        QCOMPARE(m_foodsLogged->value(), qint64(succeeds ? 1 : 0));
        QVERIFY(m_haptics->feedbacks().isEmpty());
        QVERIFY(m_notifier->posted().isEmpty());
        // Shows by effect what the flag above says: with no observer left, quitting the app posts
        // no notice.
        emit m_termination->willTerminate();
        QVERIFY(m_notifier->posted().isEmpty());
    }

    void earlierDayRecordsNoStreak()
    {
        // Only 12 hours and 1 minute before the current time but on the previous date, so the test
        // fails if "today" is taken as the last 24 hours instead of the calendar day.
        const QDateTime yesterday(QDate(2026, 3, 13), QTime(23, 59), QTimeZone::utc());
        m_backend.setReply("/v2/describeMeal", FakeBackend::success(analysis()));
        m_queue->addFood(QImage(), PendingFoodItemType::text("soup"), yesterday);
        settle(m_queue->pendingFoods().first().id);
        QCOMPARE(m_store->addedFoods.size(), 1);
        QCOMPARE(m_store->addedFoods.first().date, yesterday);
        QVERIFY(m_store->streakDays.isEmpty());
        QCOMPARE(m_analytics->events.first().properties.value("when_logged").toString(),
            QStringLiteral("before_today"));
    }

    void unconfiguredBackendFailsWithACard()
    {
        // An empty base URL means no backend is configured. The failure must take the usual path,
        // with a card that settles, and not end in a card that loads forever.
        makeQueue(QString());
        m_queue->addFood(QImage(), PendingFoodItemType::barcode("123"), kPendingLogsFoodNow);
        settle(m_queue->pendingFoods().first().id);
        const PendingFoodItem &item = m_queue->pendingFoods().first();
        QVERIFY(!item.state.isLoading);
        QCOMPARE(item.state.failure->displayTexts().title, QStringLiteral("Error contacting servers"));
        QVERIFY(m_backend.requests().isEmpty());
    }

    // The missing photo is noticed before sending, so the backend sees no request and the card
    // shows a processing error rather than a network one.
    void photoItemWithoutPhotoFails()
    {
        m_queue->addFood(QImage(), PendingFoodItemType::picture(), kPendingLogsFoodNow);
        settle(m_queue->pendingFoods().first().id);
        QCOMPARE(m_queue->pendingFoods().first().state.failure->displayTexts().title,
            QStringLiteral("Error processing food"));
        QVERIFY(m_backend.requests().isEmpty());
    }

    void stalledBackendEndsAsNetworkFailure()
    {
        m_backend.setReply("/v2/scanBarcode", FakeBackend::stall());
        // The 200 ms pass in real time inside the wait of settle(), well within its 10 seconds.
        // With the default of 60 seconds that wait would give up first.
        makeQueue(m_backend.baseUrl(), 200ms);
        m_queue->addFood(photo(), PendingFoodItemType::barcode("42"), kPendingLogsFoodNow);
        settle(m_queue->pendingFoods().first().id);
        QCOMPARE(m_queue->pendingFoods().first().state.failure->displayTexts().title,
            QStringLiteral("Connection failed"));
        // The event reports the same text that the card shows as its title.
        QCOMPARE(m_analytics->events.first().properties.value("message").toString(),
            QStringLiteral("Connection failed"));
    }
};

// Network access and signals need only a QCoreApplication, so no display is required to run this.
QTEST_GUILESS_MAIN(TestPendingLogsFood)
#include "tst_pendinglogsfood.moc"
