#include "MainWindowFixture.h"
#include "TestSupport.h"
#include "platform/HealthStore.h"
#include "progress/DefaultWeightLogsViewModel.h"
#include "services/Preferences.h"
#include "settings/SettingsRoutes.h"

#include <QFile>
#include <QQuickItem>
#include <QTest>

// The home page's figures follow their inputs while it is shown, as the widgets do: a
// weigh-in, samples another program writes into the health file, and a switch of the
// display unit, which changes no figure. Each is read where the user reads it: the
// calories card drawn on the real home page (and the widget previews in Settings), with
// the app keeping its data in the data root's files as it does when run.
class TestHomeFigures : public QObject, protected MainWindowFixture
{
    Q_OBJECT

    // A day with no food and the burned calories added to a goal of 2000: the card shows
    // 2000 plus the walking calories, and the badge those calories.
    static constexpr qint64 kGoal = 2000;

    struct Body
    {
        bool metric = true;
        qint64 height = 0; // centimetres or total inches
        qint64 weight = 0; // kilograms or pounds
    };

    QQuickItem *onTop(const char *name) const { return itemNamed(topPage(), QLatin1String(name)); }

    // Steps recorded by another program: an hour's sample starting at `start` today.
    static void writeSteps(qint64 steps, QTime start)
    {
        HealthStore health(HealthStore::defaultFilePath());
        health.setAuthorizationStatus(HealthStore::AuthorizationStatus::sharingAuthorized);
        const QDateTime from(Clock::today(), start);
        QVERIFY(health.recordSteps(from, from.addSecs(3600), steps));
    }
    // The window on a profile of that body, with `steps` walked today before it opens.
    void openWith(const Body &body, qint64 steps)
    {
        removeHealthFile();
        writeSteps(steps, QTime(1, 0));
        openMainWindow(false, false, [body](AppContext &context) {
            Preferences &p = context.preferences();
            // The test functions share one data root: nothing remembered from another one.
            p.removeValues({ QStringLiteral("unitsGiven") });
            p.setMeasurementType(body.metric ? MeasurementType::metric : MeasurementType::imperial);
            p.setHeight(body.height);
            p.setWeight(body.weight);
            p.setCalorieGoal(kGoal);
            p.setIsBurnedCalories(true);
        });
    }
    // What the home page's calories card draws: the figure and the burned badge.
    QString homeFigure() const
    {
        QQuickItem *figure = child("caloriesFigure");
        return figure && figure->isVisible() && figure->opacity() > 0 ? figure->property("text").toString()
                                                                      : QString();
    }
    QString badge() const
    {
        QQuickItem *text = child("burnedText");
        QQuickItem *badge = child("burnedBadge");
        return text && badge && badge->opacity() > 0 ? text->property("text").toString() : QString();
    }
    // The home page shows goal + walking calories, with the walking calories as its badge.
    void homeShows(qint64 walking)
    {
        QTRY_COMPARE(homeFigure(), QString::number(kGoal + walking));
        QCOMPARE(badge(), QStringLiteral("+%1").arg(walking));
    }
    void openTab(const char *name) { clickSettled(child(name)); }
    // The Settings tab's widget previews draw the same calories left.
    void previewsShow(qint64 walking)
    {
        openTab("tabSettings");
        QQuickItem *preview = nullptr;
        QTRY_VERIFY((preview = child("smallWidgetPreview")) && preview->isVisible());
        const QString left = QString::number(kGoal + walking);
        QTRY_VERIFY2(
            shownTexts(preview).contains(left), qPrintable(shownTexts(preview).join(QLatin1Char('|'))));
        QQuickItem *medium = child("mediumWidgetPreview");
        QVERIFY(medium);
        QTRY_VERIFY2(
            shownTexts(medium).contains(left), qPrintable(shownTexts(medium).join(QLatin1Char('|'))));
        openTab("tabHome");
    }
    // "Update your weight" on the Analytics tab: the wheel turned by keys, then saved.
    void weighIn(const char *wheel, Qt::Key key, int presses)
    {
        openTab("tabAnalytics");
        QQuickItem *update = nullptr;
        QTRY_VERIFY((update = child("updateWeightButton")) && update->isVisible());
        clickSettled(update);
        QTRY_COMPARE(depth(), 2);
        QQuickItem *turned = nullptr;
        QTRY_VERIFY((turned = onTop(wheel)));
        clickSettled(turned);
        QTRY_VERIFY(turned->hasActiveFocus());
        for (int i = 0; i < presses; ++i)
            QTest::keyClick(m_window, key);
        clickSettled(onTop("saveChangesButton"));
        QTRY_COMPARE(depth(), 1);
        openTab("tabHome");
    }

private slots:
    void cleanup()
    {
        closeMainWindow();
        removeHealthFile();
    }

    // 10,000 steps today. A weigh-in redraws the card and the previews at once, and a
    // second one (back to the first weight) does it again.
    void weighInRedrawsTheDay_data()
    {
        QTest::addColumn<bool>("metric");
        QTest::addColumn<qint64>("height");
        QTest::addColumn<qint64>("weight");
        QTest::addColumn<QString>("wheel");
        QTest::addColumn<int>("presses");
        QTest::addColumn<qint64>("newWeight");
        QTest::addColumn<qint64>("before"); // walking calories at the first weight
        QTest::addColumn<qint64>("after"); // and at the new one
        QTest::newRow("88 to 86 kg") << true << qint64(170) << qint64(88) << "kgWheel" << 2 << qint64(86)
                                     << qint64(471) << qint64(461);
        // 66 in is 167 cm; 194 lb is 87 kg, 190 lb 86 kg.
        QTest::newRow("194 to 190 lb") << false << qint64(66) << qint64(194) << "lbWheel" << 4 << qint64(190)
                                       << qint64(458) << qint64(452);
    }
    void weighInRedrawsTheDay()
    {
        QFETCH(bool, metric);
        QFETCH(qint64, height);
        QFETCH(qint64, weight);
        QFETCH(QString, wheel);
        QFETCH(int, presses);
        QFETCH(qint64, newWeight);
        QFETCH(qint64, before);
        QFETCH(qint64, after);
        openWith({ metric, height, weight }, 10000);
        homeShows(before);
        previewsShow(before);

        weighIn(wheel.toLatin1(), Qt::Key_Down, presses); // Down turns the wheel to a lower weight
        QCOMPARE(m_context->preferences().weight(), newWeight);
        QCOMPARE(m_context->weightLogs()->mostRecentLog()->weight, newWeight);
        homeShows(after);
        previewsShow(after);

        weighIn(wheel.toLatin1(), Qt::Key_Up, presses);
        QCOMPARE(m_context->preferences().weight(), weight);
        homeShows(before);
        previewsShow(before);
    }

    // Steps another program writes into the health file while home is shown reach the card
    // within 3 s, the second write as the first. A sample that starts in the day's last
    // hour counts for the day, as every step figure counts it.
    void healthFileWriteRedrawsTheDay_data()
    {
        QTest::addColumn<QTime>("start");
        QTest::newRow("a sample at 02:00") << QTime(2, 0);
        QTest::newRow("a sample in the day's last hour") << QTime(23, 30);
    }
    void healthFileWriteRedrawsTheDay()
    {
        QFETCH(QTime, start);
        // 170 cm and 88 kg: 10,000 steps burn 471 kcal, 15,000 707 and 20,000 943.
        openWith({ true, 170, 88 }, 10000);
        homeShows(471);
        writeSteps(5000, start);
        QTRY_COMPARE_WITH_TIMEOUT(homeFigure(), QString::number(kGoal + 707), 3000);
        QCOMPARE(badge(), QStringLiteral("+707"));
        writeSteps(5000, start.addSecs(60));
        QTRY_COMPARE_WITH_TIMEOUT(homeFigure(), QString::number(kGoal + 943), 3000);
        QCOMPARE(badge(), QStringLiteral("+943"));
    }

    // Switching the display unit shows the body in the other system (66 in as 168 cm) and
    // changes no figure: the walking calories count the body as the user gave it, also
    // after a restart and after switching back.
    void unitSwitchChangesNoFigure_data()
    {
        QTest::addColumn<bool>("metric");
        QTest::addColumn<qint64>("height");
        QTest::addColumn<qint64>("weight");
        QTest::addColumn<qint64>("shownHeight"); // the height stored for the other system
        QTest::addColumn<qint64>("walking");
        // 167 cm and 87 kg as given; shown as 168 cm and 88 kg they would burn 466.
        QTest::newRow("imperial to metric")
            << false << qint64(66) << qint64(194) << qint64(168) << qint64(458);
        // 171 cm and 70 kg as given; shown as 67 in and 154 lb they would burn 369.
        QTest::newRow("metric to imperial") << true << qint64(171) << qint64(70) << qint64(67) << qint64(377);
    }
    void unitSwitchChangesNoFigure()
    {
        QFETCH(bool, metric);
        QFETCH(qint64, height);
        QFETCH(qint64, weight);
        QFETCH(qint64, shownHeight);
        QFETCH(qint64, walking);
        openWith({ metric, height, weight }, 10000);
        homeShows(walking);

        switchUnitsOnPersonalDetails();
        const MeasurementType switched = metric ? MeasurementType::imperial : MeasurementType::metric;
        QCOMPARE(m_context->preferences().measurementType(), switched);
        QCOMPARE(m_context->preferences().height(), shownHeight);
        homeShows(walking);
        previewsShow(walking);

        // A restart reads the day again from the stored profile.
        closeMainWindow();
        openMainWindow(false, false);
        QCOMPARE(m_context->preferences().measurementType(), switched);
        homeShows(walking);

        switchUnitsOnPersonalDetails();
        QCOMPARE(m_context->preferences().height(), height);
        homeShows(walking);
    }

    // The BMI on Analytics counts the body as the user gave it too: the switch, which
    // rounds the stored height and weight into the other system, moves it neither way.
    void unitSwitchKeepsTheBmi_data()
    {
        QTest::addColumn<bool>("metric");
        QTest::addColumn<qint64>("height");
        QTest::addColumn<qint64>("weight");
        QTest::addColumn<QString>("bmi");
        // 66 in and 194 lb; as 168 cm and 88 kg the index would read 31.2.
        QTest::newRow("imperial to metric") << false << qint64(66) << qint64(194) << "31.3";
        // 171 cm and 70 kg; as 67 in and 154 lb it would read 24.1.
        QTest::newRow("metric to imperial") << true << qint64(171) << qint64(70) << "23.9";
    }
    void unitSwitchKeepsTheBmi()
    {
        QFETCH(bool, metric);
        QFETCH(qint64, height);
        QFETCH(qint64, weight);
        QFETCH(QString, bmi);
        openWith({ metric, height, weight }, 10000);
        const auto shownBmi = [this](const QString &expected) {
            openTab("tabAnalytics");
            QQuickItem *text = nullptr;
            QTRY_VERIFY((text = child("bmiValueText")) && text->isVisible());
            QTRY_COMPARE(text->property("text").toString(), expected);
            openTab("tabHome");
        };
        shownBmi(bmi);
        switchUnitsOnPersonalDetails();
        QVERIFY(m_context->preferences().measurementType()
            != (metric ? MeasurementType::metric : MeasurementType::imperial));
        shownBmi(bmi);
        switchUnitsOnPersonalDetails();
        shownBmi(bmi);
    }
};

QTEST_MAIN(TestHomeFigures)
#include "tst_homefigures.moc"
