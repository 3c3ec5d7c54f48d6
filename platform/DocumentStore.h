#pragma once

#include "platform/Clock.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <optional>

// The path of a collection or a document: collection / document / collection / ...
// Every segment must be usable on its own: an empty segment, one holding "/" (or a
// backslash or NUL), "." and ".." make the path invalid, and an invalid path stays
// invalid however it is extended.
class DocumentPath
{
public:
    DocumentPath() = default;
    static DocumentPath root() { return DocumentPath(); }
    static bool isValidSegment(const QString &segment);

    // A collection under this document (or at the root).
    DocumentPath collection(const QString &name) const;
    // A document of this collection.
    DocumentPath document(const QString &id) const;

    bool isValid() const { return m_valid && !m_segments.isEmpty(); }
    bool isDocument() const { return isValid() && m_segments.size() % 2 == 0; }
    bool isCollection() const { return isValid() && m_segments.size() % 2 == 1; }
    QStringList segments() const { return m_segments; }
    // The last segment: a document's id or a collection's name.
    QString id() const { return m_segments.isEmpty() ? QString() : m_segments.last(); }
    QString toString() const { return m_segments.join(QLatin1Char('/')); }
    bool operator==(const DocumentPath &) const = default;

private:
    DocumentPath appended(const QString &segment) const;
    QStringList m_segments;
    bool m_valid = true;
};

// A failure of the document database.
struct DocumentError
{
    enum class Code { InvalidArgument, NotFound, Unavailable, Internal };
    Code code = Code::Internal;
    QString localizedDescription;
};

// A document as read: exists is false (and data empty) when there is none.
struct DocumentSnapshot
{
    DocumentPath path;
    bool exists = false;
    QVariantMap data;
    QString documentId() const { return path.id(); }
};

// Stands for "the time the database writes this", resolved when the document is written.
struct ServerTimestamp
{
    bool operator==(const ServerTimestamp &) const = default;
};
Q_DECLARE_METATYPE(ServerTimestamp)

// The document database. Field values are bool, whole numbers, double, QString,
// QDateTime (stored as a timestamp), null, QVariantMap and QVariantList, and
// serverTimestamp(). The embedded default keeps one JSON file per document under the
// data root (clouddb/). Every completion runs later, on the main thread.
class DocumentStore : public QObject
{
    Q_OBJECT
public:
    using Completion = std::function<void(const std::optional<DocumentError> &)>;
    using GetCompletion = std::function<void(const DocumentSnapshot &, const std::optional<DocumentError> &)>;
    using AddCompletion = std::function<void(const DocumentPath &, const std::optional<DocumentError> &)>;
    using ListCompletion
        = std::function<void(const QList<DocumentSnapshot> &, const std::optional<DocumentError> &)>;

    explicit DocumentStore(QObject *parent = nullptr);

    // Writes fields to the document. With merge, stored fields the map leaves out
    // keep their values (maps merge field by field, lists are replaced whole);
    // without, the document's fields are replaced.
    virtual void setData(
        const DocumentPath &document, const QVariantMap &fields, bool merge, Completion completion = {});
    virtual void getDocument(const DocumentPath &document, GetCompletion completion);
    // A new document with an upper-case UUID id in collection.
    virtual void addDocument(
        const DocumentPath &collection, const QVariantMap &fields, AddCompletion completion = {});
    // Deleting a document that does not exist succeeds.
    virtual void deleteDocument(const DocumentPath &document, Completion completion = {});
    // The documents of collection, ordered by id; none for a collection that holds none.
    virtual void listDocuments(const DocumentPath &collection, ListCompletion completion);

    static QVariant serverTimestamp();
    static bool isServerTimestamp(const QVariant &value);

    static DocumentStore &shared();

protected:
    // Runs work on the main thread after the current call returns.
    void deliver(std::function<void()> work);
    static DocumentError invalidPath(const DocumentPath &path);

public:
    // The clock for server timestamps; the system clock unless the composition root or a test
    // hands in another.
    void setClock(const Clock &clock) { m_clock = &clock; }

private:
    QString filePath(const DocumentPath &document) const;
    QString collectionDirectory(const DocumentPath &collection) const;
    const Clock *m_clock = &Clock::system();
};
