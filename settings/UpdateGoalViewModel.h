#pragma once

#include "services/AppEnvironment.h"
#include "settings/SettingsRoutes.h"
#include "settings/SettingsServices.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqml.h>

#include <functional>

// The goal-weight page: the goal as an offset from the current weight on a ruler, the
// gain/maintain/lose headline and the clamped new goal handed to the opener on "Done".
class UpdateGoalViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SettingsServices *services READ services WRITE setServices NOTIFY servicesChanged)
    // The app-wide objects: the clock, haptics and the rest.
    Q_PROPERTY(AppEnvironment *environment READ environment WRITE setEnvironment NOTIFY environmentChanged)
    Q_PROPERTY(QVariant link WRITE setLink READ link NOTIFY linkChanged)
    Q_PROPERTY(qint64 offset READ offset WRITE setOffset NOTIFY valuesChanged)
    Q_PROPERTY(qint64 currentWeight READ currentWeight NOTIFY valuesChanged)
    Q_PROPERTY(qint64 newGoal READ newGoal NOTIFY valuesChanged)
    Q_PROPERTY(QString headline READ headline NOTIFY valuesChanged)
    Q_PROPERTY(QString valueText READ valueText NOTIFY valuesChanged)
    // "83 kg": the current weight beside the ruler.
    Q_PROPERTY(QString existingText READ existingText NOTIFY valuesChanged)
    // "kg" or "lbs": the unit of the figures.
    Q_PROPERTY(QString unitText READ unitText NOTIFY valuesChanged)

public:
    explicit UpdateGoalViewModel(QObject *parent = nullptr);

    SettingsServices *services() const { return m_services; }
    // Opens at the stored goal: offset = goal - current weight.
    void setServices(SettingsServices *services);
    AppEnvironment *environment() const { return m_environment; }
    void setEnvironment(AppEnvironment *environment);
    QVariant link() const { return m_link; }
    void setLink(const QVariant &link);
    void setOnSubmit(std::function<SaveRefusal(qint64)> onSubmit) { m_onSubmit = std::move(onSubmit); }

    qint64 offset() const { return m_offset; }
    void setOffset(qint64 offset);
    qint64 currentWeight() const;
    // current weight + offset, 0 when that is 0 or less.
    qint64 newGoal() const;
    QString headline() const;
    QString valueText() const;
    QString existingText() const;
    QString unitText() const;

    // Light tap, then the new goal goes to the opener. Answers with what a screen reader
    // is told of it: "Goal weight saved, 150 lbs" once the opener kept it, otherwise
    // "Not saved: " and the opener's reason. Nothing without an opener.
    Q_INVOKABLE QString done();

signals:
    void servicesChanged();
    void environmentChanged();
    void linkChanged();
    void valuesChanged();

private:
    QPointer<SettingsServices> m_services;
    QPointer<AppEnvironment> m_environment;
    QMetaObject::Connection m_connection;
    QVariant m_link;
    std::function<SaveRefusal(qint64)> m_onSubmit;
    qint64 m_offset = 0;
};
