#pragma once

#include "engagement/StreakRules.h"
#include "services/Preferences.h"
#include "store/SDRepository.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>

#include <functional>

Q_MOC_INCLUDE("store/Persistence.h")
class Clock;
class PersistenceController;
class Preferences;
class SDRepository;

// The app-wide streak state: the count the home page's chip and the popup show, this
// week's marks, and whether the popup is up in its award or its lost look. It follows the
// streak repository: the first log of a day opens the award look, the one-time rebuild
// updates the count silently.
class StreakViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool showPopup READ showPopup WRITE setShowPopup NOTIFY showPopupChanged)
    // True: the award look; false: the lost look.
    Q_PROPERTY(bool awardOrLost READ AwardOrLost WRITE setAwardOrLost NOTIFY awardOrLostChanged)
    Q_PROPERTY(int streakCount READ streakCount NOTIFY streakCountChanged)
    // [{id, name, logged}] Sunday to Saturday.
    Q_PROPERTY(QVariantList marksData READ marksVariant NOTIFY marksDataChanged)
    // Today's weekday, 1 Sunday to 7 Saturday, as of the last marks update.
    Q_PROPERTY(int todayWeekday READ todayWeekday NOTIFY marksDataChanged)
    Q_PROPERTY(PersistenceController *store READ store WRITE setStore NOTIFY collaboratorsChanged)
    Q_PROPERTY(Preferences *preferences READ preferences WRITE setPreferences NOTIFY collaboratorsChanged)
    Q_PROPERTY(SDRepository *repository READ repository WRITE setRepository NOTIFY collaboratorsChanged)

public:
    explicit StreakViewModel(QObject *parent = nullptr);

    bool showPopup() const { return m_showPopup; }
    void setShowPopup(bool show);
    bool AwardOrLost() const { return m_awardOrLost; }
    void setAwardOrLost(bool award);
    int streakCount() const { return m_streakCount; }
    const QList<StreakMark> &marks() const { return m_marks; }
    QVariantList marksVariant() const;
    int todayWeekday() const { return m_todayWeekday; }

    PersistenceController *store() const;
    void setStore(PersistenceController *store);
    Preferences *preferences() const { return m_preferences; }
    void setPreferences(Preferences *preferences);
    SDRepository *repository() const { return m_repository; }
    void setRepository(SDRepository *repository);
    // The clock "today" is read from. Until one is set there is no today: the count and
    // the marks stay as they are and no break is announced.
    void setClock(const Clock *clock) { m_clock = clock; }

    // A value of the repository: n >= 1 celebrates a new streak day of n; 0 or -n updates
    // the count to n silently.
    void receiveStreak(int value);
    Q_INVOKABLE void updateStreak();
    Q_INVOKABLE void checkLostStreak();
    // "Continue" and a tap on the backdrop: close, back to the award look, current count.
    Q_INVOKABLE void dismissPopup();

    // The rules over the stored days, as of now.
    int calculateStreak(bool includeLost) const;
    // True once per break: the newest day lies before yesterday and the lost popup has not
    // been shown for it yet (the preference "isShowedLost").
    bool checkStreakLost();

signals:
    void showPopupChanged();
    void awardOrLostChanged();
    void streakCountChanged();
    void marksDataChanged();
    void collaboratorsChanged();

private:
    QList<QDate> days() const;
    QDate today() const;
    void setStreakCount(int count);
    void updateMarks();
    void dayRecorded();
    void daysSynced();

    QPointer<PersistenceController> m_store;
    QPointer<Preferences> m_preferences;
    QPointer<SDRepository> m_repository;
    QMetaObject::Connection m_recordedConnection;
    QMetaObject::Connection m_syncedConnection;
    const Clock *m_clock = nullptr;
    bool m_showPopup = false;
    bool m_awardOrLost = true;
    int m_streakCount = 0;
    int m_todayWeekday = 1;
    QList<StreakMark> m_marks = StreakRules::defaultMarks();
};
