/*
 * Each operation is journalled as it is asked for, then passed as a closure to the store's held
 * queue, which runs it at once or keeps it until released. When the closure runs it consults
 * failWith first: an error goes to the completion through deliver and the base store's operation
 * is skipped; otherwise the base store does the work. So the journal shows the order of asking,
 * not of carrying out, and a failWith changed while an operation is held still decides its
 * outcome.
 */
#include "RecordingCloudStores.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>

bool HeldOperations::releaseNext()
{
    if (m_ops.isEmpty())
        return false;
    // The operation leaves the queue before it is called, so one that queues or releases others
    // while running does not meet itself again.
    m_ops.takeFirst()();
    return true;
}

void HeldOperations::releaseAll()
{
    // The list is looked at afresh each turn, so operations queued by the ones being released are
    // carried out too. hold keeps its value.
    while (releaseNext()) { }
}

void HeldOperations::run(std::function<void()> op)
{
    // Clearing hold does not flush the queue: what is already held waits for a release, and a new
    // operation runs ahead of it.
    if (hold)
        m_ops.append(std::move(op));
    else
        op();
}

// --- documents --------------------------------------------------------------------

RecordingDocumentStore::RecordingDocumentStore(CloudJournal j, QObject *parent)
    : DocumentStore(parent)
    , journal(std::move(j))
{
}

void RecordingDocumentStore::setData(
    const DocumentPath &document, const QVariantMap &fields, bool merge, Completion completion)
{
    journal->append(
        QStringLiteral("doc.set ") + document.toString() + (merge ? QStringLiteral(" merge") : QString()));
    // Captured by value, because a held operation can outlive the caller's arguments. The queue is
    // a member of the store, so destroying the store drops what is still held, with no completion
    // called.
    held.run([this, document, fields, merge, completion] {
        if (failWith) {
            if (auto error = failWith(QStringLiteral("set"), document)) {
                if (completion)
                    deliver([completion, error] { completion(error); });
                return;
            }
        }
        DocumentStore::setData(document, fields, merge, completion);
    });
}

void RecordingDocumentStore::getDocument(const DocumentPath &document, GetCompletion completion)
{
    journal->append(QStringLiteral("doc.get ") + document.toString());
    held.run([this, document, completion] {
        if (failWith) {
            if (auto error = failWith(QStringLiteral("get"), document)) {
                // A failed get still tells its completion which document was asked for.
                DocumentSnapshot none;
                none.path = document;
                deliver([completion, none, error] { completion(none, error); });
                return;
            }
        }
        DocumentStore::getDocument(document, completion);
    });
}

void RecordingDocumentStore::addDocument(
    const DocumentPath &collection, const QVariantMap &fields, AddCompletion completion)
{
    journal->append(QStringLiteral("doc.add ") + collection.toString());
    held.run([this, collection, fields, completion] {
        if (failWith) {
            // The new document has no path of its own yet, so failWith is asked about the
            // collection.
            if (auto error = failWith(QStringLiteral("add"), collection)) {
                if (completion)
                    deliver([completion, error] { completion(DocumentPath(), error); });
                return;
            }
        }
        DocumentStore::addDocument(collection, fields, completion);
    });
}

void RecordingDocumentStore::deleteDocument(const DocumentPath &document, Completion completion)
{
    journal->append(QStringLiteral("doc.delete ") + document.toString());
    held.run([this, document, completion] {
        if (failWith) {
            if (auto error = failWith(QStringLiteral("delete"), document)) {
                if (completion)
                    deliver([completion, error] { completion(error); });
                return;
            }
        }
        DocumentStore::deleteDocument(document, completion);
    });
}

void RecordingDocumentStore::listDocuments(const DocumentPath &collection, ListCompletion completion)
{
    journal->append(QStringLiteral("doc.list ") + collection.toString());
    held.run([this, collection, completion] {
        if (failWith) {
            if (auto error = failWith(QStringLiteral("list"), collection)) {
                // The list is empty here as for an empty collection; the error tells the two
                // apart.
                if (completion)
                    deliver([completion, error] { completion({}, error); });
                return;
            }
        }
        DocumentStore::listDocuments(collection, completion);
    });
}

std::optional<QVariantMap> RecordingDocumentStore::stored(const DocumentPath &document)
{
    std::optional<QVariantMap> out;
    bool done = false;
    // Calling the base class by name bypasses the journal, hold and failWith, so a check leaves no
    // entry and is answered even while operations are held.
    DocumentStore::getDocument(
        document, [&](const DocumentSnapshot &snapshot, const std::optional<DocumentError> &) {
            // The error is ignored: a failed read and a missing document both give nullopt.
            if (snapshot.exists)
                out = snapshot.data;
            done = true;
        });
    // The lambda writes to locals by reference, so the function must not return before it has run.
    // Other pending events are handled meanwhile.
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    return out;
}

// --- objects ----------------------------------------------------------------------

RecordingObjectStore::RecordingObjectStore(CloudJournal j, QObject *parent)
    : ObjectStore(parent)
    , journal(std::move(j))
{
}

void RecordingObjectStore::putData(const QString &path, const QByteArray &bytes, Completion completion)
{
    journal->append(QStringLiteral("object.put ") + path);
    held.run([this, path, bytes, completion] {
        if (failWith) {
            if (auto error = failWith(QStringLiteral("put"), path)) {
                if (completion)
                    deliver([completion, error] { completion(error); });
                return;
            }
        }
        ObjectStore::putData(path, bytes, completion);
    });
}

void RecordingObjectStore::deleteObject(const QString &path, Completion completion)
{
    journal->append(QStringLiteral("object.delete ") + path);
    held.run([this, path, completion] {
        if (failWith) {
            if (auto error = failWith(QStringLiteral("delete"), path)) {
                if (completion)
                    deliver([completion, error] { completion(error); });
                return;
            }
        }
        ObjectStore::deleteObject(path, completion);
    });
}
