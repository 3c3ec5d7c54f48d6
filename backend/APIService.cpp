#include "backend/APIService.h"

namespace {

// A context that joins an account's session and a receiver: a child of the session (so it
// goes as the account ends) that also goes when the receiver does.
class JoinedContext final : public QObject
{
public:
    using QObject::QObject;
};

} // namespace

AccountScope::Ticket APIService::ticket() const
{
    return accounts ? accounts->ticket() : AccountScope::Ticket();
}

QObject *APIService::contextFor(const AccountScope::Ticket &account, QObject *receiver)
{
    if (!account.live())
        return nullptr;
    QObject *session = account.session();
    if (!session)
        return receiver; // a ticket of no account: only the receiver ends the request
    if (!receiver || receiver == session)
        return session;
    auto *joined = new JoinedContext(session);
    // Deleted later rather than at once: the receiver's answer is already checked by its
    // own pointer, and the client aborts the exchange as soon as this goes.
    QObject::connect(receiver, &QObject::destroyed, joined, &QObject::deleteLater);
    return joined;
}

void APIService::release(QObject *context)
{
    if (dynamic_cast<JoinedContext *>(context))
        context->deleteLater();
}
