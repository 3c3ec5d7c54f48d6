#pragma once

#include "food/FoodServices.h"
#include "platform/Scheduler.h"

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
    Q_PROPERTY(FoodServices *services READ services WRITE setServices NOTIFY changed)

public:
    explicit AddContextViewModel(QObject *parent = nullptr);
    ~AddContextViewModel() override;
    FoodServices *services() const { return m_services; }
    void setServices(FoodServices *services);

    bool loading() const { return m_loading; }
    Q_INVOKABLE void confirm();

signals:
    void changed();
    void dismissRequested();

private:
    QString m_prompt;
    bool m_loading = false;
    QPointer<FoodServices> m_services;
    // The reset in flight, and the scheduler it was given to.
    Scheduler *m_resetScheduler = nullptr;
    std::optional<Scheduler::TaskId> m_reset;
};
