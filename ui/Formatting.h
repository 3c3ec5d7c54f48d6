#pragma once

#include <QDateTime>
#include <QLocale>
#include <QObject>
#include <QString>
#include <QTimeZone>
#include <QtQml/qqmlregistration.h>

// Date functions shared by pages and services: the short time-of-day text of a date and
// the last second of a date's day. Pure; QML reaches them through FormattingSingleton.
class Formatting
{
public:
    Formatting() = delete;

    // The time of day of date in the clock's time zone, in the short form of locale
    // (the user's locale by default): "8:30 PM" in US English, "20:30" in German.
    static QString timeString(const QDateTime &date, const QLocale &locale = QLocale());
    // 23:59:59 of date's day in zone (the clock's zone by default): the last second
    // before the next day starts, also on days with a daylight-saving change.
    static QDateTime endOfDay(const QDateTime &date);
    static QDateTime endOfDay(const QDateTime &date, const QTimeZone &zone);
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
