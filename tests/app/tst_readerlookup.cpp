#include "ReaderBus.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

namespace {
// Set in the environment of the child this test starts: the QML file it shows.
const char kReaderFixture[] = "BRIVO_READER_FIXTURE";

// A window of controls a reader acts on by role and name: "Save" twice on show, from two
// files, "Delete" on show once and hidden once, "Cancel" and "Done" once each. A control
// pressed or clicked says so and takes the keyboard, which the reader hears.
const QList<QPair<QString, QByteArray>> kFixtureFiles {
    { QStringLiteral("Control.qml"), QByteArrayLiteral(R"(import QtQuick
Rectangle {
    property string name
    id: control
    width: 120; height: 40; color: "lightgray"
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: name
    Accessible.onPressAction: { console.info("pressed|" + name + "|" + objectName); forceActiveFocus() }
    MouseArea {
        anchors.fill: parent
        onClicked: { console.info("clicked|" + control.name + "|" + control.objectName); control.forceActiveFocus() }
    }
}
)") },
    { QStringLiteral("SaveBar.qml"),
        QByteArrayLiteral("import QtQuick\nRow { Control { name: \"Save\"; objectName: \"bar\" } }\n") },
    { QStringLiteral("SaveCard.qml"), QByteArrayLiteral(R"(import QtQuick
Rectangle {
    width: 200; height: 60
    Control { name: "Save"; objectName: "card"; Accessible.description: "Saves the card" }
}
)") },
    { QStringLiteral("Main.qml"), QByteArrayLiteral(R"(import QtQuick
import QtQuick.Window
Window {
    visible: true; width: 400; height: 400; title: "Reader fixture"
    Column {
        SaveBar {}
        SaveCard {}
        Control { name: "Delete"; objectName: "shown" }
        Control { name: "Delete"; objectName: "hidden"; visible: false }
        Control { name: "Cancel"; objectName: "cancel" }
        Control { name: "Done"; objectName: "done" }
        // Shown once the window is up: what the reader hears first.
        Text {
            id: ready
            text: "Ready"
            visible: false
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
    Timer { interval: 100; running: true; onTriggered: ready.visible = true }
}
)") },
};
} // namespace

// The reader script's steps act on a control by its role and name, and refuse a role and
// name that several controls share, naming each, rather than acting on the first one found:
// a control that reuses another's name fails the step that meets both, not a later one.
class TestReaderLookup : public QObject
{
    Q_OBJECT

private slots:
    // As the child process: shows the fixture's window until the listener ends it.
    void initTestCase()
    {
        if (!qEnvironmentVariableIsSet(kReaderFixture))
            return;
        QQmlApplicationEngine engine(QUrl::fromLocalFile(qEnvironmentVariable(kReaderFixture)));
        ::_exit(engine.rootObjects().isEmpty() ? 1 : QCoreApplication::exec());
    }

    void aStepActsOnOneControlOrNone_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("acted"); // what the fixture says of the act, or empty
        QTest::addColumn<int>("sharing"); // how many controls the step was refused over
        QTest::newRow("a name of its own") << "Press:push button|Cancel"
                                           << "pressed|Cancel|cancel" << 0;
        QTest::newRow("a name one on show and one hidden share") << "Press:push button|Delete"
                                                                 << "pressed|Delete|shown" << 0;
        QTest::newRow("the pointer onto a name of its own") << "click:push button|Cancel"
                                                            << "clicked|Cancel|cancel" << 0;
        QTest::newRow("a name two on show share") << "Press:push button|Save" << QString() << 2;
        QTest::newRow("a beginning two on show share") << "Press:push button|Sav*" << QString() << 2;
        QTest::newRow("the pointer onto a name two share") << "click:push button|Save" << QString() << 2;
        QTest::newRow("focus to a name two share") << "SetFocus:push button|Save" << QString() << 2;
    }
    void aStepActsOnOneControlOrNone()
    {
        QFETCH(QString, action);
        QFETCH(QString, acted);
        QFETCH(int, sharing);
        if (const QString lack = ReaderBus::lacking(true, false); !lack.isEmpty())
            QSKIP(qPrintable(lack));

        QTemporaryDir files;
        for (const auto &[name, text] : kFixtureFiles) {
            QFile file(files.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(text), text.size());
        }
        // The step, then "Done" pressed: a refused step ends the run before it.
        const QString after = QStringLiteral("Press:push button|Done");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kReaderFixture), files.filePath(QStringLiteral("Main.qml")));
        const ReaderBus::Heard run = ReaderBus::listen(60,
            { QStringLiteral("--activate"), QStringLiteral("--then"),
                QStringLiteral("window:activate|frame|Reader fixture|0"), action, QStringLiteral("--then"),
                QString(), after, QStringLiteral("--until"), QStringLiteral("focus:|push button|Done|0") },
            { QCoreApplication::applicationFilePath() }, env);
        QVERIFY2(run.ended, qPrintable(run.all()));
        const QString said = run.all();
        const auto dump = qScopeGuard([&] {
            if (QTest::currentTestFailed())
                qInfo().noquote() << "Heard:\n" << said;
        });
        const QStringList lines = said.split(QLatin1Char('\n'));
        QVERIFY(lines.contains(QStringLiteral("step|") + action));
        const QString refusal = QStringLiteral("refused|%1|").arg(action.section(QLatin1Char(':'), 1));
        const QStringList refused = lines.filter(refusal);

        if (sharing == 0) {
            QCOMPARE(refused, QStringList());
            QVERIFY(said.contains(acted));
            QVERIFY(said.contains(QStringLiteral("pressed|Done|done")));
            return;
        }
        // Refused: the count, then where each control is, different places; nothing acted
        // on, and no step after it.
        QCOMPARE(refused.value(0), refusal + QString::number(sharing));
        QCOMPARE(refused.size(), 1 + sharing);
        const QStringList places = refused.mid(1);
        QCOMPARE(QSet<QString>(places.begin(), places.end()).size(), sharing);
        for (const QString &place : places) {
            QVERIFY2(place.contains(QStringLiteral(" > frame 'Reader fixture' [0] > push button 'Save' [")),
                qPrintable(place));
            QVERIFY2(place.contains(QStringLiteral(", drawn at ")), qPrintable(place));
        }
        QCOMPARE(places.filter(QStringLiteral("described as 'Saves the card'")).size(), 1);
        QVERIFY(!said.contains(QStringLiteral("pressed|")));
        QVERIFY(!said.contains(QStringLiteral("clicked|")));
        QVERIFY(!lines.contains(QStringLiteral("step|") + after));
        QVERIFY(!said.contains(QStringLiteral("pressed|Done")));
    }

    // A run told where each step lands (--lands) and what it tells (--tells) stops at the
    // first line that shows the one waited for will not come: a focus elsewhere, a focus
    // more than the landing, a focus where none was to come, or a line of the kind told
    // with other words. It says what it heard against what it wanted ("missed|"), acts no
    // further step and ends the app then, never by waiting out its seconds ("limit|"). A
    // run whose steps land where told goes on to its end.
    void aRunStopsAtTheFirstMiss_data()
    {
        QTest::addColumn<QStringList>("told"); // the options saying where steps land and what they tell
        QTest::addColumn<QString>("missed"); // the line the run stops at, or empty
        const QString remove = QStringLiteral("Press:push button|Delete");
        const QString tabs = QStringLiteral("keys:Tab Tab");
        const QString onDelete = QStringLiteral("focus:|push button|Delete|0");
        const QString onCancel = QStringLiteral("focus:|push button|Cancel|0");
        const QString onDone = QStringLiteral("focus:|push button|Done|0");
        const auto lands = [](int step, int passed, const QString &line) {
            return QStringList { QStringLiteral("--lands"), QString::number(step), QString::number(passed),
                line };
        };
        const auto tells = [](int step, const QString &line) {
            return QStringList { QStringLiteral("--tells"), QString::number(step), line };
        };
        const auto missed = [](const QString &action, const QString &wanted, const QString &heard) {
            return QStringLiteral("missed|%1|%2|%3").arg(action, wanted, heard);
        };
        QTest::newRow("each step lands where told")
            << lands(1, 0, onDelete) + lands(2, 1, onDone) << QString();
        QTest::newRow("a step tells what it was told to")
            << tells(1, onDelete) + tells(2, onCancel) + tells(2, onDone) << QString();
        QTest::newRow("a landing told by its beginning")
            << lands(1, 0, QStringLiteral("focus:|push button|Del*")) + lands(2, 1, onDone) << QString();
        QTest::newRow("a press lands elsewhere")
            << lands(1, 0, onCancel) << missed(remove, onCancel, onDelete);
        QTest::newRow("a press lands outside the beginning told")
            << lands(1, 0, QStringLiteral("focus:|push button|Can*"))
            << missed(remove, QStringLiteral("focus:|push button|Can*"), onDelete);
        QTest::newRow("a press told to leave the keyboard moves it")
            << lands(1, 0, QString()) << missed(remove, QStringLiteral("no focus"), onDelete);
        QTest::newRow("Tab passes one more than told")
            << lands(1, 0, onDelete) + lands(2, 0, onCancel) << missed(tabs, onCancel + " alone", onDone);
        QTest::newRow("Tab lands elsewhere")
            << lands(1, 0, onDelete) + lands(2, 1, QStringLiteral("focus:|push button|Save|0"))
            << missed(tabs, QStringLiteral("focus:|push button|Save|0"), onDone);
        QTest::newRow("a step tells other words than told")
            << tells(1, onCancel) << missed(remove, onCancel, onDelete);
        QTest::newRow("a step tells more than told")
            << tells(1, onDelete) + tells(2, onCancel) << missed(tabs, onCancel + " alone", onDone);
    }
    void aRunStopsAtTheFirstMiss()
    {
        QFETCH(QStringList, told);
        QFETCH(QString, missed);
        if (const QString lack = ReaderBus::lacking(true, false); !lack.isEmpty())
            QSKIP(qPrintable(lack));

        QTemporaryDir files;
        for (const auto &[name, text] : kFixtureFiles) {
            QFile file(files.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(text), text.size());
        }
        // "Delete" pressed (the keyboard lands on it), then Tab twice: past "Cancel" to
        // "Done", where the run ends.
        const QStringList steps { QStringLiteral("Press:push button|Delete"),
            QStringLiteral("keys:Tab Tab") };
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kReaderFixture), files.filePath(QStringLiteral("Main.qml")));
        const ReaderBus::Heard run = ReaderBus::listen(30,
            QStringList { QStringLiteral("--activate"), QStringLiteral("--then"),
                QStringLiteral("window:activate|frame|Reader fixture|0"), steps.at(0),
                QStringLiteral("--then"), QStringLiteral("focus:|push button|Delete|0"), steps.at(1),
                QStringLiteral("--until"), QStringLiteral("focus:|push button|Done|0") }
                + told,
            { QCoreApplication::applicationFilePath() }, env);
        const QString said = run.all();
        const auto dump = qScopeGuard([&] {
            if (QTest::currentTestFailed())
                qInfo().noquote() << "Heard:\n" << said;
        });
        QVERIFY(run.ended);
        const QStringList lines = said.split(QLatin1Char('\n'));
        // Ended by what it heard, not by its seconds.
        QCOMPARE(lines.filter(QRegularExpression(QStringLiteral("^limit\\|"))), QStringList());
        QCOMPARE(lines.filter(QRegularExpression(QStringLiteral("^missed\\|"))),
            missed.isEmpty() ? QStringList() : QStringList { missed });
        QStringList acted = lines.filter(QRegularExpression(QStringLiteral("^step\\|")));
        if (missed.isEmpty()) {
            QCOMPARE(acted,
                (QStringList {
                    QStringLiteral("step|") + steps.at(0), QStringLiteral("step|") + steps.at(1) }));
            QVERIFY(lines.contains(QStringLiteral("focus:|push button|Done|0")));
            return;
        }
        // No step after the one that missed.
        qsizetype missedAt = 0;
        for (qsizetype i = 0; i < steps.size(); ++i) {
            if (missed.startsWith(QStringLiteral("missed|") + steps.at(i) + QLatin1Char('|')))
                missedAt = i + 1;
        }
        QCOMPARE(acted.size(), missedAt);
    }
};

QTEST_MAIN(TestReaderLookup)
#include "tst_readerlookup.moc"
