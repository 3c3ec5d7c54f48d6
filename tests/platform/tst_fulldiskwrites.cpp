/*
 * Writes once with room on the disk, to leave a file with known content, then tries a second write
 * while ScopedFullDisk is in force and compares the file and the folder listing with what they
 * were. The data table names the writer, and each name selects one branch for the first write and
 * one for the failing write; the checks after them are shared. Where an answer comes through the
 * event loop, the disk is released before the wait, since the write itself has already been tried.
 */
#include <QtTest>

#include "DrainEvents.h"
#include "FullDisk.h"
#include "TestSupport.h"
#include "platform/AuthClient.h"
#include "platform/DocumentStore.h"
#include "platform/KeyValueSuite.h"
#include "platform/ObjectStore.h"

#include <QCryptographicHash>
#include <QDirIterator>

namespace {

// Gives empty bytes both for an empty file and for one that cannot be opened, so callers have to
// rule that out before they compare.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every file under folder, by path relative to it.
QStringList filesUnder(const QString &folder)
{
    QStringList files;
    // Hidden and system files are included so that a temporary file with a leading dot is noticed
    // as well.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(folder).relativeFilePath(it.next()));
    // QDirIterator promises no order; sorting lets two listings be compared directly.
    files.sort();
    return files;
}

// The token carries the hex SHA-256 of the nonce and the credential carries the raw nonce, so the
// two belong together and have to be changed together.
AuthCredential fullDiskApple()
{
    const QString nonce = QStringLiteral("raw-nonce");
    const QString hash
        = QString::fromLatin1(QCryptographicHash::hash(nonce.toUtf8(), QCryptographicHash::Sha256).toHex());
    return AuthCredential::apple(AuthClient::makeLocalIdentityToken("apple", hash), nonce, std::nullopt);
}

// The wait's outcome is not returned. If no answer comes, the result stays as it was constructed,
// and the caller finds out by checking user.
AuthResult signInWaiting(AuthClient &client)
{
    AuthResult result;
    bool done = false;
    client.signIn(fullDiskApple(), [&](const AuthResult &r) {
        result = r;
        done = true;
    });
    drainUntil([&] { return done; });
    return result;
}

DocumentPath fullDiskDocument()
{
    return DocumentPath::root().collection("users").document("uid").collection("foods").document("F1");
}

} // namespace

// A full disk under the preference, account, document and object writes: each write says
// that it failed and why, and the file it would have replaced keeps every byte it held (a
// failed flush is not taken for a write), with nothing left beside it.
class TestFullDiskWrites : public QObject
{
    Q_OBJECT

private slots:
    // Both account rows begin with "sign-", the prefix by which the first write below treats them
    // alike.
    void fullDiskKeepsTheFileAndSaysWhy_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::newRow("preferences") << "preferences";
        QTest::newRow("account sign-in") << "sign-in";
        QTest::newRow("account sign-out") << "sign-out";
        QTest::newRow("cloud document") << "document";
        QTest::newRow("photo object") << "object";
    }
    void fullDiskKeepsTheFileAndSaysWhy()
    {
        QFETCH(QString, writer);
        ScopedDataRoot root;
        AuthClient auth;
        DocumentStore documents;
        ObjectStore objects;
        std::shared_ptr<KeyValueSuite> suite;
        QString file;

        // A write that lands first, so that there is a file to keep.
        if (writer == QLatin1String("preferences")) {
            suite = KeyValueSuite::atPath(root.path() + QStringLiteral("/Preferences/suite.json"));
            QVERIFY(suite->setValue(QStringLiteral("calorieGoal"), 2100));
            QVERIFY(suite->setValue(QStringLiteral("height"), 180));
            file = suite->filePath();
        } else if (writer.startsWith(QLatin1String("sign-"))) {
            QVERIFY(signInWaiting(auth).user);
            // The sign-in row signs out again, so its failing step starts with nobody signed in;
            // the sign-out row stays signed in.
            if (writer == QLatin1String("sign-in"))
                QVERIFY(!auth.signOut());
            file = root.path() + QStringLiteral("/auth/accounts.json");
        } else if (writer == QLatin1String("document")) {
            bool done = false;
            // Here done is set only by a write without error, so a failed first write ends the
            // test at the wait.
            documents.setData(fullDiskDocument(), { { "name", "Toast" }, { "servingCalories", 120 } }, false,
                [&](const std::optional<DocumentError> &error) { done = !error; });
            QVERIFY(drainUntil([&] { return done; }));
            // The file is found by listing the new root instead of spelling out the store's
            // layout. With no match, value(0) is empty and the path is the root folder, which
            // reads as empty and fails the check below.
            file = root.path() + QLatin1Char('/') + filesUnder(root.path()).filter(".json").value(0);
        } else {
            bool done = false;
            objects.putData(QStringLiteral("food_images/F1"), QByteArray(300, 'p'),
                [&](const std::optional<ObjectStoreError> &error) { done = !error; });
            QVERIFY(drainUntil([&] { return done; }));
            file = ObjectStore::localFilePath(QStringLiteral("food_images/F1"));
        }
        const QByteArray before = contentOf(file);
        // Without this, a file that was never written would read as empty both times and pass as
        // unchanged.
        QVERIFY(!before.isEmpty());
        const QStringList filesBefore = filesUnder(root.path());

        QString reason;
        {
            ScopedFullDisk disk;
            BRIVO_REQUIRE_FULL_DISK(disk);
            if (writer == QLatin1String("preferences")) {
                // Has to be set up before the call that warns. The test also fails if the warning
                // does not come.
                QTest::ignoreMessage(QtWarningMsg, QRegularExpression("could not be written"));
                // The call fails but the suite keeps 1800 in memory; the last step of this test
                // relies on that.
                QVERIFY(!suite->setValue(QStringLiteral("calorieGoal"), 1800));
                reason = suite->unsavedReason().value_or(QString());
            } else if (writer == QLatin1String("sign-in")) {
                // The sign-in writes inside the call; its answer comes later.
                AuthResult result;
                bool done = false;
                auth.signIn(fullDiskApple(), [&](const AuthResult &r) {
                    result = r;
                    done = true;
                });
                // The write has been tried by now, so there can be room again while the loop
                // delivers the answer; the failure still has to arrive.
                disk.release();
                QVERIFY(drainUntil([&] { return done; }));
                QVERIFY(!result.user);
                // A sign-in that could not be saved must not leave a user signed in for this run
                // only.
                QVERIFY(!auth.currentUser());
                reason = result.error ? result.error->localizedDescription : QString();
            } else if (writer == QLatin1String("sign-out")) {
                const std::optional<AuthError> error = auth.signOut();
                disk.release();
                // After a failed sign-out the user is still signed in, in step with the account
                // file, which has not changed.
                QVERIFY(auth.currentUser());
                reason = error ? error->localizedDescription : QString();
            } else if (writer == QLatin1String("document")) {
                std::optional<DocumentError> error;
                bool done = false;
                // Had this merge landed, it would have changed the name and kept servingCalories
                // at 120; as it fails, the name must still be Toast.
                documents.setData(fullDiskDocument(), { { "name", "Porridge" } }, true,
                    [&](const std::optional<DocumentError> &e) {
                        error = e;
                        done = true;
                    });
                disk.release();
                QVERIFY(drainUntil([&] { return done; }));
                reason = error ? error->localizedDescription : QString();
            } else {
                std::optional<ObjectStoreError> error;
                bool done = false;
                // 200 bytes over an object of 300: a write straight into the old file would
                // shorten it or mix q with p, and the comparison below would show either.
                objects.putData(QStringLiteral("food_images/F1"), QByteArray(200, 'q'),
                    [&](const std::optional<ObjectStoreError> &e) {
                        error = e;
                        done = true;
                    });
                disk.release();
                QVERIFY(drainUntil([&] { return done; }));
                reason = error ? error->localizedDescription : QString();
            }
        }
        // A write that reported no error leaves the reason empty and fails here, so this checks
        // both that the failure was told and that it names the cause.
        QVERIFY2(reason.contains(QStringLiteral("the disk is full")), qPrintable(reason));
        QCOMPARE(contentOf(file), before);
        QCOMPARE(filesUnder(root.path()), filesBefore);

        // With room again, the next write lands whole.
        if (writer == QLatin1String("preferences")) {
            // Nothing is set again: synchronize() writes what the suite still holds, the 1800
            // refused earlier along with the height of 180 saved at the start.
            QVERIFY(suite->synchronize());
            QCOMPARE(contentOf(file), QByteArray(R"({"calorieGoal":1800,"height":180})"));
            QVERIFY(!suite->unsavedReason());
        }
    }

    // A preferences file that could not be read is kept aside before it is replaced; on
    // a full disk neither it nor the copy kept aside may end up empty.
    void unreadablePreferencesSurviveAFullDisk()
    {
        ScopedDataRoot root;
        auto suite = KeyValueSuite::atPath(root.path() + QStringLiteral("/Preferences/suite.json"));
        // Opening a QFile for writing does not create missing folders, and this file is written by
        // hand rather than by the suite.
        QVERIFY(QDir().mkpath(QFileInfo(suite->filePath()).path()));
        {
            QFile file(suite->filePath());
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Cut off after a key, as an interrupted write might leave it, so it does not parse as
            // JSON.
            file.write(R"({"calorieGoal":2100,"weight":)");
        }
        // The suite was made before the damaged file existed, so the file is read, and the warning
        // given, only when a value is asked for.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("could not be read"));
        QVERIFY(!suite->value(QStringLiteral("weight")));
        {
            ScopedFullDisk disk;
            BRIVO_REQUIRE_FULL_DISK(disk);
            // Shorter than the pattern above, so it accepts a warning about any step that could
            // not be done.
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("could not be"));
            QVERIFY(!suite->setValue(QStringLiteral("weight"), 80));
        }
        QCOMPARE(contentOf(suite->filePath()), QByteArray(R"({"calorieGoal":2100,"weight":)"));
        const QString aside = suite->filePath() + QStringLiteral(".unreadable");
        // The copy may be missing after the failed attempt, but if there is one it has to be
        // complete.
        if (QFile::exists(aside))
            QCOMPARE(contentOf(aside), QByteArray(R"({"calorieGoal":2100,"weight":)"));
        // With room again, the old text is kept aside first and then replaced. The new file holds
        // only the weight set here; the 2100 survives in the copy alone.
        QVERIFY(suite->synchronize());
        QCOMPARE(contentOf(aside), QByteArray(R"({"calorieGoal":2100,"weight":)"));
        QCOMPARE(contentOf(suite->filePath()), QByteArray(R"({"weight":80})"));
    }
};

QTEST_GUILESS_MAIN(TestFullDiskWrites)
#include "tst_fulldiskwrites.moc"
