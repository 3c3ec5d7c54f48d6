#pragma once

#include "backend/APIClient.h"
#include "platform/AccountScope.h"

#include <QPointer>

#include <functional>
#include <memory>

// The backend service: the one client every request of the app goes through (the
// analysis queue's and any page's), with the account's ticket built in. A request is sent
// for the account signed in as it starts; when that account ends (it signs out, or is
// deleted) the request is aborted and never answered, so nothing of its answer reaches
// the next account. The composition root makes one and hands it to the queue and, as the
// environment's `backend`, to every page. Main thread only.
struct APIService
{
    std::shared_ptr<APIClient> apiClient;
    // Whose requests are (not owned); none: nothing ends them but their receiver.
    const AccountScope *accounts = nullptr;

    template<class Route> using Result = APIClient::Result<Route>;
    template<class Route> using Done = std::function<void(const Result<Route> &)>;

    // The ticket of the account signed in now (one of no account without a scope).
    AccountScope::Ticket ticket() const;

    // Sends route for the account signed in now; done is called at most once, on the main
    // thread, while receiver is there and that account has not ended. When either goes
    // first, the request is aborted and done never runs.
    template<class Route> void request(const Route &route, QObject *receiver, Done<Route> done) const
    {
        request(route, ticket(), receiver, std::move(done));
    }

    // The same for the account of a ticket taken earlier (work that took its ticket as it
    // started, as an analysis does): a dead ticket sends nothing.
    template<class Route>
    void request(
        const Route &route, const AccountScope::Ticket &account, QObject *receiver, Done<Route> done) const
    {
        QObject *context = contextFor(account, receiver);
        if (!context && !account.live())
            return;
        apiClient->request<Route>(route, context,
            [account, target = QPointer(receiver), hasReceiver = receiver != nullptr,
                context = QPointer(context), done = std::move(done)](const Result<Route> &result) {
                release(context);
                if (account.live() && (!hasReceiver || target))
                    done(result);
            });
    }

private:
    // What the client answers through: the account's session and the receiver both, so
    // that the request ends with whichever goes first; null when the account has ended.
    static QObject *contextFor(const AccountScope::Ticket &account, QObject *receiver);
    // Lets go of a context made for one request once it is answered.
    static void release(QObject *context);
};
