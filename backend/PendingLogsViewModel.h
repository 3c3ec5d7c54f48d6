#pragma once

#include "backend/SetLogPageInitialData.h"
#include "backend/APIClient.h"
#include "backend/AnalysisServices.h"
#include "backend/PendingListModels.h"

#include <QHash>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QRandomGenerator>
#include <QtQmlIntegration/qqmlintegration.h>

#include <memory>

class Haptics;
class Scheduler;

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
    // What the queue talks to; anything left empty takes the app's own.
    struct Dependencies
    {
        APIService apiService; // the backend client (from the settings)
        std::shared_ptr<AnalysisStore> store; // the local store, cloud mirror and streaks
        std::shared_ptr<AnalysisNotifier> notifier;
        std::shared_ptr<BackgroundTasks> backgroundTasks;
        AppTermination *termination = nullptr; // not owned
        Scheduler *scheduler = nullptr; // not owned
        Haptics *haptics = nullptr; // not owned
        std::optional<quint32> randomSeed; // progress timings; random when absent
    };

    explicit PendingLogsViewModel(QObject *parent = nullptr);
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
    // owns the queue goes away; runs still in flight then find no card and change nothing.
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

    // Whether the queue watches for the app's termination.
    bool observerAdded() const { return m_observerAdded; }

    // Completion and termination notices.
    void sendFoodProcessingNotification();
    void sendExerciseProcessingNotification();
    void scheduleProcessingNotification(const QString &title, const QString &body);
    void showAppKilledNotification();
    void removeTerminationObserverIfIdle();

    // A cancellable chain of scheduled steps behind a progress loop (internal).
    class Loop;

public slots:
    void applicationWillTerminate();

private:
    struct FoodRun;
    struct ExerciseRun;
    struct FixRun;

    void analyzeFood(const PendingFoodItem &item, const QDateTime &date);
    void sendFoodRequest(const std::shared_ptr<FoodRun> &run, const std::optional<QByteArray> &imageText);
    void finishFoodRun(
        const std::shared_ptr<FoodRun> &run, const ApiResult<AnalysisResponse, AnalysisError> &result);
    void storeFood(const std::shared_ptr<FoodRun> &run, const AnalysisResponse &answer);
    void applyFoodResult(const QUuid &itemId, const LogErrorPointer &failure);

    void analyzeExercise(const PendingExerciseItem &item, const QDateTime &date,
        const std::optional<Exercise> &existingExercise);
    void finishExerciseRun(
        const std::shared_ptr<ExerciseRun> &run, const ApiResult<ExerciseResponse, ExerciseError> &result);
    void applyExerciseResult(const QUuid &itemId, const LogErrorPointer &failure);

    void processFix(const Food &existingFood, const QString &issue, const PendingFoodItem &item);
    void finishFixRun(
        const std::shared_ptr<FixRun> &run, const ApiResult<AnalysisResponse, AnalysisError> &result);
    void applyFixResult(
        const std::shared_ptr<FixRun> &run, const ApiResult<AnalysisResponse, AnalysisError> &result);

    std::shared_ptr<Loop> runFoodMessages(const QUuid &id);
    std::shared_ptr<Loop> runExerciseMessages(const QUuid &id);
    std::shared_ptr<Loop> runPercentages(const QUuid &id);
    void percentageCycle(const std::shared_ptr<Loop> &loop, const QUuid &id, const QList<int> &pausePoints);

    void registerTerminationObserver();
    void setFoodProgress100(const QUuid &id);
    void failureFeedback(const QString &event, const LogErrorPointer &failure);

    Dependencies m_deps;
    PendingFoodsModel *m_foods;
    PendingExercisesModel *m_exercises;
    QHash<QUuid, SetLogPageInitialData> m_initialData;
    bool m_observerAdded = false;
    QMetaObject::Connection m_terminationConnection;
    QRandomGenerator m_random;
};
