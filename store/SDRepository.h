#pragma once

#include <QDate>
#include <QDateTime>
#include <QObject>

#include <functional>

class ManagedObjectContext;
class PersistenceController;

// The streak repository: which calendar days have a logged food, one "StreaksDayEnity"
// row per day, kept in the local store.
class SDRepository : public QObject
{
    Q_OBJECT

public:
    // Days are kept in store and counted in its clock's time zone.
    explicit SDRepository(PersistenceController &store, QObject *parent = nullptr);

    // The repository the composition root installed; for the few callers it does not
    // reach yet.
    static SDRepository &shared();

    // Records the day of date (in the store clock's time zone) as a logged day unless it is
    // already recorded; done runs afterwards. A store that cannot be read or saved here
    // is logged and the day left unrecorded; done still runs.
    void recordLoggedDay(const QDateTime &date, const std::function<void()> &done = {});
    // Throws StoreError.
    bool isLoggedDay(const QDate &day);

    // The one-time rebuild of streak days from the stored foods.
    void syncStreakDays(ManagedObjectContext &context, std::function<void(int days)> done = {});

signals:
    // A day that was not yet recorded now is.
    void loggedDayRecorded(const QDate &day);

private:
    PersistenceController &m_store;
};
