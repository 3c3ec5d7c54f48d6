#pragma once

#include "onboarding/OnboardingPage.h"

#include <QFuture>

#include <memory>

class AsyncWork;
class Preferences;
class SegmentService;

// Decides which audience segment this installation belongs to and hands out its page
// list. The first flow of an installation fetches and applies the segment; every later
// flow reads the stored one and fetches nothing.
class OnboardingService
{
public:
    struct Pages
    {
        QList<OnboardingPage> pages;
        Segment segment = Segment::testLonger;
    };

    // The collaborators outlive the service; the segment's arrival is a step of work's.
    OnboardingService(AsyncWork &work, SegmentService &segments, Preferences &preferences,
        std::unique_ptr<OnboardingConfigurationRepository> repository);
    ~OnboardingService();

    // Finishes on the main thread; never fails.
    QFuture<Pages> pages() const;

private:
    AsyncWork *m_work;
    SegmentService *m_segments;
    Preferences *m_preferences;
    std::shared_ptr<OnboardingConfigurationRepository> m_repository;
};
