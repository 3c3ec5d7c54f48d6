#include "services/AnalyticsPageTracker.h"

#include "services/Analytics.h"

AnalyticsPageTracker::AnalyticsPageTracker(QObject *parent)
    : QObject(parent)
{
}

void AnalyticsPageTracker::setPageName(const QString &name)
{
    if (name == m_pageName)
        return;
    m_pageName = name;
    emit pageNameChanged();
}

void AnalyticsPageTracker::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    emit activeChanged();
    if (m_active && !m_completing)
        reportShown();
}

void AnalyticsPageTracker::reportShown()
{
    Analytics::pageViewed(m_pageName);
}

void AnalyticsPageTracker::classBegin()
{
    m_completing = true;
}

void AnalyticsPageTracker::componentComplete()
{
    m_completing = false;
    if (m_active)
        reportShown();
}
