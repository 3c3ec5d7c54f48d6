#pragma once

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

Q_MOC_INCLUDE("platform/UrlOpener.h")

class Clock;
class Haptics;
class Scheduler;
class UrlOpener;

// What the home page's logic works with besides its models: the clock that says what
// "today" is, haptics, the scheduler of delayed steps, the opener of the health data's
// folder and that folder's file. The composition root makes one from the app's
// instances; tests make one from fakes. A missing collaborator skips its effect (no
// clock: no day is known, so no cell or pending card is shown).
class HomeServices : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the composition root from the app's instances.")
    Q_PROPERTY(UrlOpener *urlOpener READ urlOpener CONSTANT)
    Q_PROPERTY(QString healthFilePath READ healthFilePath CONSTANT)

public:
    explicit HomeServices(QObject *parent = nullptr)
        : QObject(parent)
    {
    }

    UrlOpener *urlOpener() const { return opener; }
    QString healthFilePath() const { return healthFile; }

    const Clock *clock = nullptr;
    Haptics *haptics = nullptr;
    Scheduler *scheduler = nullptr;
    UrlOpener *opener = nullptr;
    QString healthFile;

    // Helpers that skip a missing collaborator: a light tap; today in the clock's zone
    // (an invalid date without a clock).
    void tap() const;
    QDate today() const;
};
