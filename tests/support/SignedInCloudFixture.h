#pragma once

// Recording cloud stores sharing one journal, with user "UID-1" signed in, for a cloud
// mirror the test builds over them (mirror()). A test derives from it next to QObject and
// calls setUpCloud() in init() and tearDownCloud() in cleanup().
// Header-only; included by the cloud mirror tests.

#include "FakeAuthClient.h"
#include "RecordingCloudStores.h"
#include "model/Food.h"
#include "model/JsonCoding.h"
#include "store/FoodActionsFirebase.h"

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
    }

    void tearDownCloud()
    {
        m_docs.reset();
        m_objects.reset();
        m_auth.reset();
    }

    // A cloud mirror over the recording stores.
    std::unique_ptr<FoodActionsFirebase> mirror() const
    {
        return std::make_unique<FoodActionsFirebase>(*m_docs, *m_objects, *m_auth);
    }

    static QString id(const Food &f) { return Coding::uuidText(f.id); }
    // Where the signed-in user's document of a food lives.
    static DocumentPath doc(const Food &f)
    {
        return DocumentPath::root().collection("users").document("UID-1").collection("foods").document(id(f));
    }
};
