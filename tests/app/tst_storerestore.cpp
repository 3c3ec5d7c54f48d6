#include "StoreFileContents.h"
#include "StoreFixtures.h"
#include "TestSupport.h"
#include "platform/LocalSockets.h"
#include "platform/Sandbox.h"
#include "platform/SingleInstance.h"
#include "services/AppConfig.h"
#include "store/Entities.h"
#include "store/Persistence.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QProcess>
#include <QTest>

#include <csignal>
#include <optional>

namespace {

QByteArray restoreBytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Foods named prefix 1 to count, one a day before today (each gives the streak rebuild
// a day to record), stored through the app's store in one save; each carries a long tip,
// so that many of them take many pages of the file.
QStringList addRestoreFoods(const QString &prefix, int count, int firstDaysAgo)
{
    QStringList names;
    PersistenceController store(AppConfig::appGroupIdentifier());
    ManagedObjectContext &context = store.viewContext();
    for (int i = 1; i <= count; ++i) {
        const QString name = QStringLiteral("%1 %2").arg(prefix).arg(i, 3, 10, QLatin1Char('0'));
        auto food = context.insertNew<FoodEntity>();
        food->id = QUuid::createUuid();
        food->date = QDateTime::currentDateTimeUtc().addDays(-(firstDaysAgo + i));
        food->name = name;
        food->tip1 = QString(600, QLatin1Char('x'));
        names.append(name);
    }
    context.save();
    return names;
}

// The streak days are recorded and the app noted it: a later start rebuilds none.
bool streakDaysRecorded(const QString &store)
{
    QFile suite(QFileInfo(store).path() + QStringLiteral("/Library/Preferences/")
        + AppConfig::appGroupIdentifier() + QStringLiteral(".json"));
    return suite.open(QIODevice::ReadOnly)
        && QJsonDocument::fromJson(suite.readAll()).object().value(QStringLiteral("isStreaksFeatureFirst"))
        == QJsonValue(false);
}

// One run of the real app on the test's data root, offscreen.
class RestoreAppRun
{
public:
    explicit RestoreAppRun(const QString &root)
        : m_root(root)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("BRIVO_DATA_ROOT"), root);
        m_process.setProcessEnvironment(env);
        m_process.start(QStringLiteral(BRIVO_APP_PATH), {});
    }
    ~RestoreAppRun()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    // Up: answering on its hand-off socket (its quit signals are in place and the store
    // opens next, before a signal is taken). A socket file left by a killed run answers not.
    bool waitUntilUp()
    {
        const QString socket = LocalSockets::privatePath(SingleInstance::nameForDataRoot(m_root));
        QDeadlineTimer deadline(Deadline::ms(30000));
        while (!deadline.hasExpired() && m_process.state() != QProcess::NotRunning) {
            QLocalSocket probe;
            probe.connectToServer(socket);
            if (probe.waitForConnected(Deadline::ms(100)))
                return true;
            QTest::qWait(20);
        }
        return false;
    }
    // The app's own quit (a logout, `kill`); true when it ended by itself with status 0.
    bool quit()
    {
        m_process.terminate();
        const bool ended = m_process.waitForFinished(Deadline::ms(30000));
        m_output = QString::fromUtf8(m_process.readAllStandardError() + m_process.readAllStandardOutput());
        return ended && m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
    }
    void killHard()
    {
        m_process.kill();
        m_process.waitForFinished();
    }
    QString output() const { return m_output; }

private:
    QString m_root;
    QProcess m_process;
    QString m_output;
};

} // namespace

// A backup put over the store, while the app runs or while it is closed after an end it
// did not choose, is what the store holds afterwards: whole, with exactly its own rows.
// The app's log of its latest entries, written for the file that was there before, is
// kept aside instead of laid over it. A log that does belong to the file is replayed: a
// kill loses nothing the app had saved.
class TestStoreRestore : public QObject
{
    Q_OBJECT

private slots:
    void restoredStoreIsWhole_data()
    {
        QTest::addColumn<bool>("killed");
        QTest::addColumn<QString>("restore");
        QTest::newRow("copied over the open store, then a quit") << false << "cp";
        QTest::newRow("moved over the open store, then a quit") << false << "mv";
        QTest::newRow("copied over after a kill") << true << "cp";
        QTest::newRow("moved over after a kill") << true << "mv";
        QTest::newRow("a kill, no restore") << true << "";
        // What the stamp says when the app ends while copying its log into the file: the
        // file is then complete only with the log.
        QTest::newRow("a kill while the log was copied in") << true << "mid-copy";
    }
    void restoredStoreIsWhole()
    {
        QFETCH(bool, killed);
        QFETCH(QString, restore);
        const bool restored = restore == QLatin1String("cp") || restore == QLatin1String("mv");
        ScopedDataRoot root;
        const QString store = Sandbox::appGroupContainer(AppConfig::appGroupIdentifier()) + "/Model.sqlite";
        const QStringList backupFoods = addRestoreFoods(QStringLiteral("Backup"), 3, 0);
        const QByteArray backup = restoreBytesOf(store);
        QVERIFY(!backup.isEmpty());
        // Entries of the months after the backup: the file grows well past it.
        const QStringList laterFoods = addRestoreFoods(QStringLiteral("Later"), 300, 3);
        QVERIFY(QFileInfo(store).size() > 2 * backup.size());
        QVERIFY(!QFile::exists(store + "-wal"));

        // The first start with streaks rebuilds the streak days: the app's own log holds them.
        int streakDays = 0;
        std::optional<RestoreAppRun> quitBeforeRestart;
        {
            RestoreAppRun &app = quitBeforeRestart.emplace(root.path());
            QVERIFY(app.waitUntilUp());
            QTRY_VERIFY_WITH_TIMEOUT(streakDaysRecorded(store), 30000);
            streakDays = StoreFileContents::read(store, true).streakDays;
            QCOMPARE(streakDays, backupFoods.size() + laterFoods.size());
            QVERIFY(QFileInfo(store + "-wal").size() > 0);
            if (killed) {
                app.killHard();
                quitBeforeRestart.reset();
            }
            if (restore == QLatin1String("cp")) {
                QFile file(store); // in place, as cp writes
                QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
                QCOMPARE(file.write(backup), backup.size());
            } else if (restore == QLatin1String("mv")) {
                QFile file(store + ".restoring");
                QVERIFY(file.open(QIODevice::WriteOnly));
                QCOMPARE(file.write(backup), backup.size());
                file.close();
                QVERIFY(::rename(QFile::encodeName(file.fileName()).constData(),
                            QFile::encodeName(store).constData())
                    == 0);
            } else if (restore == QLatin1String("mid-copy")) {
                QFile stamp(store + "-stamp");
                QVERIFY(stamp.open(QIODevice::ReadOnly));
                QList<QByteArray> fields = stamp.readAll().trimmed().split(' ');
                stamp.close();
                QCOMPARE(fields.value(2), QByteArray("settled"));
                fields[2] = "checkpointing";
                fields[3] = QByteArray::number(fields.value(3).toLongLong() - 4096); // before the copy
                QVERIFY(stamp.open(QIODevice::WriteOnly | QIODevice::Truncate));
                stamp.write(fields.join(' ') + '\n');
            }
        }

        QStringList expected = restored ? backupFoods : backupFoods + laterFoods;
        expected.sort();
        // The store as the quit left it (with a log left beside it, as SQLite would read
        // the two): whole, with exactly the rows it should hold.
        const auto checkFile = [&] {
            const StoreFileContents contents = StoreFileContents::read(store, QFile::exists(store + "-wal"));
            QCOMPARE(contents.integrity, QStringLiteral("ok"));
            QCOMPARE(contents.foods, expected);
            QCOMPARE(contents.streakDays, restored ? 0 : streakDays);
        };
        if (!killed) {
            QVERIFY(quitBeforeRestart && quitBeforeRestart->quit());
            quitBeforeRestart.reset();
            checkFile();
            if (QTest::currentTestFailed())
                return;
            QVERIFY2(!QFile::exists(store + "-wal"), "the quit left a log beside the restored file");
        }
        // The next start reads the file as it is, saying once that a log was set aside;
        // the one after it has nothing more to say.
        for (int start = 1; start <= 2; ++start) {
            RestoreAppRun app(root.path());
            QVERIFY(app.waitUntilUp());
            QVERIFY2(app.quit(), qPrintable(app.output()));
            checkFile();
            if (QTest::currentTestFailed())
                return;
            QVERIFY2(!QFile::exists(store + "-wal"), qPrintable(app.output()));
            const bool said = app.output().contains(QStringLiteral("is kept as"));
            QCOMPARE(said, start == 1 && killed && restored);
        }
        const QStringList setAside
            = QDir(QFileInfo(store).path()).entryList({ "Model.sqlite-wal.replaced-*" });
        QCOMPARE(setAside.size(), restored ? 1 : 0);
    }
};

QTEST_GUILESS_MAIN(TestStoreRestore)
#include "tst_storerestore.moc"
