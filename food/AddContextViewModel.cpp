/*
 * Runs the add-context page's spinner: confirm sets the loading state and hands its reset to the
 * environment's scheduler, and the destructor cancels a reset still waiting.
 */
#include "food/AddContextViewModel.h"

#include <QDebug>

using namespace std::chrono_literals;

AddContextViewModel::AddContextViewModel(QObject *parent)
    : QObject(parent)
{
}

AddContextViewModel::~AddContextViewModel()
{
    // The reset would touch a page that is gone.
    if (m_reset)
        m_resetScheduler->cancel(*m_reset);
}

void AddContextViewModel::setEnvironment(AppEnvironment *environment)
{
    if (m_environment == environment)
        return;
    m_environment = environment;
    emit changed();
}

void AddContextViewModel::confirm()
{
    AppEnvironment::tap(m_environment);
    qInfo("Context provided");
    if (m_loading)
        return;
    if (m_prompt.trimmed().isEmpty())
        emit dismissRequested();
    m_loading = true;
    emit changed();
    // Without a scheduler the spinner stays until the page goes.
    if (!m_environment || !m_environment->scheduler)
        return;
    // The scheduler is remembered beside the task id because the environment may be replaced
    // before the destructor has to cancel.
    m_resetScheduler = m_environment->scheduler;
    m_reset = m_resetScheduler->schedule(5000ms, [this] {
        // An empty id tells the destructor that nothing is left to cancel.
        m_reset.reset();
        m_loading = false;
        emit changed();
    });
}
