/*
 * Keeps each object as one file below the data root, its path there being the object's own path.
 * Writing and deleting share one course: localFilePath turns the path into a file name, or into an
 * empty string for a bad path, the file work runs before the call returns, and the outcome, an
 * error or nothing, is queued through deliver for the completion, if one was given.
 */
#include "platform/ObjectStore.h"

#include "platform/FileWriting.h"
#include "platform/Sandbox.h"
#include "platform/Shared.h"

#include <QFile>
#include <QFileInfo>

ObjectStore::ObjectStore(QObject *parent)
    : QObject(parent)
{
}

ObjectStore &ObjectStore::shared()
{
    return Shared<ObjectStore>::get();
}

bool ObjectStore::isValidPath(const QString &path)
{
    // split keeps empty parts, so "", "/a" and "a//b" each yield an empty segment, which is not a
    // bare name.
    const QStringList segments = path.split(QLatin1Char('/'));
    for (const QString &segment : segments) {
        if (!Sandbox::isBareFileName(segment))
            return false;
    }
    return true;
}

QString ObjectStore::localFilePath(const QString &path)
{
    if (!isValidPath(path))
        return {};
    return Sandbox::dataRoot() + QStringLiteral("/objects/") + path;
}

void ObjectStore::deliver(std::function<void()> work)
{
    // Queued even on the same thread, so the completion never runs inside the caller's own call;
    // work still queued when the store is destroyed is dropped.
    QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection);
}

void ObjectStore::putData(const QString &path, const QByteArray &bytes, Completion completion)
{
    std::optional<ObjectStoreError> error;
    const QString file = localFilePath(path);
    if (file.isEmpty()) {
        error = ObjectStoreError { ObjectStoreError::Code::InvalidPath,
            QStringLiteral("The object path is not valid.") };
    } else {
        if (!Sandbox::ensureDirectory(QFileInfo(file).absolutePath())) {
            error = ObjectStoreError { ObjectStoreError::Code::Unavailable,
                QStringLiteral("The object's folder could not be made.") };
        } else if (const std::optional<FileWriteError> failure = FileWriting::replaceFile(file, bytes)) {
            error = ObjectStoreError { ObjectStoreError::Code::Unavailable,
                QStringLiteral("The object could not be written: ") + failure->reason };
        }
    }
    if (completion)
        deliver([completion = std::move(completion), error] { completion(error); });
}

void ObjectStore::deleteObject(const QString &path, Completion completion)
{
    std::optional<ObjectStoreError> error;
    const QString file = localFilePath(path);
    if (file.isEmpty()) {
        error = ObjectStoreError { ObjectStoreError::Code::InvalidPath,
            QStringLiteral("The object path is not valid.") };
    } else if (!QFileInfo(file).isFile()) {
        // A folder counts as not found too: "food_images" alone names a directory, which isFile
        // refuses, so it never reaches remove.
        error = ObjectStoreError { ObjectStoreError::Code::NotFound,
            QStringLiteral("Object %1 does not exist.").arg(path) };
    } else {
        QFile f(file);
        if (!f.remove())
            error = ObjectStoreError { ObjectStoreError::Code::Unavailable, f.errorString() };
    }
    if (completion)
        deliver([completion = std::move(completion), error] { completion(error); });
}
