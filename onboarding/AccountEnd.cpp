#include "onboarding/AccountEnd.h"

#include "onboarding/AccountDeletion.h"
#include "platform/AsyncWork.h"
#include "platform/AuthClient.h"
#include "platform/FileWriting.h"
#include "services/Preferences.h"
#include "store/Entities.h"
#include "store/Persistence.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QUuid>

namespace {

// The most of the record that is read: it is a few lines.
constexpr qint64 kRecordMaxBytes = 4096;

QString kindName(AccountEnding::Kind kind)
{
    return kind == AccountEnding::Kind::deletion ? QStringLiteral("deletion") : QStringLiteral("sign-out");
}

QString stageName(AccountEnding::Stage stage)
{
    return stage == AccountEnding::Stage::online ? QStringLiteral("online") : QStringLiteral("local");
}

// The account is kept as a salted hash: the record tells whether the account signed in at
// a start is the one whose end it records, and names it to nobody.
QString accountHash(const QByteArray &salt, const QString &account)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(salt + account.toUtf8(), QCryptographicHash::Sha256).toHex());
}

struct Record
{
    AccountEnding::Kind kind = AccountEnding::Kind::signOut;
    AccountEnding::Stage stage = AccountEnding::Stage::local;
    QByteArray salt;
    QString account;

    bool isOf(const QString &uid) const { return !uid.isEmpty() && accountHash(salt, uid) == account; }
};

enum class Read { none, record, unreadable };

// Something at the path that is not a plain file (a folder, a pipe, a link) was never
// written by the app: it is read as unreadable, set aside, and blocks no later end.
bool isPlainFile(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && !info.isSymLink();
}

bool isThere(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

Read readRecord(const QString &path, Record &record)
{
    if (!isThere(path))
        return Read::none;
    if (!isPlainFile(path))
        return Read::unreadable;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kRecordMaxBytes)
        return Read::unreadable;
    QJsonParseError error {};
    const QJsonObject object = QJsonDocument::fromJson(file.read(kRecordMaxBytes), &error).object();
    const QString kind = object.value(QStringLiteral("kind")).toString();
    const QString stage = object.value(QStringLiteral("stage")).toString();
    if (error.error != QJsonParseError::NoError
        || (kind != kindName(AccountEnding::Kind::signOut) && kind != kindName(AccountEnding::Kind::deletion))
        || (stage != stageName(AccountEnding::Stage::online)
            && stage != stageName(AccountEnding::Stage::local)))
        return Read::unreadable;
    record.kind = kind == kindName(AccountEnding::Kind::deletion) ? AccountEnding::Kind::deletion
                                                                  : AccountEnding::Kind::signOut;
    record.stage = stage == stageName(AccountEnding::Stage::online) ? AccountEnding::Stage::online
                                                                    : AccountEnding::Stage::local;
    record.salt = QByteArray::fromBase64(object.value(QStringLiteral("salt")).toString().toLatin1());
    record.account = object.value(QStringLiteral("account")).toString();
    return Read::record;
}

// A photo file is named by its food's id; nothing else in the folder is touched.
bool isPhotoFileName(const QString &name)
{
    return name.endsWith(QLatin1String(".png")) && !QUuid::fromString(name.chopped(4)).isNull();
}

} // namespace

AccountEnd::AccountEnd(Collaborators collaborators, QObject *parent)
    : QObject(parent)
    , m_with(std::move(collaborators))
{
}

AccountEnd::~AccountEnd() = default;

void AccountEnd::reached(const char *step)
{
    qInfo().noquote() << QStringLiteral("Account end: ") + QLatin1String(step);
}

std::optional<QString> AccountEnd::record(Kind kind, const QString &account, Stage stage)
{
    if (m_with.recordPath.isEmpty())
        return std::nullopt;
    // Whatever stands in the record's place and is not one is moved out of its way first.
    if (isThere(m_with.recordPath) && !isPlainFile(m_with.recordPath))
        setAside(QStringLiteral("is not a file"));
    QByteArray salt(16, '\0');
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()), salt.size() / 4);
    const QJsonObject record { { QStringLiteral("kind"), kindName(kind) },
        { QStringLiteral("stage"), stageName(stage) },
        { QStringLiteral("salt"), QString::fromLatin1(salt.toBase64()) },
        { QStringLiteral("account"), accountHash(salt, account) } };
    if (const std::optional<FileWriteError> failure
        = FileWriting::replaceFile(m_with.recordPath, QJsonDocument(record).toJson(QJsonDocument::Compact))) {
        qWarning().noquote() << QStringLiteral("The account's end could not be recorded: ") + failure->reason;
        return tr(
            "Brivo could not note on this device that your account is ending (%1), so nothing was changed.")
            .arg(failure->reason);
    }
    reached(stage == Stage::online ? "deletion recorded" : "sign-out recorded");
    emit recordChanged();
    return std::nullopt;
}

std::optional<QString> AccountEnd::forget()
{
    if (m_with.recordPath.isEmpty() || !isThere(m_with.recordPath))
        return std::nullopt;
    QFile record(m_with.recordPath);
    if (!record.remove()) {
        qWarning().noquote() << QStringLiteral("The record of an account's end could not be removed: ")
                + record.errorString();
        return tr("The note of your account's end on this device could not be deleted: %1")
            .arg(record.errorString());
    }
    reached("record removed");
    emit recordChanged();
    return std::nullopt;
}

bool AccountEnd::recorded() const
{
    return !m_with.recordPath.isEmpty() && isThere(m_with.recordPath);
}

void AccountEnd::setAside(const QString &why)
{
    const QString kept = FileWriting::keepAside(m_with.recordPath);
    qWarning().noquote() << QStringLiteral("The record of an account's end %1; it is kept as %2")
                                .arg(why, kept.isEmpty() ? m_with.recordPath : kept);
}

void AccountEnd::removeLocalData(Kind kind, Done done)
{
    reached("signed out");
    const quint64 removal = ++m_removal;
    m_pendingKind = kind;
    m_pendingDone = std::move(done);
    if (!m_with.work) {
        finishNow();
        return;
    }
    // What the account had under way ends first (a photo written for a row that is not
    // stored now goes again), and only then its data: nothing of it lands afterwards.
    m_with.work->settleThen(QDeadlineTimer(m_with.work->endWait()), this, [this, removal](bool) {
        if (removal == m_removal)
            finishNow();
    });
}

void AccountEnd::finishNow()
{
    if (!m_pendingKind)
        return;
    reached("work settled");
    const Kind kind = *std::exchange(m_pendingKind, std::nullopt);
    const Done done = std::exchange(m_pendingDone, {});
    const std::optional<QString> failure = removeNow(kind);
    if (done)
        done(failure);
}

std::optional<QString> AccountEnd::removeNow(Kind kind)
{
    // The names the rows give their photos, read before the rows go: a photo of another
    // name is found only through them.
    QSet<QString> photos;
    if (PersistenceController *store = m_with.store) {
        try {
            for (const auto &food : store->viewContext().fetch<FoodEntity>(FoodEntity::fetchRequest()))
                if (food->image)
                    photos.insert(*food->image);
            for (const auto &saved :
                store->viewContext().fetch<SavedFoodEntity>(SavedFoodEntity::fetchRequest()))
                if (saved->image)
                    photos.insert(*saved->image);
        } catch (const std::exception &) {
            // The rows cannot be read: the wipe below says so.
        }
        QString why;
        if (!store->deleteAll(&why))
            return tr("The food log on this device could not be deleted: %1").arg(why);
    }
    reached("rows wiped");
    if (!m_with.photosDirectory.isEmpty()) {
        const QDir dir(m_with.photosDirectory);
        // What a photo's write left unfinished is named after the photo.
        static const QRegularExpression unfinished(QStringLiteral("^\\.(.+)\\.[0-9a-z]{1,13}\\.tmp$"));
        for (const QString &name :
            dir.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
            const QRegularExpressionMatch match = unfinished.match(name);
            if (isPhotoFileName(name) || (match.hasMatch() && isPhotoFileName(match.captured(1))))
                photos.insert(name);
        }
        qsizetype failed = 0;
        QString why;
        QStringList names(photos.cbegin(), photos.cend());
        names.sort();
        for (const QString &name : std::as_const(names)) {
            // Only a bare file name names a photo; anything else never was one.
            if (name.isEmpty() || QFileInfo(name).fileName() != name || name == QLatin1String(".")
                || name == QLatin1String(".."))
                continue;
            const QString path = dir.filePath(name);
            const QFileInfo entry(path);
            if (!entry.exists() && !entry.isSymLink())
                continue;
            // The app writes its photos as plain files: a folder or a pipe of a photo's name
            // is someone else's, and stays where it is.
            if (!entry.isFile() && !entry.isSymLink()) {
                qWarning().noquote()
                    << QStringLiteral("Left %1 in the photo folder: it is not a photo file").arg(name);
                continue;
            }
            QFile photo(path);
            if (!photo.remove()) {
                ++failed;
                why = photo.errorString();
            }
        }
        if (failed == 1)
            return tr("1 food photo on this device could not be deleted: %1").arg(why);
        if (failed > 1)
            return tr("%1 food photos on this device could not be deleted: %2").arg(failed).arg(why);
    }
    reached("photos removed");
    if (QString why; m_with.store && !m_with.store->removeSideNotes(&why))
        return tr("The notes of meals being saved on this device could not be deleted: %1").arg(why);
    reached("side notes removed");
    if (kind == Kind::deletion) {
        // The reminders and the notification answer are the deleted user's too.
        if (m_with.forgetSettings)
            m_with.forgetSettings();
        if (m_with.preferences && !m_with.preferences->removeValues(AccountDeletion::profileProperties()))
            return tr("Your profile settings on this device could not be deleted: %1")
                .arg(m_with.preferences->unsavedReason().value_or(tr("they could not be written")));
        reached("preferences reset");
    }
    return std::nullopt;
}

AccountEnd::AtStart AccountEnd::finishRecorded(Kind kind)
{
    std::optional<QString> failure = removeNow(kind);
    // Signed out either way: nothing of the account shows as if it were still there, and
    // the screens are those of an end.
    if (m_with.preferences && m_with.preferences->onboarded())
        m_with.preferences->setOnboarded(false);
    if (!failure)
        failure = forget();
    if (failure) {
        // The record stays: the next start, a retry or the next sign-in tries again, and no
        // account begins before.
        qWarning().noquote() << QStringLiteral("An account's end could not be finished: ") + *failure;
        m_failure = *failure;
        m_failedKind = kind;
        return AtStart::unfinished;
    }
    m_failure.clear();
    return AtStart::finished;
}

bool AccountEnd::logsLeftBehind() const
{
    if (!m_with.store || !m_with.preferences || m_with.preferences->onboarded())
        return false;
    try {
        ManagedObjectContext &rows = m_with.store->viewContext();
        return rows.count(FoodEntity::fetchRequest()) > 0 || rows.count(SavedFoodEntity::fetchRequest()) > 0
            || rows.count(ExerciseEntity::fetchRequest()) > 0;
    } catch (const std::exception &) {
        return false;
    }
}

AccountEnd::AtStart AccountEnd::finishAtStart(AuthClient &auth)
{
    if (m_with.recordPath.isEmpty())
        return AtStart::nothing;
    // A write of the record a kill cut short is not the record.
    for (const QString &name : FileWriting::removeUnfinished(m_with.recordPath))
        qInfo().noquote() << QStringLiteral("Removed %1, a write that did not finish").arg(name);
    const std::optional<AuthUser> signedIn = auth.currentUser();
    Record record;
    switch (readRecord(m_with.recordPath, record)) {
    case Read::none:
        // An earlier version signed out before it removed the data: a kill in between left
        // nobody signed in beside the account's logs. That sign-out is finished now.
        if (!signedIn && auth.signedInBefore() && logsLeftBehind()) {
            qInfo().noquote() << "Account end: found a sign-out left unfinished, with no record";
            if (const std::optional<QString> why = this->record(Kind::signOut, QString(), Stage::local)) {
                m_failure = *why;
                m_failedKind = Kind::signOut;
                return AtStart::unfinished;
            }
            return finishRecorded(Kind::signOut);
        }
        return AtStart::nothing;
    case Read::unreadable:
        // Whose end it was cannot be told, nor the record thrown away unseen.
        setAside(QStringLiteral("could not be read"));
        return AtStart::setAside;
    case Read::record:
        break;
    }
    // Another account signed in since: its data is never touched for an end of another.
    if (signedIn && !record.isOf(signedIn->uid)) {
        setAside(QStringLiteral("is of another account than the one signed in"));
        return AtStart::setAside;
    }
    qInfo().noquote() << QStringLiteral("Account end: found a %1 under way (%2)")
                             .arg(kindName(record.kind), stageName(record.stage));
    if (signedIn && record.kind == Kind::deletion && record.stage == Stage::online)
        return AtStart::deletionUnderWay;
    if (signedIn) {
        if (const std::optional<AuthError> error = auth.signOut()) {
            qWarning().noquote() << QStringLiteral("The account could not be signed out: ")
                    + error->localizedDescription;
            // A deletion is told, with its retry; a sign-out is tried again at the next start.
            return record.kind == Kind::deletion ? AtStart::deletionUnderWay : AtStart::signOutRefused;
        }
        reached("signed out");
    }
    return finishRecorded(record.kind);
}
