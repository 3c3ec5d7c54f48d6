#include "platform/AccountScope.h"

#include <QThread>

AccountScope::AccountScope(QObject *parent)
    : QObject(parent)
    , m_session(std::make_unique<QObject>())
{
}

AccountScope::~AccountScope() = default;

AccountScope::Ticket AccountScope::ticket() const
{
    Ticket ticket;
    ticket.m_session = m_session.get();
    ticket.m_ofAccount = true;
    return ticket;
}

void AccountScope::end()
{
    Q_ASSERT_X(thread() == QThread::currentThread(), "AccountScope", "an account ends on its owner's thread");
    // The old session goes first: whatever is bound to it (a request it is the context of)
    // ends with it, before anything of the next account can start.
    m_session = std::make_unique<QObject>();
    emit ended();
    letGo();
}

void AccountScope::hold()
{
    m_holding = true;
}

void AccountScope::release()
{
    letGo();
}

void AccountScope::whenReleased(std::function<void()> go) const
{
    if (!m_holding) {
        go();
        return;
    }
    m_waiting.append(std::move(go));
}

void AccountScope::letGo()
{
    m_holding = false;
    // In the order they were held; should one of them hold again, the rest wait anew.
    while (!m_holding && !m_waiting.isEmpty()) {
        const std::function<void()> go = m_waiting.takeFirst();
        go();
    }
}
