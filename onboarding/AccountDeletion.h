#pragma once

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class AccountEnding;
class AccountScope;
class DocumentStore;
class ObjectStore;
class PersistenceController;
class UserAuthModel;

// Deletes the signed-in user's account: their food documents and profile document in the
// document store with the food photos in the object store, then ends the account on this
// device (UserAuthModel::endAccount: signed out, its rows, photos, profile preferences,
// reminders and notification answer removed, so that the next profile starts as on a fresh
// install). The deletion is recorded beside the store before its first online step
// (AccountEnding), so a start after a kill carries it on or finishes it. Until the
// sign-out the deletion may still stop, and the account must then be as it was: its work
// (an analysis on its way, a photo being saved, the cloud mirror's writes, the referral
// record) goes on, but what it would send online waits (AccountScope::hold). At the
// sign-out the work ends, and nothing of it arrives afterwards; a stop before it lets the
// held writes go. The steps run one after another; the first that fails stops the
// deletion and is reported. retry() starts again from the first step while the user is
// still signed in, and carries on from the failed step once they are not, so nothing a
// later step needs is gone before that step has run. The app owns one instance, so the
// deletion outlives the main view that asked for it.
class AccountDeletion : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The app owns the account deletion.")
    Q_PROPERTY(bool running READ running NOTIFY stateChanged)
    Q_PROPERTY(bool failed READ failed NOTIFY stateChanged)
    // What failed, for the user; empty while nothing has.
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY stateChanged)

public:
    struct Collaborators
    {
        DocumentStore *documents = nullptr;
        ObjectStore *objects = nullptr;
        UserAuthModel *auth = nullptr;
        PersistenceController *store = nullptr;
        // Whose work is held while the deletion may stop, and ends at its sign-out (not
        // owned).
        AccountScope *accounts = nullptr;
        // Where the deletion is recorded for the next start (not owned); none: nowhere.
        AccountEnding *ending = nullptr;
    };

    explicit AccountDeletion(Collaborators collaborators, QObject *parent = nullptr);
    ~AccountDeletion() override;

    bool running() const { return m_running; }
    bool failed() const { return !m_error.isEmpty(); }
    QString errorMessage() const { return m_error; }

    // Starts a deletion of the account signed in now, recorded first; the first step runs
    // once the caller has returned to the event loop. Ignored while one runs. A start that
    // found a deletion under way calls it to carry the deletion on.
    Q_INVOKABLE void start();
    // A deletion whose account was signed out but whose data on this device could not all
    // go (as a start found it): shown as failed with why, its retry the removal.
    void carryOnUnfinished(const QString &failure);
    // Runs the failed step again and the ones after it.
    Q_INVOKABLE void retry();
    // Hides the failure; a later start() runs every step again.
    Q_INVOKABLE void dismissError();

    // The preferences that make up the user's profile, removed by the last step: every
    // one but the install's own.
    static QStringList profileProperties();
    // The preferences of the install rather than of a user, kept by a deletion.
    static QStringList installProperties();

signals:
    void stateChanged();
    // Once per run that ends: every step done, or one failed.
    void finished(bool succeeded);

private:
    using StepDone = std::function<void(const std::optional<QString> &error)>;
    struct Step
    {
        std::function<void(StepDone)> run;
    };

    void runNext();
    void stepFinished(quint64 run, const std::optional<QString> &error);
    void setState(bool running, const QString &error);

    // Builds the steps from the first, holds the account's online writes and reads what
    // the local store holds.
    void prepare();
    void readLocalStore();
    // Records the deletion for the next start; when it cannot be, the deletion stops
    // before anything went, and false.
    bool record();

    // The steps, by what they delete.
    void settleCloudWrites(StepDone done);
    void listCloudFoods(const QString &uid, StepDone done);
    void deletePhotoObject(const QString &foodId, StepDone done);
    void deleteDocument(const QStringList &path, StepDone done);
    // Ends the account on this device: signed out, its data and profile removed.
    void signOut(StepDone done);

    Collaborators m_with;
    QList<Step> m_steps;
    // Food ids the local store held when the deletion started.
    QSet<QString> m_localFoodIds;
    quint64 m_run = 0;
    bool m_running = false;
    // Whether this run's sign-out was done: the account has ended.
    bool m_signedOut = false;
    QString m_error;
};
