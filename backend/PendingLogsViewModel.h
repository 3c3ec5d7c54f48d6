#pragma once

#include "backend/APIService.h"
#include "backend/AnalysisServices.h"
#include "backend/PendingListModels.h"
#include "backend/SetLogPageInitialData.h"

#include <QHash>
#include <QMetaObject>
#include <QObject>
#include <QRandomGenerator>
#include <QtQmlIntegration/qqmlintegration.h>

#include <memory>

class AccountScope;
class AnalyticsClient;
class AsyncWork;
class Clock;
class FoodsLoggedCount;
class Haptics;
class ProgressTicker;
class Scheduler;
struct AnalysisRunContext;
struct Food;
// The food a logged analysis carries, for the signal's type information alone.
Q_MOC_INCLUDE("model/Food.h")

// The app-wide queue of food, correction and exercise analyses in flight or failed:
// sends each to the backend, shows rotating progress texts and a percentage, stores the
// result, keeps failures as error cards with a recovery, and posts local notices when
// its work ends or the app terminates during it. Main thread only.
class PendingLogsViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The app creates the one analysis queue")
    Q_PROPERTY(PendingFoodsModel *pendingFoods READ pendingFoodsModel CONSTANT)
    Q_PROPERTY(PendingExercisesModel *pendingExercises READ pendingExercisesModel CONSTANT)

public:
    // What the queue talks to, all handed in by whoever builds it (the composition root,
    // or a test with its fakes). Only the notifier and the background-task register may
    // be left empty: the queue then keeps a recording one of its own.
    struct Dependencies
    {
        APIService apiService; // the backend client
        std::shared_ptr<AnalysisStore> store; // the local store, cloud mirror and streaks
        std::shared_ptr<AnalysisNotifier> notifier; // completion and termination notices
        std::shared_ptr<BackgroundTasks> backgroundTasks;
        AppTermination *termination = nullptr; // not owned
        Scheduler *scheduler = nullptr; // progress steps and settle delays; not owned
        Haptics *haptics = nullptr; // not owned
        AnalyticsClient *analytics = nullptr; // not owned
        const Clock *clock = nullptr; // "now" and the bounds of a day; not owned
        FoodsLoggedCount *foodsLogged = nullptr; // not owned
        std::optional<quint32> randomSeed; // progress timings; random when absent
        // The owner of the image work and of the steps after it, which the app settles
        // before it ends (not owned); one of the queue's own when absent.
        AsyncWork *work = nullptr;
        // Whose each analysis is (not owned): one started for an account that ends stores
        // and tells nothing, and the cards go with the account. None: nothing ends them.
        const AccountScope *accounts = nullptr;
    };

    // Every collaborator but the notifier and the task register must be given.
    explicit PendingLogsViewModel(Dependencies dependencies, QObject *parent = nullptr);
    ~PendingLogsViewModel() override;

    // Entry points. Each inserts a loading item at the front of its list and starts its
    // run; they return at once.
    void addFood(const QImage &image, const PendingFoodItemType &type, const QDateTime &date);
    void addExercise(const QString &text, const QDateTime &date, qint64 weight,
        const std::optional<Exercise> &existingExercise = std::nullopt);
    void fixFood(const QImage &image, const Food &existingFood, const QString &issue);

    // Retries of a failed item, in place; nothing happens for an unknown id.
    void retryFood(const QUuid &id);
    void retryFix(const FixFoodErrorInfo &failedInfo);
    void retryExercise(const QUuid &id);

    // Card actions for QML (ids as UUID text): retry by the card's own rule (a failed
    // correction is sent again as a correction), or drop the card.
    Q_INVOKABLE void retryFoodCard(const QString &id);
    Q_INVOKABLE void retryExerciseCard(const QString &id);
    Q_INVOKABLE void removeFood(const QString &id);
    Q_INVOKABLE void removeExercise(const QString &id);
    // A meal description for the given day's date.
    Q_INVOKABLE void addTextFood(const QString &text, const QDateTime &date);

    void removeFood(const QUuid &id);
    void removeExercise(const QUuid &id);
    // Drops every card and every food page's opening data, as when the main view that
    // owns the queue goes away, or the account the analyses were for ends; runs still in
    // flight then find no card and change nothing.
    void clear();

    const QList<PendingFoodItem> &pendingFoods() const { return m_foods->items(); }
    const QList<PendingExerciseItem> &pendingExercises() const { return m_exercises->items(); }
    const PendingFoodItem *food(const QUuid &id) const;
    PendingFoodsModel *pendingFoodsModel() const { return m_foods; }
    PendingExercisesModel *pendingExercisesModel() const { return m_exercises; }

    // The food log page's opening data, under the id of a food an analysis stored or
    // corrected; the page removes its entry when it leaves.
    std::optional<SetLogPageInitialData> initialData(const QUuid &foodId) const;
    void removeInitialData(const QUuid &foodId);
    const QHash<QUuid, SetLogPageInitialData> &allInitialData() const { return m_initialData; }
    // The owner of the queue's work off the main thread.
    AsyncWork &work() const { return *m_deps.work; }

    // Whether the queue watches for the app's termination.
    bool observerAdded() const { return m_observerAdded; }

    // Completion and termination notices.
    void sendFoodProcessingNotification();
    void sendExerciseProcessingNotification();
    void scheduleProcessingNotification(const QString &title, const QString &body);
    void showAppKilledNotification();
    void removeTerminationObserverIfIdle();

public slots:
    void applicationWillTerminate();

signals:
    // The end of an analysis, for what the user is told of it: the entry it stored (a
    // correction's food included), or the failure its card now shows.
    void foodLogged(const Food &food);
    void exerciseLogged(const Exercise &exercise);
    void analysisFailed(const QString &title, const QString &message);

private:
    // The three kinds of analysis, each a job of the shared run (PendingLogsRuns.cpp).
    class FoodJob;
    class ExerciseJob;
    class FixJob;

    void analyzeFood(const PendingFoodItem &item, const QDateTime &date);
    void analyzeExercise(const PendingExerciseItem &item, const QDateTime &date,
        const std::optional<Exercise> &existingExercise);
    void processFix(const Food &existingFood, const QString &issue, const PendingFoodItem &item);
    AnalysisRunContext runContext();

    // A card's progress while its request is out, and its full bar once answered.
    void showFoodProgress(ProgressTicker &ticker, const QUuid &id);
    void showExerciseProgress(ProgressTicker &ticker, const QUuid &id);
    void fillFoodProgress(const QUuid &id);
    void fillExerciseProgress(const QUuid &id);

    // The end of a card: without a failure it goes, with one it becomes an error card;
    // either way the completion notice and the termination watch follow. Nothing
    // happens when the card was removed meanwhile.
    void applyFoodResult(const QUuid &itemId, const LogErrorPointer &failure,
        const QString &failureEvent = QStringLiteral("food_errored"),
        const std::optional<FixFoodErrorInfo> &fixInfo = std::nullopt);
    void applyExerciseResult(const QUuid &itemId, const LogErrorPointer &failure);
    void failureFeedback(const QString &event, const LogErrorPointer &failure);

    void registerTerminationObserver();

    // The queue's own owner of work, when none was given; it ends with the queue.
    std::unique_ptr<AsyncWork> m_ownWork;
    Dependencies m_deps;
    PendingFoodsModel *m_foods;
    PendingExercisesModel *m_exercises;
    QHash<QUuid, SetLogPageInitialData> m_initialData;
    bool m_observerAdded = false;
    QMetaObject::Connection m_terminationConnection;
    std::shared_ptr<QRandomGenerator> m_random;
};
