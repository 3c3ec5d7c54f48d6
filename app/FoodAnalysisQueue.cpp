/*
 * Forwards the main view's calls to the pending-logs view model, handing over a null image when
 * there is no photo.
 */
#include "app/FoodAnalysisQueue.h"

#include "backend/PendingLogsViewModel.h"

void PendingLogsQueue::addFood(
    const std::optional<QImage> &image, const PendingFoodItemType &type, const QDateTime &date)
{
    m_queue.addFood(image.value_or(QImage()), type, date);
}

std::optional<SetLogPageInitialData> PendingLogsQueue::initialData(const QUuid &foodId) const
{
    return m_queue.initialData(foodId);
}
