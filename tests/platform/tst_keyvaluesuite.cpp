/*
 * Checks a store of JSON values kept in one file per suite: the bytes it writes, how separate
 * handles and processes see each other's changes, and what becomes of a file that cannot be read,
 * opened or written. The binary has two roles. Started with one of the child flags, main does a
 * single read or write on the suite and exits; otherwise it runs the tests, two of which start the
 * binary again through runChild. Tests that scope a data root do so before they open a suite,
 * because the suite's path is resolved inside it.
 */
#include <QtTest>

#include "TestSupport.h"
#include "platform/KeyValueSuite.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// main looks for these flags before Qt Test sees the arguments, since Qt Test would reject options
// it does not know.
const char kChildRead[] = "--child-read";
const char kChildWrite[] = "--child-write";

// A file that is missing or cannot be opened gives empty bytes, which no expected content here
// equals: even a suite without keys is written as {}.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs this test binary again as a second process that reads or writes the suite.
QByteArray runChild(const QStringList &arguments)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), arguments);
    // waitForFinished also returns false when the process never started. Every failure gives a
    // text that matches no expected answer, so the comparison in the calling test fails and shows
    // it.
    if (!child.waitForFinished(30000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return QByteArrayLiteral("<child failed>");
    return child.readAllStandardOutput().trimmed();
}

} // namespace

// The key-value suite: stored forms, the file on disk, and what other handles and
// other processes see of it.
class TestKeyValueSuite : public QObject
{
    Q_OBJECT
private slots:
    void storesEachValueInItsCompactForm_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("true") << QJsonValue(true) << QByteArray("true");
        QTest::newRow("whole number") << QJsonValue(qint64(2000)) << QByteArray("2000");
        // This is 2^53 + 1, the first whole number a double cannot hold. Passed through a double
        // it would come back ending in 992.
        QTest::newRow("large whole number")
            << QJsonValue(qint64(9007199254740993LL)) << QByteArray("9007199254740993");
        QTest::newRow("fraction") << QJsonValue(0.5) << QByteArray("0.5");
        QTest::newRow("text") << QJsonValue(QStringLiteral("Male")) << QByteArray("\"Male\"");
        // Null is a value that is stored, unlike undefined, which removes the key.
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << QByteArray("null");
        QTest::newRow("object") << QJsonValue(QJsonObject { { QStringLiteral("metric"), QJsonObject() } })
                                << QByteArray("{\"metric\":{}}");
    }
    void storesEachValueInItsCompactForm()
    {
        QFETCH(QJsonValue, value);
        QFETCH(QByteArray, bytes);
        ScopedDataRoot root;
        auto suite = KeyValueSuite::suite(QStringLiteral("group.test"));
        QVERIFY(suite);
        QVERIFY(suite->setValue(QStringLiteral("key"), value));
        QCOMPARE(suite->data(QStringLiteral("key")), bytes);
        // The file holds the whole suite as one compact object, so 2000 is on disk as
        // {"key":2000}.
        QCOMPARE(fileBytes(suite->filePath()), QByteArray("{\"key\":") + bytes + '}');
        QCOMPARE(suite->value(QStringLiteral("key")), std::optional<QJsonValue>(value));
    }

    void fileLiesInTheContainerAndIsOwnerOnly()
    {
        ScopedDataRoot root;
        auto suite = KeyValueSuite::suite(QStringLiteral("group.test"));
        QVERIFY(suite);
        QVERIFY(suite->filePath().startsWith(root.path() + QStringLiteral("/AppGroup/group.test/")));
        QVERIFY(suite->setValue(QStringLiteral("a"), 1));
        // Qt reports the rights of the current user in bits of their own, beside those of the
        // owner. They are masked out, so what remains must be exactly read and write for the
        // owner, with nothing for group or others.
        QCOMPARE(QFileInfo(suite->filePath()).permissions() & ~(QFile::ReadUser | QFile::WriteUser),
            QFile::ReadOwner | QFile::WriteOwner);
        QVERIFY(KeyValueSuite::standard()->filePath() != suite->filePath());
    }

    // The name becomes a folder below AppGroup, so one with a path in it could lead out of there.
    void namesThatAreNotBareFileNamesOpenNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << "";
        QTest::newRow("parent") << "..";
        QTest::newRow("path") << "../group.test";
    }
    void namesThatAreNotBareFileNamesOpenNothing()
    {
        QFETCH(QString, name);
        QVERIFY(!KeyValueSuite::suite(name));
    }

    void removeAndUndefinedDropTheKey()
    {
        ScopedDataRoot root;
        auto suite = KeyValueSuite::standard();
        suite->setValue(QStringLiteral("a"), 1);
        suite->setValue(QStringLiteral("b"), 2);
        QVERIFY(suite->remove(QStringLiteral("a")));
        // Undefined has no JSON form, so setting it acts as a removal and still reports success.
        QVERIFY(suite->setValue(QStringLiteral("b"), QJsonValue(QJsonValue::Undefined)));
        QVERIFY(!suite->contains(QStringLiteral("a")));
        QVERIFY(!suite->value(QStringLiteral("b")));
        QCOMPARE(suite->data(QStringLiteral("b")), QByteArray());
        // Removing the last key leaves an empty object, not a missing file.
        QCOMPARE(fileBytes(suite->filePath()), QByteArray("{}"));
    }

    void handlesOfOneFileAgree()
    {
        ScopedDataRoot root;
        auto first = KeyValueSuite::suite(QStringLiteral("group.test"));
        auto second = KeyValueSuite::suite(QStringLiteral("group.test"));
        first->setValue(QStringLiteral("n"), 1);
        QCOMPARE(second->value(QStringLiteral("n")), std::optional<QJsonValue>(1));
        // The other direction: the first handle wrote 1 itself and must still notice the newer
        // value.
        second->setValue(QStringLiteral("n"), 2);
        QCOMPARE(first->value(QStringLiteral("n")), std::optional<QJsonValue>(2));
    }

    void replacedFileIsReadAgain()
    {
        // What another process does: replace the file behind this handle's back.
        ScopedDataRoot root;
        auto suite = KeyValueSuite::suite(QStringLiteral("group.test"));
        suite->setValue(QStringLiteral("n"), 1);
        // Read once before the replacement, so the handle has a value it must now give up.
        QCOMPARE(suite->value(QStringLiteral("n")), std::optional<QJsonValue>(1));
        // QSaveFile writes a temporary file and renames it over the old one, so the path leads to
        // a different file afterwards.
        QSaveFile file(suite->filePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{\"n\":22,\"m\":true}");
        QVERIFY(file.commit());
        QCOMPARE(suite->value(QStringLiteral("n")), std::optional<QJsonValue>(22));
        QCOMPARE(suite->keys().size(), 2);
    }

    void unreadableFileReadsEmptyAndIsKeptAside()
    {
        ScopedDataRoot root;
        auto suite = KeyValueSuite::suite(QStringLiteral("group.test"));
        // The suite has no file yet, but its folder must exist by now, as QFile makes none.
        QFile file(suite->filePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{not json");
        file.close();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("could not be read"));
        QVERIFY(!suite->value(QStringLiteral("n")));
        // The write starts from an empty suite and succeeds; the broken text is kept under the
        // name checked below.
        QVERIFY(suite->setValue(QStringLiteral("n"), 3));
        QCOMPARE(fileBytes(suite->filePath()), QByteArray("{\"n\":3}"));
        QCOMPARE(fileBytes(suite->filePath() + QStringLiteral(".unreadable")), QByteArray("{not json"));
    }

    // A file over the size limit is not read (a 200 MB one held up the start, and a quit,
    // for as long as that took): its values read as defaults, and the next write moves
    // it aside whole instead of copying it.
    void oversizedFileIsNotReadAndIsMovedAside_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("sparse");
        // One byte over the limit, with content that would parse, so size is the sole reason to
        // refuse it.
        QTest::newRow("valid JSON just over the limit") << KeyValueSuite::maximumFileSize + 1 << false;
        QTest::newRow("200 MB") << qint64(200) * 1000 * 1000 << true;
    }
    void oversizedFileIsNotReadAndIsMovedAside()
    {
        QFETCH(qint64, size);
        QFETCH(bool, sparse);
        ScopedDataRoot root;
        auto suite = KeyValueSuite::suite(QStringLiteral("group.test"));
        {
            QFile file(suite->filePath());
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Had the file been read in the blank-filled case, calorieGoal would be found and the
            // check below would fail.
            const QByteArray json = R"({"calorieGoal":2400})";
            file.write(json);
            // The rest blank (valid JSON, were it read), or a hole the file system fills
            // with zeros without writing them.
            if (sparse)
                QVERIFY(file.resize(size));
            else
                file.write(QByteArray(size - json.size(), ' '));
        }
        struct stat before;
        QCOMPARE(::stat(QFile::encodeName(suite->filePath()).constData(), &before), 0);
        QCOMPARE(qint64(before.st_size), size);

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("too large to read"));
        QVERIFY(!suite->value(QStringLiteral("calorieGoal")));
        QVERIFY(suite->setValue(QStringLiteral("n"), 3));
        QCOMPARE(fileBytes(suite->filePath()), QByteArray("{\"n\":3}"));
        // The same file, moved: nothing was copied.
        struct stat aside;
        QCOMPARE(
            ::stat(QFile::encodeName(suite->filePath() + QStringLiteral(".unreadable")).constData(), &aside),
            0);
        // A rename keeps the inode number, while a copy would be a new file with another one.
        QCOMPARE(aside.st_ino, before.st_ino);
        QCOMPARE(qint64(aside.st_size), size);
    }

    // A file that exists but cannot be opened (here: no descriptor left) reads as
    // defaults, and the next write keeps what it holds instead of replacing it.
    void fileThatCannotBeOpenedIsNotOverwritten()
    {
        ScopedDataRoot root;
        auto suite = KeyValueSuite::suite(QStringLiteral("group.test"));
        {
            QFile file(suite->filePath());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(R"({"onboarded":true,"caloriesGoal":2100,"gone":1})");
        }
        rlimit previous {};
        QVERIFY(::getrlimit(RLIMIT_NOFILE, &previous) == 0);
        rlimit low = previous;
        // At most 256, so the loop below runs out soon. Just the soft limit changes; the hard one
        // stays, which lets the process raise it again afterwards.
        low.rlim_cur = std::min<rlim_t>(previous.rlim_cur, 256);
        QVERIFY(::setrlimit(RLIMIT_NOFILE, &low) == 0);
        QList<int> held;
        // Takes descriptors until open fails, so that the suite finds none left.
        for (int fd; (fd = ::open("/dev/null", O_RDONLY)) >= 0;)
            held << fd;
        // Expected twice: once for the read and once for the attempt to write.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("could not be opened"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("could not be opened"));
        // Results are kept and checked later. A failing QVERIFY returns at once, which here would
        // leave the descriptors taken and the limit lowered for the tests that follow.
        const bool readAsDefault = !suite->value(QStringLiteral("onboarded"));
        // While nothing can be opened, nothing is written.
        const bool writtenWhileBlocked = suite->setValue(QStringLiteral("isStreaksFeatureFirst"), false);
        for (int fd : std::as_const(held))
            ::close(fd);
        QVERIFY(::setrlimit(RLIMIT_NOFILE, &previous) == 0);
        QVERIFY(readAsDefault);
        QVERIFY(!writtenWhileBlocked);
        QCOMPARE(
            fileBytes(suite->filePath()), QByteArray(R"({"onboarded":true,"caloriesGoal":2100,"gone":1})"));
        // With descriptors free again, this write joins three things: what the file holds, the
        // change that could not be written before, and this removal. So onboarded and caloriesGoal
        // stay, isStreaksFeatureFirst appears and gone disappears.
        QVERIFY(suite->remove(QStringLiteral("gone")));
        const QJsonObject saved = QJsonDocument::fromJson(fileBytes(suite->filePath())).object();
        QCOMPARE(saved,
            (QJsonObject {
                { "onboarded", true }, { "caloriesGoal", 2100 }, { "isStreaksFeatureFirst", false } }));
        QCOMPARE(suite->value(QStringLiteral("caloriesGoal")), std::optional<QJsonValue>(2100));
    }

    void failedWriteKeepsTheValue()
    {
        // A file where the folder should be makes every write fail, whatever the rights.
        ScopedDataRoot root;
        const QString folder = root.path() + QStringLiteral("/blocked");
        // The unnamed QFile creates an empty file and closes it at the end of the statement.
        QVERIFY(QFile(folder).open(QIODevice::WriteOnly));
        auto suite = KeyValueSuite::atPath(folder + QStringLiteral("/suite.json"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("could not be written"));
        QVERIFY(!suite->setValue(QStringLiteral("n"), 5));
        QVERIFY(!suite->setValue(QStringLiteral("m"), 6));
        // The call reported failure, but the handle keeps the new value and goes on answering with
        // it.
        QCOMPARE(suite->value(QStringLiteral("n")), std::optional<QJsonValue>(5));
        QVERIFY(QFile::remove(folder));
        QVERIFY(QDir().mkdir(folder));
        // Once the folder can exist, this writes both values that were held back.
        QVERIFY(suite->synchronize());
        // QJsonObject keeps its keys sorted, so m comes before n although n was set first.
        QCOMPARE(fileBytes(suite->filePath()), QByteArray("{\"m\":6,\"n\":5}"));
    }

    void secondProcessSeesWhatTheFirstWrote()
    {
        auto suite = KeyValueSuite::suite(QStringLiteral("group.test"));
        QVERIFY(suite->setValue(QStringLiteral("calorieGoal"), 1850));
        // The child prints the stored bytes. No synchronize comes before it, so setValue must have
        // written the file by the time it returned.
        QCOMPARE(runChild({ kChildRead, QStringLiteral("calorieGoal") }), QByteArray("1850"));
    }

    void firstProcessSeesWhatASecondWrote()
    {
        auto suite = KeyValueSuite::suite(QStringLiteral("group.test"));
        QVERIFY(suite->setValue(QStringLiteral("onboarded"), false));
        // The parent reads false first, so the last check shows that it notices the child's write
        // without being told to reload.
        QCOMPARE(suite->value(QStringLiteral("onboarded")), std::optional<QJsonValue>(false));
        QCOMPARE(
            runChild({ kChildWrite, QStringLiteral("onboarded"), QStringLiteral("true") }), QByteArray("ok"));
        QCOMPARE(suite->value(QStringLiteral("onboarded")), std::optional<QJsonValue>(true));
    }
};

// Written out instead of using Qt Test's macro, because the child role has to be settled before
// the tests would run; a child that ran them would start children of its own.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 3
        && (args.at(1) == QLatin1String(kChildRead) || args.at(1) == QLatin1String(kChildWrite))) {
        auto suite = KeyValueSuite::suite(QStringLiteral("group.test"));
        QTextStream out(stdout);
        if (args.at(1) == QLatin1String(kChildRead)) {
            out << suite->data(args.at(2));
        } else {
            // A QJsonDocument holds an array or an object, so a bare value such as true is wrapped
            // as [true] and taken out again. Without a value argument the array is empty, and
            // at(0) gives undefined, which removes the key.
            const QJsonValue value
                = QJsonDocument::fromJson("[" + args.value(3).toUtf8() + "]").array().at(0);
            // The exit code is 0 either way; the parent learns of a failed write from this text.
            out << (suite->setValue(args.at(2), value) ? "ok" : "failed");
        }
        return 0;
    }
    TestKeyValueSuite test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_keyvaluesuite.moc"
