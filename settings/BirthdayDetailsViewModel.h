#pragma once

#include "services/AppEnvironment.h"
#include "settings/SettingsServices.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqml.h>

#include <functional>

// The birthday page: month, day and year wheels that start at the stored date. The day
// follows the month's length when the month or year changes, so every selection is a real
// date; a date after today cannot be saved.
class BirthdayDetailsViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SettingsServices *services READ services WRITE setServices NOTIFY servicesChanged)
    // The app-wide objects: the clock, haptics and the rest.
    Q_PROPERTY(AppEnvironment *environment READ environment WRITE setEnvironment NOTIFY environmentChanged)
    Q_PROPERTY(QVariant link WRITE setLink READ link NOTIFY linkChanged)
    Q_PROPERTY(int month READ month WRITE setMonth NOTIFY dateChanged)
    Q_PROPERTY(int day READ day WRITE setDay NOTIFY dateChanged)
    Q_PROPERTY(int year READ year WRITE setYear NOTIFY dateChanged)
    Q_PROPERTY(int daysInSelectedMonth READ daysInSelectedMonth NOTIFY dateChanged)
    // At least 265 days before now: the full-strength look of the button.
    Q_PROPERTY(bool isValid READ isValid NOTIFY dateChanged)
    Q_PROPERTY(bool isFuture READ isFuture NOTIFY dateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorMessageChanged)
    Q_PROPERTY(QStringList months READ months CONSTANT)

public:
    static constexpr int firstYear = 1900;
    static constexpr int lastYear = 2030;
    static constexpr qint64 validSeconds = 22896000;

    explicit BirthdayDetailsViewModel(QObject *parent = nullptr);

    SettingsServices *services() const { return m_services; }
    // Starts the wheels at the stored date of birth.
    void setServices(SettingsServices *services);
    AppEnvironment *environment() const { return m_environment; }
    void setEnvironment(AppEnvironment *environment);
    QVariant link() const { return m_link; }
    void setLink(const QVariant &link);
    void setOnSubmit(std::function<void(QDateTime)> onSubmit) { m_onSubmit = std::move(onSubmit); }

    int month() const { return m_month; }
    int day() const { return m_day; }
    int year() const { return m_year; }
    void setMonth(int month);
    void setDay(int day);
    void setYear(int year);
    int daysInSelectedMonth() const;
    // The start of the selected day in the clock's time zone.
    QDateTime selectedDate() const;
    bool isValid() const;
    bool isFuture() const;
    QString errorMessage() const { return m_error; }
    QStringList months() const;

    // Light tap; submits the date unless it lies in the future (then errorMessage says
    // why). True when the page may close.
    Q_INVOKABLE bool saveChanges();

signals:
    void servicesChanged();
    void environmentChanged();
    void linkChanged();
    void dateChanged();
    void errorMessageChanged();

private:
    void clampDay();
    void setError(const QString &error);
    QTimeZone zone() const;
    // The date picked starts at the stored birthday, on the day it falls in the zone of days.
    void readStoredBirthday();

    QPointer<SettingsServices> m_services;
    QPointer<AppEnvironment> m_environment;
    QVariant m_link;
    std::function<void(QDateTime)> m_onSubmit;
    int m_month = 1, m_day = 1, m_year = 2000;
    QString m_error;
};
