#include "store/UnkeptMeals.h"

#include "store/StoreLog.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QStringList>

namespace {

// The most the note is read of: a few hundred meals.
constexpr qint64 kUnkeptNoteMaxBytes = 64 * 1024;

QString unkeptNotePath(const QString &storePath)
{
    return storePath + QStringLiteral("-unkept");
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
    const QJsonObject meal { { QStringLiteral("name"), name },
        { QStringLiteral("date"), date.toUTC().toString(Qt::ISODate) } };
    file.write(QJsonDocument(meal).toJson(QJsonDocument::Compact) + '\n');
    file.flush();
}

QString UnkeptMeals::take(const QString &storePath)
{
    if (inMemory(storePath))
        return {};
    QFile file(unkeptNotePath(storePath));
    if (!QFileInfo(file.fileName()).isFile() || !file.open(QIODevice::ReadOnly))
        return {};
    const QList<QByteArray> lines = file.read(kUnkeptNoteMaxBytes).split('\n');
    file.close();
    file.remove();
    QStringList meals;
    for (const QByteArray &line : lines) {
        const QJsonObject meal = QJsonDocument::fromJson(line).object();
        const QString name = meal.value(QStringLiteral("name")).toString().trimmed();
        const QDateTime date
            = QDateTime::fromString(meal.value(QStringLiteral("date")).toString(), Qt::ISODate);
        if (name.isEmpty() && !date.isValid())
            continue;
        QString said = name.isEmpty() ? QStringLiteral("A meal") : QStringLiteral("“%1”").arg(name);
        if (date.isValid())
            said += QStringLiteral(", logged for ")
                + QLocale().toString(date.toLocalTime(), QLocale::ShortFormat);
        meals.append(said);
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
