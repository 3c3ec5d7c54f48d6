/*
 * A tab tap goes through selectTab() to setTab() and on to analytics, while the log button goes
 * through the permission request to the camera view model. The collaborators are borrowed
 * pointers, filled by setContext() or by their own setters, and a step whose collaborator is null
 * is skipped. Calling setTab() directly switches without reporting a page view.
 */
#include "app/CustomTabBarModel.h"

#include "app/AppContext.h"

#include "capture/CameraOpenStatusViewModel.h"
#include "platform/AnalyticsClient.h"
#include "platform/CameraPermission.h"
#include "platform/Haptics.h"
#include "services/Analytics.h"

#include <QPointer>
#include <QTextStream>

void CustomTabBarModel::setTab(int tab)
{
    if (m_tab == tab)
        return;
    m_tab = tab;
    emit tabChanged();
}

QString CustomTabBarModel::pageName(int tab)
{
    switch (tab) {
    case 0:
        return QStringLiteral("home");
    case 1:
        return QStringLiteral("analytics");
    case 2:
        return QStringLiteral("settings");
    default:
        return {};
    }
}

void CustomTabBarModel::setContext(AppContext *context)
{
    // A null context leaves the earlier collaborators in place.
    if (!context)
        return;
    m_context = context;
    m_camera = &context->camera();
    m_analytics = context->analytics();
    m_haptics = &context->haptics();
    m_permission = &context->cameraPermission();
}

void CustomTabBarModel::selectTab(int tab)
{
    const QString name = pageName(tab);
    if (name.isEmpty())
        return;
    // Tapping the current tab again emits no tabChanged, yet the page view is still reported.
    setTab(tab);
    if (m_analytics)
        m_analytics->pageViewed(name);
}

void CustomTabBarModel::logButtonTapped()
{
    if (m_haptics)
        m_haptics->impact(Haptics::Light);
    if (!m_permission || !m_camera)
        return;
    // The guarded pointer lets the callback notice that this object was destroyed before the
    // answer arrived.
    QPointer<CustomTabBarModel> self(this);
    m_permission->requestAccess([self](bool granted) {
        QTextStream out(stdout);
        out << "result: " << (granted ? "true" : "false") << Qt::endl;
        if (!self || !self->m_camera)
            return;
        CameraOpenStatusViewModel &camera = *self->m_camera;
        out << "open: " << (camera.open() ? "true" : "false") << Qt::endl;
        camera.setShowPopup(true);
        emit self->popupOpened();
        out << "open: " << (camera.open() ? "true" : "false") << Qt::endl;
    });
}
