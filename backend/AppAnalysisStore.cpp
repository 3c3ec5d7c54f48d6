/*
 * Turns finished analysis results into writes on the local store, by way of the food and exercise
 * actions. Saving a food is asynchronous: the action hands back a future, and a step queued on the
 * store's work reports the outcome through the done or refused callback. The exercise writes and
 * the food correction answer at once, with an empty optional for success or the user's text for a
 * refusal. A StoreError caught here goes no further than this class.
 */
#include "backend/AppAnalysisStore.h"

#include "model/Food.h"
#include "platform/AsyncWork.h"
#include "store/ExerciseActions.h"
#include "store/FoodActions.h"
#include "store/Persistence.h"

#include "store/StoreError.h"
#include "store/StoreErrorText.h"

#include <QDebug>
#include <QFuture>

namespace {

class AppAnalysisStore final : public AnalysisStore
{
public:
    AppAnalysisStore(PersistenceController &store, StreakDayRecorder recordDay)
        : m_store(store)
        , m_recordDay(std::move(recordDay))
    {
    }

    // A food the store refuses is not stored (the failed save keeps nothing), and the
    // queue hears of it instead of done.
    void addFood(const Food &food, const QImage &photo, std::function<void()> done,
        std::function<void(const QString &)> refused) override
    {
        // A null image becomes an empty optional, so the action is told there is no photo rather
        // than given an empty one.
        const auto image = photo.isNull() ? std::nullopt : std::optional<QImage>(photo);
        // Serves both failure paths below. It holds its own copy of the callback because the
        // queued step can run after addFood has returned.
        const auto refuse = [refused](const StoreError &error) {
            qWarning().noquote() << QStringLiteral("Error logging food: ") + error.localizedDescription();
            if (refused)
                refused(StoreErrorText::forUser(error));
        };
        QFuture<void> saved;
        // The action may throw before there is a future, in which case refused runs before addFood
        // returns.
        try {
            saved = FoodActions::addFood(m_store, food, image);
        } catch (const StoreError &error) {
            refuse(error);
            return;
        }
        // A save given up (the app ends before its row) reports nothing: the card stays
        // in flight, and the app's end tells that its result was cancelled.
        m_store.work().then(saved, &m_context, [done, refuse](QFuture<void> kept) {
            // waitForFinished rethrows an exception stored in the future, which is how a failure
            // of the save itself arrives here.
            try {
                kept.waitForFinished();
            } catch (const StoreError &error) {
                refuse(error);
                return;
            }
            // A cancelled future does not throw when waited for, so without this test done would
            // report a food that was never saved.
            if (!kept.isCanceled() && done)
                done();
        });
    }

    void noteFoodInHand(const Food &food) override { FoodActions::noteFoodInHand(m_store, food); }
    void forgetFoodInHand(const QUuid &id) override { FoodActions::forgetFoodInHand(m_store, id); }
    void noteCorrectionInHand(const QUuid &correction, const Food &existing, const Food &corrected) override
    {
        FoodActions::noteCorrectionInHand(m_store, correction, existing, corrected);
    }

    // food.id picks the entry to change, so the corrected food must carry the id of the logged
    // one.
    std::optional<QString> updateFoodFixed(const Food &food, const QString &issue) override
    {
        try {
            FoodActions::updateFood(m_store, food.id, food, FoodHistoryItem::EditType::fixFood(issue));
        } catch (const StoreError &error) {
            return StoreErrorText::forUser(error);
        }
        return std::nullopt;
    }

    std::optional<QString> addExercise(const Exercise &exercise) override
    {
        try {
            ExerciseActions::addExercise(m_store, exercise);
        } catch (const StoreError &error) {
            return StoreErrorText::forUser(error);
        }
        return std::nullopt;
    }

    std::optional<QString> updateExercise(const Exercise &exercise) override
    {
        try {
            ExerciseActions::updateExercise(m_store, exercise);
        } catch (const StoreError &error) {
            return StoreErrorText::forUser(error);
        }
        return std::nullopt;
    }

    // A failed lookup also answers false, so false does not prove that the exercise is absent.
    bool hasExercise(const QUuid &id) override
    {
        try {
            return ExerciseActions::fetchEntity(m_store, id) != nullptr;
        } catch (const StoreError &) {
            return false;
        }
    }

    // The day is recorded before done runs, and done still runs when there is no recorder.
    void recordLoggedDay(const QDateTime &date, std::function<void()> done) override
    {
        if (m_recordDay)
            m_recordDay(date);
        if (done)
            done();
    }

private:
    PersistenceController &m_store;
    StreakDayRecorder m_recordDay;
    QObject m_context; // what the steps after a store future work on
};

} // namespace

std::shared_ptr<AnalysisStore> makeAppAnalysisStore(PersistenceController &store, StreakDayRecorder recordDay)
{
    return std::make_shared<AppAnalysisStore>(store, std::move(recordDay));
}
