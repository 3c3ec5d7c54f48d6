#include "WidgetFixture.h"

#include "platform/WidgetCenter.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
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
            process.waitForFinished(3000);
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
