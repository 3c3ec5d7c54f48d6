/*
 * Tests two stores through their callback interfaces, then checks the outcome partly by reading
 * back through the store and partly from the files under the data root. The set and get helpers
 * run the event loop until a completion has fired and hand its result back, so most tests read as
 * straight-line code. Each test that writes opens its own ScopedDataRoot before it makes a store,
 * which keeps one test's files out of the next. Some tests name files under clouddb directly, so a
 * change of the layout on disk has to be made here too.
 */
#include <QtTest>

#include "DrainEvents.h"
#include "TestSupport.h"
#include "platform/Clock.h"
#include "platform/DocumentStore.h"
#include "platform/ObjectStore.h"

// The embedded document and object stores: path validation, merge writes, typed values,
// and that completions arrive later on the main thread.
class TestDocumentStore : public QObject
{
    Q_OBJECT

    static DocumentPath food(const QString &uid, const QString &id)
    {
        // food("U", "A") is users/U/foods/A, which the store keeps in
        // clouddb/users/U/foods/A.json; the tests that damage files rely on that mapping.
        return DocumentPath::root().collection("users").document(uid).collection("foods").document(id);
    }

    // Writes and waits. An empty result means success, so tests write QVERIFY(!set(...)) for a
    // write that must land and QVERIFY(set(...)) for one that must be refused.
    static std::optional<DocumentError> set(
        DocumentStore &store, const DocumentPath &path, const QVariantMap &fields, bool merge)
    {
        std::optional<DocumentError> result;
        bool done = false;
        // The callback writes to this function's locals by reference, so the function has to wait
        // for it before it returns.
        store.setData(path, fields, merge, [&](const std::optional<DocumentError> &e) {
            result = e;
            done = true;
        });
        // QVERIFY leaves the enclosing function with a bare return, which does not compile in one
        // that returns a value. The void lambda gives it something to leave; the failure is still
        // recorded, and the function goes on to return result as it stands.
        [&] { QVERIFY(drainUntil([&] { return done; })); }();
        return result;
    }

    // Reads and waits. The error is written on every completion, an empty one included, so a
    // variable reused between calls never keeps an older error. Without the pointer, a failed read
    // shows only as a snapshot that does not exist.
    static DocumentSnapshot get(
        DocumentStore &store, const DocumentPath &path, std::optional<DocumentError> *error = nullptr)
    {
        DocumentSnapshot result;
        bool done = false;
        store.getDocument(path, [&](const DocumentSnapshot &s, const std::optional<DocumentError> &e) {
            result = s;
            if (error)
                *error = e;
            done = true;
        });
        [&] { QVERIFY(drainUntil([&] { return done; })); }();
        return result;
    }

private slots:
    // Dots are refused only when they make up the whole segment: "a.b" is valid, "." and ".." are
    // not. A slash or a backslash is refused wherever it stands.
    void segments_data()
    {
        QTest::addColumn<QString>("segment");
        QTest::addColumn<bool>("valid");
        QTest::newRow("uuid") << "0F0E1D2C-AAAA-BBBB-CCCC-0123456789AB" << true;
        QTest::newRow("code") << "SUMMER25" << true;
        QTest::newRow("dots inside") << "a.b" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("slash") << "/" << false;
        QTest::newRow("contains slash") << "AB/CD" << false;
        QTest::newRow("dot") << "." << false;
        QTest::newRow("dotdot") << ".." << false;
        QTest::newRow("backslash") << "a\\b" << false;
    }
    void segments()
    {
        QFETCH(QString, segment);
        QFETCH(bool, valid);
        QCOMPARE(DocumentPath::isValidSegment(segment), valid);
        // Building a path from a bad segment does not fail on the spot; the path carries the fault
        // along, and isDocument() and isValid() report it.
        const DocumentPath doc = DocumentPath::root().collection("referrals").document(segment);
        QCOMPARE(doc.isDocument(), valid);
        // An invalid segment poisons everything built on it.
        QCOMPARE(doc.collection("conversions").document("X").isValid(), valid);
    }

    void invalidPathsFailWithoutWriting()
    {
        ScopedDataRoot root;
        DocumentStore store;
        // Only the last segment is bad here, so the refusal must come from checking the whole
        // path, not just the collection it starts with.
        const DocumentPath bad = DocumentPath::root().collection("referrals").document("..");
        const auto error = set(store, bad, { { "a", 1 } }, false);
        QVERIFY(error);
        QCOMPARE(error->code, DocumentError::Code::InvalidArgument);
        // A collection path is not a document either.
        QVERIFY(set(store, DocumentPath::root().collection("users"), {}, false));
        // Either the folder was never made or it is there and empty; both count as nothing
        // written.
        QVERIFY(!QDir(root.path() + "/clouddb").exists()
            || QDir(root.path() + "/clouddb").entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    }

    void completionsArriveLater()
    {
        ScopedDataRoot root;
        DocumentStore store;
        bool called = false;
        store.setData(food("U", "A"), { { "name", "x" } }, true, [&](const auto &) { called = true; });
        // Nothing has run the event loop yet, so a completion called from inside setData would
        // already show here.
        QVERIFY(!called);
        QVERIFY(drainUntil([&] { return called; }));
    }

    void valuesRoundTrip()
    {
        ScopedDataRoot root;
        DocumentStore store;
        // The 890 milliseconds catch a format that keeps whole seconds only, and UTC keeps the
        // result independent of the machine's zone.
        const QDateTime when(QDate(2026, 3, 4), QTime(5, 6, 7, 890), Qt::UTC);
        // 1 << 40 is 1,099,511,627,776, too large for 32 bits, so a value narrowed to int on the
        // way would come back wrong. The date also sits in a map inside a list, so the conversion
        // has to reach every level and not just the top fields.
        const QVariantMap fields { { "int", qint64(1) << 40 }, { "double", 2.5 }, { "bool", true },
            { "text", "héllo" }, { "date", when }, { "map", QVariantMap { { "k", "v" } } },
            { "list", QVariantList { 1, "two", QVariantMap { { "date", when } } } } };
        QVERIFY(!set(store, food("U", "A"), fields, false));
        const DocumentSnapshot snap = get(store, food("U", "A"));
        QVERIFY(snap.exists);
        QCOMPARE(snap.documentId(), QStringLiteral("A"));
        QCOMPARE(snap.data.value("int").toLongLong(), qint64(1) << 40);
        QCOMPARE(snap.data.value("double").toDouble(), 2.5);
        QCOMPARE(snap.data.value("bool").toBool(), true);
        QCOMPARE(snap.data.value("text").toString(), QStringLiteral("héllo"));
        QCOMPARE(snap.data.value("date").toDateTime(), when);
        QCOMPARE(snap.data.value("map").toMap().value("k").toString(), QStringLiteral("v"));
        QCOMPARE(snap.data.value("list").toList().at(2).toMap().value("date").toDateTime(), when);
    }

    void unsupportedValuesAreRefused()
    {
        ScopedDataRoot root;
        DocumentStore store;
        // A QSize is a valid QVariant but not one of the types a document can hold. The write has
        // to be refused as a whole, which the read below confirms by finding no document.
        const auto error
            = set(store, food("U", "A"), { { "bytes", QVariant::fromValue(QSize(1, 2)) } }, false);
        QVERIFY(error);
        QCOMPARE(error->code, DocumentError::Code::InvalidArgument);
        QVERIFY(!get(store, food("U", "A")).exists);
    }

    void mergeKeepsFieldsLeftOut()
    {
        ScopedDataRoot root;
        DocumentStore store;
        // The starting document has one field of each kind that merging treats differently: plain
        // values, a list and a map.
        QVERIFY(!set(store, food("U", "A"),
            { { "name", "old" }, { "barcode", "123" }, { "history", QVariantList { 1, 2 } },
                { "healthRating", QVariantMap { { "rating", 5 }, { "tip1", "a" } } } },
            false));
        // Merging goes into maps but replaces lists. The history [1, 2] becomes [3], not [1, 2,
        // 3], while healthRating takes the new rating 7 and keeps tip1, which this write leaves
        // out.
        QVERIFY(!set(store, food("U", "A"),
            { { "name", "new" }, { "history", QVariantList { 3 } },
                { "healthRating", QVariantMap { { "rating", 7 } } } },
            true));
        QVariantMap data = get(store, food("U", "A")).data;
        QCOMPARE(data.value("name").toString(), QStringLiteral("new"));
        QCOMPARE(data.value("barcode").toString(), QStringLiteral("123"));
        QCOMPARE(data.value("history").toList(), QVariantList { 3 });
        QCOMPARE(data.value("healthRating").toMap().value("rating").toInt(), 7);
        QCOMPARE(data.value("healthRating").toMap().value("tip1").toString(), QStringLiteral("a"));

        // Without merge the document is replaced.
        QVERIFY(!set(store, food("U", "A"), { { "name", "only" } }, false));
        data = get(store, food("U", "A")).data;
        // The barcode, history and healthRating from the earlier writes must all be gone.
        QCOMPARE(data.keys(), QStringList { "name" });
    }

    void serverTimestampIsTheClockTime()
    {
        ScopedDataRoot root;
        // Declared before the store, so the clock is destroyed after it.
        FixedClock clock(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC));
        DocumentStore store;
        store.setClock(clock);
        // serverTimestamp() is a placeholder: the store puts its clock's time in its place when it
        // writes, so setClock has to come first. The fixed clock stands still, so now() can still
        // be compared after the read.
        QVERIFY(!set(store, food("U", "A"), { { "updated", DocumentStore::serverTimestamp() } }, false));
        QCOMPARE(get(store, food("U", "A")).data.value("updated").toDateTime(), clock.now().toUTC());
    }

    void idsThatLookLikeFilesStayApart()
    {
        // A document and a sibling whose id ends in the store's own file suffix, and a
        // document with a sub-collection, must not overwrite one another.
        ScopedDataRoot root;
        DocumentStore store;
        // Document "a" is kept in a file with the suffix .json, so a sibling whose id is "a.json"
        // would land on the same file if ids were used as file names unchanged.
        const DocumentPath a = DocumentPath::root().collection("c").document("a");
        const DocumentPath aJson = DocumentPath::root().collection("c").document("a.json");
        QVERIFY(!set(store, a, { { "v", 1 } }, false));
        QVERIFY(!set(store, aJson, { { "v", 2 } }, false));
        QVERIFY(!set(store, a.collection("sub").document("x"), { { "v", 3 } }, false));
        // The reads come after all three writes, so a later write that replaced an earlier one
        // shows up as a wrong number.
        QCOMPARE(get(store, a).data.value("v").toInt(), 1);
        QCOMPARE(get(store, aJson).data.value("v").toInt(), 2);
        QCOMPARE(get(store, a.collection("sub").document("x")).data.value("v").toInt(), 3);
    }

    void addAndDelete()
    {
        ScopedDataRoot root;
        DocumentStore store;
        DocumentPath added;
        bool done = false;
        // The store picks the id itself and tells it only through the path in the completion.
        store.addDocument(DocumentPath::root().collection("c"), { { "v", 1 } },
            [&](const DocumentPath &p, const std::optional<DocumentError> &e) {
                // On an error this returns from the lambda before done is set, so the wait below
                // fails as well.
                QVERIFY(!e);
                added = p;
                done = true;
            });
        QVERIFY(drainUntil([&] { return done; }));
        QVERIFY(added.isDocument());
        // The id is an upper-case UUID: it equals its own upper-case form, and fromString() gives
        // a null UUID for text that is not one.
        QCOMPARE(added.id(), added.id().toUpper());
        QVERIFY(!QUuid::fromString(added.id()).isNull());
        QVERIFY(get(store, added).exists);

        // Starts out holding an error, so that finding it empty later proves the completion
        // overwrote it.
        std::optional<DocumentError> error { DocumentError {} };
        done = false;
        store.deleteDocument(added, [&](const auto &e) {
            error = e;
            done = true;
        });
        QVERIFY(drainUntil([&] { return done; }));
        QVERIFY(!error);
        QVERIFY(!get(store, added).exists);
        // Deleting what is not there succeeds.
        done = false;
        store.deleteDocument(added, [&](const auto &e) {
            error = e;
            done = true;
        });
        QVERIFY(drainUntil([&] { return done; }));
        QVERIFY(!error);
    }

    void listsOneCollection()
    {
        // Ids come back as written (even ones the files escape); sub-collections and
        // sibling collections are not part of the list.
        ScopedDataRoot root;
        DocumentStore store;
        const DocumentPath foods = DocumentPath::root().collection("users").document("U").collection("foods");
        // The same wait as in set and get, for lists. It also writes the error on every call, so
        // the checks below cannot pass on one left from an earlier call.
        const auto list = [&](const DocumentPath &collection, std::optional<DocumentError> *error = nullptr) {
            QList<DocumentSnapshot> result;
            bool done = false;
            store.listDocuments(collection, [&](const auto &documents, const auto &e) {
                result = documents;
                if (error)
                    *error = e;
                done = true;
            });
            [&] { QVERIFY(drainUntil([&] { return done; })); }();
            return result;
        };
        // A collection nobody has written to lists as empty.
        QVERIFY(list(foods).isEmpty());
        QVERIFY(!set(store, foods.document("B"), { { "v", 2 } }, false));
        QVERIFY(!set(store, foods.document("a.json"), { { "v", 1 } }, false));
        QVERIFY(!set(store, foods.document("B").collection("sub").document("x"), { { "v", 3 } }, false));
        // The same collection name under another user, which must stay out of U's list.
        QVERIFY(!set(store, food("V", "C"), { { "v", 4 } }, false));
        const QList<DocumentSnapshot> listed = list(foods);
        QCOMPARE(listed.size(), 2);
        // The order is part of the check. "B" comes before "a.json" in a case-sensitive sort, as
        // 'B' (0x42) is below 'a' (0x61).
        QCOMPARE(listed.at(0).documentId(), QString("B"));
        QCOMPARE(listed.at(0).data.value("v").toInt(), 2);
        QCOMPARE(listed.at(1).documentId(), QString("a.json"));
        QCOMPARE(listed.at(1).path, foods.document("a.json"));

        std::optional<DocumentError> error;
        // A document's path is not a collection, so listing it is an argument error with an empty
        // list.
        QVERIFY(list(foods.document("B"), &error).isEmpty());
        QCOMPARE(error->code, DocumentError::Code::InvalidArgument);
        // One unreadable file fails the whole list: a.json is still intact, yet no documents come
        // back, so a caller cannot mistake a partial list for a full one.
        QFile damaged(root.path() + "/clouddb/users/U/foods/B.json");
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write("{not json");
        damaged.close();
        QVERIFY(list(foods, &error).isEmpty());
        QVERIFY(error);
    }

    void damagedDocumentIsAnError()
    {
        ScopedDataRoot root;
        DocumentStore store;
        QVERIFY(!set(store, food("U", "A"), { { "v", 1 } }, false));
        QFile file(root.path() + "/clouddb/users/U/foods/A.json");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{not json");
        // Closing flushes the text, so the read below meets the damaged file and not an empty one.
        file.close();
        std::optional<DocumentError> error;
        const DocumentSnapshot snap = get(store, food("U", "A"), &error);
        // Damage must not look like absence: a caller told only that the document does not exist
        // might write a new one over it.
        QVERIFY(error);
        QVERIFY(!snap.exists);
    }

    void objects()
    {
        ScopedDataRoot root;
        ObjectStore store;
        // Object paths are checked as whole strings: a ".." part, a leading slash and a trailing
        // slash each make one invalid.
        QVERIFY(ObjectStore::isValidPath("food_images/ABC"));
        QVERIFY(!ObjectStore::isValidPath("food_images/../x"));
        QVERIFY(!ObjectStore::isValidPath("/food_images/x"));
        QVERIFY(!ObjectStore::isValidPath("food_images/"));

        std::optional<ObjectStoreError> error;
        bool done = false;
        // Shared by every call below, so done has to be reset before each; otherwise the wait
        // would end at once with the previous call's result.
        const auto completion = [&](const std::optional<ObjectStoreError> &e) {
            error = e;
            done = true;
        };
        store.putData("food_images/ABC", "bytes", completion);
        QVERIFY(drainUntil([&] { return done; }));
        QVERIFY(!error);
        // Read from disk rather than through the store, which shows that the bytes are kept as
        // they were given.
        QFile file(ObjectStore::localFilePath("food_images/ABC"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("bytes"));

        done = false;
        store.deleteObject("food_images/ABC", completion);
        QVERIFY(drainUntil([&] { return done; }));
        QVERIFY(!error);
        done = false;
        // Unlike a document, an object that is not there cannot be deleted successfully: the
        // second delete reports NotFound.
        store.deleteObject("food_images/ABC", completion);
        QVERIFY(drainUntil([&] { return done; }));
        QVERIFY(error);
        QCOMPARE(error->code, ObjectStoreError::Code::NotFound);

        done = false;
        // A bad path is reported through the completion too, like any other failure.
        store.putData("food_images/..", "x", completion);
        QVERIFY(drainUntil([&] { return done; }));
        QCOMPARE(error->code, ObjectStoreError::Code::InvalidPath);
    }
};

QTEST_GUILESS_MAIN(TestDocumentStore)
#include "tst_documentstore.moc"
