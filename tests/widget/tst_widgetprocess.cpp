#include "Displays.h"
#include "WidgetFixture.h"

#include "platform/WidgetCenter.h"

#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The widget program as its own process against a data root the test fills through the
// app's own store code: what it shows, how it follows the app's writes and reload
// requests, and that it never changes the app group's files. The widget is given the hour
// it shows, so that a run across midnight sees the same day as the foods it stores.
class TestWidgetProcess : public QObject
{
    Q_OBJECT

    // What another process does takes longer on a busy machine; the limit only guards
    // against a widget that never answers.
    static constexpr int kProcessWait = 30000;

    static QDateTime noon() { return QDateTime(QDate(2026, 5, 12), QTime(12, 0)); }

    // A running widget that reports every entry it shows.
    struct Widget
    {
        QProcess process;
        QList<QJsonObject> entries;

        explicit Widget(const QString &kind)
        {
            QObject::connect(&process, &QProcess::readyReadStandardOutput, [this] {
                while (process.canReadLine())
                    entries.append(QJsonDocument::fromJson(process.readLine()).object());
            });
            process.start(QStringLiteral(BRIVO_WIDGET_PATH),
                { "--kind", kind, "--report", "--at", noon().toString(Qt::ISODate) });
        }
        ~Widget()
        {
            process.terminate();
            if (!process.waitForFinished(3000))
                process.kill();
            process.waitForFinished(Deadline::ms(3000));
        }
        qint64 caloriesLeft() const
        {
            return entries.isEmpty() ? -1 : entries.last().value("caloriesLeft").toInteger(-1);
        }
        QString state() const
        {
            return entries.isEmpty() ? QString() : entries.last().value("state").toString();
        }
    };

private slots:
    void showsTheDayAndFollowsTheApp()
    {
        WidgetAppGroup group(nullptr);
        group.writePreferences(onboardedPreferences({ { "proteinGoal", 120 } }));
        group.addFood(noon(), 500, 1, 20, 30, 10);

        Widget widget("medium");
        QVERIFY(widget.process.waitForStarted());
        QTRY_COMPARE_WITH_TIMEOUT(widget.caloriesLeft(), 1500, kProcessWait);
        QCOMPARE(widget.entries.last().value("proteinConsumed").toInteger(), 20);
        QCOMPARE(widget.entries.last().value("proteinGoal").toInteger(), 120);

        // A food stored, the app asks for a reload.
        WidgetCenter center;
        group.addFood(noon(), 200);
        center.reloadAllTimelines();
        QTRY_COMPARE_WITH_TIMEOUT(widget.caloriesLeft(), 1300, kProcessWait);

        // Requests that arrive while the app keeps writing end on the last write.
        for (int i = 0; i < 30; ++i) {
            group.addFood(noon(), 10);
            center.reloadAllTimelines();
            QCoreApplication::processEvents();
        }
        QTRY_COMPARE_WITH_TIMEOUT(widget.caloriesLeft(), 1000, kProcessWait);
        const QByteArray errors = widget.process.readAllStandardError();
        QVERIFY2(!errors.contains(".qml:"), errors.constData());
    }

    // Every option with each kind of bad value ends the widget at once, before it starts
    // any work of its own: one line saying what is wrong, the status of a usage error,
    // never an abort, and nothing made in the data root. "%dir" stands for a folder that
    // exists.
    void badOptionsEndTheWidget_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("printed");

        const QString at = QStringLiteral("--at must be a date and time");
        QTest::newRow("--at not a date") << QStringList { "--at", "nonsense" } << at;
        QTest::newRow("--at a month 13") << QStringList { "--at", "2026-13-01T10:00:00" } << at;
        QTest::newRow("--at a date in words") << QStringList { "--at", "12 May 2026" } << at;
        QTest::newRow("--at a 25th hour") << QStringList { "--at", "2026-05-12T25:00:00" } << at;
        QTest::newRow("--at given nothing") << QStringList { "--at=" } << at;
        QTest::newRow("--at without its time") << QStringList { "--at" } << "--at";
        QTest::newRow("--at bad with a good kind")
            << QStringList { "--kind", "medium", "--at", "nonsense" } << at;
        const QString kind = QStringLiteral("--kind must be small or medium");
        QTest::newRow("--kind large") << QStringList { "--kind", "large" } << kind;
        QTest::newRow("--kind in capitals") << QStringList { "--kind", "Small" } << kind;
        QTest::newRow("--kind given nothing") << QStringList { "--kind=" } << kind;
        QTest::newRow("--kind without its name") << QStringList { "--kind" } << "--kind";
        QTest::newRow("--render given nothing") << QStringList { "--render=" } << "--render needs the name";
        QTest::newRow("--render without its file") << QStringList { "--render" } << "--render";
        QTest::newRow("--render a folder") << QStringList { "--render", "%dir" } << "is a folder";
        QTest::newRow("--render into no folder")
            << QStringList { "--render", "%dir/none/widget.png" } << "its folder does not exist";
        QTest::newRow("--render no image type")
            << QStringList { "--render", "%dir/widget.txt" } << "--render must name an image file";
        // Whatever the modes say (the superuser passes them all), nothing can be made there.
        QTest::newRow("--render into a folder that takes no file")
            << QStringList { "--render", "/proc/w.png" } << "--render cannot write /proc/w.png";
        QTest::newRow("--report given a value") << QStringList { "--report=yes" } << "--report";
        QTest::newRow("--first-frame given a value") << QStringList { "--first-frame=1" } << "--first-frame";
        QTest::newRow("an option it does not have")
            << QStringList { "--size", "2" } << "Unknown option 'size'";
        QTest::newRow("an argument") << QStringList { "small" } << "unexpected argument small";
    }
    void badOptionsEndTheWidget()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, printed);
        QTemporaryDir scratch;
        QTemporaryDir root;
        arguments.replaceInStrings(QStringLiteral("%dir"), scratch.path());
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("BRIVO_DATA_ROOT"), root.path());
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(BRIVO_WIDGET_PATH), arguments);
        QVERIFY(process.waitForFinished(kProcessWait));
        const QString err = QString::fromUtf8(process.readAllStandardError());
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QVERIFY2(process.exitCode() == 2, qPrintable(err));
        QVERIFY2(err.startsWith(QStringLiteral("brivo-widget: ")) && err.contains(printed), qPrintable(err));
        QCOMPARE(err.trimmed().count(QLatin1Char('\n')), 0);
        QVERIFY(process.readAllStandardOutput().isEmpty());
        QVERIFY(QDir(scratch.path()).isEmpty());
        // Nothing is made in the data root either (no app group folder).
        QVERIFY(QDir(root.path()).isEmpty());
    }

    // The widget answers its command line wherever it runs: with no display at all, and
    // with one named that does not answer. Help, the version and a wrong option need no
    // display; a widget on the desk ends with one line that says why and the status 2; a
    // picture into a folder that takes no file is refused with the other options; a
    // platform that cannot start says so. Never an abort, and nothing is made in the data
    // root. Qt's own options are left to Qt.
    void answersWithoutAUsableDisplay_data()
    {
        QTest::addColumn<QString>("display"); // "none", or "silent": named, no server there
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("printed");

        for (const QString display : { QStringLiteral("none"), QStringLiteral("silent") }) {
            const QString cannot = display == QLatin1String("none")
                ? QStringLiteral("no display to open a window on")
                : QStringLiteral("does not answer");
            const auto row = [&display](const char *name) {
                return &QTest::addRow("%s: %s", qPrintable(display), name);
            };
            *row("--help") << display << QStringList { "--help" } << 0 << "--kind";
            *row("--version") << display << QStringList { "--version" } << 0 << "brivo-widget " BRIVO_VERSION;
            *row("--kind tiny") << display << QStringList { "--kind", "tiny" } << 2
                                << "--kind must be small or medium";
            *row("--kind small") << display << QStringList { "--kind", "small" } << 2 << cannot;
            *row("--kind medium --report")
                << display << QStringList { "--kind", "medium", "--report" } << 2 << cannot;
            *row("--render into /proc") << display << QStringList { "--render", "/proc/w.png" } << 2
                                        << "--render cannot write /proc/w.png";
            *row("-platform bogus") << display << QStringList { "-platform", "bogus" } << 2
                                    << "the platform bogus could not be started";
            *row("Qt's -platform, then --kind tiny")
                << display << QStringList { "-platform", "offscreen", "--kind", "tiny" } << 2
                << "--kind must be small or medium";
        }
    }
    void answersWithoutAUsableDisplay()
    {
        QFETCH(QString, display);
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, printed);
        QTemporaryDir root;
        QProcessEnvironment env = display == QLatin1String("none") ? Displays::none() : Displays::silent();
        env.insert(QStringLiteral("BRIVO_DATA_ROOT"), root.path());
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(BRIVO_WIDGET_PATH), arguments);
        QVERIFY(process.waitForFinished(kProcessWait));
        const QString out = QString::fromUtf8(process.readAllStandardOutput());
        const QString err = QString::fromUtf8(process.readAllStandardError());
        QVERIFY2(process.exitStatus() == QProcess::NormalExit, qPrintable(err));
        QVERIFY2(process.exitCode() == exitCode,
            qPrintable(QStringLiteral("%1: %2").arg(process.exitCode()).arg(err)));
        QVERIFY2((out + err).contains(printed), qPrintable(out + err));
        if (exitCode == 2) {
            QVERIFY2(err.startsWith(QStringLiteral("brivo-widget: ")), qPrintable(err));
            QCOMPARE(err.trimmed().count(QLatin1Char('\n')), 0);
            QVERIFY(out.isEmpty());
        }
        QStringList made;
        for (QDirIterator it(root.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                 QDirIterator::Subdirectories);
             it.hasNext();)
            made.append(it.next());
        QVERIFY2(made.isEmpty(), qPrintable(made.join(QLatin1Char('\n'))));
    }

    // A picture of the widget needs no display: without one, or with one that does not
    // answer, it is drawn offscreen and written whole.
    void drawsItsPictureWithoutADisplay_data()
    {
        QTest::addColumn<QString>("display");
        QTest::newRow("none") << "none";
        QTest::newRow("silent") << "silent";
    }
    void drawsItsPictureWithoutADisplay()
    {
        QFETCH(QString, display);
        WidgetAppGroup group(nullptr);
        group.writePreferences(onboardedPreferences({}));
        group.addFood(noon(), 500);
        group.closeStore();
        QTemporaryDir pictures;
        const QString picture = pictures.filePath(QStringLiteral("widget.png"));
        QProcess process;
        process.setProcessEnvironment(
            display == QLatin1String("none") ? Displays::none() : Displays::silent());
        process.start(QStringLiteral(BRIVO_WIDGET_PATH),
            { "--kind", "medium", "--render", picture, "--at", noon().toString(Qt::ISODate) });
        QVERIFY(process.waitForFinished(kProcessWait));
        const QString err = QString::fromUtf8(process.readAllStandardError());
        QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0, qPrintable(err));
        const QImage image(picture);
        QVERIFY2(!image.isNull(), qPrintable(err));
        QVERIFY(image.width() > 100 && image.height() > 50);
        // Nothing but the picture is left beside it.
        QCOMPARE(QDir(pictures.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList { QStringLiteral("widget.png") });
    }

    // On a display that answers (an X server of the test's own) the widget shows its window:
    // the check of the display lets a live one through.
    void showsOnADisplayThatAnswers()
    {
        Displays::Live display;
        if (!display.isValid())
            QSKIP("needs Xvfb (scripts/install-deps.sh)");
        WidgetAppGroup group(nullptr);
        group.writePreferences(onboardedPreferences({}));
        QProcess process;
        process.setProcessEnvironment(display.environment());
        process.start(QStringLiteral(BRIVO_WIDGET_PATH), { "--kind", "small", "--first-frame" });
        QVERIFY(process.waitForFinished(kProcessWait));
        const QString err = QString::fromUtf8(process.readAllStandardError());
        QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0, qPrintable(err));
        QVERIFY2(process.readAllStandardOutput().contains("first-frame"), qPrintable(err));
    }

    void setUpNoticeUntilOnboarded()
    {
        WidgetAppGroup group(nullptr);
        group.writePreferences({ { "onboarded", false } });
        Widget widget("small");
        QTRY_COMPARE_WITH_TIMEOUT(widget.state(), QStringLiteral("notOnboarded"), kProcessWait);

        group.writePreferences(onboardedPreferences({ { "calorieGoal", 1800 } }));
        group.store();
        WidgetCenter center;
        center.reloadAllTimelines();
        QTRY_COMPARE_WITH_TIMEOUT(widget.state(), QStringLiteral("active"), kProcessWait);
        QCOMPARE(widget.caloriesLeft(), 1800);
    }

    void aFullRunChangesNoFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("small") << "small";
        QTest::newRow("medium") << "medium";
    }
    void aFullRunChangesNoFile()
    {
        QFETCH(QString, kind);
        WidgetAppGroup group(nullptr);
        group.writePreferences(onboardedPreferences({ { "isBurnedCalories", true } }));
        group.addFood(noon(), 700);
        group.addHealth(1000, noon().addSecs(-120), 100);
        group.closeStore();
        const QStringList files { group.sources().storePath, group.sources().suitePath,
            group.sources().healthPath };
        QList<QByteArray> before;
        for (const QString &file : files)
            before.append(WidgetAppGroup::digest(file));
        {
            Widget widget(kind);
            QTRY_COMPARE_WITH_TIMEOUT(widget.state(), QStringLiteral("active"), kProcessWait);
            WidgetCenter center;
            center.reloadAllTimelines();
            QTRY_COMPARE_WITH_TIMEOUT(widget.entries.size(), 2, kProcessWait);
        }
        for (int i = 0; i < files.size(); ++i)
            QCOMPARE(WidgetAppGroup::digest(files.at(i)), before.at(i));
    }
};

QTEST_GUILESS_MAIN(TestWidgetProcess)
#include "tst_widgetprocess.moc"
