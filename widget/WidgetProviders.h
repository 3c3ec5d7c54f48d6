#pragma once

#include "widget/WidgetDataLoader.h"
#include "widget/WidgetState.h"

#include <QDateTime>
#include <QPointer>

#include <functional>

class AsyncWork;
class Clock;

// Answers the host's requests for one widget kind: a placeholder at once, and a snapshot
// or a timeline of exactly one entry from a fresh load. Loads run on the threads of the
// process's owner of work and every completion comes back as a step of it, on its thread
// (which is the requester's), exactly once per request, or not at all once the requester
// is gone.
template<class T> class WidgetProvider
{
public:
    using Entry = WidgetEntry<T>;
    using Timeline = WidgetTimeline<T>;
    using Loader = std::function<WidgetState<T>()>;

    // Without an owner of work (a preview) a load runs on the requester's thread.
    WidgetProvider(Loader loader, const Clock *clock = nullptr, AsyncWork *work = nullptr);

    // An entry dated now in the placeholder state; reads nothing.
    Entry placeholder() const;
    // One entry dated when its load finished.
    void getSnapshot(QObject *context, std::function<void(Entry)> completion) const;
    void getTimeline(QObject *context, std::function<void(Timeline)> completion) const;

    // The synchronous load behind both (for tests and the benchmark).
    Entry loadEntryNow() const;

private:
    QDateTime now() const;

    Loader m_loader;
    const Clock *m_clock;
    AsyncWork *m_work;
};

// The small widget's provider (calories left and the goal).
class GeneralInfoWidgetProvider : public WidgetProvider<GeneralInfoData>
{
public:
    explicit GeneralInfoWidgetProvider(const WidgetDataLoader &loader, const Clock *clock = nullptr);
};

// The medium widget's provider (the calories card with the three macronutrients).
class DetailInfoWidgetProvider : public WidgetProvider<DetailInfoWidgetData>
{
public:
    explicit DetailInfoWidgetProvider(const WidgetDataLoader &loader, const Clock *clock = nullptr);
};

// When the host asks for the next timeline by itself: at the start of the day after the
// last entry's (a new day starts from a fresh budget).
QDateTime nextTimelineRequest(const QDateTime &lastEntryDate, const Clock &clock);
