// The queue's three kinds of analysis (food, exercise, correction) as jobs of the shared
// run, and the progress their cards show. Everything here runs on the main thread; image
// work goes to the threads of the queue's owner of work and comes back to it.
#include "backend/PendingLogsViewModel.h"
#include "model/Food.h"

#include "backend/AnalysedFood.h"
#include "backend/AnalysisProgress.h"
#include "backend/AnalysisRun.h"
#include "backend/BackendLog.h"
#include "backend/FixFood.h"
#include "backend/FoodsLoggedCount.h"
#include "backend/ImageResizing.h"
#include "model/JsonCoding.h"
#include "platform/AnalyticsClient.h"
#include "platform/AsyncWork.h"
#include "platform/Clock.h"
#include "platform/Haptics.h"
#include "services/Analytics.h"

#include <QPointer>
#include <QScopeGuard>

namespace {

// Image work on a thread of the queue's owner of work; done runs on the main thread while
// the queue is there.
template<class T>
void offThread(PendingLogsViewModel &queue, std::function<T()> task, std::function<void(const T &)> done)
{
    AsyncWork &work = queue.work();
    work.then(work.run(std::move(task)), &queue, std::move(done));
}

template<class E> LogErrorPointer failureOf(const ErrorResponse<E> &error)
{
    return std::make_shared<ErrorResponse<E>>(error);
}

LogErrorPointer storeRefusal(StoreRefusal::Subject subject, const QString &reason)
{
    return std::make_shared<StoreRefusal>(subject, reason);
}

// The last second of the date's day in the clock's zone.
QDateTime endOfDay(const Clock &clock, const QDateTime &date)
{
    const QDate day = date.toTimeZone(clock.timeZone()).date();
    return clock.dayStart(day).addDays(1).addSecs(-1);
}

bool isToday(const Clock &clock, const QDateTime &date)
{
    return date.toTimeZone(clock.timeZone()).date() == clock.date();
}

void trackFoodLogged(AnalyticsClient &client, PendingFoodItemType::Kind kind, const Food &food, bool today)
{
    const Analytics analytics(client);
    switch (kind) {
    case PendingFoodItemType::Kind::barcode:
        analytics.foodLoggedBarcode(food, today);
        return;
    case PendingFoodItemType::Kind::text:
        analytics.foodLoggedText(food, today);
        return;
    case PendingFoodItemType::Kind::picture:
        analytics.foodLoggedImage(food, today);
        return;
    case PendingFoodItemType::Kind::label:
        analytics.foodLoggedLabel(food, today);
        return;
    }
}

} // namespace

// ---- card progress ----

void PendingLogsViewModel::showFoodProgress(ProgressTicker &ticker, const QUuid &id)
{
    QPointer<PendingLogsViewModel> self(this);
    qCInfo(lcBackend).noquote() << QStringLiteral("Starting message updates");
    if (const int row = m_foods->indexOfLoading(id); row >= 0) {
        ticker.showMessages(AnalysisProgress::progressMessages(m_foods->items().at(row).type, *m_random),
            [self, id](const QString &message) {
                const int found = self ? self->m_foods->indexOfLoading(id) : -1;
                if (found >= 0)
                    self->m_foods->setMessage(found, message);
            });
    }
    qCInfo(lcBackend).noquote() << QStringLiteral("Starting percentage updates");
    ProgressTicker::Percentage percentage;
    percentage.read = [self, id]() -> std::optional<int> {
        const int found = self ? self->m_foods->indexOfLoading(id) : -1;
        if (found < 0)
            return std::nullopt;
        return self->m_foods->items().at(found).progress;
    };
    percentage.write = [self, id](int value) {
        const int found = self ? self->m_foods->indexOfLoading(id) : -1;
        if (found >= 0)
            self->m_foods->setProgress(found, value);
    };
    ticker.rampPercentage(AnalysisProgress::pausePoints(*m_random), std::move(percentage));
}

void PendingLogsViewModel::showExerciseProgress(ProgressTicker &ticker, const QUuid &id)
{
    qCInfo(lcBackend).noquote() << QStringLiteral("Starting exercise message updates");
    if (m_exercises->indexOf(id) < 0)
        return;
    QPointer<PendingLogsViewModel> self(this);
    ticker.showMessages(AnalysisProgress::exerciseMessages(), [self, id](const QString &message) {
        const int found = self ? self->m_exercises->indexOf(id) : -1;
        if (found >= 0)
            self->m_exercises->setMessage(found, message);
    });
}

void PendingLogsViewModel::fillFoodProgress(const QUuid &id)
{
    const int row = m_foods->indexOfLoading(id);
    if (row >= 0)
        m_foods->setProgress(row, 100);
}

void PendingLogsViewModel::fillExerciseProgress(const QUuid &id)
{
    const int row = m_exercises->indexOf(id);
    if (row >= 0)
        m_exercises->setProgress(row, 100);
}

// ---- food ----

// A meal photo, label photo, barcode or description analysed into a new food.
class PendingLogsViewModel::FoodJob final : public AnalysisJob<AnalysisResponse, AnalysisError>
{
public:
    FoodJob(PendingLogsViewModel &queue, const PendingFoodItem &item, const QDateTime &date)
        : m_queue(&queue)
        , m_store(queue.m_deps.store)
        , m_item(item)
        , m_date(date)
        , m_logId(QUuid::createUuid())
    {
    }

    QString taskName() const override { return QStringLiteral("food-") + Coding::uuidText(m_logId); }

    void showProgress(ProgressTicker &ticker) override
    {
        if (m_queue)
            m_queue->showFoodProgress(ticker, m_item.id);
    }

    void send(const AccountScope::Ticket &account, QObject *context, Answered answered) override
    {
        using Kind = PendingFoodItemType::Kind;
        PendingLogsViewModel *queue = m_queue;
        if (!queue)
            return;
        const bool photo = m_item.type.kind == Kind::picture || m_item.type.kind == Kind::label;
        // A photo item without a usable photo cannot be encoded: it fails as an
        // unencodable request instead of sending an empty image.
        if (!photo || !m_item.hasImage()) {
            request(*queue, account, *context, m_item.type, std::nullopt, answered);
            return;
        }
        const QImage image = m_item.image;
        const PendingFoodItemType type = m_item.type;
        offThread<std::optional<QByteArray>>(
            *queue, [image] { return ImageResizing::uploadText(image); },
            [queue, account, target = QPointer(context), type, answered](
                const std::optional<QByteArray> &text) {
                if (target)
                    request(*queue, account, *target, type, text, answered);
            });
    }

    void fillProgress() override
    {
        if (m_queue)
            m_queue->fillFoodProgress(m_item.id);
    }

    void answerInHand(const Result &result) override
    {
        if (result.isSuccess())
            m_store->noteFoodInHand(analysedFood(result.value(), m_logId, m_date, m_item.hasImage()));
    }

    void answerDropped() override { m_store->forgetFoodInHand(m_logId); }

    // Stores the food (and, for a food of a day not yet over, the streak day), then
    // reports it and lets the card go. A card removed meanwhile does not stop the food;
    // an account that ended does (the run stops before it comes here, and the store's
    // steps are that account's).
    void succeed(const AnalysisResponse &answer, Done done) override
    {
        PendingLogsViewModel *queue = m_queue;
        if (!queue)
            return;
        const Food food = analysedFood(answer, m_logId, m_date, m_item.hasImage());
        const bool labelScanner = answer.shouldUseLabelScanner.value_or(false);
        QPointer<PendingLogsViewModel> self(queue);
        auto finish = [self, kind = m_item.type.kind, itemId = m_item.id, food, labelScanner, done] {
            if (!self)
                return;
            SetLogPageInitialData data;
            data.shouldUseLabelScanner = labelScanner;
            self->m_initialData.insert(food.id, data);
            trackFoodLogged(*self->m_deps.analytics, kind, food, isToday(*self->m_deps.clock, food.date));
            self->m_deps.foodsLogged->increment();
            emit self->foodLogged(food);
            self->applyFoodResult(itemId, nullptr);
            done();
        };
        queue->m_deps.store->addFood(
            food, m_item.image,
            [self, date = m_date, finish] {
                if (!self)
                    return;
                if (endOfDay(*self->m_deps.clock, date) > self->m_deps.clock->now())
                    self->m_deps.store->recordLoggedDay(date, finish);
                else
                    finish();
            },
            [self, itemId = m_item.id, done](const QString &reason) {
                // Not stored: the card stays, says why, and keeps its retry, instead of
                // passing for a success.
                if (self)
                    self->applyFoodResult(itemId, storeRefusal(StoreRefusal::Subject::food, reason));
                done();
            });
    }

    void fail(const ErrorResponse<AnalysisError> &error) override
    {
        qCInfo(lcBackend).noquote() << error.description();
        if (m_queue)
            m_queue->applyFoodResult(m_item.id, failureOf(error));
    }

private:
    static void request(PendingLogsViewModel &queue, const AccountScope::Ticket &account, QObject &context,
        const PendingFoodItemType &type, const std::optional<QByteArray> &imageText, const Answered &answered)
    {
        using Kind = PendingFoodItemType::Kind;
        const APIService &backend = queue.m_deps.apiService;
        switch (type.kind) {
        case Kind::barcode:
            backend.request<ScanBarcode>(
                ScanBarcode { .input = { type.value } }, account, &context, answered);
            return;
        case Kind::text:
            backend.request<DescribeMeal>(
                DescribeMeal { .input = { type.value } }, account, &context, answered);
            return;
        case Kind::picture:
        case Kind::label:
            break;
        }
        if (!imageText) {
            // Delivered later, as every answer is.
            QMetaObject::invokeMethod(
                &context, [answered] { answered(ErrorResponse<AnalysisError>::invalidDataFormat()); },
                Qt::QueuedConnection);
            return;
        }
        const ImageInput input { QString::fromLatin1(*imageText) };
        if (type.kind == Kind::label)
            backend.request<ScanLabel>(ScanLabel { .input = input }, account, &context, answered);
        else
            backend.request<ScanImage>(ScanImage { .input = input }, account, &context, answered);
    }

    QPointer<PendingLogsViewModel> m_queue;
    // Outlives the queue: an answer dropped after the queue went still clears its note.
    std::shared_ptr<AnalysisStore> m_store;
    PendingFoodItem m_item;
    QDateTime m_date;
    QUuid m_logId;
};

void PendingLogsViewModel::analyzeFood(const PendingFoodItem &item, const QDateTime &date)
{
    registerTerminationObserver();
    AnalysisRun::start<AnalysisResponse, AnalysisError>(
        runContext(), std::make_shared<FoodJob>(*this, item, date));
}

// ---- exercise ----

// A described workout analysed into a new exercise, or into the one it re-describes.
class PendingLogsViewModel::ExerciseJob final : public AnalysisJob<ExerciseResponse, ExerciseError>
{
public:
    ExerciseJob(PendingLogsViewModel &queue, const PendingExerciseItem &item, const QDateTime &date,
        const std::optional<Exercise> &existingExercise)
        : m_queue(&queue)
        , m_item(item)
        , m_date(date)
        , m_existingExercise(existingExercise)
        , m_exerciseId(existingExercise ? existingExercise->id : QUuid::createUuid())
    {
    }

    QString taskName() const override { return QStringLiteral("exercise-") + Coding::uuidText(m_exerciseId); }

    void showProgress(ProgressTicker &ticker) override
    {
        if (m_queue)
            m_queue->showExerciseProgress(ticker, m_item.id);
    }

    void send(const AccountScope::Ticket &account, QObject *context, Answered answered) override
    {
        if (PendingLogsViewModel *queue = m_queue)
            queue->m_deps.apiService.request<GetCustomExerciseInfo>(
                GetCustomExerciseInfo { .input = { m_item.text } }, account, context, answered);
    }

    void fillProgress() override
    {
        if (m_queue)
            m_queue->fillExerciseProgress(m_item.id);
    }

    // Stores the exercise (replacing a re-described one that is stored), then lets
    // the card go; an answer no exercise can hold or a refused write is a failure.
    void succeed(const ExerciseResponse &answer, Done done) override
    {
        if (m_queue)
            store(*m_queue, answer);
        done();
    }

    void fail(const ErrorResponse<ExerciseError> &error) override
    {
        qCInfo(lcBackend).noquote() << error.description();
        if (m_queue)
            m_queue->applyExerciseResult(m_item.id, failureOf(error));
    }

private:
    void store(PendingLogsViewModel &queue, const ExerciseResponse &answer)
    {
        const auto minutes = answer.wholeMinutes();
        if (!minutes) {
            // A duration no whole-minute field can hold is an invalid answer.
            fail(ErrorResponse<ExerciseError>::invalidDataFormat());
            return;
        }
        if (!answer.isLoggable()) {
            // What the intensity page would refuse is not stored either: the card asks the
            // user to describe the workout again.
            fail(ErrorResponse<ExerciseError>::server(ExerciseError::invalidExercise));
            return;
        }
        Exercise exercise;
        exercise.name = answer.name;
        exercise.duration = *minutes;
        exercise.type = ExerciseType::custom;
        exercise.text = m_item.text;
        exercise.intensity = answer.intensity;
        exercise.met = answer.metRate;
        exercise.weight = double(m_item.weight);
        exercise.id = m_exerciseId;
        exercise.date = m_date;
        exercise.source = Exercise::DataSource::native;
        // The store decides, not the weight: a stored workout logged with weight 0 is still
        // replaced, and a failed card's workout (never stored) is added.
        const bool replaces = m_existingExercise && queue.m_deps.store->hasExercise(exercise.id);
        const auto storeError = replaces ? queue.m_deps.store->updateExercise(exercise)
                                         : queue.m_deps.store->addExercise(exercise);
        if (storeError) {
            qCInfo(lcBackend).noquote() << QStringLiteral("Error logging exercise: ") + *storeError;
            // Not stored: the card stays, says why, and keeps its retry, instead of passing
            // for a success.
            queue.applyExerciseResult(m_item.id, storeRefusal(StoreRefusal::Subject::exercise, *storeError));
            return;
        }
        emit queue.exerciseLogged(exercise);
        queue.applyExerciseResult(m_item.id, nullptr);
    }

    QPointer<PendingLogsViewModel> m_queue;
    PendingExerciseItem m_item;
    QDateTime m_date;
    std::optional<Exercise> m_existingExercise;
    QUuid m_exerciseId;
};

void PendingLogsViewModel::analyzeExercise(
    const PendingExerciseItem &item, const QDateTime &date, const std::optional<Exercise> &existingExercise)
{
    registerTerminationObserver();
    AnalysisRun::start<ExerciseResponse, ExerciseError>(
        runContext(), std::make_shared<ExerciseJob>(*this, item, date, existingExercise));
}

// ---- correction ----

// A logged food and the user's complaint analysed into the corrected food, which
// overwrites the logged one in place.
class PendingLogsViewModel::FixJob final : public AnalysisJob<AnalysisResponse, AnalysisError>
{
public:
    FixJob(PendingLogsViewModel &queue, const PendingFoodItem &item, const Food &existingFood,
        const QString &issue)
        : m_queue(&queue)
        , m_store(queue.m_deps.store)
        , m_item(item)
        , m_existingFood(existingFood)
        , m_issue(issue)
        , m_correctionId(QUuid::createUuid())
    {
    }

    QString taskName() const override
    {
        return QStringLiteral("food-") + Coding::uuidText(m_existingFood.id);
    }

    void showProgress(ProgressTicker &ticker) override
    {
        if (m_queue)
            m_queue->showFoodProgress(ticker, m_item.id);
    }

    void send(const AccountScope::Ticket &account, QObject *context, Answered answered) override
    {
        PendingLogsViewModel *queue = m_queue;
        if (!queue)
            return;
        // The input reads and re-encodes the stored photo.
        offThread<FixFood::Input>(
            *queue, [food = m_existingFood, issue = m_issue] { return FixFood::Input::make(food, issue); },
            [queue, account, target = QPointer(context), answered](const FixFood::Input &input) {
                if (target)
                    queue->m_deps.apiService.request<FixFood>(
                        FixFood { .input = input }, account, target, answered);
            });
    }

    void fillProgress() override
    {
        if (m_queue)
            m_queue->fillFoodProgress(m_item.id);
    }

    void answerInHand(const Result &result) override
    {
        if (result.isSuccess())
            m_store->noteCorrectionInHand(
                m_correctionId, m_existingFood, correctedFood(m_existingFood, result.value()));
    }

    void answerDropped() override { m_store->forgetFoodInHand(m_correctionId); }

    // Only while the card is still listed: a correction the user dropped changes nothing.
    // Stored, refused or dropped, it is no longer only in hand.
    void succeed(const AnalysisResponse &answer, Done done) override
    {
        const auto handled
            = qScopeGuard([store = m_store, id = m_correctionId] { store->forgetFoodInHand(id); });
        PendingLogsViewModel *queue = m_queue;
        if (queue && queue->m_foods->indexOf(m_item.id) >= 0) {
            const Food corrected = correctedFood(m_existingFood, answer);
            if (const auto refused = queue->m_deps.store->updateFoodFixed(corrected, m_issue)) {
                // Not stored: the card keeps its retry instead of passing for a success.
                qCInfo(lcBackend).noquote() << QStringLiteral("Error storing correction: ") + *refused;
                failWith(storeRefusal(StoreRefusal::Subject::food, *refused));
                done();
                return;
            }
            queue->m_initialData.insert(corrected.id, fixChangeFigures(m_existingFood, corrected));
            queue->m_deps.analytics->track(QStringLiteral("fix_food"));
            emit queue->foodLogged(corrected);
            queue->applyFoodResult(m_item.id, nullptr);
        }
        done();
    }

    // The error card keeps what sending the same correction again needs.
    void fail(const ErrorResponse<AnalysisError> &error) override { failWith(failureOf(error)); }

private:
    void failWith(const LogErrorPointer &failure)
    {
        if (m_queue)
            m_queue->applyFoodResult(m_item.id, failure, QStringLiteral("fix_food_errored"),
                FixFoodErrorInfo { m_issue, m_item.id, m_existingFood });
    }

    QPointer<PendingLogsViewModel> m_queue;
    // Outlives the queue: an answer dropped after the queue went still clears its record.
    std::shared_ptr<AnalysisStore> m_store;
    PendingFoodItem m_item;
    Food m_existingFood;
    QString m_issue;
    // The correction's own record while its answer is in hand.
    QUuid m_correctionId;
};

void PendingLogsViewModel::processFix(
    const Food &existingFood, const QString &issue, const PendingFoodItem &item)
{
    registerTerminationObserver();
    AnalysisRun::start<AnalysisResponse, AnalysisError>(
        runContext(), std::make_shared<FixJob>(*this, item, existingFood, issue));
}
