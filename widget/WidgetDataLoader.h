#pragma once

#include "model/MeasurementType.h"
#include "widget/WidgetState.h"

#include <QString>

#include <functional>
#include <memory>

class AsyncWork;
class Clock;
class KeyValueSuite;

// Where the widget's figures come from: the app group's preferences suite, the shared
// store and the health data. Everything is read again on every load and nothing is ever
// written.
struct WidgetSources
{
    QString suitePath; // the app group's preferences suite (a JSON file)
    QString storePath; // the shared store, "Model.sqlite"
    QString healthPath; // the health data
    // The app's record of an account's end under way: while it is there, the account's
    // figures are not shown (empty: none is looked for).
    QString accountEndPath;
    const Clock *clock = nullptr; // "now" and the time zone of today; the system clock when none
    // The owner the loads run on, which the widget program ends in order (not owned).
    AsyncWork *work = nullptr;

    // The app group of this build under the data root.
    static WidgetSources defaults();
};

// Turns the sources into the day's figures the two widgets draw, as home counts them for
// today. A user who has not finished onboarding gets the set-up notice without the store
// or health data being read; a missing or unreadable store, or a preferences suite that
// cannot be parsed, gives the placeholder.
class WidgetDataLoader
{
public:
    explicit WidgetDataLoader(WidgetSources sources);

    WidgetState<GeneralInfoData> loadGeneralInfo() const;
    WidgetState<DetailInfoWidgetData> loadDetailInfo() const;
    // The owner the loads run on, if any.
    AsyncWork *work() const { return m_sources.work; }

    // Kilocalories burned by walking the given steps, for the body weight (pounds when
    // imperial, kilograms when metric) and height (total inches or centimetres): the
    // app's own estimate, WalkingCalories::fromSteps.
    static qint64 burnedCalories(qint64 steps, MeasurementType unit, qint64 weight, qint64 height);

private:
    WidgetState<DayFigures> load() const;
    // An account's end is under way: its figures are not the device's to show.
    bool accountEnding() const;
    const Clock &clock() const;

    WidgetSources m_sources;
};
