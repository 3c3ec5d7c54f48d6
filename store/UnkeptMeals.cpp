#include "store/UnkeptMeals.h"

#include "platform/FileWriting.h"
#include "store/StoreLog.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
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

int indexOf(const QJsonArray &meals, const QString &id)
{
    for (int i = 0; i < meals.size(); ++i)
        if (meals.at(i).toObject().value(QStringLiteral("id")).toString() == id)
            return i;
    return -1;
}

void writeRecord(const QString &storePath, const QJsonArray &meals)
{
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

} // namespace

void UnkeptMeals::note(const QString &storePath, const QString &name, const QDateTime &date)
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
    const QJsonObject meal = mealObject(name, date);
    file.write(QJsonDocument(meal).toJson(QJsonDocument::Compact) + '\n');
    file.flush();
}

void UnkeptMeals::saving(
    const QString &storePath, const QUuid &id, const QString &name, const QDateTime &date)
{
    if (inMemory(storePath))
        return;
    QJsonArray &meals = recorded()[storePath];
    const QString key = id.toString(QUuid::WithoutBraces);
    if (indexOf(meals, key) >= 0)
        return;
    QJsonObject meal = mealObject(name, date);
    meal.insert(QStringLiteral("id"), key);
    meals.append(meal);
    writeRecord(storePath, meals);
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
    writeRecord(storePath, *it);
    if (it->isEmpty())
        recorded().erase(it);
}

QString UnkeptMeals::take(const QString &storePath, const std::function<bool(const QUuid &)> &isStored)
{
    if (inMemory(storePath))
        return {};
    recorded().remove(storePath);
    QStringList meals;
    QFile file(unkeptNotePath(storePath));
    if (QFileInfo(file.fileName()).isFile() && file.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> lines = file.read(kUnkeptNoteMaxBytes).split('\n');
        file.close();
        file.remove();
        for (const QByteArray &line : lines)
            if (const QString meal = said(QJsonDocument::fromJson(line).object()); !meal.isEmpty())
                meals.append(meal);
    }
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
            meals.append(QStringLiteral("Meals that were being saved (their record could not be read)"));
        } else {
            for (const QJsonValue &value : document.array()) {
                const QJsonObject meal = value.toObject();
                const QUuid id(meal.value(QStringLiteral("id")).toString());
                if (!id.isNull() && isStored && isStored(id))
                    continue; // its row was written: the process ended before the record went
                if (const QString text = said(meal); !text.isEmpty()) {
                    qCInfo(lcStore).noquote()
                        << QStringLiteral("A meal being saved when the app last ended was "
                                          "not kept (logged for %1)")
                               .arg(meal.value(QStringLiteral("date")).toString());
                    meals.append(text);
                }
            }
            QFile::remove(recordPath);
        }
    }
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
