#pragma once

#include <QObject>
#include <QtQml/qqml.h>

class AnalyticsClient;
class Clock;

// What the progress tab's models work with besides the store and the preferences: the
// analytics client for the tab's screen view and the clock whose zone decides days. The
// composition root fills one from the app's instances; tests fill one with fakes. A
// missing analytics client skips the report.
class ProgressServices : public QObject
{
    Q_OBJECT
    QML_ELEMENT

public:
    using QObject::QObject;

    AnalyticsClient *analytics = nullptr;
    const Clock *clock = nullptr;
};
