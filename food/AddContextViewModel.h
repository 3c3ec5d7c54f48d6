#pragma once

#include "platform/Scheduler.h"
#include "services/AppEnvironment.h"

#include <QObject>
#include <QPointer>
#include <QtQmlIntegration/qqmlintegration.h>

// The add-context page: Confirm with a blank text closes the page; with text it shows
// the spinner for five seconds and then the button again. Nothing is sent.
class AddContextViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString prompt MEMBER m_prompt NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    // Haptics and the scheduler of the spinner's reset.
    Q_PROPERTY(AppEnvironment *environment READ environment WRITE setEnvironment NOTIFY changed)

public:
    explicit AddContextViewModel(QObject *parent = nullptr);
    ~AddContextViewModel() override;
    AppEnvironment *environment() const { return m_environment; }
    void setEnvironment(AppEnvironment *environment);

    bool loading() const { return m_loading; }
    Q_INVOKABLE void confirm();

signals:
    void changed();
    void dismissRequested();

private:
    QString m_prompt;
    bool m_loading = false;
    QPointer<AppEnvironment> m_environment;
    // The reset in flight, and the scheduler it was given to.
    Scheduler *m_resetScheduler = nullptr;
    std::optional<Scheduler::TaskId> m_reset;
};
