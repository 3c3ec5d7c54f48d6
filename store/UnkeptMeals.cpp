#include "store/UnkeptMeals.h"

#include "platform/FileWriting.h"
#include "store/StoreLog.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QRandomGenerator>
#include <QStringList>

namespace {

// The most the note is read of: a few hundred meals.
constexpr qint64 kUnkeptNoteMaxBytes = 64 * 1024;

// The most the record of meals being saved is read of.
constexpr qint64 kSavingRecordMaxBytes = 1 << 20;

QString unkeptNotePath(const QString &storePath)
{
    return storePath + QStringLiteral("-unkept");
}

QString savingRecordPath(const QString &storePath)
{
    return storePath + QStringLiteral("-saving");
}

// The meals being saved, per store, as the record on the disk holds them: a save that
// ends without one recorded writes nothing.
QHash<QString, QJsonArray> &recorded()
{
    static QHash<QString, QJsonArray> meals;
    return meals;
}

// The meals of an account the last run left recorded, per store, until the account signed
// in at this start is known: the record on the disk keeps them beside this run's own.
QHash<QString, QJsonArray> &waiting()
{
    static QHash<QString, QJsonArray> meals;
    return meals;
}

QString ownerHash(const QByteArray &salt, const QString &account)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(salt + account.toUtf8(), QCryptographicHash::Sha256).toHex());
}

// The meal marked as the account's: a salt of its own and the hash of the account's id
// with it, which tells the account when it is asked about and names it to nobody.
QJsonObject ownedBy(QJsonObject meal, const UnkeptMeals::Owner &owner)
{
    if (!owner || owner->isEmpty())
        return meal;
    QByteArray salt(16, '\0');
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()), salt.size() / 4);
    meal.insert(QStringLiteral("salt"), QString::fromLatin1(salt.toBase64()));
    meal.insert(QStringLiteral("owner"), ownerHash(salt, *owner));
    return meal;
}

bool ofAnAccount(const QJsonObject &meal)
{
    return meal.contains(QStringLiteral("owner"));
}

bool isOf(const QJsonObject &meal, const UnkeptMeals::Owner &account)
{
    if (!ofAnAccount(meal))
        return true;
    if (!account || account->isEmpty())
        return false;
    const QByteArray salt = QByteArray::fromBase64(meal.value(QStringLiteral("salt")).toString().toLatin1());
    return meal.value(QStringLiteral("owner")).toString() == ownerHash(salt, *account);
}

int indexOf(const QJsonArray &meals, const QString &id)
{
    for (int i = 0; i < meals.size(); ++i)
        if (meals.at(i).toObject().value(QStringLiteral("id")).toString() == id)
            return i;
    return -1;
}

void writeRecord(const QString &storePath)
{
    QJsonArray meals = waiting().value(storePath);
    for (const QJsonValue &meal : recorded().value(storePath))
        meals.append(meal);
    const QString path = savingRecordPath(storePath);
    if (meals.isEmpty()) {
        QFile::remove(path);
        return;
    }
    if (const std::optional<FileWriteError> failure
        = FileWriting::replaceFile(path, QJsonDocument(meals).toJson(QJsonDocument::Compact)))
        qCWarning(lcStore).noquote() << QStringLiteral("The meals being saved could not be recorded: ")
                + failure->reason;
}

// The meal as a person reads it in the notice: its name and the time it was logged for.
QString said(const QJsonObject &meal)
{
    const QString name = meal.value(QStringLiteral("name")).toString().trimmed();
    const QDateTime date = QDateTime::fromString(meal.value(QStringLiteral("date")).toString(), Qt::ISODate);
    if (name.isEmpty() && !date.isValid())
        return {};
    QString text = name.isEmpty() ? QStringLiteral("A meal") : QStringLiteral("“%1”").arg(name);
    if (date.isValid())
        text
            += QStringLiteral(", logged for ") + QLocale().toString(date.toLocalTime(), QLocale::ShortFormat);
    return text;
}

QJsonObject mealObject(const QString &name, const QDateTime &date)
{
    return { { QStringLiteral("name"), name },
        { QStringLiteral("date"), date.toUTC().toString(Qt::ISODate) } };
}

bool inMemory(const QString &storePath)
{
    return storePath.isEmpty() || storePath == QLatin1String(":memory:");
}

// Adds an entry to the store's record under its id, once: a second note of the same id
// leaves the first as it was.
void recordOnce(const QString &storePath, const QUuid &id, QJsonObject entry)
{
    if (inMemory(storePath))
        return;
    QJsonArray &entries = recorded()[storePath];
    const QString key = id.toString(QUuid::WithoutBraces);
    if (indexOf(entries, key) >= 0)
        return;
    entry.insert(QStringLiteral("id"), key);
    entries.append(entry);
    writeRecord(storePath);
}

bool isCorrection(const QJsonObject &record)
{
    return record.value(QStringLiteral("kind")).toString() == QLatin1String("correction");
}

// What the record is about, in the log: a meal, or the correction of one.
QString whatIsRecorded(const QJsonObject &record)
{
    return isCorrection(record) ? QStringLiteral("A correction") : QStringLiteral("A meal");
}

// A meal or a correction of an account that ended before the last run did: given up for
// it, as the end gives up the account's saves, and said in the log without its name.
void giveUp(const QJsonObject &meal)
{
    qCInfo(lcStore).noquote() << QStringLiteral(
        "%1 being saved when the app last ended was given up: its account had "
        "ended (logged for %2)")
                                     .arg(
                                         whatIsRecorded(meal), meal.value(QStringLiteral("date")).toString());
}

// Whether what the record is about was lost: a meal whose row is not there, a correction
// whose food's row is there and does not hold it (a food deleted since has nothing to
// correct). Without a way to look, it was.
bool unkept(const QJsonObject &record, const UnkeptMeals::Stored &stored)
{
    if (isCorrection(record)) {
        const QUuid food(record.value(QStringLiteral("food")).toString());
        if (food.isNull() || !stored)
            return true;
        const std::optional<QJsonObject> row = stored(food);
        if (!row)
            return false;
        const QJsonObject holds = record.value(QStringLiteral("holds")).toObject();
        for (auto it = holds.constBegin(); it != holds.constEnd(); ++it)
            if (row->value(it.key()) != it.value())
                return true;
        return false;
    }
    const QUuid id(record.value(QStringLiteral("id")).toString());
    return id.isNull() || !stored || !stored(id);
}

// The note's lines as meals.
QList<QJsonObject> readNote(const QString &storePath)
{
    QList<QJsonObject> meals;
    QFile file(unkeptNotePath(storePath));
    if (!QFileInfo(file.fileName()).isFile() || !file.open(QIODevice::ReadOnly))
        return meals;
    const QList<QByteArray> lines = file.read(kUnkeptNoteMaxBytes).split('\n');
    file.close();
    for (const QByteArray &line : lines)
        if (const QJsonObject meal = QJsonDocument::fromJson(line).object(); !meal.isEmpty())
            meals.append(meal);
    return meals;
}

// The note holds the meals given; it goes when there are none.
void rewriteNote(const QString &storePath, const QList<QJsonObject> &meals)
{
    const QString path = unkeptNotePath(storePath);
    if (meals.isEmpty()) {
        QFile::remove(path);
        return;
    }
    QByteArray lines;
    for (const QJsonObject &meal : meals)
        lines += QJsonDocument(meal).toJson(QJsonDocument::Compact) + '\n';
    if (const std::optional<FileWriteError> failure = FileWriting::replaceFile(path, lines))
        qCWarning(lcStore).noquote() << QStringLiteral("The meals not kept could not be noted: ")
                + failure->reason;
}

// What the person is told of: the meals not kept, and the corrections not kept.
struct Told
{
    QStringList meals;
    QStringList corrections;
};

QString toldOfMeals(const QStringList &meals)
{
    if (meals.isEmpty())
        return {};
    return (meals.size() == 1 ? QStringLiteral("When Brivo last stopped, it could not finish saving a meal, "
                                               "so it was not kept:\n")
                              : QStringLiteral("When Brivo last stopped, it could not finish saving %1 "
                                               "meals, so they were not kept:\n")
                                    .arg(meals.size()))
        + meals.join(QLatin1Char('\n'))
        + (meals.size() == 1 ? QStringLiteral("\n\nLog it again to have it in your day.")
                             : QStringLiteral("\n\nLog them again to have them in your day."));
}

QString toldOfCorrections(QStringList corrections)
{
    // Two corrections of one food cut short alike are one thing to do again.
    corrections.removeDuplicates();
    if (corrections.isEmpty())
        return {};
    return (corrections.size() == 1
                   ? QStringLiteral("When Brivo last stopped, it could not finish saving a correction, so "
                                    "the food keeps its earlier results:\n")
                   : QStringLiteral("When Brivo last stopped, it could not finish saving %1 corrections, so "
                                    "the foods keep their earlier results:\n")
                         .arg(corrections.size()))
        + corrections.join(QLatin1Char('\n'))
        + (corrections.size() == 1 ? QStringLiteral("\n\nFix its results again to correct it.")
                                   : QStringLiteral("\n\nFix their results again to correct them."));
}

QString told(const Told &tell)
{
    QStringList parts;
    for (const QString &part : { toldOfMeals(tell.meals), toldOfCorrections(tell.corrections) })
        if (!part.isEmpty())
            parts.append(part);
    return parts.join(QStringLiteral("\n\n"));
}

// A meal recorded as being saved: told, unless its row is there after all; a correction:
// told when its food's row is there without it.
void tellRecorded(const QJsonObject &meal, const UnkeptMeals::Stored &stored, Told &tell)
{
    if (!unkept(meal, stored))
        return; // its row was written: the process ended before the record went
    if (const QString text = said(meal); !text.isEmpty()) {
        qCInfo(lcStore).noquote() << QStringLiteral("%1 being saved when the app last ended was "
                                                    "not kept (logged for %2)")
                                         .arg(whatIsRecorded(meal),
                                             meal.value(QStringLiteral("date")).toString());
        (isCorrection(meal) ? tell.corrections : tell.meals).append(text);
    }
}

} // namespace

void UnkeptMeals::note(
    const QString &storePath, const QString &name, const QDateTime &date, const Owner &owner)
{
    qCInfo(lcStore).noquote()
        << QStringLiteral("A meal being saved was not kept (logged for %1)").arg(date.toString(Qt::ISODate));
    if (inMemory(storePath))
        return;
    // One line of JSON per meal, appended: the app is stopping, and nothing is read back.
    QFile file(unkeptNotePath(storePath));
    if (!file.open(QIODevice::Append | QIODevice::WriteOnly))
        return;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QJsonObject meal = ownedBy(mealObject(name, date), owner);
    file.write(QJsonDocument(meal).toJson(QJsonDocument::Compact) + '\n');
    file.flush();
}

void UnkeptMeals::saving(
    const QString &storePath, const QUuid &id, const QString &name, const QDateTime &date, const Owner &owner)
{
    recordOnce(storePath, id, ownedBy(mealObject(name, date), owner));
}

void UnkeptMeals::correcting(const QString &storePath, const QUuid &id, const QUuid &food,
    const QString &name, const QDateTime &date, const QJsonObject &holds, const Owner &owner)
{
    QJsonObject correction = ownedBy(mealObject(name, date), owner);
    correction.insert(QStringLiteral("kind"), QStringLiteral("correction"));
    correction.insert(QStringLiteral("food"), food.toString(QUuid::WithoutBraces));
    correction.insert(QStringLiteral("holds"), holds);
    recordOnce(storePath, id, correction);
}

void UnkeptMeals::saved(const QString &storePath, const QUuid &id)
{
    const auto it = recorded().find(storePath);
    if (it == recorded().end())
        return;
    const int at = indexOf(*it, id.toString(QUuid::WithoutBraces));
    if (at < 0)
        return;
    it->removeAt(at);
    if (it->isEmpty())
        recorded().erase(it);
    writeRecord(storePath);
}

QString UnkeptMeals::take(const QString &storePath, const Stored &stored)
{
    if (inMemory(storePath))
        return {};
    recorded().remove(storePath);
    waiting().remove(storePath);
    Told tell;
    // The note: the meals of no account are told now, those of an account wait in it.
    QList<QJsonObject> ofAccounts;
    for (const QJsonObject &meal : readNote(storePath)) {
        if (ofAnAccount(meal))
            ofAccounts.append(meal);
        else if (const QString text = said(meal); !text.isEmpty())
            tell.meals.append(text);
    }
    rewriteNote(storePath, ofAccounts);
    const QString recordPath = savingRecordPath(storePath);
    if (QFileInfo(recordPath).isFile()) {
        QFile record(recordPath);
        QJsonParseError error {};
        const bool opened = record.open(QIODevice::ReadOnly);
        const bool tooLarge = opened && record.size() > kSavingRecordMaxBytes;
        const QJsonDocument document = opened && !tooLarge
            ? QJsonDocument::fromJson(record.read(kSavingRecordMaxBytes), &error)
            : QJsonDocument();
        record.close();
        if (!opened || tooLarge || error.error != QJsonParseError::NoError || !document.isArray()) {
            // What it held cannot be told, nor thrown away unseen.
            const QString kept = FileWriting::keepAside(recordPath);
            qCWarning(lcStore).noquote()
                << QStringLiteral("The record of meals being saved could not be read; it is kept as %1")
                       .arg(kept.isEmpty() ? recordPath : kept);
            tell.meals.append(QStringLiteral("Meals that were being saved (their record could not be read)"));
        } else {
            QJsonArray ofAccount;
            for (const QJsonValue &value : document.array()) {
                const QJsonObject meal = value.toObject();
                if (ofAnAccount(meal))
                    ofAccount.append(meal);
                else
                    tellRecorded(meal, stored, tell);
            }
            if (!ofAccount.isEmpty())
                waiting().insert(storePath, ofAccount);
            writeRecord(storePath);
        }
    }
    return told(tell);
}

QString UnkeptMeals::takeFor(const QString &storePath, const Owner &signedIn, const Stored &stored)
{
    if (inMemory(storePath))
        return {};
    Told tell;
    for (const QJsonObject &meal : readNote(storePath)) {
        if (!isOf(meal, signedIn))
            giveUp(meal);
        else if (const QString text = said(meal); !text.isEmpty())
            tell.meals.append(text);
    }
    QFile::remove(unkeptNotePath(storePath));
    for (const QJsonValue &value : waiting().take(storePath)) {
        const QJsonObject meal = value.toObject();
        if (isOf(meal, signedIn))
            tellRecorded(meal, stored, tell);
        else if (unkept(meal, stored))
            giveUp(meal);
    }
    writeRecord(storePath);
    return told(tell);
}

void UnkeptMeals::forgetAll(const QString &storePath)
{
    if (inMemory(storePath))
        return;
    recorded().remove(storePath);
    waiting().remove(storePath);
    QFile::remove(unkeptNotePath(storePath));
    QFile::remove(savingRecordPath(storePath));
}
