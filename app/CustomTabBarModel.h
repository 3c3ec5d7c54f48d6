#pragma once

#include <QObject>
#include <QtQmlIntegration/qqmlintegration.h>

Q_MOC_INCLUDE("app/AppContext.h")

class Analytics;
class AppContext;
class CameraOpenStatusViewModel;
class CameraPermission;
class Haptics;

// The actions of the main view's tab bar: switching tabs (each tap reports the page
// view) and the log button, which asks for camera access and then opens the log-food
// popup whatever the answer.
class CustomTabBarModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int tab READ tab WRITE setTab NOTIFY tabChanged)
    // The composition root the bar takes its collaborators from.
    Q_PROPERTY(AppContext *context READ context WRITE setContext)

public:
    explicit CustomTabBarModel(QObject *parent = nullptr)
        : QObject(parent)
    {
    }

    int tab() const { return m_tab; }
    void setTab(int tab);

    // The "page_name" each tab reports: "home", "analytics", "settings".
    static QString pageName(int tab);
    Q_INVOKABLE void selectTab(int tab);
    // popupOpened is announced once showPopup was set; the view animates it.
    Q_INVOKABLE void logButtonTapped();
    AppContext *context() const { return m_context; }
    void setContext(AppContext *context);
    // The collaborators one by one (tests hand in their own).
    void setCamera(CameraOpenStatusViewModel *camera) { m_camera = camera; }
    void setAnalytics(Analytics *analytics) { m_analytics = analytics; }
    void setHaptics(Haptics *haptics) { m_haptics = haptics; }
    void setCameraPermission(CameraPermission *permission) { m_permission = permission; }

signals:
    void tabChanged();
    void popupOpened();

private:
    int m_tab = 0;
    AppContext *m_context = nullptr;
    CameraOpenStatusViewModel *m_camera = nullptr;
    Analytics *m_analytics = nullptr;
    Haptics *m_haptics = nullptr;
    CameraPermission *m_permission = nullptr;
};
