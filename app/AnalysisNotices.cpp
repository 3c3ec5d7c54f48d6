#include "app/AnalysisNotices.h"

#include "platform/NotificationCenter.h"

AnalysisNotices::AnalysisNotices(NotificationCenter *center)
    : m_center(center)
{
}

NotificationCenter &AnalysisNotices::center() const
{
    return m_center ? *m_center : NotificationCenter::shared();
}

void AnalysisNotices::add(const AnalysisNotice &notice, Completion completion)
{
    // Keep the base's record of what was posted.
    AnalysisNotifier::add(notice, {});
    NotificationRequest request { notice.identifier, notice.title, notice.body,
        NotificationTrigger::interval(notice.triggerSeconds) };
    const NotificationCenter::Completion done = [completion](const std::optional<QString> &error) {
        if (completion)
            completion(error);
    };
    if (notice.identifier == terminationIdentifier())
        center().deliverNow(request, done);
    else
        center().add(request, done);
}
