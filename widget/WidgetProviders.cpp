#include "widget/WidgetProviders.h"

#include "platform/AsyncWork.h"
#include "platform/Clock.h"

#include <QMetaObject>

template<class T>
WidgetProvider<T>::WidgetProvider(Loader loader, const Clock *clock, AsyncWork *work)
    : m_loader(std::move(loader))
    , m_clock(clock)
    , m_work(work)
{
}

template<class T> QDateTime WidgetProvider<T>::now() const
{
    return (m_clock ? *m_clock : Clock::system()).now();
}

template<class T> typename WidgetProvider<T>::Entry WidgetProvider<T>::placeholder() const
{
    return { now(), WidgetState<T>::makePlaceholder() };
}

template<class T> typename WidgetProvider<T>::Entry WidgetProvider<T>::loadEntryNow() const
{
    WidgetState<T> state = m_loader();
    return { now(), std::move(state) };
}

template<class T>
void WidgetProvider<T>::getSnapshot(QObject *context, std::function<void(Entry)> completion) const
{
    if (!context)
        return; // nobody to answer
    // The loader and clock are copied into the task, which never outlives its data.
    const WidgetProvider provider = *this;
    if (!m_work) {
        // A provider given no owner of work (a preview) loads on the requester's thread.
        QMetaObject::invokeMethod(
            context, [provider, completion = std::move(completion)] { completion(provider.loadEntryNow()); },
            Qt::QueuedConnection);
        return;
    }
    // The answer is a step of the owner's: always after this request returned (also when
    // the load was done first), exactly once, and never once the requester is gone.
    m_work->then(m_work->run([provider] { return provider.loadEntryNow(); }), context, std::move(completion));
}

template<class T>
void WidgetProvider<T>::getTimeline(QObject *context, std::function<void(Timeline)> completion) const
{
    getSnapshot(context, [completion = std::move(completion)](Entry entry) {
        Timeline timeline;
        timeline.entries.append(std::move(entry));
        completion(std::move(timeline));
    });
}

template class WidgetProvider<DayFigures>;

GeneralInfoWidgetProvider::GeneralInfoWidgetProvider(const WidgetDataLoader &loader, const Clock *clock)
    : WidgetProvider<GeneralInfoData>([loader] { return loader.loadGeneralInfo(); }, clock, loader.work())
{
}

DetailInfoWidgetProvider::DetailInfoWidgetProvider(const WidgetDataLoader &loader, const Clock *clock)
    : WidgetProvider<DetailInfoWidgetData>([loader] { return loader.loadDetailInfo(); }, clock, loader.work())
{
}

QDateTime nextTimelineRequest(const QDateTime &lastEntryDate, const Clock &clock)
{
    const QDate day = lastEntryDate.toTimeZone(clock.timeZone()).date();
    return clock.dayStart(day.addDays(1));
}
