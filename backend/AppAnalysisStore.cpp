#include "backend/AppAnalysisStore.h"

#include "store/ExerciseActions.h"
#include "store/FoodActions.h"

#include <QFuture>

namespace {

class AppAnalysisStore final : public AnalysisStore
{
public:
    explicit AppAnalysisStore(StreakDayRecorder recordDay)
        : m_recordDay(std::move(recordDay))
    {
    }

    void addFood(const Food &food, const QImage &photo, std::function<void()> done) override
    {
        const auto image = photo.isNull() ? std::nullopt : std::optional<QImage>(photo);
        FoodActions::addFood(food, image).then(&m_context, [done] {
            if (done)
                done();
        });
    }

    void updateFoodFixed(const Food &food, const QString &issue) override
    {
        FoodActions::updateFood(food.id, food, FoodHistoryItem::EditType::fixFood(issue));
    }

    std::optional<QString> addExercise(const Exercise &exercise) override
    {
        try {
            ExerciseActions::addExercise(exercise);
        } catch (const StoreError &error) {
            return error.localizedDescription();
        }
        return std::nullopt;
    }

    std::optional<QString> updateExercise(const Exercise &exercise) override
    {
        try {
            ExerciseActions::updateExercise(exercise);
        } catch (const StoreError &error) {
            return error.localizedDescription();
        }
        return std::nullopt;
    }

    bool hasExercise(const QUuid &id) override
    {
        try {
            return ExerciseActions::fetchEntity(id) != nullptr;
        } catch (const StoreError &) {
            return false;
        }
    }

    void recordLoggedDay(const QDateTime &date, std::function<void()> done) override
    {
        if (m_recordDay)
            m_recordDay(date);
        if (done)
            done();
    }

private:
    StreakDayRecorder m_recordDay;
    QObject m_context; // continuations of store futures run on the main thread
};

} // namespace

std::shared_ptr<AnalysisStore> makeAppAnalysisStore(StreakDayRecorder recordDay)
{
    return std::make_shared<AppAnalysisStore>(std::move(recordDay));
}
