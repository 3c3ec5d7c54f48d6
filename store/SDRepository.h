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
    // store: null for the shared store, looked up at each call.
    explicit SDRepository(PersistenceController *store = nullptr, QObject *parent = nullptr);

    static SDRepository &shared();

    // Records the day of date (in the clock's time zone) as a logged day unless it is
    // already recorded; done runs once the row is saved. A store that cannot be read or
    // saved here is fatal, as for the one-time rebuild.
    void recordLoggedDay(const QDateTime &date, const std::function<void()> &done = {});
    bool isLoggedDay(const QDate &day);

    // The one-time rebuild of streak days from the stored foods.
    void syncStreakDays(ManagedObjectContext &context, std::function<void(int days)> done = {});

signals:
    // A day that was not yet recorded now is.
    void loggedDayRecorded(const QDate &day);

private:
    PersistenceController &store() const;

    PersistenceController *m_store;
};
