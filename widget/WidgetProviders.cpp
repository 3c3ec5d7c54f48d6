#include "widget/WidgetProviders.h"

#include "platform/Clock.h"

#include <QFuture>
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
    // The loader and clock are copied into the task, which never outlives its data; the
    // answer goes to the context's thread and is dropped if the context went meanwhile.
    QtConcurrent::run([provider = *this] {
        return provider.loadEntryNow();
    }).then(context, [context = QPointer<QObject>(context), completion = std::move(completion)](Entry entry) {
        // A load that finished before this continuation was attached runs it at once, inside
        // the request: the answer is posted instead, so it always arrives later and never to
        // a requester that went in between.
        if (!context)
            return;
        QMetaObject::invokeMethod(
            context.data(),
            [context, completion, entry = std::move(entry)]() mutable {
                if (context)
                    completion(std::move(entry));
            },
            Qt::QueuedConnection);
    });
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
