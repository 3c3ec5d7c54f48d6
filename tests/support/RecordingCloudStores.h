#pragma once

#include "platform/DocumentStore.h"
#include "platform/ObjectStore.h"

#include <QList>
#include <QStringList>

#include <functional>
#include <memory>

// The order in which cloud operations started, shared by the recording stores (and by
// tests that add their own entries, such as local writes), e.g. "object.put food_images/ID",
// "doc.set users/U/foods/ID merge", "doc.get ...", "doc.delete ...", "object.delete ...".
using CloudJournal = std::shared_ptr<QStringList>;

// A queue of held cloud operations: in held mode an operation is recorded when asked and
// carried out (with its completion) only when the test releases it.
class HeldOperations
{
public:
    bool hold = false;
    int pending() const { return int(m_ops.size()); }
    // Carries out the oldest held operation; false when none is held.
    bool releaseNext();
    void releaseAll();
    void run(std::function<void()> op);

private:
    QList<std::function<void()>> m_ops;
};

// The embedded document store, recording each operation into a journal and failing
// the operations a test picks.
class RecordingDocumentStore : public DocumentStore
{
    Q_OBJECT
public:
    explicit RecordingDocumentStore(
        CloudJournal journal = std::make_shared<QStringList>(), QObject *parent = nullptr);

    void setData(const DocumentPath &document, const QVariantMap &fields, bool merge,
        Completion completion = {}) override;
    void getDocument(const DocumentPath &document, GetCompletion completion) override;
    void addDocument(
        const DocumentPath &collection, const QVariantMap &fields, AddCompletion completion = {}) override;
    void deleteDocument(const DocumentPath &document, Completion completion = {}) override;
    void listDocuments(const DocumentPath &collection, ListCompletion completion) override;

    // Reads a stored document synchronously (for checks); empty when there is none.
    std::optional<QVariantMap> stored(const DocumentPath &document);

    CloudJournal journal;
    HeldOperations held;
    // Returns the error an operation ("set", "get", "add", "delete", "list") on path fails with.
    std::function<std::optional<DocumentError>(const QString &op, const DocumentPath &path)> failWith;
};

// The embedded object store, recording into a journal, with failures and held mode.
class RecordingObjectStore : public ObjectStore
{
    Q_OBJECT
public:
    explicit RecordingObjectStore(
        CloudJournal journal = std::make_shared<QStringList>(), QObject *parent = nullptr);

    void putData(const QString &path, const QByteArray &bytes, Completion completion = {}) override;
    void deleteObject(const QString &path, Completion completion = {}) override;

    CloudJournal journal;
    HeldOperations held;
    std::function<std::optional<ObjectStoreError>(const QString &op, const QString &path)> failWith;
};
