/*
 * Turns store changes, preference changes and account-end notices into reload requests to the
 * widgets. They all pass through request(), which queues one closure and ignores further calls
 * until it has run, so the decision uses the state left after the whole burst. Two flags carry
 * over between calls: whether the widgets were last told to show the set-up notice, and whether a
 * reload is forced.
 */
#include "home/WidgetReloads.h"

#include "platform/Clock.h"
#include "platform/WidgetCenter.h"
#include "services/Preferences.h"
#include "store/Persistence.h"
#include "store/StoreChanges.h"

#include <QDebug>

WidgetReloads::WidgetReloads(PersistenceController *store, Preferences &preferences, WidgetCenter &widgets,
    const Clock &clock, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
    , m_preferences(&preferences)
    , m_widgets(&widgets)
    , m_noticeShown(!preferences.onboarded())
{
    if (store)
        connect(store, &PersistenceController::changed, this, &WidgetReloads::storeChanged);
    connect(&preferences, &Preferences::preferenceChanged, this, [this](const QString &property) {
        if (movesDayFigures(property))
            request();
    });
}

bool WidgetReloads::movesDayFigures(const QString &property)
{
    static const QStringList properties {
        QStringLiteral("onboarded"),
        QStringLiteral("isBurnedCalories"),
        QStringLiteral("calorieGoal"),
        QStringLiteral("proteinGoal"),
        QStringLiteral("carbsGoal"),
        QStringLiteral("fatsGoal"),
        QStringLiteral("weight"),
        QStringLiteral("height"),
        QStringLiteral("heightFt"),
        QStringLiteral("heightIn"),
        QStringLiteral("measurementType"),
        QStringLiteral("unitsGiven"),
    };
    return properties.contains(property);
}

void WidgetReloads::storeChanged(const StoreChanges &changes)
{
    // The widgets show today only: a change of another day's log leaves their figures.
    const QDate today = m_clock.date();
    if (changes.touchesDay(EntityKind::food, today) || changes.touchesDay(EntityKind::exercise, today))
        request();
}

void WidgetReloads::reloadAll()
{
    // Set before request() so that a closure already queued picks it up too.
    m_forced = true;
    request();
}

void WidgetReloads::request()
{
    if (m_pending)
        return;
    m_pending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the reload, so that a change made in answer to requested() can queue
            // another.
            m_pending = false;
            const bool notice
                = (m_preferences && !m_preferences->onboarded()) || (m_accountEnding && m_accountEnding());
            // Drops only a repeat of the notice. On a sign-out the first closure finds
            // m_noticeShown still false and reloads; a later wipe finds it true and stops here.
            if (notice && m_noticeShown && !std::exchange(m_forced, false))
                return;
            m_forced = false;
            m_noticeShown = notice;
            qInfo().noquote() << "reloading timelines";
            if (m_widgets)
                m_widgets->reloadAllTimelines();
            emit requested();
        },
        Qt::QueuedConnection);
}
