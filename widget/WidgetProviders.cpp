#include "widget/WidgetProviders.h"

#include "platform/Clock.h"

#include <QCoreApplication>
#include <QFuture>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

template<class T>
WidgetProvider<T>::WidgetProvider(Loader loader, const Clock *clock)
    : m_loader(std::move(loader))
    , m_clock(clock)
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

template<class T> void WidgetProvider<T>::getSnapshot(std::function<void(Entry)> completion) const
{
    // The loader and clock are copied into the task, which never outlives its data.
    QtConcurrent::run([provider = *this] {
        return provider.loadEntryNow();
    }).then(QCoreApplication::instance(), [completion = std::move(completion)](Entry entry) {
        completion(std::move(entry));
    });
}

template<class T> void WidgetProvider<T>::getTimeline(std::function<void(Timeline)> completion) const
{
    getSnapshot([completion = std::move(completion)](Entry entry) {
        Timeline timeline;
        timeline.entries.append(std::move(entry));
        completion(std::move(timeline));
    });
}

template class WidgetProvider<GeneralInfoData>;
template class WidgetProvider<DetailInfoWidgetData>;

GeneralInfoWidgetProvider::GeneralInfoWidgetProvider(const WidgetDataLoader &loader, const Clock *clock)
    : WidgetProvider<GeneralInfoData>([loader] { return loader.loadGeneralInfo(); }, clock)
{
}

DetailInfoWidgetProvider::DetailInfoWidgetProvider(const WidgetDataLoader &loader, const Clock *clock)
    : WidgetProvider<DetailInfoWidgetData>([loader] { return loader.loadDetailInfo(); }, clock)
{
}

QDateTime nextTimelineRequest(const QDateTime &lastEntryDate, const Clock &clock)
{
    const QDate day = lastEntryDate.toTimeZone(clock.timeZone()).date();
    return clock.dayStart(day.addDays(1));
}
