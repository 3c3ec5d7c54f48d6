#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// A failure of the object store.
struct ObjectStoreError
{
    enum class Code { InvalidPath, NotFound, Unavailable };
    Code code = Code::Unavailable;
    QString localizedDescription;
};

// The object store: bytes by path ("food_images/<ID>"). Each segment of a path must be a
// bare name (no empty segment, ".", ".." or backslash). The embedded default keeps one
// file per object under the data root (objects/). Completions run later, on the main
// thread.
class ObjectStore : public QObject
{
    Q_OBJECT
public:
    using Completion = std::function<void(const std::optional<ObjectStoreError> &)>;

    explicit ObjectStore(QObject *parent = nullptr);

    static bool isValidPath(const QString &path);

    // Stores bytes at path, replacing an object already there.
    virtual void putData(const QString &path, const QByteArray &bytes, Completion completion = {});
    // Removes the object; an object that does not exist fails with NotFound.
    virtual void deleteObject(const QString &path, Completion completion = {});

    // The local file of the object at path (empty for an invalid path); for previews
    // and tests of the embedded store.
    static QString localFilePath(const QString &path);

    static ObjectStore &shared();

protected:
    void deliver(std::function<void()> work);
};
