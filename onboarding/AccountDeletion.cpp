#include "onboarding/AccountDeletion.h"

#include "model/JsonCoding.h"
#include "platform/AccountScope.h"
#include "platform/DocumentStore.h"
#include "platform/ObjectStore.h"
#include "services/AccountEnding.h"
#include "services/PreferenceKeys.h"
#include "services/UserAuthModel.h"
#include "store/Entities.h"
#include "store/FoodActionsFirebase.h"
#include "store/Persistence.h"

#include <QDebug>
#include <QPointer>
#include <QUuid>

namespace {

const QString kUsers = QStringLiteral("users");
const QString kFoods = QStringLiteral("foods");

DocumentPath pathOf(const QStringList &segments)
{
    DocumentPath path = DocumentPath::root();
    for (qsizetype i = 0; i < segments.size(); ++i)
        path = i % 2 == 0 ? path.collection(segments.at(i)) : path.document(segments.at(i));
    return path;
}

} // namespace

AccountDeletion::AccountDeletion(Collaborators collaborators, QObject *parent)
    : QObject(parent)
    , m_with(std::move(collaborators))
{
}

AccountDeletion::~AccountDeletion() = default;

QStringList AccountDeletion::installProperties()
{
    // The install's test group and its seed, the moves of the store already made, and
    // whether the store has had its streak days built from its foods. That build runs
    // once, at the store's first start, which a deletion does not undo: were the flag
    // cleared, the next start would build streak days again from whatever the next
    // profile logged, days a log for a past day never records.
    return { QStringLiteral("seed"), QStringLiteral("segment"), QStringLiteral("migratedToAnalytics"),
        QStringLiteral("migratedToAppGroup"), QStringLiteral("isStreaksFeatureFirst") };
}

QStringList AccountDeletion::profileProperties()
{
    // Every preference but the install's own: a preference added later is the user's
    // unless it is named there.
    const QStringList install = installProperties();
    QStringList properties;
#define BRIVO_PROFILE_PROPERTY(Type, name, Name, key, fallback, mirror, inProfile, copyPass, form)           \
    if (!install.contains(QLatin1String(#name)))                                                             \
        properties.append(QStringLiteral(#name));
    BRIVO_PREFERENCES(BRIVO_PROFILE_PROPERTY)
#undef BRIVO_PROFILE_PROPERTY
    return properties;
}

void AccountDeletion::start()
{
    if (m_running)
        return;
    prepare();
    // On the disk before anything online goes: a start after a kill carries the deletion
    // on instead of showing the account as if nothing had happened.
    if (!record())
        return;
    setState(true, {});
    // The confirmation closes first; the deletion follows.
    QMetaObject::invokeMethod(
        this, [this] { runNext(); }, Qt::QueuedConnection);
}

bool AccountDeletion::record()
{
    const QString uid = m_with.auth ? m_with.auth->userId() : QString();
    if (!m_with.ending)
        return true;
    const std::optional<QString> why
        = m_with.ending->record(AccountEnding::Kind::deletion, uid, AccountEnding::Stage::online);
    if (!why)
        return true;
    // Nothing was deleted: the account goes on, its held writes too.
    if (m_with.accounts)
        m_with.accounts->release();
    setState(false, *why);
    emit finished(false);
    return false;
}

void AccountDeletion::prepare()
{
    m_steps.clear();
    m_localFoodIds.clear();
    m_signedOut = false;
    // Until the sign-out the deletion may still stop, and then the account goes on as it
    // was: its work goes on too, but nothing of it is sent online meanwhile (it would land
    // after the online data was read, and stay).
    if (m_with.accounts)
        m_with.accounts->hold();
    // What the local store knows is read now: a photo uploaded for a food whose document
    // never made it is found only through it.
    readLocalStore();
    const QString uid = m_with.auth ? m_with.auth->userId() : QString();
    m_steps.append({ [this](StepDone done) { settleCloudWrites(std::move(done)); } });
    if (!uid.isEmpty()) {
        m_steps.append({ [this, uid](StepDone done) { listCloudFoods(uid, std::move(done)); } });
        m_steps.append({ [this, uid](StepDone done) { deleteDocument({ kUsers, uid }, std::move(done)); } });
    }
    m_steps.append({ [this](StepDone done) { signOut(std::move(done)); } });
}

void AccountDeletion::readLocalStore()
{
    if (!m_with.store)
        return;
    const auto foods = m_with.store->viewContext().fetch<FoodEntity>(FoodEntity::fetchRequest());
    for (const auto &food : foods) {
        if (food->id)
            m_localFoodIds.insert(Coding::uuidText(*food->id));
    }
}

void AccountDeletion::carryOnUnfinished(const QString &failure)
{
    if (m_running)
        return;
    m_steps = { { [this](StepDone done) { signOut(std::move(done)); } } };
    m_signedOut = true;
    setState(false, failure);
}

void AccountDeletion::retry()
{
    if (m_running || !failed() || m_steps.isEmpty())
        return;
    // Before the sign-out the account went on after the failure: what it wrote online
    // since is read again with the rest, from the first step. After it, the account has
    // ended and the deletion carries on from the step that failed.
    if (!m_signedOut) {
        prepare();
        if (!record())
            return;
    }
    setState(true, {});
    QMetaObject::invokeMethod(
        this, [this] { runNext(); }, Qt::QueuedConnection);
}

void AccountDeletion::dismissError()
{
    if (m_running)
        return;
    // The user keeps the account: a start does not carry the deletion on. Once signed out
    // the account has ended, and its end stays recorded until it is finished.
    if (!m_signedOut && m_with.ending)
        m_with.ending->forget();
    m_steps.clear();
    setState(false, {});
}

void AccountDeletion::setState(bool running, const QString &error)
{
    if (m_running == running && m_error == error)
        return;
    m_running = running;
    m_error = error;
    emit stateChanged();
}

void AccountDeletion::runNext()
{
    if (!m_running)
        return;
    if (m_steps.isEmpty()) {
        qInfo().noquote() << "The account and its data were deleted";
        setState(false, {});
        emit finished(true);
        return;
    }
    const quint64 run = ++m_run;
    const Step step = m_steps.first();
    step.run([self = QPointer(this), run](const std::optional<QString> &error) {
        if (self)
            self->stepFinished(run, error);
    });
}

void AccountDeletion::stepFinished(quint64 run, const std::optional<QString> &error)
{
    // A step answers once; an answer of an earlier run is ignored.
    if (run != m_run || !m_running)
        return;
    ++m_run;
    if (error) {
        qWarning().noquote() << "Account deletion stopped:" << *error;
        // The account stays: what its work held back goes on now.
        if (!m_signedOut && m_with.accounts)
            m_with.accounts->release();
        setState(false, *error);
        emit finished(false);
        return;
    }
    if (!m_steps.isEmpty())
        m_steps.removeFirst();
    runNext();
}

// --- Cloud --------------------------------------------------------------------------

void AccountDeletion::settleCloudWrites(StepDone done)
{
    // A write the mirror sent before the hold is answered first (the service answers
    // each, if only with a failure): one that landed after the documents were read would
    // stay. The writes that wait for the hold go once it is released, or end unsent once
    // the account ends.
    FoodActionsFirebase *mirror = m_with.store ? m_with.store->cloud() : nullptr;
    if (!mirror) {
        done(std::nullopt);
        return;
    }
    mirror->whenQuiet([done = std::move(done)] { done(std::nullopt); });
}

void AccountDeletion::listCloudFoods(const QString &uid, StepDone done)
{
    if (!m_with.documents) {
        done(std::nullopt);
        return;
    }
    const DocumentPath foods = DocumentPath::root().collection(kUsers).document(uid).collection(kFoods);
    m_with.documents->listDocuments(foods,
        [this, self = QPointer(this), uid, done](
            const QList<DocumentSnapshot> &documents, const std::optional<DocumentError> &error) {
            if (!self)
                return;
            if (error) {
                done(tr("Your online food log could not be read: %1").arg(error->localizedDescription));
                return;
            }
            // Each food's photo goes before its document, so that a photo is never left
            // without the document that names it.
            QSet<QString> ids = m_localFoodIds;
            for (const DocumentSnapshot &document : documents)
                ids.insert(document.documentId());
            QStringList ordered(ids.begin(), ids.end());
            ordered.sort();
            QList<Step> steps;
            for (const QString &id : std::as_const(ordered)) {
                steps.append({ [this, id](StepDone next) { deletePhotoObject(id, std::move(next)); } });
                steps.append({ [this, uid, id](StepDone next) {
                    deleteDocument({ kUsers, uid, kFoods, id }, std::move(next));
                } });
            }
            // They run right after this step.
            for (qsizetype i = 0; i < steps.size(); ++i)
                m_steps.insert(1 + i, steps.at(i));
            done(std::nullopt);
        });
}

void AccountDeletion::deletePhotoObject(const QString &foodId, StepDone done)
{
    const QUuid id = QUuid::fromString(foodId);
    if (!m_with.objects || id.isNull()) {
        done(std::nullopt);
        return;
    }
    m_with.objects->deleteObject(
        FoodActionsFirebase::photoPath(id), [done](const std::optional<ObjectStoreError> &error) {
            // A photo that is not there is as good as deleted.
            if (error && error->code != ObjectStoreError::Code::NotFound)
                done(tr("A food photo could not be deleted online: %1").arg(error->localizedDescription));
            else
                done(std::nullopt);
        });
}

void AccountDeletion::deleteDocument(const QStringList &path, StepDone done)
{
    const DocumentPath document = pathOf(path);
    if (!m_with.documents || !document.isDocument()) {
        done(std::nullopt);
        return;
    }
    const bool isFood = path.size() > 2;
    m_with.documents->deleteDocument(document, [done, isFood](const std::optional<DocumentError> &error) {
        if (!error)
            done(std::nullopt);
        else if (isFood)
            done(tr("A food entry could not be deleted online: %1").arg(error->localizedDescription));
        else
            done(tr("Your online profile could not be deleted: %1").arg(error->localizedDescription));
    });
}

// --- This device --------------------------------------------------------------------

void AccountDeletion::signOut(StepDone done)
{
    if (!m_with.auth) {
        done(std::nullopt);
        return;
    }
    // From the sign-out on the deletion cannot stop for the account: its work ends, what
    // it held back finds it ended, and its data on this device goes.
    const std::optional<AuthError> error = m_with.auth->endAccount(
        AccountEnding::Kind::deletion, [self = QPointer(this), done](const std::optional<QString> &failure) {
            if (!self)
                return;
            self->m_signedOut = true;
            done(failure);
        });
    if (error)
        done(tr("You could not be signed out: %1").arg(error->localizedDescription));
}
