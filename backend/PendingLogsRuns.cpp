// The three analysis runs of the queue (food, exercise, correction) and their progress
// loops. Everything here runs on the main thread; image work goes to the thread pool
// and comes back through a watcher owned by the queue.
#include "backend/PendingLogsViewModel.h"

#include "backend/AnalysisProgress.h"
#include "backend/FixFood.h"
#include "backend/FoodsLoggedCount.h"
#include "backend/ImageResizing.h"
#include "model/JsonCoding.h"
#include "platform/AnalyticsClient.h"
#include "platform/Clock.h"
#include "platform/Haptics.h"
#include "platform/Scheduler.h"
#include "services/Analytics.h"

#include <QFutureWatcher>
#include <QScopeGuard>
#include <QtConcurrent>

using namespace std::chrono_literals;

namespace {

constexpr auto kSettleDelay = 300ms; // the full bar is seen before the card changes

template<class T> void offThread(QObject *owner, std::function<T()> work, std::function<void(const T &)> done)
{
    auto *watcher = new QFutureWatcher<T>(owner);
    QObject::connect(watcher, &QFutureWatcher<T>::finished, owner, [watcher, done] {
        watcher->deleteLater();
        done(watcher->result());
    });
    watcher->setFuture(QtConcurrent::run(std::move(work)));
}

// Runs then with the queue once the settle delay has passed, unless the queue is gone by then.
template<class Then> void afterSettleDelay(PendingLogsViewModel *queue, Scheduler *scheduler, Then then)
{
    scheduler->schedule(kSettleDelay, [self = QPointer<PendingLogsViewModel>(queue), then = std::move(then)] {
        if (self)
            then(self.data());
    });
}

template<class E> LogErrorPointer failureOf(const ErrorResponse<E> &error)
{
    return std::make_shared<ErrorResponse<E>>(error);
}

// The last second of the date's day in the current zone.
QDateTime endOfDay(const QDateTime &date)
{
    const QDate day = date.toTimeZone(Clock::current().timeZone()).date();
    return Clock::startOfDay(day).addDays(1).addSecs(-1);
}

bool isToday(const QDateTime &date)
{
    return date.toTimeZone(Clock::current().timeZone()).date() == Clock::today();
}

} // namespace

// A cancellable chain of scheduled steps (a message loop or a percentage ramp).
class PendingLogsViewModel::Loop
{
public:
    explicit Loop(Scheduler *scheduler)
        : m_scheduler(scheduler)
    {
    }
    ~Loop() { cancel(); }
    Loop(const Loop &) = delete;
    Loop &operator=(const Loop &) = delete;
    bool cancelled() const { return m_cancelled; }
    void cancel()
    {
        m_cancelled = true;
        if (m_pending) {
            m_scheduler->cancel(*m_pending);
            m_pending.reset();
        }
    }
    void after(std::chrono::milliseconds delay, std::function<void()> step)
    {
        if (m_cancelled)
            return;
        m_pending = m_scheduler->schedule(delay, [this, step = std::move(step)] {
            m_pending.reset();
            if (!m_cancelled)
                step();
        });
    }

private:
    Scheduler *m_scheduler;
    bool m_cancelled = false;
    std::optional<Scheduler::TaskId> m_pending;
};

struct PendingLogsViewModel::FoodRun
{
    PendingFoodItem item;
    QDateTime date;
    QUuid logId;
    BackgroundTasks::TaskId task = 0;
    std::shared_ptr<Loop> messages;
    std::shared_ptr<Loop> percentages;
};

struct PendingLogsViewModel::ExerciseRun
{
    PendingExerciseItem item;
    QDateTime date;
    std::optional<Exercise> existingExercise;
    QUuid exerciseId;
    BackgroundTasks::TaskId task = 0;
    std::shared_ptr<Loop> messages;
};

struct PendingLogsViewModel::FixRun
{
    PendingFoodItem item;
    Food existingFood;
    QString issue;
    BackgroundTasks::TaskId task = 0;
    std::shared_ptr<Loop> messages;
    std::shared_ptr<Loop> percentages;
};

// ---- progress loops ----

namespace {

// Shows each message in turn for its display time, through show, until cancelled.
void runMessageLoop(const std::shared_ptr<PendingLogsViewModel::Loop> &loop,
    const QList<AnalysisProgress::Message> &messages, std::function<void(const QString &)> show);

} // namespace

std::shared_ptr<PendingLogsViewModel::Loop> PendingLogsViewModel::runFoodMessages(const QUuid &id)
{
    auto loop = std::make_shared<Loop>(m_deps.scheduler);
    qInfo().noquote() << QStringLiteral("Starting message updates");
    const int row = m_foods->indexOfLoading(id);
    if (row < 0)
        return loop;
    QPointer<PendingLogsViewModel> self(this);
    runMessageLoop(loop, AnalysisProgress::progressMessages(m_foods->items().at(row).type, m_random),
        [self, id](const QString &message) {
            const int found = self ? self->m_foods->indexOfLoading(id) : -1;
            if (found >= 0)
                self->m_foods->update(
                    found, [&](PendingFoodItem &item) { item.state = FoodAnalysisState::loading(message); });
        });
    return loop;
}

std::shared_ptr<PendingLogsViewModel::Loop> PendingLogsViewModel::runExerciseMessages(const QUuid &id)
{
    auto loop = std::make_shared<Loop>(m_deps.scheduler);
    qInfo().noquote() << QStringLiteral("Starting exercise message updates");
    if (m_exercises->indexOf(id) < 0)
        return loop;
    QPointer<PendingLogsViewModel> self(this);
    runMessageLoop(loop, AnalysisProgress::exerciseMessages(), [self, id](const QString &message) {
        const int found = self ? self->m_exercises->indexOf(id) : -1;
        if (found >= 0)
            self->m_exercises->update(found,
                [&](PendingExerciseItem &item) { item.state = PendingExerciseState::loading(message); });
    });
    return loop;
}

namespace {

void runMessageLoop(const std::shared_ptr<PendingLogsViewModel::Loop> &loop,
    const QList<AnalysisProgress::Message> &messages, std::function<void(const QString &)> show)
{
    auto step = std::make_shared<std::function<void(int)>>();
    std::weak_ptr<PendingLogsViewModel::Loop> weakLoop = loop;
    std::weak_ptr<std::function<void(int)>> weakStep = step;
    *step = [messages, show, weakLoop, weakStep](int index) {
        auto loop = weakLoop.lock();
        if (!loop || loop->cancelled() || index >= messages.size())
            return;
        show(messages.at(index).text);
        loop->after(AnalysisProgress::toDelay(messages.at(index).seconds),
            [next = weakStep.lock(), index] { (*next)(index + 1); });
    };
    (*step)(0);
}

} // namespace

std::shared_ptr<PendingLogsViewModel::Loop> PendingLogsViewModel::runPercentages(const QUuid &id)
{
    auto loop = std::make_shared<Loop>(m_deps.scheduler);
    qInfo().noquote() << QStringLiteral("Starting percentage updates");
    percentageCycle(loop, id, AnalysisProgress::pausePoints(m_random));
    return loop;
}

void PendingLogsViewModel::percentageCycle(
    const std::shared_ptr<Loop> &loop, const QUuid &id, const QList<int> &pausePoints)
{
    if (loop->cancelled())
        return;
    QPointer<PendingLogsViewModel> self(this);
    std::weak_ptr<Loop> weakLoop = loop;
    auto next = [self, weakLoop, id, pausePoints] {
        if (auto loop = weakLoop.lock(); self && loop)
            self->percentageCycle(loop, id, pausePoints);
    };
    const int row = m_foods->indexOfLoading(id);
    if (row < 0) {
        loop->after(AnalysisProgress::tick, next); // keeps ticking until cancelled
        return;
    }
    const int p = m_foods->items().at(row).progress;
    auto setProgress = [this, id](int value) {
        const int found = m_foods->indexOfLoading(id);
        if (found >= 0)
            m_foods->update(found, [value](PendingFoodItem &item) { item.progress = value; });
    };
    if (pausePoints.contains(p)) {
        loop->after(AnalysisProgress::pauseLength(m_random), [self, weakLoop, p, setProgress, next] {
            auto loop = weakLoop.lock();
            if (!self || !loop)
                return;
            setProgress(std::min(p + AnalysisProgress::jump(self->m_random), AnalysisProgress::cap));
            loop->after(AnalysisProgress::tick, next);
        });
        return;
    }
    setProgress(std::min(p + 1, AnalysisProgress::cap));
    loop->after(AnalysisProgress::tick, next);
}

void PendingLogsViewModel::setFoodProgress100(const QUuid &id)
{
    const int row = m_foods->indexOfLoading(id);
    if (row >= 0)
        m_foods->update(row, [](PendingFoodItem &item) { item.progress = 100; });
}

// ---- food run ----

void PendingLogsViewModel::analyzeFood(const PendingFoodItem &item, const QDateTime &date)
{
    auto run = std::make_shared<FoodRun>();
    run->item = item;
    run->date = date;
    run->logId = QUuid::createUuid();
    run->task = m_deps.backgroundTasks->begin(QStringLiteral("food-") + Coding::uuidText(run->logId));
    registerTerminationObserver();
    run->messages = runFoodMessages(item.id);
    run->percentages = runPercentages(item.id);

    using Kind = PendingFoodItemType::Kind;
    if (item.type.kind == Kind::picture || item.type.kind == Kind::label) {
        // A photo item without a usable photo cannot be encoded: it fails as an
        // unencodable request instead of sending an empty image.
        if (!item.hasImage()) {
            sendFoodRequest(run, std::nullopt);
            return;
        }
        const QImage photo = item.image;
        offThread<std::optional<QByteArray>>(
            this, [photo] { return ImageResizing::uploadText(photo); },
            [this, run](const std::optional<QByteArray> &text) { sendFoodRequest(run, text); });
        return;
    }
    sendFoodRequest(run, std::nullopt);
}

void PendingLogsViewModel::sendFoodRequest(
    const std::shared_ptr<FoodRun> &run, const std::optional<QByteArray> &imageText)
{
    using Kind = PendingFoodItemType::Kind;
    using Result = ApiResult<AnalysisResponse, AnalysisError>;
    auto done = [this, run](const Result &result) { finishFoodRun(run, result); };
    APIClient &client = *m_deps.apiService.apiClient;
    switch (run->item.type.kind) {
    case Kind::barcode:
        client.request<ScanBarcode>(ScanBarcode { .input = { run->item.type.value } }, this, done);
        return;
    case Kind::text:
        client.request<DescribeMeal>(DescribeMeal { .input = { run->item.type.value } }, this, done);
        return;
    case Kind::picture:
    case Kind::label:
        break;
    }
    if (!imageText) {
        QPointer<PendingLogsViewModel> self(this);
        QMetaObject::invokeMethod(
            this,
            [self, run] { self->finishFoodRun(run, ErrorResponse<AnalysisError>::invalidDataFormat()); },
            Qt::QueuedConnection);
        return;
    }
    const ImageInput input { QString::fromLatin1(*imageText) };
    if (run->item.type.kind == Kind::label)
        client.request<ScanLabel>(ScanLabel { .input = input }, this, done);
    else
        client.request<ScanImage>(ScanImage { .input = input }, this, done);
}

void PendingLogsViewModel::finishFoodRun(
    const std::shared_ptr<FoodRun> &run, const ApiResult<AnalysisResponse, AnalysisError> &result)
{
    run->messages->cancel();
    run->percentages->cancel();
    setFoodProgress100(run->item.id);
    afterSettleDelay(this, m_deps.scheduler, [run, result](PendingLogsViewModel *self) {
        if (!result.isSuccess()) {
            qInfo().noquote() << result.error().description();
            self->applyFoodResult(run->item.id, failureOf(result.error()));
            self->m_deps.backgroundTasks->end(run->task);
            return;
        }
        self->storeFood(run, result.value());
    });
}

void PendingLogsViewModel::storeFood(const std::shared_ptr<FoodRun> &run, const AnalysisResponse &answer)
{
    Food food;
    food.id = run->logId;
    food.date = run->date;
    food.name = answer.name;
    food.carbs = answer.carbs;
    food.protein = answer.protein;
    food.fats = answer.fats;
    food.ethanolCarbRatio = answer.ethanolCarbRatio;
    food.servingCalories = answer.calories;
    if (run->item.hasImage())
        food.image = Coding::uuidText(run->logId) + QStringLiteral(".png");
    food.quantity = answer.servings;
    food.healthRating = answer.healthRating;
    food.ingredients = foodIngredients(answer);
    food.isBookmarked = false;
    food.isOriginal = true;
    food.isForEdtingSavedFood = false;

    const bool labelScanner = answer.shouldUseLabelScanner.value_or(false);
    QPointer<PendingLogsViewModel> self(this);
    auto finish = [self, run, food, labelScanner] {
        if (!self)
            return;
        SetLogPageInitialData data;
        data.shouldUseLabelScanner = labelScanner;
        self->m_initialData.insert(run->logId, data);
        const bool today = isToday(run->date);
        const Analytics analytics(AnalyticsClient::shared());
        switch (run->item.type.kind) {
        case PendingFoodItemType::Kind::barcode:
            analytics.foodLoggedBarcode(food, today);
            break;
        case PendingFoodItemType::Kind::text:
            analytics.foodLoggedText(food, today);
            break;
        case PendingFoodItemType::Kind::picture:
            analytics.foodLoggedImage(food, today);
            break;
        case PendingFoodItemType::Kind::label:
            analytics.foodLoggedLabel(food, today);
            break;
        }
        FoodsLoggedCount::increment();
        self->applyFoodResult(run->item.id, nullptr);
        self->m_deps.backgroundTasks->end(run->task);
    };
    m_deps.store->addFood(food, run->item.image, [self, run, finish] {
        if (!self)
            return;
        if (endOfDay(run->date) > Clock::currentDateTime())
            self->m_deps.store->recordLoggedDay(run->date, finish);
        else
            finish();
    });
}

// ---- exercise run ----

void PendingLogsViewModel::analyzeExercise(
    const PendingExerciseItem &item, const QDateTime &date, const std::optional<Exercise> &existingExercise)
{
    auto run = std::make_shared<ExerciseRun>();
    run->item = item;
    run->date = date;
    run->existingExercise = existingExercise;
    run->exerciseId = existingExercise ? existingExercise->id : QUuid::createUuid();
    run->task
        = m_deps.backgroundTasks->begin(QStringLiteral("exercise-") + Coding::uuidText(run->exerciseId));
    registerTerminationObserver();
    run->messages = runExerciseMessages(item.id);
    m_deps.apiService.apiClient->request<GetCustomExerciseInfo>(
        GetCustomExerciseInfo { .input = { item.text } }, this,
        [this, run](
            const ApiResult<ExerciseResponse, ExerciseError> &result) { finishExerciseRun(run, result); });
}

void PendingLogsViewModel::finishExerciseRun(
    const std::shared_ptr<ExerciseRun> &run, const ApiResult<ExerciseResponse, ExerciseError> &result)
{
    run->messages->cancel();
    const int row = m_exercises->indexOf(run->item.id);
    if (row >= 0)
        m_exercises->update(row, [](PendingExerciseItem &item) { item.progress = 100; });
    afterSettleDelay(this, m_deps.scheduler, [run, result](PendingLogsViewModel *self) {
        auto end = qScopeGuard([&] { self->m_deps.backgroundTasks->end(run->task); });
        if (!result.isSuccess()) {
            qInfo().noquote() << result.error().description();
            self->applyExerciseResult(run->item.id, failureOf(result.error()));
            return;
        }
        const ExerciseResponse &answer = result.value();
        const auto minutes = answer.wholeMinutes();
        if (!minutes) {
            // A duration no whole-minute field can hold is an invalid answer.
            const auto failure = ErrorResponse<ExerciseError>::invalidDataFormat();
            qInfo().noquote() << failure.description();
            self->applyExerciseResult(run->item.id, failureOf(failure));
            return;
        }
        Exercise exercise;
        exercise.name = answer.name;
        exercise.duration = *minutes;
        exercise.type = ExerciseType::custom;
        exercise.text = run->item.text;
        exercise.intensity = answer.intensity;
        exercise.met = answer.metRate;
        exercise.weight = double(run->item.weight);
        exercise.id = run->exerciseId;
        exercise.date = run->date;
        exercise.source = Exercise::DataSource::native;
        const bool replaces = run->existingExercise && run->existingExercise->weight != 0;
        const auto storeError = replaces ? self->m_deps.store->updateExercise(exercise)
                                         : self->m_deps.store->addExercise(exercise);
        if (storeError) {
            qInfo().noquote() << QStringLiteral("Error logging exercise: ") + *storeError;
            // Not stored: the card stays, with its retry, instead of passing for a success.
            self->applyExerciseResult(run->item.id,
                failureOf(ErrorResponse<ExerciseError>::server(ExerciseError::internalServerError)));
            return;
        }
        self->applyExerciseResult(run->item.id, nullptr);
    });
}

// ---- correction run ----

void PendingLogsViewModel::processFix(
    const Food &existingFood, const QString &issue, const PendingFoodItem &item)
{
    auto run = std::make_shared<FixRun>();
    run->item = item;
    run->existingFood = existingFood;
    run->issue = issue;
    run->task = m_deps.backgroundTasks->begin(QStringLiteral("food-") + Coding::uuidText(existingFood.id));
    registerTerminationObserver();
    run->messages = runFoodMessages(item.id);
    run->percentages = runPercentages(item.id);
    offThread<FixFood::Input>(
        this, [existingFood, issue] { return FixFood::Input::make(existingFood, issue); },
        [this, run](const FixFood::Input &input) {
            m_deps.apiService.apiClient->request<FixFood>(FixFood { .input = input }, this,
                [this, run](
                    const ApiResult<AnalysisResponse, AnalysisError> &result) { finishFixRun(run, result); });
        });
}

void PendingLogsViewModel::finishFixRun(
    const std::shared_ptr<FixRun> &run, const ApiResult<AnalysisResponse, AnalysisError> &result)
{
    run->messages->cancel();
    run->percentages->cancel();
    setFoodProgress100(run->item.id);
    afterSettleDelay(this, m_deps.scheduler, [run, result](PendingLogsViewModel *self) {
        self->applyFixResult(run, result);
        self->m_deps.backgroundTasks->end(run->task);
    });
}

void PendingLogsViewModel::applyFixResult(
    const std::shared_ptr<FixRun> &run, const ApiResult<AnalysisResponse, AnalysisError> &result)
{
    const int row = m_foods->indexOf(run->item.id);
    if (row < 0)
        return;
    if (result.isSuccess()) {
        m_deps.haptics->notify(Haptics::Success);
        const Food corrected = correctedFood(run->existingFood, result.value());
        m_initialData.insert(corrected.id, fixChangeFigures(run->existingFood, corrected));
        m_deps.store->updateFoodFixed(corrected, run->issue);
        AnalyticsClient::shared().track(QStringLiteral("fix_food"));
        m_foods->removeAt(row);
    } else {
        const LogErrorPointer failure = failureOf(result.error());
        failureFeedback(QStringLiteral("fix_food_errored"), failure);
        const FixFoodErrorInfo info { run->issue, run->item.id, run->existingFood };
        m_foods->update(
            row, [&](PendingFoodItem &item) { item.state = FoodAnalysisState::error(failure, info); });
    }
    sendFoodProcessingNotification();
    removeTerminationObserverIfIdle();
}
