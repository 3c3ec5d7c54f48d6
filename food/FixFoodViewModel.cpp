/*
 * Sends the user's correction of a logged food to the analysis queue. submit checks the text and
 * gets the photo; queue then hands photo, food and text on, asks for the food to leave the day's
 * list and clears the path. With an AsyncWork in the environment the photo is loaded through it
 * and queue runs as its continuation; without one, queue runs inside submit.
 */
#include "food/FixFoodViewModel.h"

#include "backend/PendingLogsViewModel.h"
#include "platform/AsyncWork.h"
#include "store/FoodImageUtil.h"
#include "ui/PathModel.h"

#include <QJsonObject>
#include <QRandomGenerator>

FixFoodViewModel::FixFoodViewModel(QObject *parent)
    : QObject(parent)
{
}

const QStringList &FixFoodViewModel::examples()
{
    static const QStringList list {
        QStringLiteral("My salad had no tomatoes"),
        QStringLiteral("It's a protein shake, not a milkshake."),
        QStringLiteral("The pizza is missing pepperoni"),
        QStringLiteral("I only had one slice of pizza"),
        QStringLiteral("It was diet soda"),
        QStringLiteral("It was duck, not turkey"),
        QStringLiteral("The protein shake is missing the protein powder and peanut butter."),
    };
    return list;
}

void FixFoodViewModel::setEnvironment(AppEnvironment *environment)
{
    if (m_environment == environment)
        return;
    m_environment = environment;
    emit changed();
}

void FixFoodViewModel::setExistingFood(const QVariant &food)
{
    // The food may come as a Food or as a plain map. A map that yields no food leaves an empty
    // Food, not the previous one.
    if (food.metaType() == QMetaType::fromType<Food>())
        m_food = food.value<Food>();
    else
        m_food = Food::fromJson(QJsonObject::fromVariantMap(food.toMap())).value_or(Food {});
    emit changed();
}

void FixFoodViewModel::setPrompt(const QString &prompt)
{
    m_prompt = prompt;
    emit changed();
}

void FixFoodViewModel::appear()
{
    // With seven examples bounded gives 0 to 6, so the index stays inside the list.
    m_example = examples().at(QRandomGenerator::global()->bounded(int(examples().size())));
    emit changed();
}

void FixFoodViewModel::submit()
{
    AppEnvironment::tap(m_environment);
    if (m_loading)
        return;
    // Checked before loading is set, so a blank text does not block a later Update.
    if (m_prompt.trimmed().isEmpty()) {
        emit dismissRequested();
        return;
    }
    m_loading = true;
    emit changed();
    AsyncWork *work = m_environment ? m_environment->work : nullptr;
    // A photo that cannot be read becomes a null image, and the correction is queued all the same.
    if (!work) {
        // A page given no owner of work (a preview) reads the photo on the spot.
        queue(FoodImageUtil::readImage(m_food.image).value_or(QImage()));
        return;
    }
    // The queue is fed only while the page's view model lives: a correction of a page
    // already closed is dropped.
    work->then(FoodImageUtil::loadImage(*work, m_food.image), this,
        [this](const std::optional<QImage> &image) { queue(image.value_or(QImage())); });
}

void FixFoodViewModel::queue(const QImage &photo)
{
    // A sink set through setCorrectionSink replaces the queue; a correction goes to one of them,
    // not both.
    if (m_sink)
        m_sink(photo, m_food, m_prompt);
    else if (m_queue)
        m_queue->fixFood(photo, m_food, m_prompt);
    emit removeFromDayRequested(m_food.id);
    if (m_path)
        m_path->clear();
}
