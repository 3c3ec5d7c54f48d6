#include "DrainEvents.h"
#include "FakeBackend.h"
#include "ManualScheduler.h"
#include "ReadOnlyFolder.h"
#include "RecordingCloudStores.h"
#include "ReferredProfile.h"
#include "TestSupport.h"
#include "app/AppContext.h"
#include "backend/PendingLogsViewModel.h"
#include "food/FixFoodViewModel.h"
#include "onboarding/AccountDeletion.h"
#include "onboarding/OnboardingFinisher.h"
#include "platform/AsyncWork.h"
#include "platform/Clock.h"
#include "platform/NotificationCenter.h"
#include "platform/Sandbox.h"
#include "platform/Shared.h"
#include "services/Preferences.h"
#include "services/UserAuthModel.h"
#include "store/Entities.h"
#include "store/FoodActions.h"
#include "store/FoodActionsCoreData.h"
#include "store/FoodActionsFirebase.h"
#include "store/FoodImageUtil.h"
#include "store/Persistence.h"

#include <QDirIterator>
#include <QPainter>
#include <QRegularExpression>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;

namespace {

const QDateTime kAccountEndsNow(QDate(2026, 5, 12), QTime(12, 0), QTimeZone::utc());

// A plate, smooth like a photo.
QImage accountEndsPlate()
{
    QImage image(96, 96, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 96, 96);
    gradient.setColorAt(0, QColor(240, 220, 180));
    gradient.setColorAt(1, QColor(120, 60, 30));
    painter.fillRect(image.rect(), gradient);
    return image;
}

QJsonObject accountEndsMeal(const QString &name)
{
    return { { "name", name }, { "calories", 640 }, { "protein", 20 }, { "carbs", 70 }, { "fats", 25 },
        { "servings", 1 } };
}

Food accountEndsFood(const QString &name)
{
    Food food;
    food.id = QUuid::createUuid();
    food.name = name;
    food.date = kAccountEndsNow.addSecs(-3600);
    food.servingCalories = 300;
    food.quantity = 1;
    return food;
}

QStringList filesBelow(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(folder).relativeFilePath(it.next()));
    return files;
}

// The app as main() builds it on a data root of its own: the real queue and HTTP client
// against a local backend whose answers the test holds, the embedded cloud (recording what
// is asked of it), a fixed clock and a manual scheduler.
struct AccountEndsRig
{
    ScopedDataRoot root;
    FakeBackend backend;
    bool started = backend.start();
    FixedClock clock { kAccountEndsNow, QTimeZone::utc() };
    ScopedClock installedClock { &clock };
    ManualScheduler scheduler { &clock };
    ScopedShared<Scheduler> installedScheduler { &scheduler };
    CloudJournal journal = std::make_shared<QStringList>();
    RecordingDocumentStore documents { journal };
    RecordingObjectStore objects { journal };
    ScopedShared<DocumentStore> installedDocuments { &documents };
    ScopedShared<ObjectStore> installedObjects { &objects };

    AccountEndsRig()
    {
        qputenv("BRIVO_BACKEND_BASE_URL", backend.baseUrl().toUtf8());
        qputenv("BRIVO_BACKEND_API_KEY", "test-key");
    }
    ~AccountEndsRig()
    {
        qunsetenv("BRIVO_BACKEND_BASE_URL");
        qunsetenv("BRIVO_BACKEND_API_KEY");
    }
};

// Holds the threads the app's asynchronous work runs on, so that a photo's encode started
// now waits, in flight, until the owner of work settles (as the account's end makes it).
class AccountEndsLatch
{
public:
    explicit AccountEndsLatch(AsyncWork &work)
    {
        QObject::connect(&work, &AsyncWork::settling, &m_context, [this] { release(); });
        m_held = work.maxThreadCount();
        for (int i = 0; i < m_held; ++i)
            work.run([gate = m_gate] { gate->acquire(); });
    }
    ~AccountEndsLatch() { release(); }
    void release()
    {
        if (m_held > 0)
            m_gate->release(std::exchange(m_held, 0));
    }

private:
    QObject m_context;
    std::shared_ptr<QSemaphore> m_gate = std::make_shared<QSemaphore>(0);
    int m_held = 0;
};

} // namespace

// Whatever was started for an account ends with the account. Each row starts one kind of
// work for account A (an analysis whose answer the backend holds, a photo being saved, a
// cloud copy on its way, the referral record), ends A (the deletion, or a sign-out), lets
// the next account in (nobody, or B signing in at once), and only then lets the work's
// answer arrive. Whatever comes of it, nothing of A reaches the store the next account
// sees, the photo folder or the cloud: no row, no streak day, no picture, no document, no
// notice, no card.
class TestAccountEnds : public QObject
{
    Q_OBJECT

    // What a kind of work left in flight for the signed-in account: how to let its answer
    // arrive, and what must live until then.
    struct StartedWork
    {
        std::unique_ptr<FixFoodViewModel> fixPage;
        std::unique_ptr<AccountEndsLatch> latch;
        std::function<void()> release;
    };

    // Every analysis and the workout's estimate answer, but only when the test lets them;
    // a picture being saved needs its photo's answer at once, as the save follows it.
    static void holdAnswers(const QString &work, AccountEndsRig &rig)
    {
        const QJsonObject meal = accountEndsMeal(QStringLiteral("Pasta Carbonara"));
        for (const char *route :
            { "/v2/describeMeal", "/v2/scanImage", "/v2/scanLabel", "/v2/scanBarcode", "/v2/fixFood" })
            rig.backend.setReply(route, FakeBackend::held(FakeBackend::success(meal)));
        rig.backend.setReply("/v2/customExercise",
            FakeBackend::held(FakeBackend::success({ { "name", "Run" }, { "metRate", 9.8 },
                { "intensity", 0.7 }, { "category", "cardio" }, { "duration", 30 } })));
        if (work == QLatin1String("a picture being saved"))
            rig.backend.setReply("/v2/scanImage", FakeBackend::success(meal));
    }

    // Starts one kind of work for the account signed in, its answer held.
    static void startWork(const QString &work, AccountEndsRig &rig, AppContext &context, StartedWork &started)
    {
        PersistenceController &store = context.store();
        PendingLogsViewModel &queue = *context.pendingLogs();
        const auto heldAnswer = [&] {
            QTRY_COMPARE(rig.backend.heldCount(), 1);
            started.release = [&rig] {
                rig.backend.releaseHeld();
                // The client has read the answer (or had given up the request) once it
                // closes the connection.
                QTRY_COMPARE_WITH_TIMEOUT(rig.backend.heldOpen(), 0, 30000);
            };
        };
        if (work == QLatin1String("a description")) {
            queue.addTextFood(QStringLiteral("pasta carbonara"), kAccountEndsNow);
            heldAnswer();
        } else if (work == QLatin1String("a photo")) {
            queue.addFood(accountEndsPlate(), PendingFoodItemType::picture(), kAccountEndsNow);
            heldAnswer();
        } else if (work == QLatin1String("a label")) {
            queue.addFood(accountEndsPlate(), PendingFoodItemType::label(), kAccountEndsNow);
            heldAnswer();
        } else if (work == QLatin1String("a barcode")) {
            queue.addFood(accountEndsPlate(), PendingFoodItemType::barcode("4006381333931"), kAccountEndsNow);
            heldAnswer();
        } else if (work == QLatin1String("a described workout")) {
            queue.addExercise(QStringLiteral("ran for half an hour"), kAccountEndsNow, 70);
            heldAnswer();
        } else if (work == QLatin1String("a Fix Results correction")) {
            // Sent from the Fix Results page, which reads the food's photo first.
            Food logged = accountEndsFood(QStringLiteral("Small pasta"));
            logged.image = Coding::uuidText(logged.id) + QStringLiteral(".png");
            QVERIFY(FoodImageUtil::saveImage(accountEndsPlate(), Coding::uuidText(logged.id)));
            FoodActionsCoreData::addFood(store, logged);
            started.fixPage = std::make_unique<FixFoodViewModel>();
            started.fixPage->setEnvironment(&context.environment());
            started.fixPage->setExistingFood(QVariant::fromValue(logged));
            started.fixPage->setProperty("pendingLogs", QVariant::fromValue(&queue));
            started.fixPage->setPrompt(QStringLiteral("It was a bigger plate"));
            started.fixPage->submit();
            heldAnswer();
        } else if (work == QLatin1String("a picture being saved")) {
            // The answer is in; the photo's save starts as the card settles, and its encode
            // is held until the account's end settles the app's work.
            queue.addFood(accountEndsPlate(), PendingFoodItemType::picture(), kAccountEndsNow);
            QTRY_VERIFY(!queue.pendingFoods().isEmpty() && queue.pendingFoods().constFirst().progress == 100);
            started.latch = std::make_unique<AccountEndsLatch>(context.work());
            rig.scheduler.advance(1s);
            started.release = [] {};
        } else if (work == QLatin1String("a cloud copy")) {
            // A meal stored before the end, whose photo's upload is on its way.
            rig.objects.held.hold = true;
            Food stored = accountEndsFood(QStringLiteral("Cloud soup"));
            stored.image = Coding::uuidText(stored.id) + QStringLiteral(".png");
            QFuture<void> saved = FoodActions::addFood(store, stored, accountEndsPlate());
            QTRY_VERIFY(saved.isFinished());
            QCOMPARE(rig.objects.held.pending(), 1);
            rig.objects.held.hold = false;
            // Nothing of the meal itself is A's to keep past the end: its row and picture
            // go with the account.
            started.release = [&rig] { QVERIFY(rig.objects.held.releaseNext()); };
        } else if (work == QLatin1String("the referral record")) {
            rig.documents.held.hold = true;
            QVERIFY(context.onboardingFinisher().finish(
                referredProfile(QStringLiteral("FRIEND")), QUuid::createUuid()));
            QCOMPARE(rig.documents.held.pending(), 1);
            rig.documents.held.hold = false;
            started.release = [&rig] { QVERIFY(rig.documents.held.releaseNext()); };
        } else {
            QFAIL("no such work");
        }
    }

    // What the account holds once its work has come to rest, ids left out: its rows,
    // cards and pictures, whether it is signed in and onboarded, and every write its work
    // asked of the cloud (the deletion's own reads and removals aside).
    struct AccountHolds
    {
        QStringList rows;
        QStringList cards;
        qsizetype pictures = 0;
        QStringList cloudWrites;
        bool signedIn = false;
        bool onboarded = false;

        bool operator==(const AccountHolds &) const = default;
        QString text() const
        {
            return QStringLiteral("rows [%1], cards [%2], %3 pictures, writes [%4], %5, %6")
                .arg(rows.join(", "), cards.join(", "))
                .arg(pictures)
                .arg(cloudWrites.join(", "), signedIn ? "signed in" : "signed out",
                    onboarded ? "onboarded" : "not onboarded");
        }
    };

    static AccountHolds accountHolds(AppContext &context, const QStringList &journal)
    {
        AccountHolds holds;
        ManagedObjectContext &rows = context.store().viewContext();
        for (const auto &food : rows.fetch<FoodEntity>(FoodEntity::fetchRequest()))
            holds.rows.append(QStringLiteral("food %1 %2 kcal x%3")
                                  .arg(food->name.value_or(QString()))
                                  .arg(food->servingCalories)
                                  .arg(food->quantity));
        for (const auto &exercise : rows.fetch<ExerciseEntity>(ExerciseEntity::fetchRequest()))
            holds.rows.append(QStringLiteral("exercise ") + exercise->name.value_or(QString()));
        holds.rows.append(QStringLiteral("%1 streak days").arg(rows.count(StreaksDayEnity::fetchRequest())));
        holds.rows.sort();
        for (const PendingFoodItem &card : context.pendingLogs()->pendingFoods())
            holds.cards.append(QStringLiteral("food card at %1").arg(card.progress));
        for (const PendingExerciseItem &card : context.pendingLogs()->pendingExercises())
            holds.cards.append(QStringLiteral("exercise card ") + card.text);
        holds.pictures = QDir(FoodImageUtil::documentsDirectory())
                             .entryList({ QStringLiteral("*.png") }, QDir::Files)
                             .size();
        static const QRegularExpression ids(
            QStringLiteral("[0-9A-Fa-f]{8}(-[0-9A-Fa-f]{4}){3}-[0-9A-Fa-f]{12}"));
        static const QRegularExpression users(QStringLiteral("users/[^/ ]+"));
        for (QString asked : journal) {
            if (!asked.startsWith(QLatin1String("doc.set")) && !asked.startsWith(QLatin1String("doc.add"))
                && !asked.startsWith(QLatin1String("object.put")))
                continue;
            holds.cloudWrites.append(
                asked.replace(ids, QStringLiteral("ID")).replace(users, QStringLiteral("users/U")));
        }
        holds.cloudWrites.sort();
        holds.signedIn = context.auth()->isSignedIn();
        holds.onboarded = context.preferences().onboarded();
        return holds;
    }

    // Account A, signed in and onboarded with a meal stored here and online, starts one
    // kind of work; then, unless failing is empty, A's deletion is asked for and fails at
    // that step while the work's answer arrives. What A holds once everything has come to
    // rest.
    static void runAccount(const QString &work, const QString &failing, AccountHolds &holds)
    {
        AccountEndsRig rig;
        QVERIFY(rig.started);
        holdAnswers(work, rig);

        AppContext context(AppContext::Options { .inMemoryStore = false, .startServices = false });
        UserAuthModel &auth = *context.auth();
        auth.signInWithGoogle();
        QTRY_VERIFY(auth.isSignedIn());
        context.preferences().setOnboarded(true);
        // A meal of yesterday's, here and online, so that each online step has something
        // to delete.
        Food earlier = accountEndsFood(QStringLiteral("Earlier soup"));
        earlier.date = kAccountEndsNow.addDays(-1);
        earlier.image = Coding::uuidText(earlier.id) + QStringLiteral(".png");
        QFuture<void> stored = FoodActions::addFood(context.store(), earlier, accountEndsPlate());
        QTRY_VERIFY(stored.isFinished());
        QTRY_COMPARE(context.store().cloud()->pending(), 0);
        const qsizetype before = rig.journal->size();

        StartedWork started;
        startWork(work, rig, context, started);
        if (QTest::currentTestFailed())
            return;

        rig.documents.failWith = [&failing](const QString &op, const DocumentPath &path) {
            const bool food = path.segments().size() == 4;
            const bool fails = (failing == QLatin1String("reading the online food log") && op == "list")
                || (failing == QLatin1String("deleting a food online") && op == "delete" && food)
                || (failing == QLatin1String("deleting the profile online") && op == "delete"
                    && path.segments().size() == 2);
            return fails ? std::optional<DocumentError>(
                       DocumentError { DocumentError::Code::Unavailable, QStringLiteral("offline") })
                         : std::nullopt;
        };
        rig.objects.failWith = [&failing](const QString &op, const QString &) {
            return failing == QLatin1String("deleting a photo online") && op == "delete"
                ? std::optional<ObjectStoreError>(
                    ObjectStoreError { ObjectStoreError::Code::Unavailable, QStringLiteral("offline") })
                : std::nullopt;
        };
        std::unique_ptr<ReadOnlyFolder> sessionKept;
        if (failing == QLatin1String("signing out")) {
            sessionKept = std::make_unique<ReadOnlyFolder>(
                Sandbox::dataRoot() + QStringLiteral("/auth"), ReadOnlyFolder::Reach::entries);
            QVERIFY2(sessionKept->valid(), qPrintable(sessionKept->why()));
        }

        QSignalSpy deletionFinished(context.accountDeletion(), &AccountDeletion::finished);
        if (!failing.isEmpty())
            context.accountDeletion()->start();
        started.release();
        if (!failing.isEmpty()) {
            QTRY_COMPARE_WITH_TIMEOUT(deletionFinished.size(), 1, 30000);
            QCOMPARE(deletionFinished.constFirst().constFirst().toBool(), false);
            QVERIFY(context.accountDeletion()->failed());
        }
        sessionKept.reset();
        // Whatever the answer leads to: the card's settling, the store's steps, the
        // cloud's answers.
        for (int round = 0; round < 2; ++round) {
            rig.scheduler.advance(1s);
            context.work().settle(QDeadlineTimer(QDeadlineTimer::Forever));
            drainEvents();
        }
        QTRY_COMPARE(context.store().cloud()->pending(), 0);
        holds = accountHolds(context, rig.journal->mid(before));
    }

private slots:
    void nothingOfTheAccountArrives_data()
    {
        QTest::addColumn<QString>("work");
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("nextSignsIn");
        const QStringList works { "a description", "a photo", "a label", "a barcode", "a described workout",
            "a Fix Results correction", "a picture being saved", "a cloud copy", "the referral record" };
        for (const QString &work : works)
            for (const QString &way : { QStringLiteral("deletion"), QStringLiteral("sign-out") })
                for (const bool next : { false, true })
                    QTest::addRow("%s, %s, %s", qPrintable(work), qPrintable(way),
                        next ? "B signs in at once" : "nobody next")
                        << work << way << next;
    }

    void nothingOfTheAccountArrives()
    {
        QFETCH(QString, work);
        QFETCH(QString, way);
        QFETCH(bool, nextSignsIn);
        AccountEndsRig rig;
        QVERIFY(rig.started);
        holdAnswers(work, rig);

        AppContext context(AppContext::Options { .inMemoryStore = false, .startServices = false });
        PersistenceController &store = context.store();
        PendingLogsViewModel &queue = *context.pendingLogs();
        UserAuthModel &auth = *context.auth();
        // A signs in and is onboarded: the main view's queue takes A's meals.
        auth.signInWithGoogle();
        QTRY_VERIFY(auth.isSignedIn());
        const QString first = auth.userId();
        context.preferences().setOnboarded(true);

        // The work, in flight for A.
        StartedWork started;
        startWork(work, rig, context, started);
        if (QTest::currentTestFailed())
            return;
        const std::function<void()> release = started.release;
        // A ends. What the cloud is asked from now on is asked after the end.
        const qsizetype askedBeforeTheEnd = rig.journal->size();
        QSignalSpy deletionFinished(context.accountDeletion(), &AccountDeletion::finished);
        if (way == QLatin1String("deletion"))
            context.accountDeletion()->start();
        else
            QVERIFY(!auth.performSignOut());
        // The answer arrives now, after the end.
        release();
        if (way == QLatin1String("deletion")) {
            QTRY_COMPARE_WITH_TIMEOUT(deletionFinished.size(), 1, 30000);
            QCOMPARE(deletionFinished.constFirst().constFirst().toBool(), true);
        }
        QTRY_VERIFY_WITH_TIMEOUT(!auth.isSignedIn() && !auth.ending(), 30000);
        if (nextSignsIn) {
            auth.signInWithApple();
            QTRY_VERIFY(auth.isSignedIn());
            QVERIFY(auth.userId() != first);
            context.preferences().setOnboarded(true);
        }
        // Whatever the answer leads to: the card's settling, the store's steps, the
        // cloud's answers.
        for (int round = 0; round < 2; ++round) {
            rig.scheduler.advance(1s);
            context.work().settle(QDeadlineTimer(QDeadlineTimer::Forever));
            drainEvents();
        }

        // The store the next account sees holds nothing of A: no food, exercise, streak
        // day, weight or saved food; no card, and no notice of A's analyses.
        ManagedObjectContext &rows = store.viewContext();
        QCOMPARE(rows.count(FoodEntity::fetchRequest()), 0);
        QCOMPARE(rows.count(ExerciseEntity::fetchRequest()), 0);
        QCOMPARE(rows.count(StreaksDayEnity::fetchRequest()), 0);
        QCOMPARE(rows.count(WeightLogEntity::fetchRequest()), 0);
        QCOMPARE(rows.count(SavedFoodEntity::fetchRequest()), 0);
        QVERIFY(queue.pendingFoods().isEmpty());
        QVERIFY(queue.pendingExercises().isEmpty());
        for (const NotificationRequest &notice : context.notificationCenter().pendingNotificationRequests())
            QVERIFY2(
                notice.identifier != QLatin1String("food_processing_notification"), qPrintable(notice.title));

        // The photo folder holds no picture of A's, whole or half written.
        const QStringList pictures = QDir(FoodImageUtil::documentsDirectory())
                                         .entryList({ QStringLiteral("*.png"), QStringLiteral(".*.tmp") },
                                             QDir::Files | QDir::Hidden);
        QVERIFY2(pictures.isEmpty(), qPrintable(pictures.join(", ")));

        // Nothing is written to the cloud for A once A ended, and nothing of A's is in the
        // next account's documents; a deleted account leaves nothing there at all.
        const QStringList afterTheEnd = rig.journal->mid(askedBeforeTheEnd);
        for (const QString &asked : afterTheEnd)
            QVERIFY2(!asked.startsWith(QLatin1String("doc.set"))
                    && !asked.startsWith(QLatin1String("doc.add"))
                    && !asked.startsWith(QLatin1String("object.put")),
                qPrintable(asked + QStringLiteral(" was asked after the account ended")));
        const QString cloud = Sandbox::dataRoot();
        if (nextSignsIn) {
            const QStringList nextsDocuments
                = filesBelow(cloud + QStringLiteral("/clouddb/users/") + auth.userId());
            QVERIFY2(nextsDocuments.isEmpty(), qPrintable(nextsDocuments.join(", ")));
        }
        if (way == QLatin1String("deletion")) {
            QStringList left = filesBelow(cloud + QStringLiteral("/clouddb/users"))
                + filesBelow(cloud + QStringLiteral("/objects"));
            for (const QString &conversion : filesBelow(cloud + QStringLiteral("/clouddb/referrals")))
                if (conversion.contains(QLatin1String("conversions")))
                    left.append(conversion);
            QVERIFY2(left.isEmpty(), qPrintable(left.join(", ")));
        }
    }

    // A deletion that stops leaves the account as it was: whichever step fails, with any
    // kind of work in flight as it is asked for, the account holds every row, card and
    // picture, and its work asks the cloud for every write, that it would have without
    // the press.
    void aFailedDeletionLeavesTheAccount_data()
    {
        QTest::addColumn<QString>("work");
        QTest::addColumn<QString>("failing");
        const QStringList works { "a description", "a photo", "a label", "a barcode", "a described workout",
            "a Fix Results correction", "a picture being saved", "a cloud copy", "the referral record" };
        const QStringList steps { "reading the online food log", "deleting a photo online",
            "deleting a food online", "deleting the profile online", "signing out" };
        for (const QString &work : works)
            for (const QString &step : steps)
                QTest::addRow("%s, %s fails", qPrintable(work), qPrintable(step)) << work << step;
    }

    void aFailedDeletionLeavesTheAccount()
    {
        QFETCH(QString, work);
        QFETCH(QString, failing);
        AccountHolds withoutThePress;
        runAccount(work, QString(), withoutThePress);
        if (QTest::currentTestFailed())
            return;
        // The work came to something: a row changed, or the cloud was written to.
        QVERIFY2(withoutThePress.rows.size() > 2 || !withoutThePress.cloudWrites.isEmpty()
                || withoutThePress.rows.contains(QStringLiteral("food Pasta Carbonara 640 kcal x1")),
            qPrintable(withoutThePress.text()));
        QVERIFY(withoutThePress.signedIn);

        AccountHolds afterTheFailure;
        runAccount(work, failing, afterTheFailure);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(afterTheFailure == withoutThePress,
            qPrintable(QStringLiteral("after the failed deletion: %1\nwithout it: %2")
                           .arg(afterTheFailure.text(), withoutThePress.text())));
    }
};

QTEST_MAIN(TestAccountEnds)
#include "tst_accountends.moc"
