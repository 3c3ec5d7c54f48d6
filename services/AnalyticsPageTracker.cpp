/*
 * Sends a page view when active turns true, holding it back while QML is still creating the
 * object. Between classBegin and componentComplete, setActive only stores the value;
 * componentComplete then reports once if the page is already active.
 */
#include "services/AnalyticsPageTracker.h"

#include "services/ServicesLog.h"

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
    // Bindings may set active before pageName or analytics, so reporting during creation could
    // send an empty name or find no analytics.
    if (m_active && !m_completing)
        reportShown();
}

void AnalyticsPageTracker::setAnalytics(Analytics *analytics)
{
    if (analytics == m_analytics)
        return;
    m_analytics = analytics;
    emit analyticsChanged();
}

void AnalyticsPageTracker::reportShown()
{
    if (!m_analytics) {
        // A page that forgot to hand in the app's analytics would lose its views unseen.
        qCWarning(lcServices).noquote()
            << QStringLiteral("No analytics to report the page view of ") + m_pageName;
        return;
    }
    m_analytics->pageViewed(m_pageName);
}

void AnalyticsPageTracker::classBegin()
{
    m_completing = true;
}

void AnalyticsPageTracker::componentComplete()
{
    // Cleared even for a hidden page, so that its later showings are reported from setActive.
    m_completing = false;
    if (m_active)
        reportShown();
}
