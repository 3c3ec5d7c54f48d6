/*
 * Keeps a picked date as separate month, day and year numbers and hands it to a submit callback as
 * the start of that day in the environment's time zone. The stored birthday seeds the numbers when
 * either the services or the environment changes, since both decide which day it is. Month and
 * year changes pass through clampDay, which also clears the error. saveChanges refuses a future
 * date and leaves storing to the callback.
 */
#include "settings/BirthdayDetailsViewModel.h"

#include "platform/Clock.h"
#include "services/Preferences.h"
#include "settings/ProfileTexts.h"
#include "settings/SettingsRoutes.h"

BirthdayDetailsViewModel::BirthdayDetailsViewModel(QObject *parent)
    : QObject(parent)
{
}

QTimeZone BirthdayDetailsViewModel::zone() const
{
    return AppEnvironment::timeZone(m_environment);
}

void BirthdayDetailsViewModel::setServices(SettingsServices *services)
{
    if (m_services == services)
        return;
    m_services = services;
    readStoredBirthday();
    emit servicesChanged();
    emit dateChanged();
}

void BirthdayDetailsViewModel::readStoredBirthday()
{
    Preferences *p = m_services ? m_services->preferences() : nullptr;
    // The zone decides the day: 23:30 UTC on 3 May is already 4 May at UTC+2. A missing or invalid
    // birthday leaves the current numbers alone.
    const QDate date = p ? p->birthday().toTimeZone(zone()).date() : QDate();
    if (date.isValid()) {
        m_year = date.year();
        m_month = date.month();
        m_day = date.day();
    }
}

void BirthdayDetailsViewModel::setEnvironment(AppEnvironment *environment)
{
    if (m_environment == environment)
        return;
    m_environment = environment;
    // A new environment may bring another zone, so the stored day is read again, replacing a day
    // already picked.
    readStoredBirthday();
    emit dateChanged();
    emit environmentChanged();
}

void BirthdayDetailsViewModel::setLink(const QVariant &link)
{
    m_link = link;
    // A link that yields no value keeps the earlier callback.
    if (const auto value = linkValue<BirthdayDetailsPageLink>(link))
        m_onSubmit = value->onSubmit;
    emit linkChanged();
}

void BirthdayDetailsViewModel::setMonth(int month)
{
    month = std::clamp(month, 1, 12);
    if (m_month == month)
        return;
    m_month = month;
    // Clamped before the signal so that listeners never see 31 April: from 31 January, choosing
    // April gives the 30th.
    clampDay();
    emit dateChanged();
}

void BirthdayDetailsViewModel::setDay(int day)
{
    // The limit comes from the month and year held now, so set those first when setting a whole
    // date.
    day = std::clamp(day, 1, daysInSelectedMonth());
    if (m_day == day)
        return;
    m_day = day;
    setError({});
    emit dateChanged();
}

void BirthdayDetailsViewModel::setYear(int year)
{
    if (m_year == year)
        return;
    m_year = year;
    clampDay();
    emit dateChanged();
}

void BirthdayDetailsViewModel::clampDay()
{
    m_day = std::min(m_day, daysInSelectedMonth());
    setError({});
}

int BirthdayDetailsViewModel::daysInSelectedMonth() const
{
    return ProfileTexts::daysInMonth(m_year, m_month);
}

QDateTime BirthdayDetailsViewModel::selectedDate() const
{
    return QDate(m_year, m_month, m_day).startOfDay(zone());
}

bool BirthdayDetailsViewModel::isValid() const
{
    const QDateTime now = AppEnvironment::now(m_environment);
    // validSeconds is 265 days of 86,400 seconds, and the age must exceed it. This does not block
    // saving; saveChanges asks only isFuture.
    return now.isValid() && selectedDate().secsTo(now) > validSeconds;
}

bool BirthdayDetailsViewModel::isFuture() const
{
    const QDateTime now = AppEnvironment::now(m_environment);
    // Today passes, as its start is not after now. With an invalid clock time nothing counts as
    // future.
    return now.isValid() && selectedDate() > now;
}

QStringList BirthdayDetailsViewModel::months() const
{
    return { QStringLiteral("January"), QStringLiteral("February"), QStringLiteral("March"),
        QStringLiteral("April"), QStringLiteral("May"), QStringLiteral("June"), QStringLiteral("July"),
        QStringLiteral("August"), QStringLiteral("September"), QStringLiteral("October"),
        QStringLiteral("November"), QStringLiteral("December") };
}

bool BirthdayDetailsViewModel::saveChanges()
{
    AppEnvironment::tap(m_environment);
    if (isFuture()) {
        setError(QStringLiteral("A date of birth can't be in the future."));
        return false;
    }
    setError({});
    // The callback is optional; without one the page may still close.
    if (m_onSubmit)
        m_onSubmit(selectedDate());
    return true;
}

void BirthdayDetailsViewModel::setError(const QString &error)
{
    if (m_error == error)
        return;
    m_error = error;
    emit errorMessageChanged();
}
