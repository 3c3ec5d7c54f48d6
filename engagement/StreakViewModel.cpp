/*
 * Keeps the streak count, the week's marks and the popup's look in step with the stored streak
 * days. Signals of the repository and the store lead to dayRecorded and daysSynced, which
 * recompute the count and pass it to receiveStreak, where its sign decides whether the popup
 * opens. The days are read afresh for each calculation, and the setters emit only on a real
 * change. The preference isShowedLost limits the lost popup to once per break.
 */
#include "engagement/StreakViewModel.h"

#include "engagement/StreakDays.h"
#include "platform/Clock.h"
#include "services/Preferences.h"
#include "store/Persistence.h"
#include "store/SDRepository.h"

#include <QVariantMap>

StreakViewModel::StreakViewModel(QObject *parent)
    : QObject(parent)
{
}

void StreakViewModel::setShowPopup(bool show)
{
    if (m_showPopup == show)
        return;
    m_showPopup = show;
    emit showPopupChanged();
}

void StreakViewModel::setAwardOrLost(bool award)
{
    if (m_awardOrLost == award)
        return;
    m_awardOrLost = award;
    emit awardOrLostChanged();
}

void StreakViewModel::setStreakCount(int count)
{
    if (m_streakCount == count)
        return;
    m_streakCount = count;
    emit streakCountChanged();
}

QVariantList StreakViewModel::marksVariant() const
{
    QVariantList list;
    for (const StreakMark &mark : m_marks)
        list.append(QVariantMap {
            { QStringLiteral("id"), mark.id },
            { QStringLiteral("name"), mark.name },
            { QStringLiteral("logged"), mark.logged },
        });
    return list;
}

// Defined here and not in the header, which only forward-declares the class: QPointer needs the
// full type to cast from QObject.
PersistenceController *StreakViewModel::store() const
{
    return m_store;
}

void StreakViewModel::setStore(PersistenceController *store)
{
    if (m_store == store)
        return;
    // Without this the former store's signal would still reach daysSynced. Disconnecting an empty
    // connection does no harm.
    QObject::disconnect(m_syncedConnection);
    m_store = store;
    if (store)
        m_syncedConnection
            = connect(store, &PersistenceController::streakDaysSynced, this, &StreakViewModel::daysSynced);
    emit collaboratorsChanged();
}

void StreakViewModel::setPreferences(Preferences *preferences)
{
    if (m_preferences == preferences)
        return;
    m_preferences = preferences;
    emit collaboratorsChanged();
}

void StreakViewModel::setRepository(SDRepository *repository)
{
    if (m_repository == repository)
        return;
    QObject::disconnect(m_recordedConnection);
    m_repository = repository;
    if (repository)
        m_recordedConnection
            = connect(repository, &SDRepository::loggedDayRecorded, this, &StreakViewModel::dayRecorded);
    emit collaboratorsChanged();
}

QDate StreakViewModel::today() const
{
    return m_clock ? m_clock->date() : QDate();
}

QList<QDate> StreakViewModel::days() const
{
    if (!m_store || !m_clock)
        return {};
    return StreakRules::loggedDays(StreakDays::rowDates(*m_store), m_clock->date(), m_clock->timeZone());
}

int StreakViewModel::calculateStreak(bool includeLost) const
{
    if (!m_clock)
        return 0;
    return StreakRules::calculateStreak(days(), today(), includeLost);
}

bool StreakViewModel::checkStreakLost()
{
    // The cheap checks come first, so the store is not read again for a break already shown.
    if (!m_preferences || !m_clock || m_preferences->isShowedLost())
        return false;
    if (!StreakRules::isBroken(days(), today()))
        return false;
    // Asking also marks the break as shown, so a second call answers false until dayRecorded
    // clears the flag.
    m_preferences->setIsShowedLost(true);
    return true;
}

void StreakViewModel::updateMarks()
{
    if (!m_clock)
        return;
    const QDate day = today();
    const QList<StreakMark> marks = StreakRules::weekMarks(days(), day);
    const int weekday = StreakRules::weekday(day);
    // With nothing logged the marks are equal from one day to the next, so the weekday is compared
    // too; both properties share one signal.
    if (marks == m_marks && weekday == m_todayWeekday)
        return;
    m_marks = marks;
    m_todayWeekday = weekday;
    emit marksDataChanged();
}

void StreakViewModel::receiveStreak(int value)
{
    if (value >= 1) {
        setStreakCount(value);
        setShowPopup(true);
    } else {
        // A synced streak of 4 arrives as -4 and is stored as 4. Zero lands here too and opens no
        // popup.
        setStreakCount(-value);
    }
    updateMarks();
}

void StreakViewModel::updateStreak()
{
    setStreakCount(calculateStreak(false));
    updateMarks();
}

void StreakViewModel::checkLostStreak()
{
    if (!checkStreakLost())
        return;
    setAwardOrLost(false);
    // A broken streak counts 0 unless includeLost is set, and the popup shows how long the lost
    // run was. Look and count are in place before the popup opens.
    setStreakCount(calculateStreak(true));
    updateMarks();
    setShowPopup(true);
}

void StreakViewModel::dismissPopup()
{
    // Closing comes first, so the look does not flip to the award while the popup is still up;
    // updateStreak then replaces the lost run's length.
    setShowPopup(false);
    setAwardOrLost(true);
    updateStreak();
}

void StreakViewModel::dayRecorded()
{
    // A new streak day: the break, if any, is over, and the new count is celebrated.
    if (m_preferences)
        m_preferences->setIsShowedLost(false);
    receiveStreak(calculateStreak(false));
}

void StreakViewModel::daysSynced()
{
    receiveStreak(-calculateStreak(false));
}
