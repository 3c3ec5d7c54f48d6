#include "widget/WidgetProviders.h"

#include "platform/Clock.h"

#include <QFuture>
#include <QFutureWatcher>
#include <QThread>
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

template<class T>
void WidgetProvider<T>::getSnapshot(QObject *context, std::function<void(Entry)> completion) const
{
    if (!context)
        return; // nobody to answer
    // The loader and clock are copied into the task, which never outlives its data.
    const QFuture<Entry> load = QtConcurrent::run([provider = *this] { return provider.loadEntryNow(); });
    // A child of the context watches the load from the context's thread: the answer comes as
    // an event, so always after this request returned (also when the load was done first),
    // exactly once, and never once the context is gone (its children go with it). Qt 6.4's
    // continuation with a context (QFuture::then) may not be used here: it runs with a
    // context destroyed meanwhile, which Qt asserts against.
    auto watch = [load, completion = std::move(completion)](QObject *owner) mutable {
        auto *watcher = new QFutureWatcher<Entry>(owner);
        QObject::connect(watcher, &QFutureWatcherBase::finished, watcher,
            [watcher, completion = std::move(completion)]() mutable {
                Entry entry = watcher->result();
                // The completion may end the context, and with it the watcher.
                const std::function<void(Entry)> done = std::move(completion);
                watcher->deleteLater();
                done(std::move(entry));
            });
        watcher->setFuture(load);
    };
    if (context->thread() == QThread::currentThread())
        watch(context);
    else
        QMetaObject::invokeMethod(
            context, [context, watch = std::move(watch)]() mutable { watch(context); }, Qt::QueuedConnection);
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
