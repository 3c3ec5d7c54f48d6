/*
 * Keeps one list of food cards and one of exercise cards, where a card is either loading or failed
 * and leaves its list once it succeeds. The add, fix and retry calls put a loading card in place
 * and then start its analysis. The outcome comes back by card id through applyFoodResult or
 * applyExerciseResult, so a card removed in between is simply not found. Both change the card
 * first and only then scan the lists, because the completion notices and the termination watch are
 * decided from which cards still load.
 */
#include "backend/PendingLogsViewModel.h"

#include "backend/AnalysisRun.h"
#include "backend/BackendLog.h"
#include "model/Food.h"
#include "model/JsonCoding.h"
#include "platform/AccountScope.h"
#include "platform/AnalyticsClient.h"
#include "platform/AsyncWork.h"
#include "platform/Haptics.h"

namespace {

const QString kProcessingIdentifier = QStringLiteral("food_processing_notification");
const QString kKilledIdentifier = QStringLiteral("notification on app kill immediate");

// Text that is no UUID becomes the null id. Cards get their ids from createUuid, so a null id
// matches none of them and the card actions do nothing to the lists.
QUuid uuidFromText(const QString &text)
{
    return Coding::uuidFromText(text).value_or(QUuid());
}

// The name of the first required collaborator missing from deps, or null.
const char *missingCollaborator(const PendingLogsViewModel::Dependencies &deps)
{
    // Checked from top to bottom, so with several collaborators missing the first one here is the
    // one named. The notifier, task register, work owner and accounts are left out because the
    // constructor copes without them.
    const std::pair<bool, const char *> required[] = {
        { bool(deps.apiService.apiClient), "apiService.apiClient" },
        { bool(deps.store), "store" },
        { deps.termination != nullptr, "termination" },
        { deps.scheduler != nullptr, "scheduler" },
        { deps.haptics != nullptr, "haptics" },
        { deps.analytics != nullptr, "analytics" },
        { deps.clock != nullptr, "clock" },
        { deps.foodsLogged != nullptr, "foodsLogged" },
    };
    for (const auto &[given, name] : required) {
        if (!given)
            return name;
    }
    return nullptr;
}

} // namespace

PendingLogsViewModel::PendingLogsViewModel(Dependencies dependencies, QObject *parent)
    : QObject(parent)
    , m_deps(std::move(dependencies))
    , m_foods(new PendingFoodsModel(this))
    , m_exercises(new PendingExercisesModel(this))
    , m_random(std::make_shared<QRandomGenerator>())
{
    // A queue without one of these would fail at its first analysis; stop at the wiring.
    if (const char *missing = missingCollaborator(m_deps))
        qFatal("PendingLogsViewModel: no %s given", missing);
    if (!m_deps.notifier)
        m_deps.notifier = std::make_shared<AnalysisNotifier>();
    if (!m_deps.backgroundTasks)
        m_deps.backgroundTasks = std::make_shared<BackgroundTasks>();
    // m_ownWork stays empty when an owner was handed in; m_deps.work is the pointer to use in both
    // cases, and it is set from here on.
    if (!m_deps.work) {
        m_ownWork = std::make_unique<AsyncWork>();
        m_deps.work = m_ownWork.get();
    }
    // A given seed makes the random progress timings repeatable; otherwise the system generator
    // supplies one. The generator is shared with each run through runContext, so runs draw from
    // one sequence.
    m_random->seed(m_deps.randomSeed ? *m_deps.randomSeed : QRandomGenerator::system()->generate());
    // The cards of an account that ended go with it: their runs were for it, and stopped.
    if (m_deps.accounts)
        connect(m_deps.accounts, &AccountScope::ended, this, &PendingLogsViewModel::clear);
}

PendingLogsViewModel::~PendingLogsViewModel() = default;

// Gathers what a run needs from the queue. The account ticket is taken at the moment of the call,
// which ties the run to the account current then; without accounts a default ticket is passed.
AnalysisRunContext PendingLogsViewModel::runContext()
{
    // The end of the app settles the work: an answer in hand is stored then, not dropped
    // for the bar's settle delay.
    auto whenSettling = [work = QPointer<AsyncWork>(m_deps.work),
                            self = QPointer<PendingLogsViewModel>(this)](std::function<void()> call) {
        // The hook may be called after either object is gone, hence the guarded pointers; an empty
        // connection then tells that nothing was hooked up. With the queue as the receiver, Qt
        // also drops the connection when the queue is destroyed.
        if (!work || !self)
            return QMetaObject::Connection();
        return QObject::connect(work.data(), &AsyncWork::settling, self.data(), std::move(call));
    };
    return { this, m_deps.scheduler, m_deps.backgroundTasks, m_random,
        m_deps.accounts ? m_deps.accounts->ticket() : AccountScope::Ticket(), std::move(whenSettling) };
}

void PendingLogsViewModel::addFood(
    const QImage &image, const PendingFoodItemType &type, const QDateTime &date)
{
    PendingFoodItem item;
    item.id = QUuid::createUuid();
    item.image = image;
    item.date = date;
    item.type = type;
    item.state = FoodAnalysisState::loading();
    item.progress = 0;
    // The card goes into the list before its run starts, since results are applied by looking up
    // its id. A result that came first would find no row and be discarded.
    m_foods->prepend(item);
    analyzeFood(item, date);
}

void PendingLogsViewModel::addTextFood(const QString &text, const QDateTime &date)
{
    // A described meal takes the same path as a pictured one, with a null image and its words
    // carried in the type.
    addFood(QImage(), PendingFoodItemType::text(text), date);
}

void PendingLogsViewModel::addExercise(const QString &text, const QDateTime &date, qint64 weight,
    const std::optional<Exercise> &existingExercise)
{
    PendingExerciseItem item;
    item.id = QUuid::createUuid();
    item.date = date;
    item.text = text;
    item.state = PendingExerciseState::loading();
    item.weight = weight;
    item.progress = 0;
    // Kept on the card as well as passed to the run, because a retry has only the card to work
    // from.
    item.existingExercise = existingExercise;
    m_exercises->prepend(item);
    analyzeExercise(item, date, existingExercise);
}

// The new card has an id of its own, separate from the food being corrected, and takes that food's
// date, so the correction stays on the same day.
void PendingLogsViewModel::fixFood(const QImage &image, const Food &existingFood, const QString &issue)
{
    PendingFoodItem item;
    item.id = QUuid::createUuid();
    item.image = image;
    item.date = existingFood.date;
    item.type = PendingFoodItemType::picture();
    item.state = FoodAnalysisState::loading();
    item.progress = 0;
    m_foods->prepend(item);
    processFix(existingFood, issue, item);
}

void PendingLogsViewModel::retryFood(const QUuid &id)
{
    const int row = m_foods->indexOf(id);
    if (row < 0)
        return;
    m_foods->restart(row);
    // Copied after the restart, so the run receives the card in its reset state and does not
    // depend on the list staying unchanged.
    const PendingFoodItem item = m_foods->items().at(row);
    analyzeFood(item, item.date);
}

// Finds the card by info.uuid and restarts it in its row. The info must carry its existing food,
// which is dereferenced for the new run.
void PendingLogsViewModel::retryFix(const FixFoodErrorInfo &failedInfo)
{
    // A copy: the caller's info may live in the item's own error state, which the reset
    // below replaces.
    const FixFoodErrorInfo info = failedInfo;
    const int row = m_foods->indexOf(info.uuid);
    if (row < 0)
        return;
    m_foods->restart(row);
    processFix(*info.existingFood, info.issue, m_foods->items().at(row));
}

void PendingLogsViewModel::retryExercise(const QUuid &id)
{
    const int row = m_exercises->indexOf(id);
    if (row < 0)
        return;
    m_exercises->restart(row);
    const PendingExerciseItem item = m_exercises->items().at(row);
    // The item keeps the exercise it re-describes, so a retry still replaces it.
    analyzeExercise(item, item.date, item.existingExercise);
}

void PendingLogsViewModel::retryFoodCard(const QString &id)
{
    const PendingFoodItem *item = food(uuidFromText(id));
    // A card that is still loading is left alone, so a repeated tap cannot start a second run for
    // it.
    if (!item || item->state.isLoading)
        return;
    // Fix info is put on a card by applyFoodResult when a correction fails. Its presence is what
    // separates a failed correction from a failed first analysis.
    if (item->state.fixInfo)
        retryFix(*item->state.fixInfo);
    else
        retryFood(item->id);
}

void PendingLogsViewModel::retryExerciseCard(const QString &id)
{
    const QUuid uuid = uuidFromText(id);
    const int row = m_exercises->indexOf(uuid);
    // The same guard as for food: only a card that has stopped loading is retried.
    if (row >= 0 && !m_exercises->items().at(row).state.isLoading)
        retryExercise(uuid);
}

void PendingLogsViewModel::removeFood(const QString &id)
{
    removeFood(uuidFromText(id));
}

void PendingLogsViewModel::removeExercise(const QString &id)
{
    removeExercise(uuidFromText(id));
}

void PendingLogsViewModel::removeFood(const QUuid &id)
{
    // The row is looked up again after each removal because the rows behind it shift. The loop
    // also clears out every card sharing the id, and does not run at all for an unknown one.
    for (int row = m_foods->indexOf(id); row >= 0; row = m_foods->indexOf(id))
        m_foods->removeAt(row);
    // A removed loading card must not leave the termination watch armed.
    removeTerminationObserverIfIdle();
}

void PendingLogsViewModel::removeExercise(const QUuid &id)
{
    for (int row = m_exercises->indexOf(id); row >= 0; row = m_exercises->indexOf(id))
        m_exercises->removeAt(row);
    removeTerminationObserverIfIdle();
}

void PendingLogsViewModel::clear()
{
    while (!m_foods->items().isEmpty())
        m_foods->removeAt(0);
    while (!m_exercises->items().isEmpty())
        m_exercises->removeAt(0);
    // The opening data is keyed by food id, not by card id, so removing the cards does not touch
    // it and it needs its own clearing.
    m_initialData.clear();
    // With the food list empty the scan finds nothing loading, so the watch is always taken down
    // here.
    removeTerminationObserverIfIdle();
}

// Null for an unknown id. The pointer leads into the list itself, so use it at once and do not
// keep it across a change to the list.
const PendingFoodItem *PendingLogsViewModel::food(const QUuid &id) const
{
    const int row = m_foods->indexOf(id);
    return row < 0 ? nullptr : &m_foods->items().at(row);
}

// Returns a copy, so the caller's data survives a later removeInitialData or clear. An absent
// entry gives nullopt, which keeps it distinct from an entry with default values.
std::optional<SetLogPageInitialData> PendingLogsViewModel::initialData(const QUuid &foodId) const
{
    const auto it = m_initialData.constFind(foodId);
    if (it == m_initialData.constEnd())
        return std::nullopt;
    return *it;
}

void PendingLogsViewModel::removeInitialData(const QUuid &foodId)
{
    m_initialData.remove(foodId);
}

// The failure must not be null. Analytics receives only its title, under the "message" key, not
// the longer message text.
void PendingLogsViewModel::failureFeedback(const QString &event, const LogErrorPointer &failure)
{
    m_deps.analytics->track(event, { { QStringLiteral("message"), failure->displayTexts().title } });
    m_deps.haptics->notify(Haptics::Error);
}

// A null failure means success. The order matters: the card is updated or removed first, then the
// notice and the watch are worked out from the list. For example, with two cards loading, the
// first succeeds and is removed, but the second still loads, so no notice goes out. When the
// second then fails it stays as an error card, and the error notice is sent.
void PendingLogsViewModel::applyFoodResult(const QUuid &itemId, const LogErrorPointer &failure,
    const QString &failureEvent, const std::optional<FixFoodErrorInfo> &fixInfo)
{
    const int row = m_foods->indexOf(itemId);
    if (row < 0)
        return; // the card was removed meanwhile
    if (failure) {
        failureFeedback(failureEvent, failure);
        m_foods->update(
            row, [&](PendingFoodItem &item) { item.state = FoodAnalysisState::error(failure, fixInfo); });
        const LogErrorTexts texts = failure->displayTexts();
        emit analysisFailed(texts.title, texts.message);
    } else {
        m_deps.haptics->notify(Haptics::Success);
        m_foods->removeAt(row);
    }
    sendFoodProcessingNotification();
    removeTerminationObserverIfIdle();
}

// Works as applyFoodResult does, but on the exercise list and with one fixed event name, as
// exercises have no correction to remember.
void PendingLogsViewModel::applyExerciseResult(const QUuid &itemId, const LogErrorPointer &failure)
{
    const int row = m_exercises->indexOf(itemId);
    if (row < 0)
        return;
    if (failure) {
        failureFeedback(QStringLiteral("exercise_errored"), failure);
        m_exercises->update(row,
            [&failure](PendingExerciseItem &item) { item.state = PendingExerciseState::error(failure); });
        const LogErrorTexts texts = failure->displayTexts();
        emit analysisFailed(texts.title, texts.message);
    } else {
        m_deps.haptics->notify(Haptics::Success);
        m_exercises->removeAt(row);
    }
    sendExerciseProcessingNotification();
    removeTerminationObserverIfIdle();
}

void PendingLogsViewModel::registerTerminationObserver()
{
    // Registering twice would connect the slot twice and post the termination notice twice, so the
    // flag lets only the first call through.
    if (m_observerAdded)
        return;
    m_observerAdded = true;
    m_terminationConnection = connect(m_deps.termination, &AppTermination::willTerminate, this,
        &PendingLogsViewModel::applicationWillTerminate);
}

// Only food cards keep the watch armed; exercise cards are not looked at. It may be called when
// nothing was armed, since disconnecting an empty connection handle has no effect.
void PendingLogsViewModel::removeTerminationObserverIfIdle()
{
    for (const PendingFoodItem &item : m_foods->items()) {
        if (item.state.isLoading)
            return;
    }
    disconnect(m_terminationConnection);
    m_observerAdded = false;
}

void PendingLogsViewModel::applicationWillTerminate()
{
    showAppKilledNotification();
}

// Sends nothing while any food card loads, so a batch gets its notice when the last one ends.
void PendingLogsViewModel::sendFoodProcessingNotification()
{
    bool anyError = false;
    for (const PendingFoodItem &item : m_foods->items()) {
        if (item.state.isLoading)
            return;
        // Successful cards have already been removed, so a card that is here and not loading must
        // be a failed one. An empty list therefore means complete success.
        anyError = true;
    }
    if (anyError)
        scheduleProcessingNotification(QStringLiteral("Error Processing Foods"),
            QStringLiteral("There was an error processing one or more of your food items."));
    else
        scheduleProcessingNotification(QStringLiteral("Food Processing Completed"),
            QStringLiteral("All of your food items have been successfully processed."));
}

// Judges the exercise list alone, by the same rule as for food; food cards still loading do not
// hold this notice back.
void PendingLogsViewModel::sendExerciseProcessingNotification()
{
    bool anyError = false;
    for (const PendingExerciseItem &item : m_exercises->items()) {
        if (item.state.isLoading)
            return;
        anyError = true;
    }
    if (anyError)
        scheduleProcessingNotification(QStringLiteral("Error Processing Exercises"),
            QStringLiteral("There was an error processing one or more of your exercise items."));
    else
        scheduleProcessingNotification(QStringLiteral("Exercise Processing Completed"),
            QStringLiteral("All of your exercise items have been successfully processed."));
}

void PendingLogsViewModel::scheduleProcessingNotification(const QString &title, const QString &body)
{
    // Food and exercise notices share this identifier. The callback only logs and captures
    // nothing, so it may run after the queue is gone.
    m_deps.notifier->add(
        { kProcessingIdentifier, title, body, 1.0 }, [](const std::optional<QString> &error) {
            if (error)
                qCInfo(lcBackend).noquote() << QStringLiteral("Failed to send notification: ") + *error;
            else
                qCInfo(lcBackend).noquote() << QStringLiteral("Notification sent successfully");
        });
}

void PendingLogsViewModel::showAppKilledNotification()
{
    // Posted under an identifier of its own, apart from the completion notices. Its text speaks of
    // food, in line with the watch that leads here.
    m_deps.notifier->add(
        { kKilledIdentifier, QStringLiteral("Food results were canceled"),
            QStringLiteral("The app was killed, please scan your food again and then leave the app open."),
            1.0 },
        [](const std::optional<QString> &error) {
            if (error)
                qCInfo(lcBackend).noquote()
                    << QStringLiteral("Failed to show immediate notification on app kill => error: ")
                        + *error;
            else
                qCInfo(lcBackend).noquote() << QStringLiteral("Triggered immediate notification on app kill");
        });
}
