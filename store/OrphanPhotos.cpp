#include "store/OrphanPhotos.h"

#include "platform/AsyncWork.h"
#include "store/Entities.h"
#include "store/StoreLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <sqlite3.h>

#include <optional>

namespace {

// Every photo name a row holds, in lower case; none when the store cannot be read.
std::optional<QSet<QString>> namedPhotos(const QString &storePath)
{
    sqlite3 *connection = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(storePath).constData(), &connection,
            SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr)
        != SQLITE_OK) {
        sqlite3_close(connection);
        return std::nullopt;
    }
    sqlite3_busy_timeout(connection, 5000);
    const QString sql
        = QStringLiteral("SELECT \"image\" FROM \"%1\" WHERE \"image\" IS NOT NULL "
                         "UNION SELECT \"image\" FROM \"%2\" WHERE \"image\" IS NOT NULL")
              .arg(FoodEntity::entityDescription().name, SavedFoodEntity::entityDescription().name);
    sqlite3_stmt *statement = nullptr;
    std::optional<QSet<QString>> names;
    if (sqlite3_prepare16_v2(connection, sql.utf16(), -1, &statement, nullptr) == SQLITE_OK) {
        QSet<QString> found;
        int code = SQLITE_ROW;
        while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, 0));
            if (text)
                found.insert(QString::fromUtf8(text, sqlite3_column_bytes(statement, 0)).toLower());
        }
        if (code == SQLITE_DONE)
            names = std::move(found);
    }
    sqlite3_finalize(statement);
    sqlite3_close(connection);
    return names;
}

} // namespace

QStringList OrphanPhotos::remove(
    const QString &storePath, const QString &folder, const QDateTime &writtenBefore)
{
    // The folder first, then the rows: a row committed meanwhile is seen, and a file the
    // listing missed is simply left for the next start.
    static const QString photoFile
        = QStringLiteral("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\.png");
    static const QRegularExpression photoName(
        QStringLiteral("^") + photoFile + QStringLiteral("$"), QRegularExpression::CaseInsensitiveOption);
    // What the photo writer (FileWriting::replaceFile) writes a photo to before it renames
    // it into place: a kill between the two leaves it, whole picture and all, for good.
    static const QRegularExpression unfinishedName(
        QStringLiteral("^\\.") + photoFile + QStringLiteral("\\.[0-9a-z]{1,13}\\.tmp$"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList candidates;
    QStringList unfinished;
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo &file : files) {
        if (file.lastModified() >= writtenBefore)
            continue;
        if (photoName.match(file.fileName()).hasMatch())
            candidates.append(file.fileName());
        else if (unfinishedName.match(file.fileName()).hasMatch())
            unfinished.append(file.fileName());
    }
    QStringList removed;
    // An unfinished photo is never a food's, whatever the store holds.
    for (const QString &name : std::as_const(unfinished)) {
        if (QFile::remove(QDir(folder).filePath(name)))
            removed.append(name);
    }
    const std::optional<QSet<QString>> named
        = candidates.isEmpty() ? std::optional<QSet<QString>>() : namedPhotos(storePath);
    if (named) {
        for (const QString &name : std::as_const(candidates)) {
            if (!named->contains(name.toLower()) && QFile::remove(QDir(folder).filePath(name)))
                removed.append(name);
        }
    }
    if (!removed.isEmpty())
        qCInfo(lcStore).noquote()
            << QStringLiteral("Removed %1 photo files that no food names").arg(removed.size());
    return removed;
}

QFuture<QStringList> OrphanPhotos::removeInBackground(
    AsyncWork &work, const QString &storePath, const QString &folder, const QDateTime &writtenBefore)
{
    return work.run([storePath, folder, writtenBefore] { return remove(storePath, folder, writtenBefore); });
}
