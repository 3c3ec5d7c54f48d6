/*
 * Puts failed cards into the pending queue, taps them through HomeViewModel and looks at the
 * effects. A tap can leave its mark in four places: the queue (card dropped or loading again), the
 * camera model, the navigation path and the requests recorded by the fixture's client. The fixture
 * supplies the queue, clock, scheduler and haptics, so its setup must run before the view model is
 * wired and its teardown after the view model is gone. Delayed steps are driven by advancing the
 * scheduler by hand.
 */
#include "PendingLogsFixture.h"
#include "StoreFixtures.h"

#include "activity/ActivityRoutes.h"
#include "backend/ErrorResponse.h"
#include "capture/CameraOpenStatusViewModel.h"
#include "capture/CaptureRoutes.h"
#include "food/FoodRoutes.h"
#include "home/HomeViewModel.h"
#include "services/AppEnvironment.h"
#include "ui/PathModel.h"
#include "ui/SelectedDayModel.h"

#include <QTest>

using namespace std::chrono_literals;

namespace {
const QDateTime kHomeRecoveryNow(QDate(2026, 12, 14), QTime(12, 0), QTimeZone::utc());

// Wraps a bare error code, as opposed to the ErrorResponse used for the network failure in
// retryInPlace. The queue items hold both through the same LogErrorPointer type.
LogErrorPointer analysisFailure(AnalysisError error)
{
    return std::make_shared<LogErrorValue<AnalysisError>>(error);
}
LogErrorPointer exerciseFailure(ExerciseError error)
{
    return std::make_shared<LogErrorValue<ExerciseError>>(error);
}
} // namespace

Q_DECLARE_METATYPE(PendingFoodItemType::Kind)
Q_DECLARE_METATYPE(AnalysisError)

// What tapping a failed card does for every recovery and item kind: retry in place (a
// failed correction as a correction), open the camera (in label mode where asked), reopen
// the description, or only drop the card.
class TestHomeRecovery : public QObject, protected PendingLogsFixture
{
    Q_OBJECT

    CameraOpenStatusViewModel m_camera;
    PathModel m_path;
    SelectedDayModel m_day;
    AppEnvironment m_environment;
    // Built anew in init for each test row, while the camera, path and day models above live as
    // long as the test object and are reset by hand.
    std::unique_ptr<HomeViewModel> m_home;

    // Builds the item already in its error state, so no request has to fail first. A failed
    // correction differs from a plain failure only by the fix info stored beside the error. The
    // returned id is what the tests pass to the home model as the tapped card.
    QString addFailedFood(
        PendingFoodItemType type, LogErrorPointer failure, std::optional<FixFoodErrorInfo> fix = {})
    {
        PendingFoodItem item;
        item.id = QUuid::createUuid();
        item.date = kHomeRecoveryNow;
        item.type = type;
        item.state = FoodAnalysisState::error(std::move(failure), std::move(fix));
        m_queue->pendingFoodsModel()->prepend(item);
        return item.id.toString(QUuid::WithoutBraces);
    }

    // The text is kept on the item because the recovery page is expected to show it again.
    QString addFailedExercise(LogErrorPointer failure)
    {
        PendingExerciseItem item;
        item.id = QUuid::createUuid();
        item.date = kHomeRecoveryNow;
        item.text = QStringLiteral("ran for an hour");
        item.state = PendingExerciseState::error(std::move(failure));
        m_queue->pendingExercisesModel()->prepend(item);
        return item.id.toString(QUuid::WithoutBraces);
    }

private slots:
    void init()
    {
        // Must come first: it creates the queue, clock, scheduler and haptics whose raw pointers
        // are handed out below. Qt runs init before each data row, not just once per test
        // function.
        setUpControlledQueue(kHomeRecoveryNow);
        m_camera.setOpen(false);
        // Barcode is the starting mode, so a row that expects label proves that the recovery
        // switched it, and a row that expects barcode proves that it did not.
        m_camera.setInitialOption(CameraOption::barcode);
        m_path.clear();
        // Yesterday, not today, so that resubmission can tell whether a new item takes the
        // selected day or the current one.
        m_day.setDayOffset(-1);
        m_home = std::make_unique<HomeViewModel>();
        m_home->setPendingLogs(m_queue.get());
        m_home->setCamera(&m_camera);
        m_home->setPathModel(&m_path);
        m_home->setSelectedDay(&m_day);
        m_environment.clock = m_clock.get();
        m_environment.scheduler = m_scheduler.get();
        m_environment.haptics = m_haptics.get();
        m_home->setEnvironment(&m_environment);
    }
    void cleanup()
    {
        // The view model holds pointers into the fixture, so it has to go before the queue is torn
        // down.
        m_home.reset();
        tearDownQueue();
    }

    void foodRecovery_data()
    {
        QTest::addColumn<PendingFoodItemType::Kind>("kind");
        QTest::addColumn<AnalysisError>("error");
        // Each row here expects false, as all of these failures need something new from the user.
        // The failures that keep their card are covered by retryInPlace.
        QTest::addColumn<bool>("kept"); // the card stays (retried in place)
        QTest::addColumn<bool>("cameraOpen");
        QTest::addColumn<int>("option"); // the camera's mode afterwards
        QTest::addColumn<QString>("pushed"); // the route kind pushed, or empty
        QTest::addColumn<QString>("requestPath"); // the request sent again, or empty

        using K = PendingFoodItemType::Kind;
        const int barcode = int(CameraOption::barcode);
        const int label = int(CameraOption::label);
        QTest::newRow("photo, no food: camera in its mode")
            << K::picture << AnalysisError::noFoodDetected << false << true << barcode << ""
            << "";
        QTest::newRow("photo, several processed foods: camera")
            << K::picture << AnalysisError::onlyMultipleProcessedFoods << false << true << barcode << ""
            << "";
        // The kind is a photo just as in the rows above, so here the error decides the mode and
        // not the kind of card.
        QTest::newRow("photo, use the label scanner")
            << K::picture << AnalysisError::useLabelScanner << false << true << label << ""
            << "";
        QTest::newRow("label, no label")
            << K::label << AnalysisError::noLabelDetected << false << true << label << ""
            << "";
        // Here the mode changes from barcode to label, because scanning the same code again would
        // not help.
        QTest::newRow("barcode not found: label scanner")
            << K::barcode << AnalysisError::barcodeNotFound << false << true << label << ""
            << "";
        QTest::newRow("text, no food: the description again")
            << K::text << AnalysisError::noFoodDetectedText << false << false << barcode
            << "LogWithTextPageLink"
            << "";
        // The same error as in the row above, but a photo card has no description to reopen. No
        // page is pushed and the camera stays closed.
        QTest::newRow("photo asked for the text editor: only dropped")
            << K::picture << AnalysisError::noFoodDetectedText << false << false << barcode << ""
            << "";
    }

    void foodRecovery()
    {
        QFETCH(PendingFoodItemType::Kind, kind);
        QFETCH(AnalysisError, error);
        QFETCH(bool, kept);
        QFETCH(bool, cameraOpen);
        QFETCH(int, option);
        QFETCH(QString, pushed);

        // Only a text card carries a description; the other kinds get an empty string.
        PendingFoodItemType type { kind,
            kind == PendingFoodItemType::Kind::text ? QStringLiteral("a salad") : QString() };
        const QString id = addFailedFood(type, analysisFailure(error));
        m_home->retryFood(id);

        QCOMPARE(m_queue->pendingFoods().size(), kept ? 1 : 0);
        QCOMPARE(m_camera.open(), cameraOpen);
        QCOMPARE(int(m_camera.initialOption()), option);
        // The path was cleared in init, so the count covers pushes made by this tap alone.
        QCOMPARE(m_path.count(), pushed.isEmpty() ? 0 : 1);
        if (!pushed.isEmpty()) {
            QCOMPARE(m_path.kindAt(0), pushed);
            const LogWithTextPageLink *link = m_path.path().first().get<LogWithTextPageLink>();
            // get returns null when the entry holds another kind of link, so this must pass before
            // the link is read.
            QVERIFY(link);
            // The page opens with what the user had typed, so nothing has to be entered again.
            QCOMPARE(link->initialText, std::optional<QString>(QStringLiteral("a salad")));
        }
    }

    // Code 0 retries in place: a plain failure is analysed again, a failed correction is
    // sent again as a correction.
    void retryInPlace_data()
    {
        QTest::addColumn<bool>("correction");
        QTest::addColumn<QString>("path");
        QTest::newRow("a description again") << false << "/v2/describeMeal";
        QTest::newRow("a correction again") << true << "/v2/fixFood";
    }

    void retryInPlace()
    {
        QFETCH(bool, correction);
        QFETCH(QString, path);
        // A network failure says nothing about the food itself, so sending the same thing again
        // makes sense and the card can stay.
        LogErrorPointer network
            = std::make_shared<ErrorResponse<AnalysisError>>(ErrorResponse<AnalysisError>::network());
        std::optional<FixFoodErrorInfo> fix;
        QString id;
        if (correction) {
            const QUuid itemId = QUuid::createUuid();
            // The fix info repeats the id of the card, which lets the correction be tied back to
            // the same item. The card's type is left at its default, so the fix info is what marks
            // this as a correction.
            fix = FixFoodErrorInfo { QStringLiteral("it was bigger"), itemId, sampleFood() };
            PendingFoodItem item;
            item.id = itemId;
            item.date = kHomeRecoveryNow;
            item.state = FoodAnalysisState::error(network, fix);
            m_queue->pendingFoodsModel()->prepend(item);
            id = itemId.toString();
        } else {
            id = addFailedFood(PendingFoodItemType::text(QStringLiteral("soup")), network);
        }
        m_home->retryFood(id);
        QCOMPARE(m_queue->pendingFoods().size(), 1);
        // The card must show as loading as soon as retryFood returns, before the request has been
        // seen by the client.
        QVERIFY(m_queue->pendingFoods().first().state.isLoading);
        // The request may go out only after control returns to the event loop, so this polls for
        // up to ten seconds instead of checking at once.
        QTRY_COMPARE_WITH_TIMEOUT(m_client->sent.size(), 1, 10000);
        QCOMPARE(m_client->sent.first().path, path);
    }

    void loadingCardIgnoresTaps()
    {
        PendingFoodItem item;
        item.id = QUuid::createUuid();
        item.date = kHomeRecoveryNow;
        item.state = FoodAnalysisState::loading();
        m_queue->pendingFoodsModel()->prepend(item);
        // A loading item holds no failure to recover from, so the tap must neither drop the card
        // nor open the camera. The id is passed with braces here, while the helpers leave them
        // out.
        m_home->retryFood(item.id.toString());
        QCOMPARE(m_queue->pendingFoods().size(), 1);
        QVERIFY(!m_camera.open());
        QCOMPARE(m_client->sent.size(), 0);
    }

    // The description page's submit: a text is queued for the selected day; blanks open
    // the manual entry page 0.7 s later.
    void resubmission()
    {
        const QString id = addFailedFood(PendingFoodItemType::text(QStringLiteral("soup")),
            analysisFailure(AnalysisError::noFoodDetectedText));
        m_home->retryFood(id);
        // Taken as a copy, because submitting blanks below pushes another page onto the path while
        // the link is still needed.
        const LogWithTextPageLink link = *m_path.path().first().get<LogWithTextPageLink>();

        link.submit(QStringLiteral("  \n "));
        QCOMPARE(m_queue->pendingFoods().size(), 0);
        // Stops one millisecond short of the delay. The next step reaches 700 ms exactly, so the
        // two compares pin the delay from both sides.
        m_scheduler->advance(699ms);
        QCOMPARE(m_path.count(), 1);
        m_scheduler->advance(1ms);
        QCOMPARE(m_path.count(), 2);
        QCOMPARE(m_path.kindAt(1), QStringLiteral("NilFood"));

        link.submit(QStringLiteral(" tomato soup "));
        QCOMPARE(m_queue->pendingFoods().size(), 1);
        const PendingFoodItem queued = m_queue->pendingFoods().first();
        // Trimming is used only to decide whether the text is blank. What gets queued keeps its
        // outer spaces.
        QCOMPARE(queued.type, PendingFoodItemType::text(QStringLiteral(" tomato soup ")));
        // Offset -1 comes from init. The item therefore belongs to yesterday although the clock
        // stands at today.
        QCOMPARE(queued.date, SelectedDayModel::dateForDayOffset(-1, *m_clock));
    }

    void exerciseRecovery()
    {
        const QString invalid = addFailedExercise(exerciseFailure(ExerciseError::invalidExercise));
        // An invalid exercise would fail again unchanged, so the card is dropped and its text goes
        // to the editor.
        m_home->retryExercise(invalid);
        QCOMPARE(m_queue->pendingExercises().size(), 0);
        QCOMPARE(m_path.count(), 1);
        const LogExerciseWithTextViewLink *link = m_path.path().first().get<LogExerciseWithTextViewLink>();
        QVERIFY(link);
        QVERIFY(link->vibrateOnAppear);
        QCOMPARE(link->exercise->text, std::optional<QString>(QStringLiteral("ran for an hour")));
        // The link reuses the id of the dropped card, so the edited exercise can still be told to
        // be the same entry.
        QCOMPARE(link->exercise->id, QUuid::fromString(invalid));
        QCOMPARE(link->exercise->type, ExerciseType::custom);
        QVERIFY(!link->exercise->name.has_value());

        const QString server = addFailedExercise(exerciseFailure(ExerciseError::internalServerError));
        m_home->retryExercise(server);
        // One item, because the invalid exercise left the queue above. This one is retried in
        // place.
        QCOMPARE(m_queue->pendingExercises().size(), 1);
        QVERIFY(m_queue->pendingExercises().first().state.isLoading);
        // Still 1 from the first half: a server error must not push a page.
        QCOMPARE(m_path.count(), 1);
    }

    void deleteDropsOnlyThatCard()
    {
        const QString a
            = addFailedFood(PendingFoodItemType::picture(), analysisFailure(AnalysisError::noFoodDetected));
        const QString b
            = addFailedFood(PendingFoodItemType::picture(), analysisFailure(AnalysisError::noFoodDetected));
        // Both cards carry an error that would open the camera on a retry, so the closed camera
        // below shows that deleting does not run the recovery.
        m_home->deleteFood(a);
        QCOMPARE(m_queue->pendingFoods().size(), 1);
        QCOMPARE(m_queue->pendingFoods().first().id, QUuid::fromString(b));
        QVERIFY(!m_camera.open());
    }
};

QTEST_MAIN(TestHomeRecovery)
#include "tst_homerecovery.moc"
