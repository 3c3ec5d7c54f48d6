#pragma once

#include "backend/PendingItems.h"
#include "backend/SetLogPageInitialData.h"

#include <QDateTime>
#include <QImage>
#include <QUuid>

#include <optional>

// What the main view needs of the pending-analysis queue: queue an analysis, and the
// initial changes an analysed food opens with.
class FoodAnalysisQueue
{
public:
    virtual ~FoodAnalysisQueue() = default;
    virtual void addFood(
        const std::optional<QImage> &image, const PendingFoodItemType &type, const QDateTime &date)
        = 0;
    virtual std::optional<SetLogPageInitialData> initialData(const QUuid &foodId) const = 0;
};

class PendingLogsViewModel;

// The app's analysis queue behind the main view's hand-offs.
class PendingLogsQueue : public FoodAnalysisQueue
{
public:
    explicit PendingLogsQueue(PendingLogsViewModel &queue)
        : m_queue(queue)
    {
    }
    void addFood(
        const std::optional<QImage> &image, const PendingFoodItemType &type, const QDateTime &date) override;
    std::optional<SetLogPageInitialData> initialData(const QUuid &foodId) const override;

private:
    PendingLogsViewModel &m_queue;
};
