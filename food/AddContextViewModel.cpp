#include "food/AddContextViewModel.h"

#include "platform/Haptics.h"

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
        scheduler().cancel(*m_reset);
}

Haptics &AddContextViewModel::haptics() const
{
    return m_haptics ? *m_haptics : Haptics::shared();
}

Scheduler &AddContextViewModel::scheduler() const
{
    return m_scheduler ? *m_scheduler : Scheduler::shared();
}

void AddContextViewModel::confirm()
{
    haptics().impact(Haptics::Light);
    qInfo("Context provided");
    if (m_loading)
        return;
    if (m_prompt.trimmed().isEmpty())
        emit dismissRequested();
    m_loading = true;
    emit changed();
    m_reset = scheduler().schedule(5000ms, [this] {
        m_reset.reset();
        m_loading = false;
        emit changed();
    });
}
