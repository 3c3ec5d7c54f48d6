#pragma once

#include <QObject>

#include <csignal>
#include <memory>

class QSocketNotifier;

// Turns the session's end signals (SIGTERM from a logout, shutdown or `kill`, SIGINT from
// a terminal, SIGHUP from a closed terminal) into a normal quit of the event loop (and of
// any loop running inside or before it, such as the store-failure window's), so the
// quit handlers run: the pending-analysis notice is given and the store is closed as on
// any other quit. SIGINT and SIGHUP that were ignored when the app started (`nohup`, a
// script's background job) stay ignored. The handler only writes the signal's number to
// a pipe; the loop reads it. The previous handlers come back once a signal was taken (a
// second one ends the process as before) or when the object goes.
class QuitSignals : public QObject
{
    Q_OBJECT
public:
    explicit QuitSignals(QObject *parent = nullptr);
    ~QuitSignals() override;

    // False when the pipe or a handler could not be set up (the signals then keep their
    // previous handling).
    bool isActive() const { return m_active; }

signals:
    // Emitted on the loop's thread just before the application is asked to quit.
    void received(int signalNumber);

private:
    void onReadable();
    void restoreHandlers();

    bool m_active = false;
    bool m_restored = false;
    std::unique_ptr<QSocketNotifier> m_notifier;
    struct sigaction m_previous[3] {};
    // The signals left ignored, as the app was started.
    bool m_kept[3] {};
};
