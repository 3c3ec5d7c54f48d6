#pragma once

#include "backend/AnalysisServices.h"

class NotificationCenter;

// Posts the analysis queue's notices through the notification centre: completion notices
// as pending requests with their interval trigger; the termination notice at once and
// before returning, since the process ends right after it and no timer would fire.
class AnalysisNotices : public AnalysisNotifier
{
public:
    // center: not owned; outlives the notices.
    explicit AnalysisNotices(NotificationCenter &center);

    void add(const AnalysisNotice &notice, Completion completion) override;

    // The identifier of the notice posted when the app terminates during an analysis.
    static QString terminationIdentifier() { return QStringLiteral("notification on app kill immediate"); }

private:
    NotificationCenter &m_center;
};
