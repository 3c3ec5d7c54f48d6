#pragma once

#include <QDateTime>
#include <QLocale>
#include <QObject>
#include <QString>
#include <QTimeZone>

#include <QtQml/qqmlregistration.h>
#include <optional>

// Date and number functions shared by pages and services: the short time-of-day text of
// a date, the last second of a date's day, a numeric date with the full year and the
// whole number of a typed figure. Pure; QML reaches them through FormattingSingleton.
class Formatting
{
public:
    Formatting() = delete;

    // The time of day of date in the clock's time zone, in the short form of locale
    // (the user's locale by default) and never with seconds: "8:30 PM" in US English,
    // "20:30" in German and in the C locale.
    static QString timeString(const QDateTime &date, const QLocale &locale = QLocale());
    // 23:59:59 of date's day in zone (the clock's zone by default): the last second
    // before the next day starts, also on days with a daylight-saving change.
    static QDateTime endOfDay(const QDateTime &date);
    static QDateTime endOfDay(const QDateTime &date, const QTimeZone &zone);
    // The date in the numeric short form of locale, always with the full year:
    // "4/15/1990" in US English, "15.04.1990" in German, and "4/15/1990" in a locale
    // whose short form names the month (the C locale).
    static QString numericDate(QDate date, const QLocale &locale = QLocale());
    // The whole number a user typed, with or without the locale's digit grouping in any
    // place ("12,345", "1,2345" and "12345" alike); nothing for an empty text or one with
    // anything but digits, group separators and blanks, or too large for 64 bits.
    static std::optional<qint64> parseWholeNumber(const QString &text, const QLocale &locale = QLocale());
};

// The same functions for QML, as the singleton Formatting.
class FormattingSingleton : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Formatting)
    QML_SINGLETON

public:
    explicit FormattingSingleton(QObject *parent = nullptr)
        : QObject(parent)
    {
    }

    Q_INVOKABLE QString timeString(const QDateTime &date) const { return Formatting::timeString(date); }
    Q_INVOKABLE QDateTime endOfDay(const QDateTime &date) const { return Formatting::endOfDay(date); }
};
