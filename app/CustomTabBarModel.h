#pragma once

#include <QObject>
#include <QtQmlIntegration/qqmlintegration.h>

class CameraOpenStatusViewModel;

// The actions of the main view's tab bar: switching tabs (each tap reports the page
// view) and the log button, which asks for camera access and then opens the log-food
// popup whatever the answer.
class CustomTabBarModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int tab READ tab WRITE setTab NOTIFY tabChanged)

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
    // The camera model to open the popup on (the shared one when none is set).
    void setCamera(CameraOpenStatusViewModel *camera) { m_camera = camera; }

signals:
    void tabChanged();
    void popupOpened();

private:
    int m_tab = 0;
    CameraOpenStatusViewModel *m_camera = nullptr;
};
