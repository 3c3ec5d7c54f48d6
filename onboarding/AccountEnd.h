#pragma once

#include "services/AccountEnding.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class AsyncWork;
class AuthClient;
class PersistenceController;
class Preferences;

// The end of an account on this device, one durable step whatever happens to the process:
// a record beside the store says whose end of which kind is under way and how far it got,
// written before the first thing that cannot be undone; the account's rows, pictures and
// the notes beside the store go once it is signed out (for a deletion its profile,
// reminders and notification answer too), after the work it had under way has settled,
// without holding the window; the record goes last. Every start reads the record before
// anything reads the profile and finishes the end it finds, so a start never sees nobody
// signed in beside an account's data. Each step is said in the log as it is reached
// ("Account end: <step>"). Main thread only.
class AccountEnd : public QObject, public AccountEnding
{
    Q_OBJECT

public:
    struct Collaborators
    {
        // The record's file, beside the store.
        QString recordPath;
        PersistenceController *store = nullptr;
        // Settled (without waiting on the window's thread) before the data goes; none: the
        // data goes at once.
        AsyncWork *work = nullptr;
        Preferences *preferences = nullptr;
        // The folder the food photos are kept in; none: no photos are kept.
        QString photosDirectory;
        // Returns what the device keeps for a deleted user besides the preferences (the
        // pending reminders, the notification answer, the count of foods logged) to what
        // a first start holds.
        std::function<void()> forgetSettings;
    };

    // What a start found, once it has finished what could be finished.
    enum class AtStart {
        nothing, // no end was under way
        finished, // an end was finished: nobody is signed in, and nothing of the account is left
        deletionUnderWay, // a deletion stopped before its account was signed out: it carries on
        signOutRefused, // the account could not be signed out: it goes on as it was
        unfinished, // nobody is signed in, and the account's data could not all go: failure() says
                    // why, failedKind() which end; the record stays, and nothing else may begin
        setAside, // the record was another account's, or unreadable: kept aside, nothing touched
    };

    explicit AccountEnd(Collaborators collaborators, QObject *parent = nullptr);
    ~AccountEnd() override;

    // The record's file in the app-group container.
    static QString recordPathIn(const QString &appGroupContainer)
    {
        return AccountEnding::recordPathIn(appGroupContainer);
    }

    void setForgetSettings(std::function<void()> forget) { m_with.forgetSettings = std::move(forget); }

    std::optional<QString> record(Kind kind, const QString &account, Stage stage) override;
    std::optional<QString> forget() override;
    void removeLocalData(Kind kind, Done done) override;

    // At a start, before anything reads the profile or shows a page: finishes an end the
    // last run left under way, only for its own account (signed in, or nobody signed in):
    // a record of another account is set aside and that account's data left alone. A
    // sign-out, or a deletion that reached its sign-out, is finished here: the account
    // signed out of auth (when it still is signed in), its data removed, onboarded
    // cleared, the record gone. A deletion that stopped before its sign-out, its account
    // still signed in, is left for the deletion to carry on. With no record, nobody signed
    // in (though an account was, once) and onboarding not finished, an account's logs left
    // in the store (an earlier version's sign-out cut short) are what a sign-out leaves to
    // finish.
    AtStart finishAtStart(AuthClient &auth);
    // Why the last end could not be finished, for the user ("... could not be deleted:
    // <why>"), and which end it was; empty while nothing failed.
    QString failure() const { return m_failure; }
    // Whether an end is recorded on the disk (whatever stands at the record's place).
    bool recorded() const;
    Kind failedKind() const { return m_failedKind; }

signals:
    // The record was written or removed: what the widgets show follows it.
    void recordChanged();

public:
    // A removal waiting for the work to settle is done now (the app is ending); nothing
    // otherwise. The end's done follows as ever.
    void finishNow();

private:
    std::optional<QString> removeNow(Kind kind);
    // Removes what the account left, then the record; the failure is kept for failure().
    AtStart finishRecorded(Kind kind);
    // An earlier version's sign-out cut short: logs in the store with nobody signed in and
    // onboarding not finished.
    bool logsLeftBehind() const;
    void setAside(const QString &why);
    static void reached(const char *step);

    Collaborators m_with;
    // The removal waiting for the work to settle.
    std::optional<Kind> m_pendingKind;
    Done m_pendingDone;
    quint64 m_removal = 0;
    QString m_failure;
    Kind m_failedKind = Kind::signOut;
};
