#pragma once

// Recording cloud stores sharing one journal, with user "UID-1" signed in, installed as the
// shared document store, object store and auth client. A test derives from it next to
// QObject and calls setUpCloud() in init() and tearDownCloud() in cleanup().
// Header-only; included by the cloud mirror tests.

#include "FakeAuthClient.h"
#include "RecordingCloudStores.h"
#include "model/Food.h"
#include "model/JsonCoding.h"
#include "platform/Shared.h"

#include <memory>

class SignedInCloudFixture
{
protected:
    CloudJournal m_journal;
    std::unique_ptr<RecordingDocumentStore> m_docs;
    std::unique_ptr<RecordingObjectStore> m_objects;
    std::unique_ptr<FakeAuthClient> m_auth;

    void setUpCloud()
    {
        m_journal = std::make_shared<QStringList>();
        m_docs = std::make_unique<RecordingDocumentStore>(m_journal);
        m_objects = std::make_unique<RecordingObjectStore>(m_journal);
        m_auth = std::make_unique<FakeAuthClient>();
        m_auth->user = FakeAuthClient::makeUser("UID-1");
        Shared<DocumentStore>::set(m_docs.get());
        Shared<ObjectStore>::set(m_objects.get());
        Shared<AuthClient>::set(m_auth.get());
    }

    void tearDownCloud()
    {
        Shared<DocumentStore>::set(nullptr);
        Shared<ObjectStore>::set(nullptr);
        Shared<AuthClient>::set(nullptr);
        m_docs.reset();
        m_objects.reset();
        m_auth.reset();
    }

    static QString id(const Food &f) { return Coding::uuidText(f.id); }
    // Where the signed-in user's document of a food lives.
    static DocumentPath doc(const Food &f)
    {
        return DocumentPath::root().collection("users").document("UID-1").collection("foods").document(id(f));
    }
};
