#include "settings/SettingsServices.h"

#include "platform/AnalyticsClient.h"
#include "platform/Clock.h"
#include "platform/Haptics.h"
#include "platform/Scheduler.h"
#include "platform/UrlOpener.h"
#include "platform/WidgetCenter.h"

#include <QJSEngine>

SettingsServices *SettingsServices::fromApp(Preferences *preferences, QJSEngine *engine)
{
    // The composition root has installed its instances as the shared ones by the time
    // any page is made.
    auto *services = new SettingsServices;
    services->m_preferences = preferences;
    services->widgetCenter = &WidgetCenter::shared();
    services->analytics = &AnalyticsClient::shared();
    services->urlOpener = &UrlOpener::shared();
    services->haptics = &Haptics::shared();
    services->scheduler = &Scheduler::shared();
    services->clock = &Clock::current();
    if (engine)
        QJSEngine::setObjectOwnership(services, QJSEngine::JavaScriptOwnership);
    return services;
}

void SettingsServices::tap() const
{
    if (haptics)
        haptics->tap();
}

QDateTime SettingsServices::now() const
{
    return (clock ? clock : &Clock::system())->now();
}
