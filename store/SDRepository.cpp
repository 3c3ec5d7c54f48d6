#include "store/SDRepository.h"

#include "platform/Clock.h"
#include "platform/Shared.h"
#include "store/Entities.h"
#include "store/Persistence.h"
#include "store/StoreError.h"
#include "store/StoreLog.h"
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
        qCInfo(lcStore).noquote() << QStringLiteral("Error reading streak days: ")
                + error.localizedDescription();
        throw;
    }
}

void SDRepository::recordLoggedDay(const QDateTime &date, const std::function<void()> &done)
{
    // The food that logged the day is stored either way: a streak day the store refuses is
    // left out (the failed save keeps nothing of it) and the caller goes on.
    const QDate day = date.toTimeZone(m_store.clock().timeZone()).date();
    bool recorded = false;
    try {
        // The look and the insert share one transaction, so a rebuild writing on its own
        // connection meanwhile cannot make the day's row twice.
        bool inserted = false;
        ManagedObjectContext &context = m_store.viewContext();
        context.performAtomically([&] {
            if (!day.isValid() || isLoggedDay(day))
                return;
            auto row = context.insertNew<StreaksDayEnity>();
            row->id = QUuid::createUuid();
            row->date = date;
            row->hasLoggedToday = true;
            context.save();
            inserted = true;
        });
        recorded = inserted;
    } catch (const StoreError &error) {
        qCInfo(lcStore).noquote() << QStringLiteral("Error recording streak day: ")
                + error.localizedDescription();
    }
    if (recorded)
        emit loggedDayRecorded(day);
    if (done)
        done();
}

void SDRepository::syncStreakDays(ManagedObjectContext &context, std::function<void(int days)> done)
{
    StreakDaysSync::syncStreakDays(m_store.work(), context, m_store.clock(), std::move(done));
}
