#include "store/StreakDaysSync.h"

#include "platform/Clock.h"
#include "store/ManagedObjectContext.h"

#include <QMetaObject>
#include <QPointer>

QList<QDateTime> StreakDaysSync::streakDates(
    const QList<FoodEntityPtr> &foodsNewestFirst, const QDate &today, const QTimeZone &zone)
{
    QList<QDateTime> dates;
    QDate lastDay;
    for (const auto &food : foodsNewestFirst) {
        if (!food->date)
            continue;
        const QDate day = food->date->toTimeZone(zone).date();
        // An entry dated after today has no streak day yet.
        if (day > today || day == lastDay)
            continue;
        dates.append(*food->date);
        lastDay = day;
    }
    return dates;
}

void StreakDaysSync::syncStreakDays(
    ManagedObjectContext &context, const Clock &clock, std::function<void(int)> done)
{
    QList<FoodEntityPtr> foods;
    try {
        foods = context.fetch<FoodEntity>(FoodEntity::fetchRequest().sortedBy(QStringLiteral("date"), false));
    } catch (const StoreError &error) {
        qFatal("%s", qUtf8Printable(error.localizedDescription()));
    }
    const QList<QDateTime> dates = streakDates(foods, clock.date(), clock.timeZone());
    foods.clear();

    QPointer<ManagedObjectContext> target(&context);
    QMetaObject::invokeMethod(
        &context,
        [target, dates, done = std::move(done)] {
            if (!target)
                return;
            for (const QDateTime &date : dates) {
                auto row = target->insertNew<StreaksDayEnity>();
                row->id = QUuid::createUuid();
                row->date = date;
                row->hasLoggedToday = true;
            }
            try {
                target->save();
            } catch (const StoreError &error) {
                qFatal("%s", qUtf8Printable(error.localizedDescription()));
            }
            if (done)
                done(int(dates.size()));
        },
        Qt::QueuedConnection);
}
