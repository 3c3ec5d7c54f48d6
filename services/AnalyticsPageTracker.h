#pragma once

#include "services/Analytics.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Reports "page_viewed" with the page's name each time the page it sits on is shown.
// QML binds `active` to the page being on screen (visible, or the active page of its
// stack): every change from hidden to shown, and being created already shown, sends
// one event, through the app's `analytics` the page hands in.
class AnalyticsPageTracker : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QString pageName READ pageName WRITE setPageName NOTIFY pageNameChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(Analytics *analytics READ analytics WRITE setAnalytics NOTIFY analyticsChanged)

public:
    explicit AnalyticsPageTracker(QObject *parent = nullptr);

    QString pageName() const { return m_pageName; }
    void setPageName(const QString &name);
    bool active() const { return m_active; }
    void setActive(bool active);
    Analytics *analytics() const { return m_analytics; }
    void setAnalytics(Analytics *analytics);

    // Sends the event now, whatever `active` says; for pages that track their own showing.
    Q_INVOKABLE void reportShown();

    void classBegin() override;
    void componentComplete() override;

signals:
    void pageNameChanged();
    void activeChanged();
    void analyticsChanged();

private:
    QString m_pageName;
    bool m_active = false;
    QPointer<Analytics> m_analytics;
    // While QML is still setting the properties, the first showing waits for them all.
    bool m_completing = false;
};
