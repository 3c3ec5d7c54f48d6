#pragma once

// The app that tst_endinorder starts again for each of its rows: the composition root, the
// quit-signal handling, the store-failure window and the main window as the program builds
// them, a fixed clock, a manual scheduler and a local backend. It logs the foods the user
// has before (acknowledged: their saves returned), puts one kind of work in flight (held
// there by a latch on the threads the app's work runs on, released only once the app
// begins to end), says "in flight", then ends as the row asks, or lets the parent end it.
// Header-only; included by tst_endinorder only.

#include "Deadline.h"
#include "FakeBackend.h"
#include "FullDisk.h"
#include "ManualScheduler.h"
#include "RecordingCloudStores.h"
#include "ReferredProfile.h"
#include "activity/HealthDataRepository.h"
#include "app/AppContext.h"
#include "app/QuitSignals.h"
#include "app/StoreFailureWindow.h"
#include "backend/PendingLogsViewModel.h"
#include "food/FixFoodViewModel.h"
#include "home/DailyLogsViewModel.h"
#include "model/JsonCoding.h"
#include "onboarding/AccountDeletion.h"
#include "onboarding/OnboardingFinisher.h"
#include "platform/Clock.h"
#include "platform/HealthStore.h"
#include "platform/Shared.h"
#include "services/AppEnvironment.h"
#include "services/Preferences.h"
#include "services/UserAuthModel.h"
#include "store/FoodActions.h"
#include "store/FoodImageUtil.h"
#include "store/Persistence.h"
#include "store/WeightLogActions.h"
#if __has_include("platform/AsyncWork.h")
#include "platform/AsyncWork.h"
#endif

#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <cstdio>
#include <memory>

#include <unistd.h>

namespace endinorder {

// The row a child runs: "<way>|<work>".
inline const char kRowVariable[] = "BRIVO_END_IN_ORDER_ROW";
inline const QDateTime kNow(QDate(2026, 5, 12), QTime(12, 0), QTimeZone::utc());

// The ways the app ends, and the kinds of work in flight as it does.
inline const QStringList kWays { "closing the window", "Quit", "SIGTERM", "SIGINT", "SIGHUP", "signing out",
    "deleting the account", "the store-failure window" };
inline const QStringList kWorks { "a photo save", "a bookmark save", "a weigh-in", "the streak rebuild",
    "a Fix Results save", "onboarding's finish", "an analysis answer arriving", "a health-file read" };
// The ways an end is cut short, beside the orderly ones: a second SIGTERM while the end
// waits for a save (Ctrl+C twice, a session manager killing a quit that seems hung), and
// SIGKILL.
inline const QStringList kCutShort { "a second SIGTERM", "SIGKILL" };
// A photo meal analysed, ended at a moment from its answer to its row.
inline const QString kMealAt = QStringLiteral("a photo meal ");
inline const QStringList kMoments { "before the settle", "during the encode",
    "between the picture and the row" };
// The meal's account ends (signed out, deleted, another account signed in in its place)
// between its answer and its row, and then the process is killed: the meal was that
// account's, given up with it.
inline const QStringList kAccountEndsThenKilled { "signing out, then SIGKILL",
    "deleting the account, then SIGKILL", "another account signing in, then SIGKILL" };
inline const QStringList kAccountEndMoments { "before the settle", "during the encode" };

// A Fix Results correction of a stored food, answered, then killed at a moment from its
// answer to the end of its card: its answer in hand (before the settle), once stored, once
// its card was removed before the settle, once the store refused it (a full disk), or once
// its food was deleted while its answer was in hand.
inline const QString kCorrectionAt = QStringLiteral("a correction ");
inline const QStringList kCorrectionMoments { "in hand", "stored", "its card removed",
    "refused by a full disk", "its food deleted" };

// A camera-sized photo meal whose encode is held past the end's wait (shortened here to
// what the quit waits for the network), as on a busy machine.
inline const QString kSaveOutlastingTheWait = QStringLiteral("a photo save outlasting the end's wait");

// A line to the parent.
inline void tell(const QByteArray &line)
{
    std::fputs((line + '\n').constData(), stdout);
    std::fflush(stdout);
}

// A picture of side pixels, smooth like a photo of a plate.
inline QImage plate(int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, side, side);
    gradient.setColorAt(0, QColor(240, 220, 180));
    gradient.setColorAt(1, QColor(120, 60, 30));
    painter.fillRect(image.rect(), gradient);
    painter.setBrush(QColor(250, 250, 245));
    painter.drawEllipse(QPoint(side / 2, side / 2), side / 3, side / 3);
    return image;
}

inline Food meal(const QString &name, int hoursBefore)
{
    Food food;
    food.id = QUuid::createUuid();
    food.name = name;
    food.date = kNow.addSecs(-3600 * hoursBefore);
    food.servingCalories = 300;
    food.quantity = 1;
    return food;
}

inline QJsonObject answer(const QString &name, int calories)
{
    return { { "name", name }, { "calories", calories }, { "protein", 12 }, { "carbs", 30 }, { "fats", 10 },
        { "servings", 1 } };
}

// Holds the threads the app's asynchronous work runs on: work started after hold() waits
// behind it, in flight, until release(). The app's own end releases it (its owner of work
// says when it settles, or the quit itself), so nothing is held past the moment the app
// ends, whatever the machine's load; or, held with holdPastTheEndsWait(), only once the
// end's wait has run out after the end began, as a huge photo's encode on a busy machine.
class WorkLatch
{
public:
    ~WorkLatch()
    {
        release();
        if (m_releaser)
            m_releaser->wait();
    }

    void holdPastTheEndsWait(AppContext &context)
    {
#if __has_include("platform/AsyncWork.h")
        m_pastTheWait = context.work().endWait();
#endif
        hold(context);
    }

    // Held however the app ends: only a kill ends the work.
    void holdUntilKilled(AppContext &context)
    {
        m_untilKilled = true;
        hold(context);
    }

    void hold(AppContext &context)
    {
#if __has_include("platform/AsyncWork.h")
        AsyncWork &work = context.work();
        QObject::connect(&work, &AsyncWork::settling, [this] { release(); });
        m_held = work.maxThreadCount();
        for (int i = 0; i < m_held; ++i)
            work.run([gate = m_gate] { gate->acquire(); });
#else
        Q_UNUSED(context);
        // The work runs on Qt's global pool, with which Qt draws windows too: while the
        // pool is held the window is kept from drawing (hidden), or its drawing would wait.
        for (QWindow *window : QGuiApplication::topLevelWindows())
            window->hide();
        QThreadPool *pool = QThreadPool::globalInstance();
        m_held = pool->maxThreadCount();
        for (int i = 0; i < m_held; ++i)
            pool->start([gate = m_gate] { gate->acquire(); });
#endif
    }

    void release()
    {
        if (m_held <= 0 || m_untilKilled)
            return;
        if (m_pastTheWait.count() <= 0) {
            m_gate->release(std::exchange(m_held, 0));
            return;
        }
        // Three times the end's wait from the end's beginning: the wait has run out, with
        // the encode still held, when the releaser lets it go on.
        const QDeadlineTimer deadline(3 * m_pastTheWait);
        m_releaser.reset(QThread::create([gate = m_gate, held = std::exchange(m_held, 0), deadline] {
            while (!deadline.hasExpired())
                QThread::msleep(5);
            tell("the end's wait ran out");
            gate->release(held);
        }));
        m_releaser->start();
    }

private:
    std::shared_ptr<QSemaphore> m_gate = std::make_shared<QSemaphore>(0);
    int m_held = 0;
    bool m_untilKilled = false;
    std::chrono::milliseconds m_pastTheWait { 0 };
    std::unique_ptr<QThread> m_releaser;
};

inline int runChild(int argc, char *argv[])
{
    const QStringList row = qEnvironmentVariable(kRowVariable).split(QLatin1Char('|'));
    const QString way = row.value(0);
    const QString work = row.value(1);

    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Brivo"));
    QCoreApplication::setOrganizationName(QStringLiteral("Brivo"));
    // A logout, shutdown or `kill` ends the app as its own quit does.
    QuitSignals quitSignals;
    FixedClock clock(kNow, QTimeZone::utc());
    ScopedClock installedClock(&clock);
    ManualScheduler scheduler(&clock);
    ScopedShared<Scheduler> installedScheduler(&scheduler);
    FakeBackend backend;
    if (!backend.start())
        return 10;
    qputenv("BRIVO_BACKEND_BASE_URL", backend.baseUrl().toUtf8());
    qputenv("BRIVO_BACKEND_API_KEY", "test-key");
    backend.setReply("/v2/scanImage", FakeBackend::success(answer(QStringLiteral("Big plate"), 640)));
    backend.setReply("/v2/describeMeal", FakeBackend::success(answer(QStringLiteral("Two eggs"), 150)));
    backend.setReply("/v2/fixFood", FakeBackend::stall());
    // The embedded document store, whose writes the onboarding row holds.
    RecordingDocumentStore documents;
    ScopedShared<DocumentStore> installedDocuments(&documents);
    WorkLatch latch;
    const auto ending = [&latch, &documents] {
        latch.release();
        documents.held.hold = false;
        documents.held.releaseAll();
    };
    QObject::connect(&app, &QCoreApplication::aboutToQuit, ending);
    PersistenceController::setLoadFailureHandler(
        [&](PersistenceController::Failure failure, const QString &message, const QString &explanation) {
            ending();
            tell("failure window");
            StoreFailureWindow::showStoreFailure(failure, message, explanation);
            // Offscreen the window does not wait for its answer: this loop stands in for
            // the time it is up, until the session ends it (a quit signal ends every loop).
            if (QGuiApplication::platformName() == QLatin1String("offscreen"))
                QEventLoop().exec();
        });

    AppContext context(AppContext::Options { .inMemoryStore = false, .startServices = false });
    QObject::connect(context.auth(), &UserAuthModel::userChanged, ending);
    QObject::connect(context.accountDeletion(), &AccountDeletion::stateChanged, ending);
    PersistenceController &store = context.store();
    const bool onboarding = work == QLatin1String("onboarding's finish");
    context.preferences().setOnboarded(!onboarding);
    context.auth()->signInWithGoogle();

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Brivo/App/Main.qml")));
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    if (!window)
        return 11;
    // A page of the window's: it goes with the pages, before the context.
    std::unique_ptr<FixFoodViewModel> fixPage;

    // What the user logged before: each save returned.
    FoodActions::addFood(store, meal(QStringLiteral("Kept toast"), 3));
    const Food soup = meal(QStringLiteral("Kept soup"), 2);
    FoodActions::addFood(store, soup);
    Food salad = meal(QStringLiteral("Kept salad"), 1);
    salad.image = Coding::uuidText(salad.id) + QStringLiteral(".png");
    QFuture<void> saladSaved
        = FoodActions::addFood(store, salad, plate(work.startsWith("a Fix") ? 2000 : 64));
    if (!QTest::qWaitFor([&] { return saladSaved.isFinished(); }, Deadline::ms(120000)))
        return 12;
    tell("photo " + salad.image->toUtf8());

    PendingLogsViewModel &queue = *context.pendingLogs();
    // A food an analysis stored: its save returned.
    QObject::connect(&queue, &PendingLogsViewModel::foodLogged, [](const Food &food) {
        if (food.image)
            tell("photo " + food.image->toUtf8());
    });
    // A card that failed (a save the store refused, say).
    QObject::connect(&queue, &PendingLogsViewModel::analysisFailed, [] { tell("analysis failed"); });
    // Waits for the answer of the only analysis: the card then shows 100 and settles.
    const auto answered = [&] {
        return QTest::qWaitFor([&] { return backend.requests().size() == 1; }, Deadline::ms(120000))
            && QTest::qWaitFor(
                [&] {
                    return !queue.pendingFoods().isEmpty()
                        && queue.pendingFoods().constFirst().progress == 100;
                },
                Deadline::ms(120000));
    };
    const auto startWork = [&]() -> bool {
        if (work == QLatin1String("a photo save")) {
            // A camera-sized picture, analysed; its save starts with the settle after the answer.
            queue.addFood(plate(3000), PendingFoodItemType::picture(), kNow);
            if (!answered())
                return false;
            latch.hold(context);
            scheduler.advance(std::chrono::seconds(1));
        } else if (work == kSaveOutlastingTheWait) {
#if __has_include("platform/AsyncWork.h")
            context.work().setEndWait(std::chrono::milliseconds(200));
#endif
            queue.addFood(plate(3000), PendingFoodItemType::picture(), kNow);
            if (!answered())
                return false;
            latch.holdPastTheEndsWait(context);
            scheduler.advance(std::chrono::seconds(1));
        } else if (work.startsWith(kMealAt)) {
            const QString moment = work.mid(kMealAt.size());
            const bool accountEnds = kAccountEndsThenKilled.contains(way);
            const bool killed = kCutShort.contains(way) || accountEnds;
            // The account's end waits for its work a short while only: the encode is
            // held until the kill.
            if (accountEnds)
                context.work().setEndWait(std::chrono::milliseconds(200));
            queue.addFood(plate(3000), PendingFoodItemType::picture(), kNow);
            if (!answered())
                return false;
            const auto pictureWritten = [] {
                return QDir(FoodImageUtil::documentsDirectory()).entryList({ QStringLiteral("*.png") }).size()
                    > 1;
            };
            if (moment == QLatin1String("between the picture and the row")
                && way == QLatin1String("SIGKILL")) {
                // The row's step comes back to this thread, which runs no event from here
                // on: the picture is written, its row never.
                scheduler.advance(std::chrono::seconds(1));
                const QDeadlineTimer deadline(Deadline::ms(120000));
                while (!pictureWritten() && !deadline.hasExpired())
                    QThread::msleep(5);
                if (!pictureWritten())
                    return false;
                tell("in flight");
                for (;;)
                    ::pause();
            }
            // Between the picture and the row, the picture is let through as the end
            // begins (its row's step is what the held thread never runs); otherwise a cut
            // short end holds the encode until the kill.
            if (killed && moment != QLatin1String("between the picture and the row"))
                latch.holdUntilKilled(context);
            else
                latch.hold(context);
            // The meal is being saved until its row is stored or it is given up: the record
            // beside the store holds it until then.
            const auto beingSaved = [record = store.storePath() + QStringLiteral("-saving")] {
                return QFileInfo::exists(record);
            };
            // After the latch's own: the end has let the work go on, or holds it for good.
            QObject::connect(&context.work(), &AsyncWork::settling,
                [pictureWritten, beingSaved, moment, killed, accountEnds] {
                    if (accountEnds)
                        return; // the account's end goes on; the parent kills the app after it
                    if (moment == QLatin1String("between the picture and the row")) {
                        // The picture is written, its row not yet: the row's step runs on this
                        // thread, held here. A settle that comes after the meal's save is over
                        // (its row stored, or the meal given up and its picture taken away
                        // again) has nothing to wait for.
                        const QDeadlineTimer deadline(Deadline::ms(120000));
                        while (!pictureWritten() && beingSaved() && !deadline.hasExpired())
                            QThread::msleep(5);
                        tell(pictureWritten() ? "picture written" : "no picture to wait for");
                    }
                    if (killed) {
                        tell("held in the end");
                        for (;;)
                            ::pause();
                    }
                });
            if (moment != QLatin1String("before the settle"))
                scheduler.advance(std::chrono::seconds(1));
        } else if (work.startsWith(kCorrectionAt)) {
            const QString moment = work.mid(kCorrectionAt.size());
            backend.setReply(
                "/v2/fixFood", FakeBackend::success(answer(QStringLiteral("Bigger salad"), 420)));
            fixPage = std::make_unique<FixFoodViewModel>();
            fixPage->setEnvironment(&context.environment());
            fixPage->setExistingFood(QVariant::fromValue(salad));
            fixPage->setProperty("pendingLogs", QVariant::fromValue(&queue));
            fixPage->setPrompt(QStringLiteral("It was a bigger bowl"));
            fixPage->submit();
            if (!answered())
                return false;
            // Its answer in hand, the card's bar full; the parent kills the app at the moment.
            if (moment == QLatin1String("its food deleted")) {
                FoodActions::deleteFood(store, salad.id);
            } else if (moment == QLatin1String("its card removed")) {
                queue.removeFood(queue.pendingFoods().constFirst().id);
                scheduler.advance(std::chrono::seconds(1));
            } else if (moment == QLatin1String("refused by a full disk")) {
                ScopedFullDisk disk;
                if (!disk.active()) {
                    tell("no full disk");
                    return false;
                }
                scheduler.advance(std::chrono::seconds(1));
            } else if (moment == QLatin1String("stored")) {
                scheduler.advance(std::chrono::seconds(1));
                if (!queue.pendingFoods().isEmpty())
                    return false;
                tell("stored");
            }
        } else if (work == QLatin1String("an analysis answer arriving")) {
            queue.addTextFood(QStringLiteral("two eggs"), kNow);
            if (!answered())
                return false;
            latch.hold(context);
            scheduler.advance(std::chrono::seconds(1));
        } else if (work == QLatin1String("a bookmark save")) {
            latch.hold(context);
            Food bookmarked = soup;
            bookmarked.isBookmarked = true;
            FoodActions::updateFood(store, soup.id, bookmarked, FoodHistoryItem::EditType::manually());
        } else if (work == QLatin1String("a weigh-in")) {
            latch.hold(context);
            WeightLog log;
            log.id = QUuid::createUuid();
            log.date = kNow;
            log.weight = 71;
            if (WeightLogActions::insert(store, log))
                return false;
        } else if (work == QLatin1String("the streak rebuild")) {
            latch.hold(context);
            // As the composition root asks for it on the first start with streaks.
            Preferences *preferences = &context.preferences();
            preferences->setIsStreaksFeatureFirst(true);
            QObject::connect(
                &store, &PersistenceController::streakDaysSynced, preferences,
                [preferences] { preferences->setIsStreaksFeatureFirst(false); }, Qt::SingleShotConnection);
            store.rebuildStreakDays();
        } else if (work == QLatin1String("a Fix Results save")) {
            latch.hold(context);
            fixPage = std::make_unique<FixFoodViewModel>();
            fixPage->setEnvironment(&context.environment());
            fixPage->setExistingFood(QVariant::fromValue(salad));
            fixPage->setProperty("pendingLogs", QVariant::fromValue(&queue));
            fixPage->setPrompt(QStringLiteral("It was a bigger bowl"));
            fixPage->submit();
        } else if (work == QLatin1String("onboarding's finish")) {
            latch.hold(context);
            documents.held.hold = true;
            QString error;
            if (!context.onboardingFinisher().finish(
                    referredProfile(QStringLiteral("FRIEND")), QUuid::createUuid(), &error)) {
                tell("not finished: " + error.toUtf8());
                return false;
            }
        } else if (work == QLatin1String("a health-file read")) {
            context.healthStore().setAuthorizationStatus(HealthStore::AuthorizationStatus::sharingAuthorized);
            context.healthStore().recordSteps(kNow.addSecs(-7200), kNow.addSecs(-3600), 4000);
            latch.hold(context);
            context.dailyLogs()->refreshHealthData();
            context.healthRepository().getStepCountPastTwoWeeks(
                [](const DailySteps &) { tell("steps read"); });
        } else {
            return false;
        }
        return true;
    };

    // Everything in one turn of the loop: what the work left for the next turn is still
    // due when the app ends.
    QTimer::singleShot(0, &app, [&] {
        if (!startWork()) {
            tell("the work could not be started");
            QCoreApplication::exit(13);
            return;
        }
        if (way == QLatin1String("signing out, then SIGKILL")) {
            context.auth()->signOut();
            // After the sign-out, queued before it.
            QMetaObject::invokeMethod(
                &app, [] { tell("in flight"); }, Qt::QueuedConnection);
            return;
        }
        if (way == QLatin1String("deleting the account, then SIGKILL")) {
            QObject::connect(context.accountDeletion(), &AccountDeletion::finished, &app, [](bool deleted) {
                tell(deleted ? "account deleted" : "account not deleted");
                tell("in flight");
            });
            context.accountDeletion()->start();
            return;
        }
        if (way == QLatin1String("another account signing in, then SIGKILL")) {
            UserAuthModel *auth = context.auth();
            const QString before = auth->user() ? auth->user()->uid : QString();
            auth->signOut();
            QMetaObject::invokeMethod(
                &app,
                [auth, before] {
                    auth->signInWithApple([auth, before](const UserAuthModel::Result &) {
                        tell(auth->user() && auth->user()->uid != before ? "another account"
                                                                         : "no other account");
                        tell("in flight");
                    });
                },
                Qt::QueuedConnection);
            return;
        }
        tell("in flight");
        if (way == QLatin1String("closing the window")) {
            window->show(); // where the latch hid it (see WorkLatch)
            window->close();
        } else if (way == QLatin1String("Quit")) {
            QCoreApplication::quit();
        } else if (way == QLatin1String("signing out")) {
            context.auth()->signOut();
            QMetaObject::invokeMethod(
                &app, [] { QCoreApplication::quit(); }, Qt::QueuedConnection);
        } else if (way == QLatin1String("deleting the account")) {
            QObject::connect(context.accountDeletion(), &AccountDeletion::finished, &app, [](bool deleted) {
                tell(deleted ? "account deleted" : "account not deleted");
                QCoreApplication::quit();
            });
            context.accountDeletion()->start();
        } else if (way == QLatin1String("the store-failure window")) {
            // Another program puts a copy in the store file's place; the next save finds it.
            const QString file = store.filePath();
            if (!QFile::copy(file, file + QStringLiteral(".other"))
                || ::rename(QFile::encodeName(file + QStringLiteral(".other")).constData(),
                       QFile::encodeName(file).constData())
                    != 0) {
                QCoreApplication::exit(14);
                return;
            }
            WeightLog log;
            log.id = QUuid::createUuid();
            log.date = kNow;
            log.weight = 72;
            WeightLogActions::insert(store, log);
            tell("the save went through");
        }
        // The signals come from the parent.
    });
    return app.exec();
}

} // namespace endinorder
