/*
 * Stands in for the food queue: addFood just appends its arguments to a list, and initialData
 * answers from a table the test fills through setInitialData. The two are not linked, so adding a
 * food creates no initial data.
 */
#pragma once

#include "app/FoodAnalysisQueue.h"

#include <QHash>
#include <QList>

// Records what the main view queues; analyses nothing.
class RecordingFoodQueue : public FoodAnalysisQueue
{
public:
    struct Request
    {
        std::optional<QImage> image;
        PendingFoodItemType type;
        QDateTime date;
    };
    void addFood(
        const std::optional<QImage> &image, const PendingFoodItemType &type, const QDateTime &date) override
    {
        m_requests.append({ image, type, date });
    }
    std::optional<SetLogPageInitialData> initialData(const QUuid &foodId) const override
    {
        const auto it = m_initialData.constFind(foodId);
        return it == m_initialData.cend() ? std::nullopt : std::optional(*it);
    }
    void setInitialData(const QUuid &foodId, const SetLogPageInitialData &data)
    {
        // Setting the same id again replaces its data.
        m_initialData.insert(foodId, data);
    }
    const QList<Request> &requests() const { return m_requests; }

private:
    QList<Request> m_requests;
    QHash<QUuid, SetLogPageInitialData> m_initialData;
};
