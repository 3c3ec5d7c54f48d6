#include <QtTest>

#include "FakeAuthClient.h"
#include "PendingLogsFixture.h"
#include "StoreFixtures.h"
#include "backend/AppAnalysisStore.h"
#include "model/JsonCoding.h"
#include "platform/Sandbox.h"
#include "platform/Shared.h"
#include "store/Entities.h"
#include "store/ExerciseActions.h"
#include "store/FoodActionsCoreData.h"

#include <QDir>

using namespace std::chrono_literals;

namespace {

const QDateTime kNow(QDate(2026, 3, 14), QTime(12, 0), QTimeZone::utc());

} // namespace

// The queue with the app's own store: foods, photos, exercises and streak days really
// written, and a refused exercise update kept as a failed card.
class TestAppAnalysisStore : public QObject, protected PendingLogsFixture
{
    Q_OBJECT

    std::unique_ptr<ScopedStore> m_appStore;
    std::unique_ptr<FakeAuthClient> m_auth;
    // The store's cloud copy asks the process-wide sign-in client.
    std::optional<ScopedShared<AuthClient>> m_installedAuth;
    QList<QDateTime> m_streakDays;

private slots:
    void init()
    {
        setUpCollaborators(kNow);
        installClock(); // the store stamps what it writes with the process clock
        m_appStore = std::make_unique<ScopedStore>();
        m_auth = std::make_unique<FakeAuthClient>();
        m_installedAuth.emplace(m_auth.get());
        m_client = std::make_shared<ControlledClient>();
        PendingLogsViewModel::Dependencies deps = dependencies();
        deps.apiService.apiClient = m_client;
        deps.store = makeAppAnalysisStore(
            m_appStore->controller(), [this](const QDateTime &date) { m_streakDays.append(date); });
        buildQueue(deps);
    }

    void cleanup()
    {
        tearDownQueue();
        m_streakDays.clear();
        m_installedAuth.reset();
        m_auth.reset();
        m_appStore.reset();
    }

    void foodIsStoredWithItsPhoto()
    {
        QImage photo(640, 480, QImage::Format_RGB32);
        photo.fill(Qt::darkRed);
        m_queue->addFood(photo, PendingFoodItemType::picture(), kNow);
        QTRY_COMPARE_WITH_TIMEOUT(m_client->sent.size(), 1, 10000);
        m_client->answer(0,
            ControlledClient::success({ { "carbs", 10 }, { "fats", 2 }, { "protein", 3 }, { "calories", 70 },
                { "name", "Toast" }, { "servings", 1 } }));
        m_scheduler->advance(300ms);
        QTRY_VERIFY_WITH_TIMEOUT(m_queue->pendingFoods().isEmpty(), 10000);

        const QString stem = m_analytics->events.first().properties.value("food_id").toString();
        const auto id = Coding::uuidFromText(stem);
        QVERIFY(id);
        QVERIFY(FoodActionsCoreData::fetchFoodEntity(*m_appStore, *id));
        QVERIFY(QFile::exists(QDir(Sandbox::documentsDirectory()).filePath(stem + ".png")));
        QCOMPARE(m_streakDays, QList<QDateTime> { kNow });
    }

    // A store that refuses the analysed food (a full disk): nothing is stored, the card
    // fails with its retry instead of passing for logged, and the app goes on.
    void refusedFoodKeepsItsCard_data()
    {
        QTest::addColumn<bool>("withPhoto");
        QTest::newRow("described") << false;
        QTest::newRow("photo") << true;
    }
    void refusedFoodKeepsItsCard()
    {
        QFETCH(bool, withPhoto);
        QVERIFY(m_appStore->exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON FoodEntity BEGIN "
                                                "SELECT RAISE(ABORT, 'database or disk is full'); END")));
        QImage photo;
        if (withPhoto) {
            photo = QImage(64, 48, QImage::Format_RGB32);
            photo.fill(Qt::darkRed);
        }
        m_queue->addFood(photo,
            withPhoto ? PendingFoodItemType::picture() : PendingFoodItemType::text(QStringLiteral("toast")),
            kNow);
        QTRY_COMPARE_WITH_TIMEOUT(m_client->sent.size(), 1, 10000);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Error logging food: .*disk is full"));
        m_client->answer(0,
            ControlledClient::success({ { "carbs", 10 }, { "fats", 2 }, { "protein", 3 }, { "calories", 70 },
                { "name", "Toast" }, { "servings", 1 } }));
        m_scheduler->advance(300ms);
        QTRY_VERIFY_WITH_TIMEOUT(!m_queue->pendingFoods().first().state.isLoading, 10000);
        const PendingFoodItem &failed = m_queue->pendingFoods().first();
        QCOMPARE(failed.state.failure->recoveryAction(), LogErrorRecoveryAction::retry);
        // The card says the food was not saved and why, not that the servers are away.
        const LogErrorTexts texts = failed.state.failure->displayTexts();
        QCOMPARE(texts.title, QStringLiteral("Food not saved"));
        QVERIFY2(texts.message.startsWith(QStringLiteral("It could not be stored on this device: "))
                && texts.message.contains(QStringLiteral("disk is full")),
            qPrintable(texts.message));
        QCOMPARE(texts.buttonLabel, QStringLiteral("Retry"));
        QCOMPARE(m_appStore->rows(QStringLiteral("FoodEntity")), 0);
        QVERIFY(m_streakDays.isEmpty());
        QVERIFY(!m_appStore->context().hasChanges());
    }

    // Whether a re-described workout replaces a row is asked of the store: one that is no
    // longer stored is logged again under its id (a weight alone once sent it to an update
    // that could only fail), and one that is stored is replaced in place.
    void redescribedWorkoutReplacesOnlyAStoredRow()
    {
        Exercise gone;
        gone.id = QUuid::createUuid();
        gone.weight = 70;
        m_queue->addExercise(QStringLiteral("rowed"), kNow, 70, gone);
        m_client->answer(0,
            ControlledClient::success({ { "name", "Rowing" }, { "metRate", 7 }, { "intensity", 0.5 },
                { "category", "cardio" }, { "duration", 30 } }));
        m_scheduler->advance(300ms);
        QVERIFY(m_queue->pendingExercises().isEmpty());
        const ExerciseEntityPtr added = ExerciseActions::fetchEntity(*m_appStore, gone.id);
        QVERIFY(added);
        QCOMPARE(added->name, std::optional<QString>(QStringLiteral("Rowing")));

        // Stored, and logged with no weight: replaced, not added a second time.
        Exercise kept = gone;
        kept.weight = 0;
        m_queue->addExercise(QStringLiteral("rowed hard"), kNow, 70, kept);
        m_client->answer(1,
            ControlledClient::success({ { "name", "Hard rowing" }, { "metRate", 9 }, { "intensity", 0.8 },
                { "category", "cardio" }, { "duration", 30 } }));
        m_scheduler->advance(300ms);
        QVERIFY(m_queue->pendingExercises().isEmpty());
        QCOMPARE(ExerciseActions::fetchEntity(*m_appStore, gone.id)->name,
            std::optional<QString>(QStringLiteral("Hard rowing")));
    }
};

QTEST_GUILESS_MAIN(TestAppAnalysisStore)
#include "tst_appanalysisstore.moc"
