#pragma once

#include "services/AppEnvironment.h"
#include "services/OnboardingAnswers.h"
#include "settings/SettingsServices.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqml.h>

#include <functional>

// The gender page: the three options, the selection that starts at the stored gender,
// and the one submission on "Save changes".
class GenderDetailsViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SettingsServices *services READ services WRITE setServices NOTIFY servicesChanged)
    // The app-wide objects: the clock, haptics and the rest.
    Q_PROPERTY(AppEnvironment *environment READ environment WRITE setEnvironment NOTIFY environmentChanged)
    Q_PROPERTY(QVariant link WRITE setLink READ link NOTIFY linkChanged)
    Q_PROPERTY(QStringList options READ options CONSTANT)
    Q_PROPERTY(QString gender READ gender NOTIFY genderChanged)

public:
    explicit GenderDetailsViewModel(QObject *parent = nullptr);

    SettingsServices *services() const { return m_services; }
    void setServices(SettingsServices *services);
    AppEnvironment *environment() const { return m_environment; }
    void setEnvironment(AppEnvironment *environment);
    QVariant link() const { return m_link; }
    void setLink(const QVariant &link);
    void setOnSubmit(std::function<void(Gender)> onSubmit) { m_onSubmit = std::move(onSubmit); }

    QStringList options() const;
    QString gender() const { return rawValue(m_gender); }

    // Light tap, then the option (its raw text) becomes the selection; unknown texts
    // change nothing.
    Q_INVOKABLE void select(const QString &option);
    Q_INVOKABLE void saveChanges();

signals:
    void servicesChanged();
    void environmentChanged();
    void linkChanged();
    void genderChanged();

private:
    QPointer<SettingsServices> m_services;
    QPointer<AppEnvironment> m_environment;
    QVariant m_link;
    std::function<void(Gender)> m_onSubmit;
    Gender m_gender = Gender::male;
};
