#pragma once

#include <QString>

#include <functional>
#include <optional>

// What the end of an account does beyond the sign-in, which the sign-in model cannot reach
// itself: a record on the disk, written before the first step of the end that cannot be
// undone, which every start reads and finishes (so a process killed at any moment of the
// end leaves the account as it was or its end under way, never nobody signed in beside its
// data); and the account's data on this device, removed once it is signed out. The
// composition root supplies it; a program without one ends an account in memory only.
class AccountEnding
{
public:
    enum class Kind {
        signOut,
        deletion, // the online data went first, and the profile goes with the rest
    };
    // How far an end got. online: a deletion removes what the account has online, the
    // account still signed in and able to go on; local: the account is being signed out,
    // and what it has on this device goes.
    enum class Stage { online, local };
    using Done = std::function<void(const std::optional<QString> &failure)>;

    virtual ~AccountEnding() = default;

    // The record's file in the app-group container: the app writes it, and the widget
    // program shows its set-up notice while it is there.
    static QString recordPathIn(const QString &appGroupContainer)
    {
        return appGroupContainer + QStringLiteral("/AccountEnd.json");
    }

    // Records durably, for the next start, that account's end of kind has reached stage;
    // why not, for the user, when the record could not be written (the end must not go on).
    virtual std::optional<QString> record(Kind kind, const QString &account, Stage stage) = 0;
    // The account goes on after all (a deletion stopped before its sign-out), or its end
    // is complete: the record goes. Why it could not, for the user; it then stays.
    virtual std::optional<QString> forget() = 0;
    // The account is signed out and its work has ended: what it had under way settles,
    // without holding the window's thread, then its rows, pictures and the notes beside
    // the store go (and, for a deletion, its profile, reminders and notification answer).
    // done follows on this thread with what could not be removed, if anything; the record
    // then stays, for a retry or the next start.
    virtual void removeLocalData(Kind kind, Done done) = 0;
};
