#pragma once

#include <QObject>
#include <QtQml/qqml.h>

Q_MOC_INCLUDE("platform/Haptics.h")
Q_MOC_INCLUDE("services/Analytics.h")

class Analytics;
class AnalyticsClient;
class AsyncWork;
class Clock;
class Haptics;
class Scheduler;

// What the food pages need of the rest of the app besides the store and the queue,
// handed to them by the composition root through the route table: haptics, the
// analytics client with the app's events over it, the scheduler and the clock. Tests fill their own. Without
// one a page gives no haptic, reports nothing, runs no delayed step and reads the system clock.
class FoodServices : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The composition root hands the pages its own.")
    Q_PROPERTY(Haptics *haptics MEMBER haptics CONSTANT)
    // The app's events, through which a page reports that it was shown.
    Q_PROPERTY(Analytics *events MEMBER events CONSTANT)

public:
    explicit FoodServices(QObject *parent = nullptr)
        : QObject(parent)
    {
    }

    // The clock of services, or the system clock when there are none or they hold none.
    static const Clock &clockOf(const FoodServices *services);
    // A light impact, when there are haptics to give it.
    static void tap(const FoodServices *services);

    Haptics *haptics = nullptr;
    AnalyticsClient *analytics = nullptr;
    Analytics *events = nullptr;
    Scheduler *scheduler = nullptr;
    const Clock *clock = nullptr;
    // The owner of the pages' work off the main thread, which the app settles before it ends.
    AsyncWork *work = nullptr;
};
