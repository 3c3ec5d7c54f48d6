/*
 * Drives a MainViewModel through the calls its view makes and checks what comes out: requests in a
 * recording queue, pages on its path model, or addresses handed to a URL opener. The queue, camera
 * model, scheduler and clock belong to the fixture, and dependencies() lends them to the view
 * model each test builds. Delayed work runs when a test advances the scheduler by hand, so no test
 * waits in real time. init() renews this shared state before every data row, because one fixture
 * object serves them all.
 */
#include "ManualScheduler.h"
#include "RecordingFoodQueue.h"
#include "app/MainViewModel.h"
#include "capture/CameraOpenStatusViewModel.h"
#include "food/FoodRoutes.h"
#include "model/SavedFood.h"
#include "platform/Clock.h"
#include "platform/Shared.h"
#include "platform/UrlOpener.h"

#include <QTest>

// Lets a Kind travel in a QVariant, which QTest's data columns and QFETCH need.
Q_DECLARE_METATYPE(PendingFoodItemType::Kind)

// What the main view queues when the camera closes or a meal is described, and on which
// day it is dated.
class TestMainHandoffs : public QObject
{
    Q_OBJECT

private:
    // Declared ahead of m_now, whose initializer uses it; members are initialized in declaration
    // order.
    const QTimeZone m_zone { "Europe/Berlin" };
    const QDateTime m_now { QDate(2026, 5, 20), QTime(13, 45, 10), m_zone };
    std::unique_ptr<FixedClock> m_clock;
    std::unique_ptr<ManualScheduler> m_scheduler;
    RecordingFoodQueue m_queue;
    CameraOpenStatusViewModel m_camera;
    // Refers to the clock m_clock owns, so it must let go first: cleanup() resets it before init()
    // replaces the clock, and as the last member it is destroyed first.
    std::optional<ScopedClock> m_installedClock;

    static QImage photo()
    {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::green);
        return image;
    }

private slots:
    void init()
    {
        m_clock = std::make_unique<FixedClock>(m_now, m_zone);
        m_installedClock.emplace(m_clock.get()); // the selected day reads the process clock
        m_scheduler = std::make_unique<ManualScheduler>(m_clock.get());
        // Requests left by an earlier row would upset the size checks and what first() returns.
        m_queue = RecordingFoodQueue();
        // Starts away from scan, so that finding scan after the camera closes proves the view
        // model set it.
        m_camera.setInitialOption(CameraOption::barcode);
    }
    void cleanup() { m_installedClock.reset(); }

    // QTest runs only slots that return void, so this helper is not taken for a test though it
    // sits among them. The pointers stay owned by the fixture and are good until the next init().
    MainViewModel::Dependencies dependencies()
    {
        MainViewModel::Dependencies deps;
        deps.queue = &m_queue;
        deps.camera = &m_camera;
        deps.scheduler = m_scheduler.get();
        deps.clock = m_clock.get();
        return deps;
    }

    void cameraResult_data()
    {
        QTest::addColumn<bool>("withImage");
        QTest::addColumn<QString>("barcode");
        QTest::addColumn<bool>("scanLabel");
        QTest::addColumn<int>("queued");
        QTest::addColumn<PendingFoodItemType::Kind>("kind");
        // Each row starts on tab 2: a queued item moves the view to tab 0, while closing the
        // camera with nothing leaves it on 2.
        QTest::addColumn<int>("tab");

        QTest::newRow("photo") << true << "" << false << 1 << PendingFoodItemType::Kind::picture << 0;
        QTest::newRow("label") << true << "" << true << 1 << PendingFoodItemType::Kind::label << 0;
        QTest::newRow("barcode") << true << "4006381333931" << false << 1
                                 << PendingFoodItemType::Kind::barcode << 0;
        QTest::newRow("a barcode beats the label flag")
            << true << "4006381333931" << true << 1 << PendingFoodItemType::Kind::barcode << 0;
        QTest::newRow("a code without a photo still queues the code")
            << false << "4006381333931" << true << 1 << PendingFoodItemType::Kind::barcode << 0;
        // The kind here is only a filler, since it is not compared when nothing is queued.
        QTest::newRow("no image and no code queues nothing")
            << false << "" << true << 0 << PendingFoodItemType::Kind::picture << 2;
    }

    void cameraResult()
    {
        QFETCH(bool, withImage);
        QFETCH(QString, barcode);
        QFETCH(bool, scanLabel);
        QFETCH(int, queued);
        QFETCH(PendingFoodItemType::Kind, kind);
        QFETCH(int, tab);

        MainViewModel vm(dependencies());
        vm.setTab(2);
        vm.setImage(photo());
        vm.cameraAppeared(); // the sheet clears what an earlier use left
        QVERIFY(!vm.hasImage());
        // The row's inputs have to follow cameraAppeared(), which has just dropped the first
        // photo.
        if (withImage)
            vm.setImage(photo());
        vm.setBarcodeDataText(barcode);
        vm.setScanLabel(scanLabel);
        vm.cameraDismissed();

        QCOMPARE(m_camera.initialOption(), CameraOption::scan);
        QCOMPARE(vm.tab(), tab);
        QCOMPARE(m_queue.requests().size(), queued);
        // first() needs a non-empty list, so the row that queues nothing stops at the size check.
        if (queued) {
            const auto &request = m_queue.requests().first();
            QCOMPARE(request.type.kind, kind);
            QCOMPARE(request.type.value, kind == PendingFoodItemType::Kind::barcode ? barcode : QString());
            QCOMPARE(request.image.has_value(), withImage); // the photo goes along when there is one
            QCOMPARE(request.date, m_now);
        }
    }

    void datesFollowTheSelectedDay_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<QDateTime>("date");
        QTest::newRow("today: the current time") << 0 << m_now;
        // Two days before 20 May is 18 May; a past day takes its last minute rather than the
        // current 13:45:10.
        QTest::newRow("two days ago: 23:59:00") << -2 << QDateTime(QDate(2026, 5, 18), QTime(23, 59), m_zone);
    }

    void datesFollowTheSelectedDay()
    {
        QFETCH(int, offset);
        QFETCH(QDateTime, date);
        MainViewModel vm(dependencies());
        vm.selectedDay()->setDayOffset(offset);
        vm.setImage(photo());
        vm.cameraDismissed();
        // Both ways of queuing run on one view model, so request 0 is the photo and request 1 the
        // text, and they must agree on the date.
        vm.submitDescription(QStringLiteral("soup"));
        QCOMPARE(m_queue.requests().size(), 2);
        QCOMPARE(m_queue.requests().at(0).date, date);
        QCOMPARE(m_queue.requests().at(1).date, date);
    }

    void descriptionIsQueuedUntrimmed()
    {
        MainViewModel vm(dependencies());
        vm.submitDescription(QStringLiteral("  two eggs\n"));
        QCOMPARE(m_queue.requests().size(), 1);
        const auto &request = m_queue.requests().first();
        QCOMPARE(request.type, PendingFoodItemType::text(QStringLiteral("  two eggs\n")));
        QVERIFY(!request.image.has_value());
        QCOMPARE(vm.pathModel()->count(), 0);
    }

    void blankDescriptionOpensAnEmptyFoodPageLater()
    {
        MainViewModel vm(dependencies());
        vm.submitDescription(QStringLiteral(" \t\n "));
        QVERIFY(m_queue.requests().isEmpty());
        // 699 ms must leave the path empty and one more must fill it, which pins the delay at
        // exactly 700 ms.
        m_scheduler->advance(std::chrono::milliseconds(699));
        QCOMPARE(vm.pathModel()->count(), 0);
        m_scheduler->advance(std::chrono::milliseconds(1));
        QCOMPARE(vm.pathModel()->count(), 1);
        QCOMPARE(vm.pathModel()->kindAt(0), QStringLiteral("NilFood"));
    }

    void blankDescriptionAfterTheViewIsGone()
    {
        auto vm = std::make_unique<MainViewModel>(dependencies());
        vm->submitDescription(QString());
        // Destroyed while the delayed push is still due, so advancing the clock would expose a
        // callback that kept using the view model.
        vm.reset();
        m_scheduler->advance(std::chrono::milliseconds(700)); // nothing left to push onto
        QCOMPARE(m_scheduler->pendingCount(), 0);
    }

    void editingASavedFoodOpensItsFoodPage()
    {
        MainViewModel vm(dependencies());
        SavedFood saved;
        saved.id = QUuid::createUuid();
        saved.name = QStringLiteral("Granola");
        vm.editSavedFood(saved);
        QCOMPARE(vm.pathModel()->count(), 1);
        // The count is checked first because at(0) needs an entry; the dereference relies on that
        // entry holding a SetLogPageLink.
        const SetLogPageLink link = *vm.pathModel()->at(0).get<SetLogPageLink>();
        QCOMPARE(link.food.id, *saved.id);
        QVERIFY(link.food.isForEdtingSavedFood);
        QCOMPARE(link.vibrateOnAppear, false);
        QCOMPARE(link.numPagesToPop, 1);
        QVERIFY(!link.initialData.has_value());
    }

    // The new-version alert's "Update" says whether the store page opened, so the view can
    // tell the user when it did not.
    void storePageOpens_data()
    {
        QTest::addColumn<QString>("appId");
        QTest::addColumn<bool>("browser");
        QTest::addColumn<bool>("opened");
        QTest::newRow("configured") << "123456" << true << true;
        QTest::newRow("no store page configured") << "" << true << false;
        QTest::newRow("not a store id") << "12ab" << true << false;
        QTest::newRow("no browser took it") << "123456" << false << false;
    }

    void storePageOpens()
    {
        QFETCH(QString, appId);
        QFETCH(bool, browser);
        QFETCH(bool, opened);
        qputenv("BRIVO_APP_STORE_ID", appId.toUtf8());
        RecordingUrlOpener opener;
        opener.setHandled(browser);
        MainViewModel::Dependencies deps = dependencies();
        deps.urlOpener = &opener;
        MainViewModel vm(deps);
        QCOMPARE(vm.openAppStorePage(), opened);
        // A missing or malformed id is turned down before the opener is asked. With 123456 and no
        // browser the opener is still asked once, yet the result is false.
        QCOMPARE(opener.requestedUrls().size(), appId == QLatin1String("123456") ? 1 : 0);
        qunsetenv("BRIVO_APP_STORE_ID");
    }
};

// A QCoreApplication is enough here, as filling a QImage needs no display.
QTEST_GUILESS_MAIN(TestMainHandoffs)
#include "tst_mainhandoffs.moc"
