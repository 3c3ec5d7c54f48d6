#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

// Whose work is whose. Work started for the signed-in account (an analysis and the food it
// stores, a photo and its row, a cloud copy, the referral record, a health read) takes a
// ticket as it starts and carries it to the end. When the account ends (it signs out, or
// is deleted), every ticket taken until then goes dead at once, and whatever such work
// still has to write is dropped where it would be written: an answer that arrives later
// stores nothing for the next account, or for nobody. Main thread only.
class AccountScope : public QObject
{
    Q_OBJECT

public:
    // Names the account signed in when it was taken.
    class Ticket
    {
    public:
        // A ticket of no account: work nothing ends (a program or test without accounts).
        Ticket() = default;

        // Whether the account it was taken for has not ended.
        bool live() const { return !m_ofAccount || !m_session.isNull(); }
        // An object that goes as that account ends, for calls that drop what comes back
        // once their context is gone (a request on the network); null for a ticket of no
        // account, and once the account ended.
        QObject *session() const { return m_session.data(); }

    private:
        friend class AccountScope;
        QPointer<QObject> m_session;
        bool m_ofAccount = false;
    };

    explicit AccountScope(QObject *parent = nullptr);
    ~AccountScope() override;

    // For work starting now.
    Ticket ticket() const;
    // The account ends: every ticket taken so far goes dead; the tickets taken afterwards
    // are the next account's (or nobody's, until someone signs in). A hold ends with it.
    void end();

    // While the account may still end or go on (a deletion of it runs), what its work
    // would write online waits: the write neither goes nor is dropped. release() lets it
    // go on as if nothing had happened; end() lets it find its account ended.
    void hold();
    void release();
    bool holding() const { return m_holding; }
    // Calls go at once when nothing is held, else once the hold is released or the
    // account ends; the caller checks its ticket then. Not called when the scope is gone.
    void whenReleased(std::function<void()> go) const;

signals:
    // Right after an end, once every earlier ticket is dead.
    void ended();

private:
    void letGo();

    std::unique_ptr<QObject> m_session;
    bool m_holding = false;
    mutable QList<std::function<void()>> m_waiting;
};
