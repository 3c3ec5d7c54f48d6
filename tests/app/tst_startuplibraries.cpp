#include "capture/MediaModule.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

// What the program maps when it starts: the camera, barcode and speech stack is the
// module Brivo.Media's, loaded on first use, so the program itself names none of those
// libraries.
class TestStartupLibraries : public QObject
{
    Q_OBJECT

private:
    // The libraries an ELF file names in its dynamic section.
    static QStringList neededBy(const QString &file)
    {
        QProcess readelf;
        readelf.start(QStringLiteral("readelf"), { QStringLiteral("-d"), QStringLiteral("-W"), file });
        if (!readelf.waitForFinished(30000) || readelf.exitCode() != 0)
            return {};
        static const QRegularExpression needed(
            QStringLiteral(R"(\(NEEDED\)\s+Shared library: \[([^\]]+)\])"));
        QStringList names;
        for (auto match = needed.globalMatch(QString::fromLocal8Bit(readelf.readAllStandardOutput()));
             match.hasNext();)
            names.append(match.next().captured(1));
        return names;
    }
    static bool namesOneStartingWith(const QStringList &names, const QString &prefix)
    {
        return std::any_of(
            names.cbegin(), names.cend(), [&](const QString &n) { return n.startsWith(prefix); });
    }

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("readelf")).isEmpty())
            QSKIP("readelf (binutils) is not installed: the program's libraries cannot be listed");
    }

    void programLeavesTheMediaStackToItsModule_data()
    {
        QTest::addColumn<QString>("library");
        QTest::newRow("Qt Multimedia") << QStringLiteral("libQt6Multimedia.");
        QTest::newRow("ZXing") << QStringLiteral("libZXing.");
        QTest::newRow("pocketsphinx") << QStringLiteral("libpocketsphinx.");
        QTest::newRow("sphinxbase") << QStringLiteral("libsphinxbase.");
    }
    void programLeavesTheMediaStackToItsModule()
    {
        QFETCH(QString, library);
        const QStringList program = neededBy(QStringLiteral(BRIVO_APP_PATH));
        QVERIFY2(
            namesOneStartingWith(program, QStringLiteral("libQt6Core.")), qPrintable(program.join(u' ')));
        QVERIFY2(!namesOneStartingWith(program, library), qPrintable(program.join(u' ')));
        // The module does link it: the program finds it there when the camera or dictation
        // is first used.
        const QString module = MediaModule::libraryPath();
        QVERIFY2(!module.isEmpty(), "the module Brivo.Media was not built");
        QVERIFY2(namesOneStartingWith(neededBy(module), library), qPrintable(module));
    }
};

QTEST_MAIN(TestStartupLibraries)
#include "tst_startuplibraries.moc"
