/*
 * Maps document paths to JSON files under the data root and field values to JSON and back. A write
 * encodes its fields, merges them into the stored object if asked, and hands the bytes to
 * FileWriting::replaceFile; a read parses the file and decodes it into a snapshot. The file work
 * is done before the call returns, and just the completion is queued through deliver, so a caller
 * may not count on its result until then. Errors travel as values: the helpers fill in a string,
 * and the public methods turn it into a DocumentError.
 */
#include "platform/DocumentStore.h"

#include "platform/Clock.h"
#include "platform/FileWriting.h"
#include "platform/Sandbox.h"
#include "platform/Shared.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <QUuid>

#include <algorithm>

namespace {

// An object whose sole key is this one stands for a date, since JSON has no date type; encodeValue
// writes it and decodeValue recognises it.
const QString kTimestampKey = QStringLiteral("$timestamp");

// Segments become file names; dots are escaped too, so no name can end in ".json"
// except a document file and none can be "." or "..".
QString encodeSegment(const QString &segment)
{
    // The percent sign is escaped as well, so the encoding can be undone: the id "a.b" becomes
    // "a%2Eb", and listDocuments turns it back.
    return QString::fromLatin1(QUrl::toPercentEncoding(segment, QByteArray(), QByteArrayLiteral(".")));
}

// The outcome of encodeValue: value counts only while error is empty.
struct Encoded
{
    QJsonValue value;
    QString error;
};

// Recurses through maps and lists, handing the same now down, so server timestamps anywhere in one
// write get the same instant. The first value that cannot be stored ends the walk, and its error
// is passed up through the levels unchanged.
Encoded encodeValue(const QVariant &value, const QDateTime &now)
{
    if (DocumentStore::isServerTimestamp(value))
        return { QJsonObject { { kTimestampKey, now.toUTC().toString(Qt::ISODateWithMs) } }, {} };
    switch (value.typeId()) {
    // An invalid QVariant and an explicit null are both stored as null, and both come back from
    // decodeValue as a nullptr variant.
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        return { QJsonValue::Null, {} };
    case QMetaType::Bool:
        return { value.toBool(), {} };
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Long:
        return { value.toLongLong(), {} };
    case QMetaType::Double:
    case QMetaType::Float:
        return { value.toDouble(), {} };
    case QMetaType::QString:
        return { value.toString(), {} };
    case QMetaType::QDateTime: {
        const QDateTime date = value.toDateTime();
        // Refused here because an invalid date would be written as an empty string, which could
        // not be read back as a date.
        if (!date.isValid())
            return { {}, QStringLiteral("An invalid date cannot be stored.") };
        return { QJsonObject { { kTimestampKey, date.toUTC().toString(Qt::ISODateWithMs) } }, {} };
    }
    case QMetaType::QVariantMap: {
        QJsonObject object;
        const QVariantMap map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it) {
            if (it.key().isEmpty())
                return { {}, QStringLiteral("A field name cannot be empty.") };
            Encoded inner = encodeValue(it.value(), now);
            if (!inner.error.isEmpty())
                return inner;
            object.insert(it.key(), inner.value);
        }
        return { object, {} };
    }
    // A QStringList is stored like any other list, so it reads back as a QVariantList of strings.
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        QJsonArray array;
        for (const QVariant &item : value.toList()) {
            Encoded inner = encodeValue(item, now);
            if (!inner.error.isEmpty())
                return inner;
            array.append(inner.value);
        }
        return { array, {} };
    }
    // Types without a case, unsigned 64-bit numbers among them, are refused rather than converted
    // with a possible loss.
    default:
        return {
            {},
            QStringLiteral("Unsupported field value of type %1.").arg(QString::fromLatin1(value.typeName()))
        };
    }
}

// The reverse of encodeValue, except that a server timestamp comes back as the plain UTC date it
// was resolved to.
QVariant decodeValue(const QJsonValue &value)
{
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        // The size check leaves an object that has other keys beside the timestamp key an ordinary
        // map.
        if (object.size() == 1 && object.contains(kTimestampKey))
            return QDateTime::fromString(object.value(kTimestampKey).toString(), Qt::ISODateWithMs).toUTC();
        QVariantMap map;
        for (auto it = object.begin(); it != object.end(); ++it)
            map.insert(it.key(), decodeValue(it.value()));
        return map;
    }
    if (value.isArray()) {
        QVariantList list;
        for (const QJsonValue &item : value.toArray())
            list.append(decodeValue(item));
        return list;
    }
    // A null field stays in the map as a nullptr variant, so a caller can tell it from a field
    // that is absent.
    if (value.isNull())
        return QVariant::fromValue(nullptr);
    return value.toVariant();
}

// Merges the given fields into the stored ones: maps field by field, anything else
// (lists included) replaced.
QJsonObject merged(QJsonObject stored, const QJsonObject &fields)
{
    // Stored {a: {x: 1, y: 2}} merged with {a: {y: 3}} gives {a: {x: 1, y: 3}}. A key not stored
    // yet has an undefined old value, which is no object, so the new value goes in as it is.
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        const QJsonValue old = stored.value(it.key());
        // Timestamps are objects in JSON too; merging one with a map would leave an object holding
        // both the timestamp key and fields, which decodeValue would no longer read as a date.
        const bool bothMaps = it.value().isObject() && old.isObject()
            && !it.value().toObject().contains(kTimestampKey) && !old.toObject().contains(kTimestampKey);
        stored.insert(it.key(),
            bothMaps ? QJsonValue(merged(old.toObject(), it.value().toObject())) : QJsonValue(it.value()));
    }
    return stored;
}

// Returns nothing in two cases that callers tell apart by error: left untouched, the file does not
// exist; filled in, it could not be read or parsed. Callers therefore start with an empty string
// and test it before the result.
std::optional<QJsonObject> readFile(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.exists())
        return std::nullopt;
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return std::nullopt;
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parseError);
    // An empty file fails to parse, so it counts as damaged and not as a document without fields.
    if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
        *error = QStringLiteral("The stored document is damaged.");
        return std::nullopt;
    }
    return doc.object();
}

} // namespace

// --- DocumentPath -----------------------------------------------------------------

bool DocumentPath::isValidSegment(const QString &segment)
{
    return Sandbox::isBareFileName(segment);
}

// Adds the segment even when it is bad and records that in the flag; the flag is carried over from
// this path, so a later good segment cannot make the result valid again.
DocumentPath DocumentPath::appended(const QString &segment) const
{
    DocumentPath next = *this;
    next.m_segments.append(segment);
    next.m_valid = m_valid && isValidSegment(segment);
    return next;
}

// Depth decides the kind: the root has 0 segments, "users" 1, "users/42" 2 and "users/42/notes" 3,
// so a collection may only be added where the count is even.
DocumentPath DocumentPath::collection(const QString &name) const
{
    DocumentPath next = appended(name);
    if (m_segments.size() % 2 != 0)
        next.m_valid = false; // a collection sits at the root or under a document
    return next;
}

// The counterpart of collection(): the parent must have an odd number of segments, which also
// rules out the root.
DocumentPath DocumentPath::document(const QString &id) const
{
    DocumentPath next = appended(id);
    if (m_segments.size() % 2 != 1)
        next.m_valid = false; // a document sits in a collection
    return next;
}

// --- DocumentStore ----------------------------------------------------------------

DocumentStore::DocumentStore(QObject *parent)
    : QObject(parent)
{
}

DocumentStore &DocumentStore::shared()
{
    return Shared<DocumentStore>::get();
}

QVariant DocumentStore::serverTimestamp()
{
    return QVariant::fromValue(ServerTimestamp {});
}

// Compares the type alone, as the marker carries no data.
bool DocumentStore::isServerTimestamp(const QVariant &value)
{
    return value.metaType() == QMetaType::fromType<ServerTimestamp>();
}

// The queued call goes to this object's event loop, so a caller has finished its own statement
// before the work runs, and work still waiting when the store is destroyed is dropped. Whatever it
// captures must be held by value.
void DocumentStore::deliver(std::function<void()> work)
{
    QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection);
}

DocumentError DocumentStore::invalidPath(const DocumentPath &path)
{
    Q_UNUSED(path);
    return { DocumentError::Code::InvalidArgument, QStringLiteral("The document path is not valid.") };
}

// A document's collections live in a folder named like its file without the suffix: "users/42" is
// users/42.json, and its collection "notes" is the folder users/42/notes.
QString DocumentStore::collectionDirectory(const DocumentPath &collection) const
{
    QString path = Sandbox::dataRoot() + QStringLiteral("/clouddb");
    const QStringList segments = collection.segments();
    for (const QString &segment : segments)
        path += QLatin1Char('/') + encodeSegment(segment);
    return path;
}

QString DocumentStore::filePath(const DocumentPath &document) const
{
    QString path = Sandbox::dataRoot() + QStringLiteral("/clouddb");
    const QStringList segments = document.segments();
    for (const QString &segment : segments)
        path += QLatin1Char('/') + encodeSegment(segment);
    return path + QStringLiteral(".json");
}

// The checks run in order, and the first failure decides the error: path, field values, stored
// content, folder, file. Nothing is created on disk before the first three have passed.
void DocumentStore::setData(
    const DocumentPath &document, const QVariantMap &fields, bool merge, Completion completion)
{
    std::optional<DocumentError> error;
    if (!document.isDocument()) {
        error = invalidPath(document);
    } else {
        const Encoded encoded = encodeValue(fields, m_clock->now());
        const QString path = filePath(document);
        QString readError;
        // The old file is read just for a merge; a plain write replaces even a damaged document
        // without looking at it.
        const std::optional<QJsonObject> stored = merge ? readFile(path, &readError) : std::nullopt;
        if (!encoded.error.isEmpty()) {
            error = DocumentError { DocumentError::Code::InvalidArgument, encoded.error };
        } else if (!readError.isEmpty()) {
            error = DocumentError { DocumentError::Code::Internal, readError };
        } else {
            // With merge set and no document stored yet, the fields become the whole document.
            const QJsonObject content
                = stored ? merged(*stored, encoded.value.toObject()) : encoded.value.toObject();
            const QString dir = QFileInfo(path).absolutePath();
            if (!Sandbox::ensureDirectory(dir)) {
                error = DocumentError { DocumentError::Code::Unavailable,
                    QStringLiteral("The document's folder could not be made.") };
            } else if (const std::optional<FileWriteError> failure
                = FileWriting::replaceFile(path, QJsonDocument(content).toJson(QJsonDocument::Compact))) {
                error = DocumentError { DocumentError::Code::Unavailable,
                    QStringLiteral("The document could not be written: ") + failure->reason };
            }
        }
    }
    if (completion)
        deliver([completion = std::move(completion), error] { completion(error); });
}

void DocumentStore::getDocument(const DocumentPath &document, GetCompletion completion)
{
    DocumentSnapshot snapshot;
    snapshot.path = document;
    std::optional<DocumentError> error;
    if (!document.isDocument()) {
        error = invalidPath(document);
    } else {
        QString readError;
        const std::optional<QJsonObject> stored = readFile(filePath(document), &readError);
        // A missing document is no error: the snapshot keeps its path, with exists false and empty
        // data.
        if (!readError.isEmpty()) {
            error = DocumentError { DocumentError::Code::Internal, readError };
        } else if (stored) {
            snapshot.exists = true;
            snapshot.data = decodeValue(*stored).toMap();
        }
    }
    if (completion)
        deliver([completion = std::move(completion), snapshot, error] { completion(snapshot, error); });
}

void DocumentStore::addDocument(
    const DocumentPath &collection, const QVariantMap &fields, AddCompletion completion)
{
    if (!collection.isCollection()) {
        const DocumentError error = invalidPath(collection);
        if (completion)
            deliver([completion = std::move(completion), error] { completion(DocumentPath(), error); });
        return;
    }
    const DocumentPath document
        = collection.document(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
    // The wrapper is passed even without a completion, so the test for an empty one is made inside
    // it. It already runs from setData's queued delivery and needs no deliver of its own; on an
    // error the caller gets an empty path instead of an unused id.
    setData(document, fields, false,
        [completion = std::move(completion), document](const std::optional<DocumentError> &error) {
            if (completion)
                completion(error ? DocumentPath() : document, error);
        });
}

// Removes the document's own file only; collections below it stay on disk and can still be listed.
void DocumentStore::deleteDocument(const DocumentPath &document, Completion completion)
{
    std::optional<DocumentError> error;
    if (!document.isDocument()) {
        error = invalidPath(document);
    } else {
        QFile file(filePath(document));
        if (file.exists() && !file.remove())
            error = DocumentError { DocumentError::Code::Unavailable, file.errorString() };
    }
    if (completion)
        deliver([completion = std::move(completion), error] { completion(error); });
}

void DocumentStore::listDocuments(const DocumentPath &collection, ListCompletion completion)
{
    QList<DocumentSnapshot> documents;
    std::optional<DocumentError> error;
    if (!collection.isCollection()) {
        error = invalidPath(collection);
    } else {
        const QString suffix = QStringLiteral(".json");
        // A folder that does not exist yields an empty list, hence no error. Subfolders are left
        // out by the filter, and replaceFile's temporary files by their ".tmp" ending.
        QStringList files
            = QDir(collectionDirectory(collection)).entryList({ QLatin1Char('*') + suffix }, QDir::Files);
        for (const QString &file : std::as_const(files)) {
            // "a%2Eb.json" loses its five-character suffix and decodes to the id "a.b"; filePath
            // encodes it again to find the file.
            const QString id = QUrl::fromPercentEncoding(file.chopped(suffix.size()).toLatin1());
            const DocumentPath document = collection.document(id);
            QString readError;
            const std::optional<QJsonObject> stored = readFile(filePath(document), &readError);
            // One unreadable document fails the whole listing, so a caller never takes a partial
            // list for the full one.
            if (!readError.isEmpty()) {
                error = DocumentError { DocumentError::Code::Internal, readError };
                documents.clear();
                break;
            }
            // A file that vanished between the listing and the read is passed over.
            if (stored)
                documents.append({ document, true, decodeValue(*stored).toMap() });
        }
        // Sorted by decoded id, since escapes in the file names can put them in another order. The
        // comparison is case-sensitive, so "B" comes before "a".
        std::sort(
            documents.begin(), documents.end(), [](const DocumentSnapshot &a, const DocumentSnapshot &b) {
                return a.documentId() < b.documentId();
            });
    }
    if (completion)
        deliver([completion = std::move(completion), documents, error] { completion(documents, error); });
}
