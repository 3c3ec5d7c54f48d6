#pragma once

#include "backend/AnalysisServices.h"
#include "backend/ErrorResponse.h"
#include "backend/ProgressTicker.h"
#include "platform/AccountScope.h"
#include "platform/Scheduler.h"

#include <QObject>
#include <QPointer>
#include <QRandomGenerator>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

// What one kind of analysis (a food, an exercise, a correction) puts into the run all of
// them share: the name of its background task, the progress its card shows, how it
// sends its request, and what a success stores and a failure shows.
template<class Response, class Error> class AnalysisJob
{
public:
    using Result = ApiResult<Response, Error>;
    using Answered = std::function<void(const Result &)>;
    using Done = std::function<void()>;

    virtual ~AnalysisJob() = default;

    // "food-<id>", "exercise-<id>".
    virtual QString taskName() const = 0;
    // Starts the card's messages (and percentage) on the ticker.
    virtual void showProgress(ProgressTicker &ticker) = 0;
    // Builds the input and sends the request through the backend service for the run's
    // account, with context as its receiver (nothing comes back once context is gone or
    // the account ended); answered is called at most once, on the main thread.
    virtual void send(const AccountScope::Ticket &account, QObject *context, Answered answered) = 0;
    // The answer is in: the card's bar shows it is complete.
    virtual void fillProgress() = 0;
    // The answer is in hand, not handed on yet: what a success would store is noted, so a
    // process killed before it is stored names it at the next start.
    virtual void answerInHand(const Result &result) { Q_UNUSED(result) }
    // The answer in hand is not handed on: its account ended, or its queue went.
    virtual void answerDropped() { }
    // After the settle delay, on success: stores the result and ends the card; done is
    // called once everything it started has finished.
    virtual void succeed(const Response &answer, Done done) = 0;
    // After the settle delay, on failure: the card becomes an error card with its recovery.
    virtual void fail(const ErrorResponse<Error> &error) = 0;
};

// What a run needs of the queue that starts it.
struct AnalysisRunContext
{
    QPointer<QObject> owner; // the queue; once it is gone, an answer changes nothing
    Scheduler *scheduler = nullptr;
    std::shared_ptr<BackgroundTasks> tasks;
    std::shared_ptr<QRandomGenerator> random; // progress timings
    // The account the run is for; once it ended, the run stops where it stands.
    AccountScope::Ticket account;
    // Connects call to the moment the program's work is settled (the app ends, or an
    // account does); none: only the settle delay hands an answer on.
    std::function<QMetaObject::Connection(std::function<void()> call)> whenSettling;
};

namespace AnalysisRun {

// How long the full bar is seen before the card changes; when the program's work is
// settled first (the app ends), the answer is handed on then, without the wait.
constexpr std::chrono::milliseconds settleDelay { 300 };

// Runs one analysis: begins its background task, starts its card's progress and sends
// its request; once answered, stops the progress and fills the bar, and after the settle
// delay hands the answer to the job's success or failure step, ending the task when that
// is done. A retry is a new run on the same card. A run is for the account signed in as
// it starts: when that account ends, its request is aborted, its progress and task end,
// and nothing of its answer is stored or told, whenever it would have come.
template<class Response, class Error>
void start(const AnalysisRunContext &context, std::shared_ptr<AnalysisJob<Response, Error>> job)
{
    if (!context.account.live())
        return;
    const BackgroundTasks::TaskId task = context.tasks->begin(job->taskName());
    auto ticker = std::make_shared<ProgressTicker>(*context.scheduler, context.random);
    job->showProgress(*ticker);
    QObject *session = context.account.session();
    auto stopped = std::make_shared<QMetaObject::Connection>();
    if (session)
        *stopped = QObject::connect(session, &QObject::destroyed, [ticker, tasks = context.tasks, task] {
            ticker->stop();
            tasks->end(task);
        });
    job->send(context.account, session ? session : context.owner.data(),
        [context, job, ticker, task, stopped](const ApiResult<Response, Error> &result) {
            QObject::disconnect(*stopped);
            ticker->stop();
            job->fillProgress();
            job->answerInHand(result);
            // Handed on once: after the settle delay, or as the work settles, whichever
            // comes first: an answer in hand is stored, not lost to the bar's wait.
            struct HandOn
            {
                bool done = false;
                Scheduler::TaskId timer = 0;
                QMetaObject::Connection settling;
            };
            auto state = std::make_shared<HandOn>();
            const auto handOn = [context, job, task, result, state](bool early) {
                if (state->done)
                    return;
                state->done = true;
                QObject::disconnect(state->settling);
                if (early)
                    context.scheduler->cancel(state->timer);
                const auto end = [tasks = context.tasks, task] { tasks->end(task); };
                if (!context.owner || !context.account.live()) {
                    job->answerDropped();
                    end();
                    return;
                }
                if (result.isSuccess()) {
                    job->succeed(result.value(), end);
                } else {
                    job->fail(result.error());
                    end();
                }
            };
            state->timer = context.scheduler->schedule(settleDelay, [handOn] { handOn(false); });
            if (context.whenSettling)
                state->settling = context.whenSettling([handOn] { handOn(true); });
        });
}

} // namespace AnalysisRun
