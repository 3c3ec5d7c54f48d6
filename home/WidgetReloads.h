#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class Clock;
class PersistenceController;
class Preferences;
class StoreChanges;
class WidgetCenter;

// Asks the widgets to read the day again once for each change that can move the figures
// they draw: a food or exercise dated today stored, edited or removed (a wipe included), or
// a preference those figures are made from. The writes of one change come in one pass of
// the event loop (a goals save writes four preferences, a sign-out a flag and the wipe) and
// make one request, sent once that pass is over. Until onboarding is finished the widgets
// show their set-up notice whatever else changes, so once they were told of it, the rest
// of a sign-out or an account deletion (the wipe, the profile's removal) asks nothing more.
// The health data and the day's turn reach the widgets by themselves.
class WidgetReloads : public QObject
{
    Q_OBJECT

public:
    // store (none: only the preferences are followed), preferences, widgets and clock are
    // not owned and outlive this object.
    WidgetReloads(PersistenceController *store, Preferences &preferences, WidgetCenter &widgets,
        const Clock &clock, QObject *parent = nullptr);

    // Whether the preference (its property name) is one the day's figures are made from:
    // the goals, the burned-calories switch, the body the walking calories count with, and
    // onboarding, which decides whether the widgets show figures at all.
    static bool movesDayFigures(const QString &property);

    // Whether an account's end is under way, which the widgets show as their set-up notice
    // as they do a profile not onboarded.
    void setAccountEnding(std::function<bool()> underWay) { m_accountEnding = std::move(underWay); }
    // An account's end was recorded or its record removed: the widgets read again, once the
    // present pass of the event loop is over, unless they show the set-up notice and still
    // would.
    void accountEndChanged() { request(); }
    // What the widgets show may be of an account whose end this start found (finished,
    // unfinished or carried on), before this object was made: they read again, whatever
    // they were last told.
    void reloadAll();

signals:
    // After each request handed to the widgets.
    void requested();

private:
    void storeChanged(const StoreChanges &changes);
    void request();

    const Clock &m_clock;
    QPointer<Preferences> m_preferences;
    QPointer<WidgetCenter> m_widgets;
    bool m_pending = false;
    bool m_forced = false;
    std::function<bool()> m_accountEnding;
    // Whether the widgets last read a profile that has not finished onboarding.
    bool m_noticeShown = false;
};
