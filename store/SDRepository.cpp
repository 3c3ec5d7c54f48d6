#include "store/SDRepository.h"

#include "platform/Clock.h"
#include "platform/Shared.h"
#include "store/Entities.h"
#include "store/Persistence.h"
#include "store/StoreError.h"
#include "store/StreakDaysSync.h"

SDRepository::SDRepository(PersistenceController &store, QObject *parent)
    : QObject(parent)
    , m_store(store)
{
}

SDRepository &SDRepository::shared()
{
    SDRepository *repository = Shared<SDRepository>::peek();
    if (!repository)
        qFatal("The streak repository is asked for before the composition root installed it");
    return *repository;
}

bool SDRepository::isLoggedDay(const QDate &day)
{
    const QTimeZone zone = m_store.clock().timeZone();
    try {
        return m_store.viewContext().count(
                   StreaksDayEnity::fetchRequest()
                       .where(QStringLiteral("date"), day.startOfDay(zone), Condition::GreaterOrEqual)
                       .where(QStringLiteral("date"), day.addDays(1).startOfDay(zone), Condition::Less))
            > 0;
    } catch (const StoreError &error) {
        qFatal("%s", qUtf8Printable(error.localizedDescription()));
    }
}

void SDRepository::recordLoggedDay(const QDateTime &date, const std::function<void()> &done)
{
    const QDate day = date.toTimeZone(m_store.clock().timeZone()).date();
    if (!day.isValid() || isLoggedDay(day)) {
        if (done)
            done();
        return;
    }
    ManagedObjectContext &context = m_store.viewContext();
    auto row = context.insertNew<StreaksDayEnity>();
    row->id = QUuid::createUuid();
    row->date = date;
    row->hasLoggedToday = true;
    try {
        context.save();
    } catch (const StoreError &error) {
        qFatal("%s", qUtf8Printable(error.localizedDescription()));
    }
    emit loggedDayRecorded(day);
    if (done)
        done();
}

void SDRepository::syncStreakDays(ManagedObjectContext &context, std::function<void(int days)> done)
{
    StreakDaysSync::syncStreakDays(context, m_store.clock(), std::move(done));
}
