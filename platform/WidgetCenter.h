#pragma once

#include "platform/Scheduler.h"

#include <memory>

#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;
class Scheduler;

// Asks the widget processes to rebuild their timelines. Each widget listens on a per-user
// local socket named after the data root; the app connects to each, writes one request and leaves. With no
// widget running nothing happens, and the caller is never held up.
class WidgetCenter : public QObject
{
    Q_OBJECT

public:
    // socketName: the socket's file name in the user's runtime folder (as for the single
    // instance). scheduler: null for real timers of its own (it bounds a stuck connection).
    explicit WidgetCenter(const QString &socketName = defaultSocketName(), Scheduler *scheduler = nullptr,
        QObject *parent = nullptr);

    void reloadAllTimelines();

    QString socketPath() const;
    // The sockets of the widgets now listening: the bare name and each "<name>-<kind>".
    QStringList widgetSocketPaths() const;
    // The reload socket of the app and widgets on the data root now in use
    // (BRIVO_DATA_ROOT): each data root has its own, so an app reloads only the widgets
    // that show its data.
    static QString defaultSocketName();
    static QString socketNameForDataRoot(const QString &dataRoot);
    // The one request the protocol knows.
    static QByteArray reloadMessage() { return QByteArrayLiteral("reloadAllTimelines\n"); }
    // How long a connection may take before it is dropped.
    static constexpr int connectionTimeoutMs = 2000;

    static WidgetCenter &shared();

signals:
    // After a request was handed to a widget of this user (for tests and diagnostics).
    void reloadSent();

private:
    void sendReload(const QString &path);

    QString m_socketName;
    Scheduler *m_scheduler;
    std::unique_ptr<Scheduler> m_ownScheduler; // real timers when none was handed in
};

// The widget's side: listens on the per-user socket (owner-only) and reports each reload
// request from a process of the same user.
class WidgetTimelineListener : public QObject
{
    Q_OBJECT

public:
    explicit WidgetTimelineListener(
        const QString &socketName = WidgetCenter::defaultSocketName(), QObject *parent = nullptr);
    ~WidgetTimelineListener() override;

    // False when the socket could not be had (another widget listens, or no folder).
    bool listen();
    bool isListening() const;

signals:
    void reloadRequested();

private:
    void accept();

    QString m_socketName;
    QLocalServer *m_server = nullptr;
};
