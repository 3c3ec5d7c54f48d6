#pragma once

#include "model/SummaryData.h"
#include "services/AppEnvironment.h"
#include "settings/SettingsServices.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqml.h>

#include <memory>
#include <optional>

struct DayFigures;

// The settings tab: the profile summary texts, the burned-calories and reminders switches,
// the figures of the two widget previews, the legal links and the version footer. The
// figures follow the preferences and the day summary the main view hands in.
class ProfileViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The figures' type is named, not included, so an edit of it leaves this module's QML
    // types as they are; moc's code sees it whole.
    Q_MOC_INCLUDE("model/DayFigures.h")
    Q_PROPERTY(SettingsServices *services READ services WRITE setServices NOTIFY servicesChanged)
    // The app-wide objects: the clock, haptics and the rest.
    Q_PROPERTY(AppEnvironment *environment READ environment WRITE setEnvironment NOTIFY environmentChanged)
    Q_PROPERTY(QString ageText READ ageText NOTIFY profileChanged)
    Q_PROPERTY(QString heightText READ heightText NOTIFY profileChanged)
    Q_PROPERTY(QString weightText READ weightText NOTIFY profileChanged)
    Q_PROPERTY(bool isBurnedCalories READ isBurnedCalories WRITE setIsBurnedCalories NOTIFY profileChanged)
    // The reminders switch: off until the user allows notices.
    Q_PROPERTY(bool remindersEnabled READ remindersEnabled WRITE setRemindersEnabled NOTIFY profileChanged)
    // The selected day's totals: a SummaryData (or a map of them by name); null counts
    // every total 0.
    Q_PROPERTY(QVariant summary READ summaryValue WRITE setSummaryValue NOTIFY figuresChanged)
    // Both previews' figures, from the goals and the day's totals. Burned calories always
    // count here, whatever the switch says.
    Q_PROPERTY(DayFigures figures READ figures NOTIFY figuresChanged)
    // The calories left as the widget cards draw them (their size, no sign), for what a
    // reader hears of them.
    Q_PROPERTY(QString caloriesLeftText READ caloriesLeftText NOTIFY figuresChanged)
    Q_PROPERTY(QString versionText READ versionText CONSTANT)
    Q_PROPERTY(QUrl termsUrl READ termsUrl CONSTANT)
    Q_PROPERTY(QUrl privacyUrl READ privacyUrl CONSTANT)
    Q_PROPERTY(QUrl supportUrl READ supportUrl CONSTANT)
    // Why the last link did not open; empty after a link that did.
    Q_PROPERTY(QString linkError READ linkError NOTIFY linkErrorChanged)

public:
    explicit ProfileViewModel(QObject *parent = nullptr);
    ~ProfileViewModel() override;

    SettingsServices *services() const { return m_services; }
    void setServices(SettingsServices *services);
    AppEnvironment *environment() const { return m_environment; }
    void setEnvironment(AppEnvironment *environment);

    QString ageText() const;
    QString heightText() const;
    QString weightText() const;
    bool isBurnedCalories() const;
    void setIsBurnedCalories(bool on);
    bool remindersEnabled() const;
    void setRemindersEnabled(bool on);

    // The day's totals; none counts every total as 0.
    void setSummary(const std::optional<SummaryData> &summary);
    QVariant summaryValue() const;
    void setSummaryValue(const QVariant &summary);

    const DayFigures &figures() const;
    QString caloriesLeftText() const;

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
    void environmentChanged();
    void profileChanged();
    void figuresChanged();
    void linkErrorChanged();
    // A switch's change the preferences file could not take ("the disk is full"); the
    // switch reads the stored value again.
    void notSaved(const QString &reason);

private:
    void setLinkError(const QString &error);
    void updateFigures();

    QPointer<SettingsServices> m_services;
    QPointer<AppEnvironment> m_environment;
    QMetaObject::Connection m_connection;
    std::optional<SummaryData> m_summary;
    std::unique_ptr<DayFigures> m_figures;
    QString m_linkError;
};
