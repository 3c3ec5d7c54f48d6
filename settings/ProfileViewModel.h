#pragma once

#include "model/DetailInfoWidgetData.h"
#include "settings/SettingsServices.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqml.h>

// The settings tab: the profile summary texts, the burned-calories and reminders switches,
// the figures of the two widget previews, the legal links and the version footer. The
// figures follow the preferences and the day summary the main view hands in.
class ProfileViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SettingsServices *services READ services WRITE setServices NOTIFY servicesChanged)
    Q_PROPERTY(QString ageText READ ageText NOTIFY profileChanged)
    Q_PROPERTY(QString heightText READ heightText NOTIFY profileChanged)
    Q_PROPERTY(QString weightText READ weightText NOTIFY profileChanged)
    Q_PROPERTY(bool isBurnedCalories READ isBurnedCalories WRITE setIsBurnedCalories NOTIFY profileChanged)
    // The reminders switch: off until the user allows notices.
    Q_PROPERTY(bool remindersEnabled READ remindersEnabled WRITE setRemindersEnabled NOTIFY profileChanged)
    // The selected day's totals (0 without a summary).
    // Set from QML numbers: taken back toward zero and held at the 64-bit limits, where a
    // plain conversion of a figure past them would turn it into the other sign.
    Q_PROPERTY(double consumedCalories READ consumedCalories WRITE setConsumedCalories NOTIFY figuresChanged)
    Q_PROPERTY(double burnedCalories READ burnedCalories WRITE setBurnedCalories NOTIFY figuresChanged)
    Q_PROPERTY(qint64 consumedProtein MEMBER m_consumedProtein NOTIFY figuresChanged)
    Q_PROPERTY(qint64 consumedCarbs MEMBER m_consumedCarbs NOTIFY figuresChanged)
    Q_PROPERTY(qint64 consumedFats MEMBER m_consumedFats NOTIFY figuresChanged)
    Q_PROPERTY(qint64 caloriesGoal READ caloriesGoal NOTIFY figuresChanged)
    Q_PROPERTY(qint64 proteinGoal READ proteinGoal NOTIFY figuresChanged)
    Q_PROPERTY(qint64 carbsGoal READ carbsGoal NOTIFY figuresChanged)
    Q_PROPERTY(qint64 fatsGoal READ fatsGoal NOTIFY figuresChanged)
    Q_PROPERTY(qint64 caloriesLeft READ caloriesLeft NOTIFY figuresChanged)
    // The calories left as the widget cards draw them (their size, no sign), for what a
    // reader hears of them.
    Q_PROPERTY(QString caloriesLeftText READ caloriesLeftText NOTIFY figuresChanged)
    // The medium card's eight figures (DetailInfoWidgetData's fields).
    Q_PROPERTY(QVariantMap widgetData READ widgetDataVariant NOTIFY figuresChanged)
    Q_PROPERTY(QString versionText READ versionText CONSTANT)
    Q_PROPERTY(QUrl termsUrl READ termsUrl CONSTANT)
    Q_PROPERTY(QUrl privacyUrl READ privacyUrl CONSTANT)
    Q_PROPERTY(QUrl supportUrl READ supportUrl CONSTANT)
    // Why the last link did not open; empty after a link that did.
    Q_PROPERTY(QString linkError READ linkError NOTIFY linkErrorChanged)

public:
    explicit ProfileViewModel(QObject *parent = nullptr);

    SettingsServices *services() const { return m_services; }
    void setServices(SettingsServices *services);

    QString ageText() const;
    QString heightText() const;
    QString weightText() const;
    qint64 consumedCalories() const { return m_consumedCalories; }
    void setConsumedCalories(double value);
    qint64 burnedCalories() const { return m_burnedCalories; }
    void setBurnedCalories(double value);
    bool isBurnedCalories() const;
    void setIsBurnedCalories(bool on);
    bool remindersEnabled() const;
    void setRemindersEnabled(bool on);

    // The day's totals in one step; none counts every figure as 0.
    void setSummary(const SummaryData *summary);

    qint64 caloriesGoal() const;
    qint64 proteinGoal() const;
    qint64 carbsGoal() const;
    qint64 fatsGoal() const;
    // Both cards' figures, from the goals and the day's totals. Burned calories always
    // count here, whatever the switch says.
    DetailInfoWidgetData widgetData() const;
    qint64 caloriesLeft() const { return widgetData().caloriesLeft; }
    QString caloriesLeftText() const;
    QVariantMap widgetDataVariant() const;

    QString versionText() const;
    QUrl termsUrl() const;
    QUrl privacyUrl() const;
    QUrl supportUrl() const;
    QString linkError() const { return m_linkError; }

    // Hands the URL to the desktop; false (and linkError) when there is no address or no
    // application took it. label names the row in the message.
    Q_INVOKABLE bool openLink(const QUrl &url, const QString &label);
    // The tab came on screen: one screen view "ProfilePage" for analytics.
    Q_INVOKABLE void appeared();

signals:
    void servicesChanged();
    void profileChanged();
    void figuresChanged();
    void linkErrorChanged();
    // A switch's change the preferences file could not take ("the disk is full"); the
    // switch reads the stored value again.
    void notSaved(const QString &reason);

private:
    void setLinkError(const QString &error);

    QPointer<SettingsServices> m_services;
    QMetaObject::Connection m_connection;
    qint64 m_consumedCalories = 0;
    qint64 m_burnedCalories = 0;
    qint64 m_consumedProtein = 0;
    qint64 m_consumedCarbs = 0;
    qint64 m_consumedFats = 0;
    QString m_linkError;
};
