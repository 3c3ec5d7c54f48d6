#include <QtTest>

#include "DrainEvents.h"
#include "SignedInCloudFixture.h"
#include "TestSupport.h"
#include "model/JsonCoding.h"
#include "platform/AccountScope.h"
#include "platform/Clock.h"
#include "store/FoodActionsFirebase.h"

// The cloud mirror of foods: the photo object and the document written, edited and
// removed under the signed-in user, the failures, and that the writes of one food run
// in the order asked.
class TestCloudMirror : public QObject, protected SignedInCloudFixture
{
    Q_OBJECT

    FixedClock m_clock { QDateTime(QDate(2026, 12, 14), QTime(12, 0), Qt::UTC) };
    // The history items of edits are dated by the records' clock.
    std::unique_ptr<ScopedClock> m_recordsClock;
    std::unique_ptr<ScopedDataRoot> m_root;
    std::unique_ptr<FoodActionsFirebase> m_mirror;

    static Food food(const QString &name = QStringLiteral("Oat bowl"))
    {
        Food f;
        f.id = QUuid::createUuid();
        f.date = QDateTime(QDate(2026, 12, 14), QTime(8, 30), Qt::UTC);
        f.name = name;
        f.carbs = 40;
        f.protein = 12;
        f.fats = 9;
        f.servingCalories = 320;
        f.quantity = 1.5;
        f.barcode = QStringLiteral("400123");
        return f;
    }

    // Runs one operation and returns what its completion got (it must come exactly once).
    template<class Op> std::optional<FirebaseFoodError> run(Op op)
    {
        QList<std::optional<FirebaseFoodError>> results;
        op([&](const std::optional<FirebaseFoodError> &e) { results.append(e); });
        drainEvents();
        [&] { QCOMPARE(results.size(), 1); }();
        return results.value(0);
    }

    std::optional<FirebaseFoodRecord> stored(const Food &f)
    {
        const auto data = m_docs->stored(doc(f));
        if (!data)
            return std::nullopt;
        return FirebaseFoodRecord::fromDocument(*data, id(f));
    }

    // A food added, then edited, and another food removed: each write's answer is kept
    // as "add", "edit" or "removal", followed by ": <kind>" when it failed.
    struct ThreeWrites
    {
        Food added = food();
        Food edited = [this] {
            Food f = added;
            f.quantity = 2;
            return f;
        }();
        Food gone = food(QStringLiteral("Gone"));
        QStringList results;

        std::function<void(const std::optional<FirebaseFoodError> &)> result(const QString &write)
        {
            return [this, write](const std::optional<FirebaseFoodError> &error) {
                results << write
                        + (error ? QStringLiteral(": ") + QString::number(int(error->kind)) : QString());
            };
        }
        void add(FoodActionsFirebase &mirror, bool withPhoto)
        {
            mirror.uploadFood(added, withPhoto ? QByteArray("png") : QByteArray(), result("add"));
        }
        void editAndRemove(FoodActionsFirebase &mirror)
        {
            mirror.updateFood(added.id, edited, FoodHistoryItem::EditType::manually(), result("edit"));
            mirror.deleteFood(gone.id, false, result("removal"));
        }
    };

    // The cloud's objects and documents hold every answer until the test lets them go.
    ThreeWrites holdingEveryWrite()
    {
        m_objects->held.hold = true;
        m_docs->held.hold = true;
        return {};
    }

private slots:
    void init()
    {
        m_root = std::make_unique<ScopedDataRoot>();
        setUpCloud();
        m_mirror = mirror();
        m_recordsClock = std::make_unique<ScopedClock>(&m_clock);
    }
    void cleanup()
    {
        m_recordsClock.reset();
        m_mirror.reset();
        tearDownCloud();
        m_root.reset();
    }

    void upload_data()
    {
        QTest::addColumn<QByteArray>("png");
        QTest::addColumn<QStringList>("ops");
        QTest::newRow("without photo") << QByteArray() << QStringList { "doc.set" };
        QTest::newRow("with photo") << QByteArray("png bytes") << QStringList { "object.put", "doc.set" };
    }
    void upload()
    {
        QFETCH(QByteArray, png);
        QFETCH(QStringList, ops);
        const Food f = food();
        QVERIFY(!run([&](auto c) { m_mirror->uploadFood(f, png, c); }));
        QStringList kinds;
        for (const QString &line : *m_journal)
            kinds << line.section(' ', 0, 0);
        QCOMPARE(kinds, ops);
        QCOMPARE(m_journal->last(), "doc.set " + doc(f).toString() + " merge");
        const auto record = stored(f);
        QVERIFY(record);
        QCOMPARE(*record, [&] {
            auto r = FirebaseFoodRecord::fromFood(f);
            r.documentId = id(f);
            return r;
        }());
        QVERIFY(record->history.isEmpty());
        if (!png.isEmpty()) {
            QCOMPARE(m_journal->first(), "object.put food_images/" + id(f));
            QFile object(ObjectStore::localFilePath("food_images/" + id(f)));
            QVERIFY(object.open(QIODevice::ReadOnly));
            QCOMPARE(object.readAll(), png);
        }
    }

    void failedPhotoUploadWritesNoDocument()
    {
        m_objects->failWith = [](const QString &, const QString &) {
            return std::optional<ObjectStoreError>(
                ObjectStoreError { ObjectStoreError::Code::Unavailable, "offline" });
        };
        const Food f = food();
        const auto error = run([&](auto c) { m_mirror->uploadFood(f, "png", c); });
        QVERIFY(error);
        QCOMPARE(error->localizedDescription, QStringLiteral("offline"));
        QCOMPARE(*m_journal, QStringList { "object.put food_images/" + id(f) });
    }

    void failedDocumentWriteIsReported()
    {
        m_docs->failWith = [](const QString &, const DocumentPath &) {
            return std::optional<DocumentError>(
                DocumentError { DocumentError::Code::Unavailable, "offline" });
        };
        const auto error = run([&](auto c) { m_mirror->uploadFood(food(), {}, c); });
        QVERIFY(error);
        QCOMPARE(error->kind, FirebaseFoodError::Kind::document);
    }

    void nobodySignedIn()
    {
        m_auth->user.reset();
        QVERIFY(!m_mirror->foodsCollection());
        const Food f = food();
        const auto add = run([&](auto c) { m_mirror->uploadFood(f, "png", c); });
        const auto edit
            = run([&](auto c) { m_mirror->updateFood(f.id, f, FoodHistoryItem::EditType::manually(), c); });
        const auto remove = run([&](auto c) { m_mirror->deleteFood(f.id, false, c); });
        for (const auto &error : { add, edit, remove }) {
            QVERIFY(error);
            QCOMPARE(error->kind, FirebaseFoodError::Kind::noDocument);
        }
        // The photo went up before the missing user was found; no document anywhere.
        QCOMPARE(*m_journal, QStringList { "object.put food_images/" + id(f) });
    }

    void userIdThatCannotNameADocument()
    {
        m_auth->user = FakeAuthClient::makeUser("../other");
        QVERIFY(!m_mirror->foodsCollection());
        const auto error = run([&](auto c) { m_mirror->uploadFood(food(), {}, c); });
        QCOMPARE(error->kind, FirebaseFoodError::Kind::noDocument);
        QVERIFY(m_journal->isEmpty());
    }

    void editsAppendHistory_data()
    {
        QTest::addColumn<int>("change");
        QTest::addColumn<bool>("appended");
        QTest::newRow("quantity") << 0 << true;
        QTest::newRow("name") << 1 << true;
        QTest::newRow("date only") << 2 << false;
        QTest::newRow("barcode removed") << 3 << false;
        QTest::newRow("calories, barcode removed") << 4 << true;
    }
    void editsAppendHistory()
    {
        QFETCH(int, change);
        QFETCH(bool, appended);
        const Food original = food();
        QVERIFY(!run([&](auto c) { m_mirror->uploadFood(original, {}, c); }));
        Food edited = original;
        switch (change) {
        case 0:
            edited.quantity = 2;
            break;
        case 1:
            edited.name = "Porridge";
            break;
        case 2:
            edited.date = original.date.addDays(-1);
            break;
        case 3:
            edited.barcode.reset();
            break;
        default:
            edited.servingCalories = 300;
            edited.barcode.reset();
        }
        m_clock.advanceSeconds(60);
        QVERIFY(!run([&](auto c) {
            m_mirror->updateFood(original.id, edited, FoodHistoryItem::EditType::fixFood("too big"), c);
        }));
        const auto record = stored(original);
        QVERIFY(record);
        // The date stays the stored one when nothing compared changed; a barcode the edit
        // lacks stays in the cloud either way (merge).
        QCOMPARE(record->barcode, original.barcode);
        QCOMPARE(record->date, appended ? edited.date : original.date);
        QCOMPARE(record->history.size(), appended ? 1 : 0);
        if (appended) {
            const FoodHistoryItem item = record->history.first();
            QCOMPARE(item.editType, FoodHistoryItem::EditType::fixFood("too big"));
            QCOMPARE(item.old, FoodHistoryItem::Data::of(original));
            QCOMPARE(item.new_, FoodHistoryItem::Data::of(edited));
            QCOMPARE(item.date, m_clock.now().toUTC());
        }
    }

    void editOfMissingDocumentCreatesNothing()
    {
        const Food f = food();
        const auto error
            = run([&](auto c) { m_mirror->updateFood(f.id, f, FoodHistoryItem::EditType::manually(), c); });
        QVERIFY(error);
        QCOMPARE(error->kind, FirebaseFoodError::Kind::decoding);
        QVERIFY(!stored(f));
        QCOMPARE(*m_journal, QStringList { "doc.get " + doc(f).toString() });
    }

    // An edit of a food whose upload never made it writes the whole food when asked to
    // (the food is stored, and an original), as a new document without history.
    void editOfMissingDocumentWritesItWholeWhenAsked()
    {
        const Food f = food();
        Food edited = f;
        edited.quantity = 3;
        const auto error = run([&](auto c) {
            m_mirror->updateFood(f.id, edited, FoodHistoryItem::EditType::manually(), c, true);
        });
        QVERIFY(!error);
        const auto record = stored(f);
        QVERIFY(record);
        FirebaseFoodRecord expected = FirebaseFoodRecord::fromFood(edited);
        expected.documentId = id(f);
        QCOMPARE(*record, expected);
        QCOMPARE(*m_journal,
            (QStringList { "doc.get " + doc(f).toString(), "doc.set " + doc(f).toString() + " merge" }));
    }

    // A write is for the account signed in as it is asked for. Once that account ended (its
    // sign-out or deletion), or another account is signed in in its place, what is left of
    // its writes is dropped: no document after the photo sent before the end, no edit
    // queued behind it, nothing in the next account's documents. Each caller hears once;
    // the writes of the ended account are no longer kept to send, and the mirror comes to
    // rest once what was sent is answered.
    void writesOfAnAccountThatEndedAreDropped_data()
    {
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("photoHeld");
        for (const bool photoHeld : { true, false }) {
            const char *held = photoHeld ? "the photo on its way" : "the document on its way";
            QTest::addRow("the account ended, %s", held) << "ended" << photoHeld;
            QTest::addRow("the account ended and the next signed in, %s", held) << "next" << photoHeld;
            QTest::addRow("another account signed in over it, %s", held) << "over" << photoHeld;
        }
    }
    void writesOfAnAccountThatEndedAreDropped()
    {
        QFETCH(QString, end);
        QFETCH(bool, photoHeld);
        AccountScope accounts;
        FoodActionsFirebase mirror(*m_docs, *m_objects, *m_auth, &accounts);
        ThreeWrites writes = holdingEveryWrite();
        QStringList &results = writes.results;
        const Food &f = writes.added;
        writes.add(mirror, photoHeld);
        writes.editAndRemove(mirror);
        QCOMPARE(mirror.unsent().size(), 3);
        int settled = 0;
        mirror.whenSettled([&] { ++settled; });
        m_objects->held.hold = false;
        m_docs->held.hold = false;
        const qsizetype sentBeforeTheEnd = m_journal->size();

        if (end != QLatin1String("over"))
            accounts.end();
        if (end != QLatin1String("ended"))
            m_auth->user = FakeAuthClient::makeUser("UID-2");
        if (end != QLatin1String("over"))
            QVERIFY(mirror.unsent().isEmpty());
        m_objects->held.releaseAll();
        m_docs->held.releaseAll();
        drainEvents();

        const QString ended = QString::number(int(FirebaseFoodError::Kind::accountEnded));
        // What was sent before the end is answered (the removal; the document when it was
        // sent, not the one that was to follow the photo); nothing more is asked.
        QCOMPARE(results,
            (QStringList {
                photoHeld ? "add: " + ended : QStringLiteral("add"), "edit: " + ended, "removal" }));
        QCOMPARE(m_journal->size(), sentBeforeTheEnd);
        QCOMPARE(settled, 1);
        QCOMPARE(mirror.pending(), 0);
        QVERIFY(mirror.unsent().isEmpty());
        QVERIFY(QDir(m_root->path() + "/clouddb/users/UID-2").entryList(QDir::Files).isEmpty());
        if (photoHeld)
            QVERIFY(!stored(f));
    }

    // While the account is held (a deletion of it runs, and may yet stop), what its writes
    // would send waits, and the mirror is quiet once what was sent before is answered.
    // Released, every write goes as asked; ended, the waiting writes are dropped.
    void writesOfAHeldAccountWait_data()
    {
        QTest::addColumn<bool>("released");
        QTest::addColumn<bool>("photoHeld");
        for (const bool photoHeld : { true, false }) {
            const char *held = photoHeld ? "the photo on its way" : "the document on its way";
            QTest::addRow("released, %s", held) << true << photoHeld;
            QTest::addRow("ended, %s", held) << false << photoHeld;
        }
    }
    void writesOfAHeldAccountWait()
    {
        QFETCH(bool, released);
        QFETCH(bool, photoHeld);
        AccountScope accounts;
        FoodActionsFirebase mirror(*m_docs, *m_objects, *m_auth, &accounts);
        ThreeWrites writes = holdingEveryWrite();
        QStringList &results = writes.results;
        const Food &f = writes.added;
        writes.add(mirror, photoHeld);
        const qsizetype sentBeforeTheHold = m_journal->size();
        QCOMPARE(sentBeforeTheHold, 1);
        accounts.hold();
        writes.editAndRemove(mirror);
        int quiet = 0;
        mirror.whenQuiet([&] { ++quiet; });
        QCOMPARE(quiet, 0);
        m_objects->held.hold = false;
        m_docs->held.hold = false;
        m_objects->held.releaseAll();
        m_docs->held.releaseAll();
        drainEvents();

        // What was sent before the hold is answered, and nothing more is asked meanwhile;
        // the rest is still to be sent.
        QCOMPARE(quiet, 1);
        QCOMPARE(m_journal->size(), sentBeforeTheHold);
        QCOMPARE(results, photoHeld ? QStringList() : QStringList { "add" });
        QCOMPARE(mirror.unsent().size(), photoHeld ? 3 : 2);
        QVERIFY(mirror.pending() > 0);

        if (released)
            accounts.release();
        else
            accounts.end();
        drainEvents();
        results.sort();
        const QString ended = QString::number(int(FirebaseFoodError::Kind::accountEnded));
        if (released) {
            QCOMPARE(results, (QStringList { "add", "edit", "removal" }));
            const std::optional<FirebaseFoodRecord> record = stored(f);
            QVERIFY(record);
            QCOMPARE(record->quantity, 2.0);
        } else {
            QCOMPARE(results,
                (QStringList { photoHeld ? "add: " + ended : QStringLiteral("add"), "edit: " + ended,
                    "removal: " + ended }));
            QCOMPARE(m_journal->size(), sentBeforeTheHold);
            if (photoHeld)
                QVERIFY(!stored(f));
        }
        QCOMPARE(mirror.pending(), 0);
        QVERIFY(mirror.unsent().isEmpty());
        // Once the hold is over, nothing waits any more.
        mirror.whenQuiet([&] { ++quiet; });
        QCOMPARE(quiet, 2);
    }

    void editOfUndecodableDocumentWritesNothing()
    {
        const Food f = food();
        m_docs->DocumentStore::setData(doc(f), { { "name", 5 } }, false, {});
        drainEvents();
        const auto error
            = run([&](auto c) { m_mirror->updateFood(f.id, f, FoodHistoryItem::EditType::manually(), c); });
        QCOMPARE(error->kind, FirebaseFoodError::Kind::decoding);
        QCOMPARE(m_docs->stored(doc(f))->value("name").toInt(), 5);
    }

    void remove_data()
    {
        QTest::addColumn<bool>("touchPhoto");
        QTest::addColumn<bool>("photoExists");
        QTest::addColumn<bool>("photoStoreFails");
        QTest::addColumn<bool>("documentRemoved");
        QTest::newRow("with photo") << true << true << false << true;
        QTest::newRow("photo never uploaded") << true << false << false << true;
        QTest::newRow("food without photo") << false << false << false << true;
        QTest::newRow("photo store fails") << true << true << true << false;
    }
    void remove()
    {
        QFETCH(bool, touchPhoto);
        QFETCH(bool, photoExists);
        QFETCH(bool, photoStoreFails);
        QFETCH(bool, documentRemoved);
        const Food f = food();
        QVERIFY(!run(
            [&](auto c) { m_mirror->uploadFood(f, photoExists ? QByteArray("png") : QByteArray(), c); }));
        m_journal->clear();
        if (photoStoreFails)
            m_objects->failWith = [](const QString &, const QString &) {
                return std::optional<ObjectStoreError>(
                    ObjectStoreError { ObjectStoreError::Code::Unavailable, "offline" });
            };
        const auto error = run([&](auto c) { m_mirror->deleteFood(f.id, touchPhoto, c); });
        QCOMPARE(error.has_value(), photoStoreFails);
        QCOMPARE(stored(f).has_value(), !documentRemoved);
        QCOMPARE(m_journal->contains("object.delete food_images/" + id(f)), touchPhoto);
        if (touchPhoto && documentRemoved)
            QCOMPARE(*m_journal,
                (QStringList { "object.delete food_images/" + id(f), "doc.delete " + doc(f).toString() }));
        QCOMPARE(QFile::exists(ObjectStore::localFilePath("food_images/" + id(f))),
            photoExists && photoStoreFails);
    }

    void writesOfOneFoodRunInOrder()
    {
        // An edit asked right after the add must wait for the add's document, so it
        // neither fails nor loses its history item; a second edit follows the first.
        m_docs->held.hold = true;
        m_objects->held.hold = true;
        const Food f = food();
        Food edit1 = f;
        edit1.quantity = 2;
        Food edit2 = edit1;
        edit2.name = "Porridge";
        QStringList finished;
        m_mirror->uploadFood(f, "png", [&](const auto &e) { finished << (e ? "add failed" : "add"); });
        m_mirror->updateFood(f.id, edit1, FoodHistoryItem::EditType::manually(),
            [&](const auto &e) { finished << (e ? "edit1 failed" : "edit1"); });
        m_mirror->updateFood(f.id, edit2, FoodHistoryItem::EditType::manually(),
            [&](const auto &e) { finished << (e ? "edit2 failed" : "edit2"); });
        QCOMPARE(m_mirror->pending(f.id), 3);
        // Only the photo upload has started.
        QCOMPARE(*m_journal, QStringList { "object.put food_images/" + id(f) });

        // Another food is not held up by this one.
        m_docs->held.hold = false;
        m_objects->held.hold = false;
        const Food other = food("Other");
        QVERIFY(!run([&](auto c) { m_mirror->uploadFood(other, {}, c); }));
        QVERIFY(stored(other));

        m_objects->held.releaseAll();
        m_docs->held.releaseAll();
        drainEvents();
        QCOMPARE(finished, (QStringList { "add", "edit1", "edit2" }));
        QCOMPARE(m_mirror->pending(f.id), 0);
        const auto record = stored(f);
        QVERIFY(record);
        QCOMPARE(record->name, QStringLiteral("Porridge"));
        QCOMPARE(record->history.size(), 2);
        QCOMPARE(record->history[0].new_.quantity, 2.0);
        QCOMPARE(record->history[1].new_.name, QStringLiteral("Porridge"));
    }

    // Writes already asked finish, in order, after the mirror that started them is gone.
    void writesInFlightOutliveTheMirror()
    {
        m_docs->held.hold = true;
        const Food f = food();
        Food edit = f;
        edit.quantity = 2;
        QStringList finished;
        m_mirror->uploadFood(f, {}, [&](const auto &e) { finished << (e ? "add failed" : "add"); });
        m_mirror->updateFood(f.id, edit, FoodHistoryItem::EditType::manually(),
            [&](const auto &e) { finished << (e ? "edit failed" : "edit"); });
        m_mirror.reset();

        m_docs->held.hold = false;
        m_docs->held.releaseAll();
        drainEvents();
        QCOMPARE(finished, (QStringList { "add", "edit" }));
        const auto record = stored(f);
        QVERIFY(record);
        QCOMPARE(record->quantity, 2.0);
        QCOMPARE(record->history.size(), 1);
    }

    // A service that is gone before a queued write starts: the write reports that there
    // is nobody to write for, and nothing else happens.
    void writesAfterTheAccountsAreGoneWriteNothing()
    {
        m_docs->held.hold = true;
        const Food f = food();
        QList<std::optional<FirebaseFoodError>> results;
        m_mirror->uploadFood(f, {}, [&](const auto &e) { results << e; });
        m_mirror->uploadFood(f, {}, [&](const auto &e) { results << e; });
        m_auth.reset();
        m_docs->held.releaseAll();
        drainEvents();
        QCOMPARE(results.size(), 2);
        QVERIFY(!results.at(0));
        QVERIFY(results.at(1));
        QCOMPARE(results.at(1)->kind, FirebaseFoodError::Kind::noDocument);
        QCOMPARE(*m_journal, QStringList { "doc.set " + doc(f).toString() + " merge" });
    }

    void aFailedWriteDoesNotBlockTheNext()
    {
        int calls = 0;
        m_docs->failWith = [&](const QString &op, const DocumentPath &) -> std::optional<DocumentError> {
            if (op == "set" && calls++ == 0)
                return DocumentError { DocumentError::Code::Unavailable, "offline" };
            return std::nullopt;
        };
        const Food f = food();
        QStringList finished;
        m_mirror->uploadFood(f, {}, [&](const auto &e) { finished << (e ? "failed" : "ok"); });
        m_mirror->uploadFood(f, {}, [&](const auto &e) { finished << (e ? "failed" : "ok"); });
        drainEvents();
        QCOMPARE(finished, (QStringList { "failed", "ok" }));
        QVERIFY(stored(f));
    }
};

QTEST_GUILESS_MAIN(TestCloudMirror)
#include "tst_cloudmirror.moc"
