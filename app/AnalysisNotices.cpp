/*
 * Turns each analysis notice into a notification request and picks immediate or timed delivery by
 * its identifier.
 */
#include "app/AnalysisNotices.h"

#include "platform/NotificationCenter.h"

AnalysisNotices::AnalysisNotices(NotificationCenter &center)
    : m_center(center)
{
}

// The base gets an empty completion, so the caller's is left to the centre's answer.
void AnalysisNotices::add(const AnalysisNotice &notice, Completion completion)
{
    // Keep the base's record of what was posted.
    AnalysisNotifier::add(notice, {});
    NotificationRequest request { notice.identifier, notice.title, notice.body,
        NotificationTrigger::interval(notice.triggerSeconds) };
    const NotificationCenter::Completion done = [completion](const std::optional<QString> &error) {
        // A caller may pass no completion.
        if (completion)
            completion(error);
    };
    if (notice.identifier == terminationIdentifier())
        m_center.deliverNow(request, done);
    else
        m_center.add(request, done);
}
