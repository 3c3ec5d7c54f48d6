#include "app/CustomTabBarModel.h"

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

void CustomTabBarModel::selectTab(int tab)
{
    const QString name = pageName(tab);
    if (name.isEmpty())
        return;
    setTab(tab);
    Analytics(AnalyticsClient::shared()).pageViewed(name);
}

void CustomTabBarModel::logButtonTapped()
{
    Haptics::shared().impact(Haptics::Light);
    QPointer<CustomTabBarModel> self(this);
    CameraPermission::shared().requestAccess([self](bool granted) {
        QTextStream out(stdout);
        out << "result: " << (granted ? "true" : "false") << Qt::endl;
        if (!self)
            return;
        CameraOpenStatusViewModel &camera
            = self->m_camera ? *self->m_camera : CameraOpenStatusViewModel::shared();
        out << "open: " << (camera.open() ? "true" : "false") << Qt::endl;
        camera.setShowPopup(true);
        emit self->popupOpened();
        out << "open: " << (camera.open() ? "true" : "false") << Qt::endl;
    });
}
