#pragma once

#include "platform/Scheduler.h"

#include <QObject>
#include <QtQmlIntegration/qqmlintegration.h>

class Haptics;

// The add-context page: Confirm with a blank text closes the page; with text it shows
// the spinner for five seconds and then the button again. Nothing is sent.
class AddContextViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString prompt MEMBER m_prompt NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)

public:
    explicit AddContextViewModel(QObject *parent = nullptr);
    ~AddContextViewModel() override;
    void setHaptics(Haptics *haptics) { m_haptics = haptics; }
    void setScheduler(Scheduler *scheduler) { m_scheduler = scheduler; }

    bool loading() const { return m_loading; }
    Q_INVOKABLE void confirm();

signals:
    void changed();
    void dismissRequested();

private:
    Haptics &haptics() const;
    Scheduler &scheduler() const;

    QString m_prompt;
    bool m_loading = false;
    Haptics *m_haptics = nullptr;
    Scheduler *m_scheduler = nullptr;
    std::optional<Scheduler::TaskId> m_reset;
};
