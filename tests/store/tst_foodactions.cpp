#include <QtTest>

#include "DrainEvents.h"
#include "FullDisk.h"
#include "SignedInCloudFixture.h"
#include "StoreFileContents.h"
#include "StoreFixtures.h"
#include "TestSupport.h"
#include "model/JsonCoding.h"
#include "platform/AsyncWork.h"
#include "platform/Clock.h"
#include "store/Entities.h"
#include "store/FoodActions.h"
#include "store/FoodActionsCoreData.h"
#include "store/FoodImageUtil.h"
#include "store/Persistence.h"

#include <QDir>
#include <QImage>
#include <QLocale>
#include <QSemaphore>

// Storing, editing and removing a logged food: the photo file, the local row, the
// cloud object and document, in their order, and the local write whatever the cloud does.
class TestFoodActions : public QObject, protected SignedInCloudFixture
{
    Q_OBJECT

    FixedClock m_clock { QDateTime(QDate(2026, 12, 14), QTime(12, 0), Qt::UTC) };
    // The history items of edits are dated by the records' clock.
    std::unique_ptr<ScopedClock> m_recordsClock;
    std::unique_ptr<ScopedDataRoot> m_root;
    std::unique_ptr<ScopedStore> m_store;
    std::unique_ptr<LogCapture> m_log;

    static QImage photo()
    {
        QImage image(8, 6, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        return image;
    }
    static Food withPhotoName(Food food)
    {
        food.image = Coding::uuidText(food.id) + ".png";
        return food;
    }
    QString photoFile(const Food &f) const
    {
        return FoodImageUtil::documentsDirectory() + "/" + id(f) + ".png";
    }
    // Photo work runs on a pool thread and hops back: wait for the future while the
    // event loop runs (a guard ends a wait that would never end).
    void wait(QFuture<void> future)
    {
        if (!future.isFinished()) {
            QFutureWatcher<void> watcher;
            QEventLoop loop;
            connect(&watcher, &QFutureWatcher<void>::finished, &loop, &QEventLoop::quit);
            QTimer::singleShot(20000, &loop, &QEventLoop::quit);
            watcher.setFuture(future);
            if (!future.isFinished())
                loop.exec();
        }
        QVERIFY(future.isFinished());
        drainEvents();
    }
    QStringList printedFailures() const
    {
        QStringList out;
        for (const QString &line : m_log->lines())
            if (line.startsWith("Upload to firebase failed: "))
                out << line;
        return out;
    }

private slots:
    void init()
    {
        m_root = std::make_unique<ScopedDataRoot>();
        m_store = std::make_unique<ScopedStore>(true, &m_clock);
        setUpCloud();
        m_store->controller().setCloud(*m_docs, *m_objects, *m_auth);
        m_recordsClock = std::make_unique<ScopedClock>(&m_clock);
        m_log = std::make_unique<LogCapture>();
    }
    void cleanup()
    {
        m_log.reset();
        m_recordsClock.reset();
        m_store.reset();
        tearDownCloud();
        m_root.reset();
    }

    void addWithoutPhoto()
    {
        const Food food = sampleFood();
        wait(FoodActions::addFood(*m_store, food));
        QVERIFY(FoodActionsCoreData::fetchFoodEntity(*m_store, food.id));
        QVERIFY(!QFile::exists(photoFile(food)));
        QCOMPARE(*m_journal, QStringList { "doc.set " + doc(food).toString() + " merge" });
        QVERIFY(printedFailures().isEmpty());
    }

    void addWithPhotoWritesFileBeforeRowAndObjectBeforeDocument()
    {
        const Food food = withPhotoName(sampleFood());
        // What is there when the row is saved.
        std::optional<bool> fileAtRowSave;
        connect(&m_store->controller(), &PersistenceController::storeChanged, this, [&] {
            if (!fileAtRowSave)
                fileAtRowSave = QFile::exists(photoFile(food));
        });
        m_docs->held.hold = true;

        wait(FoodActions::addFood(*m_store, food, photo()));
        QCOMPARE(fileAtRowSave, std::optional<bool>(true));
        const FoodEntityPtr row = FoodActionsCoreData::fetchFoodEntity(*m_store, food.id);
        QVERIFY(row);
        QCOMPARE(row->image, food.image);
        QImage written(photoFile(food));
        QCOMPARE(written.size(), QSize(8, 6));
        QCOMPARE(QColor(written.pixel(0, 0)), QColor(Qt::darkGreen));

        // The document waits for the photo object.
        QCOMPARE(*m_journal,
            (QStringList {
                "object.put food_images/" + id(food), "doc.set " + doc(food).toString() + " merge" }));
        QCOMPARE(m_docs->held.pending(), 1);
        m_docs->held.releaseAll();
        drainEvents();
        QVERIFY(m_docs->stored(doc(food)));
        QVERIFY(QFile::exists(ObjectStore::localFilePath("food_images/" + id(food))));
    }

    void addingTheSameIdAgainReplacesTheFile()
    {
        const Food food = withPhotoName(sampleFood());
        wait(FoodActions::addFood(*m_store, food, photo()));
        QImage red(4, 4, QImage::Format_RGB32);
        red.fill(Qt::red);
        wait(FoodActions::addFood(*m_store, food, red));
        QCOMPARE(QImage(photoFile(food)).size(), QSize(4, 4));
    }

    void localWriteHappensWhateverTheCloudDoes_data()
    {
        QTest::addColumn<bool>("mirror");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<bool>("cloudFails");
        QTest::newRow("nobody signed in") << true << false << false;
        QTest::newRow("cloud store fails") << true << true << true;
        QTest::newRow("store without a cloud mirror") << false << true << false;
    }
    void localWriteHappensWhateverTheCloudDoes()
    {
        QFETCH(bool, mirror);
        QFETCH(bool, signedIn);
        QFETCH(bool, cloudFails);
        if (!mirror) {
            m_store.reset();
            m_store = std::make_unique<ScopedStore>(true, &m_clock);
        }
        if (!signedIn)
            m_auth->user.reset();
        if (cloudFails) {
            m_docs->failWith = [](const QString &, const DocumentPath &) {
                return std::optional<DocumentError>(
                    DocumentError { DocumentError::Code::Unavailable, "The service is unavailable." });
            };
            m_objects->failWith = [](const QString &, const QString &) {
                return std::optional<ObjectStoreError>(
                    ObjectStoreError { ObjectStoreError::Code::Unavailable, "The service is unavailable." });
            };
        }
        const Food food = withPhotoName(sampleFood());
        wait(FoodActions::addFood(*m_store, food, photo()));
        QVERIFY(FoodActionsCoreData::fetchFoodEntity(*m_store, food.id));
        QVERIFY(QFile::exists(photoFile(food)));

        Food edited = food;
        edited.quantity = 3;
        wait(FoodActions::updateFood(*m_store, food.id, edited, FoodHistoryItem::EditType::manually()));
        QCOMPARE(FoodActionsCoreData::fetchFoodEntity(*m_store, food.id)->quantity, 3.0);

        wait(FoodActions::deleteFood(*m_store, food.id));
        QVERIFY(!FoodActionsCoreData::fetchFoodEntity(*m_store, food.id));

        // One printed line per cloud task, nothing else.
        const QStringList failures = printedFailures();
        QCOMPARE(failures.size(), 3);
        if (cloudFails)
            QCOMPARE(
                failures.first(), QStringLiteral("Upload to firebase failed: The service is unavailable."));
        if (!signedIn || !mirror)
            QCOMPARE(failures.first(),
                QStringLiteral("Upload to firebase failed: ")
                    + FirebaseFoodError::noDocument().localizedDescription);
        // Nothing reached the cloud stores without a mirror.
        if (!mirror)
            QVERIFY(m_journal->isEmpty());
    }

    void editsAppendHistoryAndLeaveThePhotoAlone()
    {
        const Food food = withPhotoName(sampleFood());
        // The edits are asked at once after the add, before any cloud write completes.
        FoodActions::addFood(*m_store, food);
        Food first = food;
        first.quantity = 2;
        FoodActions::updateFood(*m_store, food.id, first, FoodHistoryItem::EditType::manually());
        Food second = first;
        second.servingCalories = 250;
        second.image = QStringLiteral("elsewhere.png");
        FoodActions::updateFood(*m_store, food.id, second, FoodHistoryItem::EditType::fixFood("less oil"));
        drainEvents();

        QCOMPARE(FoodActionsCoreData::fetchFoodEntity(*m_store, food.id)->servingCalories, 250);
        const auto data = m_docs->stored(doc(food));
        QVERIFY(data);
        const auto record = FirebaseFoodRecord::fromDocument(*data, id(food));
        QVERIFY(record);
        QCOMPARE(record->history.size(), 2);
        QCOMPARE(record->history[0].editType, FoodHistoryItem::EditType::manually());
        QCOMPARE(record->history[1].editType, FoodHistoryItem::EditType::fixFood("less oil"));
        QCOMPARE(record->history[1].old.calories, 320);
        QCOMPARE(record->history[1].new_.calories, 250);
        for (const QString &line : *m_journal)
            QVERIFY2(!line.startsWith("object."), qPrintable(line));
        QVERIFY(printedFailures().isEmpty());
    }

    void updateOfMissingRowStillRunsTheCloud()
    {
        const Food food = sampleFood();
        wait(FoodActions::updateFood(*m_store, food.id, food, FoodHistoryItem::EditType::manually()));
        QVERIFY(!FoodActionsCoreData::fetchFoodEntity(*m_store, food.id));
        QCOMPARE(m_journal->first(), "doc.get " + doc(food).toString());
        // The document did not exist: the edit fails in the cloud and creates nothing.
        QCOMPARE(printedFailures().size(), 1);
        QVERIFY(!m_docs->stored(doc(food)));
    }

    // A stored original whose document never reached the cloud (its upload was overtaken
    // by the app's end, say) gets it whole with its next edit instead of a failure; a copy,
    // which has none by design, gets none.
    void editOfAFoodWhoseDocumentIsMissing_data()
    {
        QTest::addColumn<bool>("original");
        QTest::newRow("an original") << true;
        QTest::newRow("a copy") << false;
    }
    void editOfAFoodWhoseDocumentIsMissing()
    {
        QFETCH(bool, original);
        Food food = sampleFood();
        food.isOriginal = original;
        if (!original) {
            food.originalId = QUuid::createUuid();
            food.isBookmarked = true;
        }
        FoodActionsCoreData::addFood(*m_store, food);
        Food edited = food;
        edited.quantity = 2.5;
        wait(FoodActions::updateFood(*m_store, food.id, edited, FoodHistoryItem::EditType::manually()));
        drainEvents();
        const auto data = m_docs->stored(doc(food));
        QCOMPARE(data.has_value(), original);
        if (original) {
            const auto record = FirebaseFoodRecord::fromDocument(*data, id(food));
            QVERIFY(record);
            QCOMPARE(record->quantity, 2.5);
            QCOMPARE(record->name, edited.name);
            QVERIFY(record->history.isEmpty());
            QVERIFY(printedFailures().isEmpty());
        } else {
            QCOMPARE(printedFailures(),
                QStringList {
                    "Upload to firebase failed: The data couldn’t be read because it is missing." });
        }
    }

    // The cloud writes the app could not send before it ended are kept beside the store and
    // sent at the next start, for the account they were asked for only, from what the
    // store holds then: the meal saved as the app ended gets its photo object and
    // document, an edit its history, a removal its document gone. The note is read once.
    void writesUnsentAtTheEndGoAtTheNextStart_data()
    {
        QTest::addColumn<bool>("sameAccount");
        QTest::newRow("the same account at the next start") << true;
        QTest::newRow("another account at the next start") << false;
    }
    void writesUnsentAtTheEndGoAtTheNextStart()
    {
        QFETCH(bool, sameAccount);
        m_store = std::make_unique<ScopedStore>(false, &m_clock);
        m_store->controller().setCloud(*m_docs, *m_objects, *m_auth);
        const Food edited = sampleFood();
        const Food removed = withPhotoName(sampleFood());
        wait(FoodActions::addFood(*m_store, edited));
        wait(FoodActions::addFood(*m_store, removed, photo()));
        drainEvents();
        // The app ends with these writes unanswered.
        m_docs->held.hold = true;
        m_objects->held.hold = true;
        const Food meal = withPhotoName(sampleFood());
        wait(FoodActions::addFood(*m_store, meal, photo()));
        Food changed = edited;
        changed.quantity = 4;
        wait(FoodActions::updateFood(
            *m_store, edited.id, changed, FoodHistoryItem::EditType::fixFood("more")));
        wait(FoodActions::deleteFood(*m_store, removed.id));
        FoodActions::keepUnsentCloudWrites(*m_store);
        const QString note = m_store->controller().storePath() + "-cloud-unsent";
        QVERIFY(QFile::exists(note));
        m_store.reset();

        // The next start: the held writes are gone with the last run.
        setUpCloud();
        if (!sameAccount)
            m_auth->user = FakeAuthClient::makeUser("UID-2");
        m_store = std::make_unique<ScopedStore>(false, &m_clock);
        m_store->controller().setCloud(*m_docs, *m_objects, *m_auth);
        FoodActions::sendKeptCloudWrites(*m_store);
        drainEvents();
        QVERIFY(!QFile::exists(note));
        if (!sameAccount) {
            QVERIFY(m_journal->isEmpty());
            return;
        }
        const auto sent = m_docs->stored(doc(meal));
        QVERIFY(sent);
        QCOMPARE(FirebaseFoodRecord::fromDocument(*sent, id(meal))->name, meal.name);
        QFile object(ObjectStore::localFilePath("food_images/" + id(meal)));
        QVERIFY(object.open(QIODevice::ReadOnly));
        QFile file(photoFile(meal));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(object.readAll(), file.readAll());
        const auto record = FirebaseFoodRecord::fromDocument(*m_docs->stored(doc(edited)), id(edited));
        QCOMPARE(record->quantity, 4.0);
        QCOMPARE(record->history.size(), 1);
        QCOMPARE(record->history.constFirst().editType, FoodHistoryItem::EditType::fixFood("more"));
        QVERIFY(!m_docs->stored(doc(removed)));
        QVERIFY(printedFailures().isEmpty());

        // Sent once.
        m_journal->clear();
        FoodActions::sendKeptCloudWrites(*m_store);
        drainEvents();
        QVERIFY(m_journal->isEmpty());
    }

    // A photo save given up before its row for a reason nobody was told of (the store
    // stopped while the photo was being encoded) is told at the next start, naming the
    // meal; one the store refused (the caller was told) is not.
    void aSaveGivenUpIsToldAtTheNextStart_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("the work abandoned while the photo was encoded") << false;
        QTest::newRow("the row refused") << true;
    }
    void aSaveGivenUpIsToldAtTheNextStart()
    {
        QFETCH(bool, refused);
        m_store = std::make_unique<ScopedStore>(false, &m_clock);
        Food meal = withPhotoName(sampleFood());
        meal.name = QStringLiteral("Pasta Carbonara");
        AsyncWork &work = m_store->controller().work();
        QSemaphore go;
        if (refused) {
            QVERIFY(m_store->exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON FoodEntity BEGIN "
                                                 "SELECT RAISE(ABORT, 'database or disk is full'); END")));
            QFuture<void> saved = FoodActions::addFood(*m_store, meal, photo());
            QTRY_VERIFY(saved.isFinished());
        } else {
            // The encode is held while the store stops.
            for (int i = 0; i < work.maxThreadCount(); ++i)
                work.run([&go] { go.acquire(); });
            FoodActions::addFood(*m_store, meal, photo());
            work.abandon(QDeadlineTimer(0));
            go.release(work.maxThreadCount());
        }
        m_store.reset();
        {
            ScopedStore next(false, &m_clock);
            const QString notice = next.controller().logNotice();
            QCOMPARE(notice.contains(QStringLiteral("“Pasta Carbonara”")), !refused);
            QCOMPARE(notice.contains(QStringLiteral("not kept")), !refused);
        }
        // Told once.
        ScopedStore again(false, &m_clock);
        QVERIFY(again.controller().logNotice().isEmpty());
    }

    // A meal whose save started is recorded beside the store before its picture is
    // encoded, and an analysis's answer as soon as it is in hand, so that a process killed
    // before the row names it at the next start. The kill is the record as it stood at
    // that moment, put back after the run: the next start names the meal when its row is
    // not there, never when it is, and once.
    // A meal of an account (saved while the account was signed in) is named only to that
    // account: the next start of another account, or of nobody, gives it up unnamed, and
    // for good.
    void aMealBeingSavedIsNamedUnlessItsRowIsThere_data()
    {
        QTest::addColumn<QString>("moment");
        // Who was signed in as it was saved, and at the next start ("": a store without
        // accounts; "nobody": signed out).
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("next");
        QTest::addColumn<bool>("named");
        QTest::newRow("the answer in hand, before the settle") << "in hand"
                                                               << ""
                                                               << "" << true;
        QTest::newRow("during the encode") << "encode"
                                           << ""
                                           << "" << true;
        QTest::newRow("the row written, the record not cleared yet") << "row written"
                                                                     << ""
                                                                     << "" << false;
        QTest::newRow("after the row") << "after"
                                       << ""
                                       << "" << false;
        QTest::newRow("the answer in hand, dropped for an account that ended") << "dropped"
                                                                               << ""
                                                                               << "" << false;
        for (const QString moment : { "in hand", "encode" }) {
            QTest::addRow("%s, its account next", qPrintable(moment)) << moment << "UID-1"
                                                                      << "UID-1" << true;
            QTest::addRow("%s, nobody signed in next", qPrintable(moment)) << moment << "UID-1"
                                                                           << "nobody" << false;
            QTest::addRow("%s, another account next", qPrintable(moment)) << moment << "UID-1"
                                                                          << "UID-2" << false;
        }
        QTest::newRow("the row written, another account next") << "row written"
                                                               << "UID-1"
                                                               << "UID-2" << false;
    }
    void aMealBeingSavedIsNamedUnlessItsRowIsThere()
    {
        QFETCH(QString, moment);
        QFETCH(QString, account);
        QFETCH(QString, next);
        QFETCH(bool, named);
        m_store = std::make_unique<ScopedStore>(false, &m_clock);
        if (!account.isEmpty()) {
            m_auth->user = FakeAuthClient::makeUser(account);
            m_store->controller().setCloud(*m_docs, *m_objects, *m_auth);
        }
        const auto startOf = [](ScopedStore &store, const QString &who) {
            if (!who.isEmpty())
                store.controller().tellUnkeptMealsOf(
                    who == QLatin1String("nobody") ? std::nullopt : std::optional(who));
        };
        const QString record = m_store->controller().storePath() + "-saving";
        Food meal = withPhotoName(sampleFood());
        meal.name = QStringLiteral("Lentil soup");
        QByteArray atTheKill;
        bool killed = false;
        const auto kill = [&] {
            QFile file(record);
            killed = true;
            atTheKill = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        if (moment == "in hand" || moment == "dropped") {
            FoodActions::noteFoodInHand(*m_store, meal);
            if (moment == "dropped")
                FoodActions::forgetFoodInHand(*m_store, meal.id);
            kill();
        } else {
            AsyncWork &work = m_store->controller().work();
            QSemaphore go;
            for (int i = 0; i < work.maxThreadCount(); ++i)
                work.run([&go] { go.acquire(); });
            QFuture<void> saved = FoodActions::addFood(*m_store, meal, photo());
            // On the disk before the encode could start.
            QVERIFY(QFileInfo(record).size() > 0);
            if (moment == "encode")
                kill();
            go.release(work.maxThreadCount());
            // The record as it stands until the row is written, and just before it is
            // cleared.
            if (moment == "row written")
                kill();
            wait(saved);
            QVERIFY(FoodActionsCoreData::fetchFoodEntity(*m_store, meal.id));
            QVERIFY(!QFile::exists(record));
            if (moment == "after")
                kill();
            // Killed during the encode, the process never wrote the row.
            if (moment == "encode")
                FoodActionsCoreData::deleteFood(*m_store, meal.id);
        }
        m_store.reset();
        QVERIFY(killed);
        // What the killed process left on the disk.
        if (!atTheKill.isEmpty()) {
            QFile file(record);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(atTheKill);
        }
        QCOMPARE(QFile::exists(record), moment != "after" && moment != "dropped");
        // Nothing of the account is beside the store in the clear.
        if (QFile file(record); !account.isEmpty() && file.open(QIODevice::ReadOnly))
            QVERIFY(!file.readAll().contains(account.toUtf8()));
        m_log->clear();
        {
            ScopedStore nextStart(false, &m_clock);
            startOf(nextStart, next);
            const QString notice = nextStart.controller().logNotice();
            QCOMPARE(notice.contains(QStringLiteral("“Lentil soup”")), named);
            // Titled for the meal: no log was set aside.
            QCOMPARE(nextStart.controller().logNoticeTitle(),
                named ? QStringLiteral("Not saved when Brivo stopped") : QString());
            // Its day as the person reads it.
            QCOMPARE(
                notice.contains(QLocale().toString(meal.date.toLocalTime(), QLocale::ShortFormat)), named);
            QVERIFY(!QFile::exists(record));
            // Given up for its account, said in the log without its name.
            const bool givenUp = !account.isEmpty() && next != account && moment != "row written";
            QCOMPARE(m_log->lines().filter("its account had ended").size(), givenUp ? 1 : 0);
            QVERIFY(m_log->lines().filter("Lentil soup").isEmpty());
        }
        // Told once, to anyone: its own account starting again included.
        ScopedStore again(false, &m_clock);
        startOf(again, account);
        QVERIFY(again.controller().logNotice().isEmpty());
    }

    // A kill while the record of meals being saved is itself written leaves the write's
    // temporary file beside it: whole (killed between its last byte and its rename), it is
    // the newest state the app meant to record, and the next start reads it as the record,
    // naming its meals whose rows are not there; torn (killed within its bytes), it goes
    // with one line in the log, and the record as it stood before is read. The kill is the
    // record and its write's bytes as they stood at that moment, put back after the run.
    void aRecordCutShortByAKillIsReadWhenWhole_data()
    {
        QTest::addColumn<QString>("write");
        QTest::addColumn<bool>("rowsStored");
        QTest::addColumn<QStringList>("named");
        const QString soup = QStringLiteral("Lentil soup");
        const QString stew = QStringLiteral("Pea stew");
        QTest::newRow("a whole record, none before") << "whole, none before" << false << QStringList { soup };
        QTest::newRow("a whole record, none before, its row stored")
            << "whole, none before" << true << QStringList {};
        QTest::newRow("a torn record, none before") << "torn, none before" << false << QStringList {};
        QTest::newRow("a whole record beside an older one")
            << "whole, an older one" << false << QStringList { soup, stew };
        QTest::newRow("a whole record beside an older one, their rows stored")
            << "whole, an older one" << true << QStringList {};
        QTest::newRow("a torn record beside an older one")
            << "torn, an older one" << false << QStringList { soup };
        QTest::newRow("a torn record beside an older one, its row stored")
            << "torn, an older one" << true << QStringList {};
        // The write that cleared the first meal, its row written.
        QTest::newRow("a whole record that cleared a meal beside an older one")
            << "whole, cleared" << false << QStringList { stew };
        QTest::newRow("a whole record that cleared a meal beside an older one, the other's row stored")
            << "whole, cleared" << true << QStringList {};
        // Left by a run before the record's last write (a start that ended before it read it).
        QTest::newRow("a whole record older than the record beside it")
            << "whole, older than the record" << false << QStringList { stew };
    }
    void aRecordCutShortByAKillIsReadWhenWhole()
    {
        QFETCH(QString, write);
        QFETCH(bool, rowsStored);
        QFETCH(QStringList, named);
        m_store = std::make_unique<ScopedStore>(false, &m_clock);
        const QString store = m_store->controller().storePath();
        const QString record = store + "-saving";
        const QString temporary
            = QFileInfo(store).absolutePath() + "/." + QFileInfo(record).fileName() + ".k3x9q2m1a0b7.tmp";
        Food soup = sampleFood(QStringLiteral("Lentil soup"), m_clock.now().addSecs(-3600));
        Food stew = sampleFood(QStringLiteral("Pea stew"), m_clock.now().addSecs(-1800));
        const auto bytes = [&] {
            QFile file(record);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        QByteArray before; // the record as the write found it
        QByteArray written; // what the write was putting in its place
        if (write.endsWith("none before")) {
            FoodActions::noteFoodInHand(*m_store, soup);
            written = bytes();
            if (rowsStored)
                FoodActionsCoreData::addFood(*m_store, soup);
        } else if (write.endsWith("an older one")) {
            FoodActions::noteFoodInHand(*m_store, soup);
            before = bytes();
            FoodActions::noteFoodInHand(*m_store, stew);
            written = bytes();
            if (rowsStored) {
                FoodActionsCoreData::addFood(*m_store, soup);
                FoodActionsCoreData::addFood(*m_store, stew);
            }
        } else if (write == "whole, cleared") {
            FoodActions::noteFoodInHand(*m_store, soup);
            FoodActions::noteFoodInHand(*m_store, stew);
            before = bytes();
            FoodActionsCoreData::addFood(*m_store, soup);
            FoodActions::forgetFoodInHand(*m_store, soup.id);
            written = bytes();
            if (rowsStored)
                FoodActionsCoreData::addFood(*m_store, stew);
        } else {
            // A run recorded the soup and was killed as it wrote; a later one recorded the stew.
            FoodActions::noteFoodInHand(*m_store, soup);
            written = bytes();
            FoodActions::forgetFoodInHand(*m_store, soup.id);
            FoodActions::noteFoodInHand(*m_store, stew);
            before = bytes();
        }
        QVERIFY(!written.isEmpty());
        m_store.reset();
        // What the killed process left on the disk.
        QFile::remove(record);
        if (!before.isEmpty())
            QVERIFY(writeFileBytes(record, before));
        QVERIFY(
            writeFileBytes(temporary, write.startsWith("torn") ? written.left(written.size() / 2) : written));
        if (write == "whole, older than the record") {
            QFile file(temporary);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(
                QFileInfo(record).lastModified().addSecs(-60), QFileDevice::FileModificationTime));
        }

        m_log->clear();
        {
            ScopedStore nextStart(false, &m_clock);
            const QString notice = nextStart.controller().logNotice();
            for (const Food &meal : { soup, stew })
                QVERIFY2(
                    notice.contains("“" + meal.name + "”") == named.contains(meal.name), qPrintable(notice));
            if (!named.isEmpty()) {
                QCOMPARE(
                    notice.startsWith(QStringLiteral("When Brivo last stopped, it could not finish saving ")),
                    true);
                QCOMPARE(
                    nextStart.controller().logNoticeTitle(), QStringLiteral("Not saved when Brivo stopped"));
            }
            QVERIFY(!QFile::exists(temporary));
            QVERIFY(!QFile::exists(record));
            // A write cut short within its bytes, or left by an earlier run, is said once.
            const QString name = QFileInfo(temporary).fileName();
            const bool finished = write.startsWith("whole") && write != "whole, older than the record";
            QCOMPARE(m_log->lines().filter(name).size(), 1);
            QCOMPARE(m_log->lines().filter("Finished " + name).size(), finished ? 1 : 0);
        }
        // Told once.
        ScopedStore again(false, &m_clock);
        QVERIFY2(again.controller().logNotice().isEmpty(), qPrintable(again.controller().logNotice()));
    }

    // The note of cloud writes to send is written as the app ends, where a kill is most
    // likely: one whole but not yet renamed into place is sent at the next start; one torn
    // goes, said once, and nothing of it is sent.
    void unsentWritesCutShortBeforeTheirRenameAreSent_data()
    {
        QTest::addColumn<bool>("whole");
        QTest::newRow("the note whole") << true;
        QTest::newRow("the note torn") << false;
    }
    void unsentWritesCutShortBeforeTheirRenameAreSent()
    {
        QFETCH(bool, whole);
        m_store = std::make_unique<ScopedStore>(false, &m_clock);
        m_store->controller().setCloud(*m_docs, *m_objects, *m_auth);
        m_docs->held.hold = true;
        m_objects->held.hold = true;
        const Food meal = sampleFood(QStringLiteral("Pea stew"));
        wait(FoodActions::addFood(*m_store, meal));
        FoodActions::keepUnsentCloudWrites(*m_store);
        const QString note = m_store->controller().storePath() + "-cloud-unsent";
        const QByteArray bytes = fileBytes(note);
        QVERIFY(!bytes.isEmpty());
        m_store.reset();
        // Killed before the note's rename: its bytes are in the write's temporary file.
        QVERIFY(QFile::remove(note));
        const QString temporary
            = QFileInfo(note).absolutePath() + "/." + QFileInfo(note).fileName() + ".7f3k2a.tmp";
        QVERIFY(writeFileBytes(temporary, whole ? bytes : bytes.left(bytes.size() - 3)));

        setUpCloud();
        m_log->clear();
        m_store = std::make_unique<ScopedStore>(false, &m_clock);
        m_store->controller().setCloud(*m_docs, *m_objects, *m_auth);
        FoodActions::sendKeptCloudWrites(*m_store);
        drainEvents();
        QVERIFY(!QFile::exists(temporary));
        QVERIFY(!QFile::exists(note));
        QCOMPARE(bool(m_docs->stored(doc(meal))), whole);
        if (!whole)
            QVERIFY(m_journal->isEmpty());
        QCOMPARE(m_log->lines().filter(QFileInfo(temporary).fileName()).size(), 1);
    }

    // A Fix Results correction whose answer is in hand is recorded with what the food's row
    // holds once it is stored, so that a process killed before names it at the next start,
    // in words of a correction, when the row does not hold that: never when the correction
    // is there, was dropped, or its food was deleted meanwhile; a food edited by hand
    // meanwhile still lacks it. A correction of an account is named to that account only.
    void aCorrectionBeingSavedIsNamedUnlessItsFoodHoldsIt_data()
    {
        QTest::addColumn<QString>("moment");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("next");
        QTest::addColumn<bool>("named");
        QTest::newRow("the answer in hand") << "in hand"
                                            << ""
                                            << "" << true;
        QTest::newRow("stored, the record not cleared yet") << "stored"
                                                            << ""
                                                            << "" << false;
        QTest::newRow("dropped") << "dropped"
                                 << ""
                                 << "" << false;
        QTest::newRow("its food deleted meanwhile") << "deleted"
                                                    << ""
                                                    << "" << false;
        QTest::newRow("its food edited by hand meanwhile") << "edited"
                                                           << ""
                                                           << "" << true;
        QTest::newRow("beside a meal in hand") << "beside a meal"
                                               << ""
                                               << "" << true;
        QTest::newRow("two corrections of the food in hand") << "twice"
                                                             << ""
                                                             << "" << true;
        QTest::newRow("the answer in hand, its account next") << "in hand"
                                                              << "UID-1"
                                                              << "UID-1" << true;
        QTest::newRow("the answer in hand, nobody signed in next") << "in hand"
                                                                   << "UID-1"
                                                                   << "nobody" << false;
        QTest::newRow("the answer in hand, another account next") << "in hand"
                                                                  << "UID-1"
                                                                  << "UID-2" << false;
        QTest::newRow("stored, another account next") << "stored"
                                                      << "UID-1"
                                                      << "UID-2" << false;
    }
    void aCorrectionBeingSavedIsNamedUnlessItsFoodHoldsIt()
    {
        QFETCH(QString, moment);
        QFETCH(QString, account);
        QFETCH(QString, next);
        QFETCH(bool, named);
        m_store = std::make_unique<ScopedStore>(false, &m_clock);
        if (!account.isEmpty()) {
            m_auth->user = FakeAuthClient::makeUser(account);
            m_store->controller().setCloud(*m_docs, *m_objects, *m_auth);
        }
        const auto startOf = [](ScopedStore &store, const QString &who) {
            if (!who.isEmpty())
                store.controller().tellUnkeptMealsOf(
                    who == QLatin1String("nobody") ? std::nullopt : std::optional(who));
        };
        const QString record = m_store->controller().storePath() + "-saving";
        Food pasta = sampleFood(QStringLiteral("Pasta"), m_clock.now().addSecs(-7200));
        FoodIngredient cheese;
        cheese.id = QUuid::createUuid();
        cheese.name = QStringLiteral("Cheese");
        cheese.calories = 50;
        pasta.ingredients = QList<FoodIngredient> { cheese };
        FoodActionsCoreData::addFood(*m_store, pasta);
        // What the analysis answered: another name, other figures, new ingredients.
        Food corrected = pasta;
        corrected.name = QStringLiteral("Large pasta");
        corrected.servingCalories = 400;
        corrected.carbs = 80;
        corrected.quantity = 1.25;
        FoodIngredient sauce;
        sauce.id = QUuid::createUuid();
        sauce.name = QStringLiteral("Sauce");
        sauce.calories = 90;
        corrected.ingredients = QList<FoodIngredient> { sauce };
        const QUuid correction = QUuid::createUuid();
        FoodActions::noteCorrectionInHand(*m_store, correction, pasta, corrected);
        QVERIFY(QFileInfo(record).size() > 0);
        const Food meal = sampleFood(QStringLiteral("Lentil soup"), m_clock.now().addSecs(-600));
        if (moment == "stored") {
            FoodActionsCoreData::updateFood(*m_store, pasta.id, corrected);
        } else if (moment == "dropped") {
            FoodActions::forgetFoodInHand(*m_store, correction);
        } else if (moment == "deleted") {
            FoodActionsCoreData::deleteFood(*m_store, pasta.id);
        } else if (moment == "edited") {
            Food edited = pasta;
            edited.quantity = 3;
            FoodActionsCoreData::updateFood(*m_store, pasta.id, edited);
        } else if (moment == "beside a meal") {
            FoodActions::noteFoodInHand(*m_store, meal);
        } else if (moment == "twice") {
            Food again = corrected;
            again.servingCalories = 380;
            FoodActions::noteCorrectionInHand(*m_store, QUuid::createUuid(), pasta, again);
        }
        // The kill: the record as it stands now.
        const QByteArray atTheKill = fileBytes(record);
        QCOMPARE(atTheKill.isEmpty(), moment == "dropped");
        m_store.reset();
        if (!atTheKill.isEmpty())
            QVERIFY(writeFileBytes(record, atTheKill));
        // Nothing of the account is beside the store in the clear.
        if (!account.isEmpty())
            QVERIFY(!atTheKill.contains(account.toUtf8()));

        m_log->clear();
        {
            ScopedStore nextStart(false, &m_clock);
            startOf(nextStart, next);
            const QString notice = nextStart.controller().logNotice();
            const QString day = QLocale().toString(pasta.date.toLocalTime(), QLocale::ShortFormat);
            QCOMPARE(notice.contains(QStringLiteral("“Pasta”, logged for ") + day), named);
            QVERIFY2(!notice.contains(QStringLiteral("Large pasta")), qPrintable(notice));
            // In a correction's words, the meal's kept as they are beside it.
            QCOMPARE(notice.contains(QStringLiteral("When Brivo last stopped, it could not finish saving a "
                                                    "correction, so the food keeps its earlier results:\n")),
                named);
            QCOMPARE(notice.contains(QStringLiteral("Fix its results again to correct it.")), named);
            QCOMPARE(notice.contains(QStringLiteral("Log it again")), moment == "beside a meal");
            if (moment == "beside a meal")
                QVERIFY2(
                    notice.contains(QStringLiteral("When Brivo last stopped, it could not finish saving a "
                                                   "meal, so it was not kept:\n“Lentil soup”")),
                    qPrintable(notice));
            // Two corrections of the food cut short alike are one to make again.
            QCOMPARE(notice.count(QStringLiteral("“Pasta”")), named ? 1 : 0);
            QCOMPARE(nextStart.controller().logNoticeTitle(),
                named ? QStringLiteral("Not saved when Brivo stopped") : QString());
            QVERIFY(!QFile::exists(record));
            const bool givenUp = !account.isEmpty() && next != account && moment != "stored";
            QCOMPARE(
                m_log->lines().filter("A correction being saved when the app last ended was given up").size(),
                givenUp ? 1 : 0);
            QVERIFY(m_log->lines().filter("Pasta").isEmpty());
            // The row is as the run left it.
            const FoodEntityPtr row = FoodActionsCoreData::fetchFoodEntity(nextStart, pasta.id);
            QCOMPARE(bool(row), moment != "deleted");
            if (row)
                QCOMPARE(row->name, moment == "stored" ? corrected.name : pasta.name);
        }
        // Told once, to anyone: its own account starting again included.
        ScopedStore again(false, &m_clock);
        startOf(again, account);
        QVERIFY2(again.controller().logNotice().isEmpty(), qPrintable(again.controller().logNotice()));
    }

    // A side file beside the store that does not read (random bytes, cut short, over its
    // cap) is said in the log and kept aside under a name of its own, never removed: the
    // note of unsent cloud writes as they are sent, the record of meals being saved as the
    // store starts.
    void aSideFileThatDoesNotReadIsKeptAside_data()
    {
        QTest::addColumn<QString>("side");
        QTest::addColumn<QByteArray>("bytes");
        QByteArray random(3000, Qt::Uninitialized);
        for (int i = 0; i < random.size(); ++i)
            random[i] = char((i * 7919 + 13) % 251);
        const QByteArray whole
            = R"([{"kind":"upload","id":"5f0c7a52-3f6e-4b8e-9d43-0b7a1c2e9f10","user":"UID-1"}])";
        const QByteArray over = "[" + QByteArray((4 << 20) + 10, ' ') + "]";
        for (const QString side : { "-cloud-unsent", "-saving" }) {
            QTest::addRow("%s, random bytes", qPrintable(side)) << side << random;
            QTest::addRow("%s, cut in half", qPrintable(side)) << side << whole.left(whole.size() / 2);
            QTest::addRow("%s, over its cap", qPrintable(side)) << side << over;
        }
    }
    void aSideFileThatDoesNotReadIsKeptAside()
    {
        QFETCH(QString, side);
        QFETCH(QByteArray, bytes);
        m_store = std::make_unique<ScopedStore>(false, &m_clock);
        m_store->controller().setCloud(*m_docs, *m_objects, *m_auth);
        const QString path = m_store->controller().storePath() + side;
        const QString folder = QFileInfo(path).absolutePath();
        const QString name = QFileInfo(path).fileName();
        if (side == "-saving")
            m_store.reset();
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(bytes), qint64(bytes.size()));
        }
        m_log->clear();
        if (side == "-saving") {
            m_store = std::make_unique<ScopedStore>(false, &m_clock);
        } else {
            FoodActions::sendKeptCloudWrites(*m_store);
            drainEvents();
            QVERIFY(m_journal->isEmpty());
        }
        QVERIFY(!QFile::exists(path));
        const QStringList kept
            = QDir(folder).entryList({ name + ".unreadable-*" }, QDir::Files | QDir::Hidden);
        QCOMPARE(kept.size(), 1);
        QFile file(QDir(folder).filePath(kept.constFirst()));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), bytes);
        const QStringList said = m_log->lines().filter(kept.constFirst());
        QCOMPARE(said.size(), 1);
        // Another unreadable one later is kept beside the first, not over it.
        file.close();
        {
            QFile again(path);
            QVERIFY(again.open(QIODevice::WriteOnly));
            again.write("{");
        }
        if (side == "-saving") {
            m_store = std::make_unique<ScopedStore>(false, &m_clock);
        } else {
            FoodActions::sendKeptCloudWrites(*m_store);
        }
        QCOMPARE(QDir(folder).entryList({ name + ".unreadable-*" }, QDir::Files | QDir::Hidden).size(), 2);
    }

    // A kill while a side file was written leaves the writer's temporary file beside it:
    // the store's start removes those, and nothing else of its folder.
    void unfinishedSideFileWritesGoAtTheStart()
    {
        m_store = std::make_unique<ScopedStore>(false, &m_clock);
        const QString store = m_store->controller().storePath();
        m_store.reset();
        const QString folder = QFileInfo(store).absolutePath();
        const QString name = QFileInfo(store).fileName();
        const QStringList unfinished { "." + name + "-cloud-unsent.3k9x0a1b2c3d4.tmp",
            "." + name + "-saving.z.tmp" };
        const QStringList others { "." + name + "-cloud-unsent.keep", name + "-cloud-unsent.3k9x.tmp",
            ".other.3k9x.tmp" };
        for (const QString &file : unfinished + others) {
            QFile f(QDir(folder).filePath(file));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("[");
        }
        m_store = std::make_unique<ScopedStore>(false, &m_clock);
        for (const QString &file : unfinished)
            QVERIFY2(!QFile::exists(QDir(folder).filePath(file)), qPrintable(file));
        for (const QString &file : others)
            QVERIFY2(QFile::exists(QDir(folder).filePath(file)), qPrintable(file));
    }

    // The end keeps the unsent writes as it quits and again as it is torn down: one note,
    // one line in the log; a write answered or asked for in between writes it again.
    void unsentWritesKeptTwiceAreLoggedOnce()
    {
        m_store = std::make_unique<ScopedStore>(false, &m_clock);
        m_store->controller().setCloud(*m_docs, *m_objects, *m_auth);
        m_docs->held.hold = true;
        m_objects->held.hold = true;
        wait(FoodActions::addFood(*m_store, sampleFood()));
        drainEvents();
        m_log->clear();
        FoodActions::keepUnsentCloudWrites(*m_store);
        FoodActions::keepUnsentCloudWrites(*m_store);
        QCOMPARE(m_log->lines().filter("kept for the next start").size(), 1);
        wait(FoodActions::addFood(*m_store, sampleFood()));
        drainEvents();
        FoodActions::keepUnsentCloudWrites(*m_store);
        QCOMPARE(m_log->lines().filter("kept for the next start").size(), 2);
    }

    void remove_data()
    {
        QTest::addColumn<bool>("hasPhoto");
        QTest::addColumn<bool>("hasRow");
        QTest::addColumn<QStringList>("ops");
        QTest::newRow("with photo") << true << true << QStringList { "object.delete", "doc.delete" };
        QTest::newRow("without photo") << false << true << QStringList { "doc.delete" };
        QTest::newRow("no row") << false << false << QStringList { "object.delete", "doc.delete" };
    }
    void remove()
    {
        QFETCH(bool, hasPhoto);
        QFETCH(bool, hasRow);
        QFETCH(QStringList, ops);
        const Food food = hasPhoto ? withPhotoName(sampleFood()) : sampleFood();
        if (hasRow) {
            wait(FoodActions::addFood(
                *m_store, food, hasPhoto ? std::optional<QImage>(photo()) : std::nullopt));
            m_journal->clear();
        }
        wait(FoodActions::deleteFood(*m_store, food.id));
        QStringList kinds;
        for (const QString &line : *m_journal)
            kinds << line.section(' ', 0, 0);
        QCOMPARE(kinds, ops);
        QVERIFY(!FoodActionsCoreData::fetchFoodEntity(*m_store, food.id));
        QVERIFY(!m_docs->stored(doc(food)));
        QVERIFY(!QFile::exists(ObjectStore::localFilePath("food_images/" + id(food))));
        // The photo file on the device stays.
        QCOMPARE(QFile::exists(photoFile(food)), hasPhoto);
        // A photo object that was never there does not keep the document.
        QVERIFY(printedFailures().isEmpty());
    }

    // A photo that cannot reach its file (the disk is full) stores no food: no empty file,
    // no row that would show no photo for good, nothing in the cloud, and the caller
    // hears why, so that the card holding the photo can try again.
    void photoTheDiskCannotTakeStoresNothing()
    {
        const Food food = withPhotoName(sampleFood());
        QString refusal;
        {
            ScopedFullDisk disk;
            BRIVO_REQUIRE_FULL_DISK(disk);
            wait(FoodActions::addFood(*m_store, food, photo()).onFailed([&](const StoreError &error) {
                refusal = error.localizedDescription();
            }));
        }
        QCOMPARE(refusal, QStringLiteral("the disk is full"));
        QVERIFY(!FoodActionsCoreData::fetchFoodEntity(*m_store, food.id));
        QVERIFY(!QFile::exists(photoFile(food)));
        QVERIFY(m_journal->isEmpty());
        QCOMPARE(m_store->controller().cloud()->pending(food.id), 0);

        // With room again the same food is stored whole.
        wait(FoodActions::addFood(*m_store, food, photo()));
        QVERIFY(FoodActionsCoreData::fetchFoodEntity(*m_store, food.id));
        QCOMPARE(QImage(photoFile(food)).size(), QSize(8, 6));
        QCOMPARE(m_journal->size(), 2);
    }

    // A photo is written before its food's row: when that row is not stored after all (the
    // store refuses it, the store goes, or the app stops before it), the photo this save
    // wrote goes too, so no photo is left without its food. One that was there before stays.
    void photoOfAFoodNotStoredGoesWithIt_data()
    {
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("photoBefore");
        QTest::newRow("the row refused") << "refused" << false;
        QTest::newRow("the store gone before the row") << "store gone" << false;
        QTest::newRow("the work abandoned before the row") << "abandoned" << false;
        QTest::newRow("the row refused, the photo there before") << "refused" << true;
    }
    void photoOfAFoodNotStoredGoesWithIt()
    {
        QFETCH(QString, end);
        QFETCH(bool, photoBefore);
        const Food food = withPhotoName(sampleFood());
        if (photoBefore)
            QVERIFY(FoodImageUtil::saveImage(photo(), id(food)));
        if (end == QLatin1String("refused"))
            QVERIFY(m_store->exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON FoodEntity BEGIN "
                                                 "SELECT RAISE(ABORT, 'database or disk is full'); END")));
        QFuture<void> saved = FoodActions::addFood(*m_store, food, photo());
        if (end == QLatin1String("store gone")) {
            m_store.reset();
        } else if (end == QLatin1String("abandoned")) {
            m_store->controller().work().abandon(QDeadlineTimer(QDeadlineTimer::Forever));
        } else {
            wait(saved);
        }
        QVERIFY(saved.isFinished());
        QVERIFY(saved.isCanceled()); // failed or given up: never a success
        QCOMPARE(QFile::exists(photoFile(food)), photoBefore);
        if (m_store)
            QVERIFY(!FoodActionsCoreData::fetchFoodEntity(*m_store, food.id));
    }

    // The cloud hears of a write only once the store kept it: a write the store refuses,
    // or that the atomic run around it rolls back, leaves the mirror's queue as it was.
    void refusedLocalWriteReachesNoCloud_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::newRow("add refused") << "add";
        QTest::newRow("add with a photo refused") << "add photo";
        QTest::newRow("edit refused") << "update";
        QTest::newRow("removal refused") << "delete";
        QTest::newRow("add rolled back with its run") << "rolled back";
    }
    void refusedLocalWriteReachesNoCloud()
    {
        QFETCH(QString, operation);
        const Food food = withPhotoName(sampleFood());
        if (operation == "update" || operation == "delete") {
            wait(FoodActions::addFood(*m_store, food));
            m_journal->clear();
        }
        const QString when = operation == "update" ? "UPDATE" : operation == "delete" ? "DELETE" : "INSERT";
        if (operation != "rolled back")
            QVERIFY(m_store->exec(QStringLiteral("CREATE TRIGGER refuse BEFORE %1 ON FoodEntity BEGIN "
                                                 "SELECT RAISE(ABORT, 'database or disk is full'); END")
                                      .arg(when)));
        Food edited = food;
        edited.quantity = 4;
        QString refusal;
        const auto refused = [&](const StoreError &error) { refusal = error.localizedDescription(); };
        try {
            if (operation == "add") {
                FoodActions::addFood(*m_store, food);
            } else if (operation == "add photo") {
                wait(FoodActions::addFood(*m_store, food, photo()).onFailed(refused));
            } else if (operation == "update") {
                FoodActions::updateFood(*m_store, food.id, edited, FoodHistoryItem::EditType::manually());
            } else if (operation == "delete") {
                FoodActions::deleteFood(*m_store, food.id);
            } else {
                m_store->controller().viewContext().performAtomically([&] {
                    FoodActions::addFood(*m_store, food);
                    throw StoreError(
                        QStringLiteral("SQLite"), 13, QStringLiteral("database or disk is full"));
                });
            }
        } catch (const StoreError &error) {
            refused(error);
        }
        drainEvents();
        QVERIFY2(refusal.contains(QStringLiteral("disk is full")), qPrintable(refusal));
        QCOMPARE(*m_journal, QStringList {});
        QCOMPARE(m_store->controller().cloud()->pending(food.id), 0);
        QVERIFY(printedFailures().isEmpty());
        const FoodEntityPtr row = FoodActionsCoreData::fetchFoodEntity(*m_store, food.id);
        QCOMPARE(bool(row), operation == "update" || operation == "delete");
        if (row)
            QCOMPARE(row->quantity, food.quantity);
    }
};

QTEST_GUILESS_MAIN(TestFoodActions)
#include "tst_foodactions.moc"
