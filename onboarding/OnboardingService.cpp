/*
 * Answers with the page list for the stored segment at once, or else fetches a segment, applies it
 * and then looks up its list. Both paths return the segment beside the pages.
 */
#include "onboarding/OnboardingService.h"

#include "platform/AsyncWork.h"
#include "services/Preferences.h"
#include "services/SegmentService.h"

OnboardingService::OnboardingService(AsyncWork &work, SegmentService &segments, Preferences &preferences,
    std::unique_ptr<OnboardingConfigurationRepository> repository)
    : m_work(&work)
    , m_segments(&segments)
    , m_preferences(&preferences)
    , m_repository(std::move(repository))
{
}

OnboardingService::~OnboardingService() = default;

QFuture<OnboardingService::Pages> OnboardingService::pages() const
{
    if (const std::optional<Segment> stored = m_preferences->segment())
        return QtFuture::makeReadyFuture(Pages { m_repository->pages(*stored), *stored });

    SegmentService *segments = m_segments;
    std::shared_ptr<OnboardingConfigurationRepository> repository = m_repository;
    // Captures the two collaborators rather than this: the shared pointer keeps the repository
    // alive even if the service goes before the segment arrives.
    return m_work->then(segments->fetchSegment(), nullptr, [segments, repository](Segment segment) {
        segments->applySegment(segment);
        return Pages { repository->pages(segment), segment };
    });
}
