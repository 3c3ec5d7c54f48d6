#include "DrainEvents.h"
#include "ManualScheduler.h"
#include "WidgetFixture.h"

#include "platform/AsyncWork.h"
#include "platform/LocalSockets.h"
#include "platform/WidgetCenter.h"
#include "widget/WidgetHost.h"
#include "widget/WidgetProviders.h"
#include "widget/WidgetViewModel.h"

#include <QLocalSocket>
#include <cmath>

#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

// A small and a medium widget open on the app group, each published once, listening for
// reloads on a socket of the test's own.
struct OpenWidgetPair
{
    WidgetViewModel small, medium;
    WidgetHost smallHost, mediumHost;
    QSignalSpy smallPublished { &smallHost, &WidgetHost::published };
    QSignalSpy mediumPublished { &mediumHost, &WidgetHost::published };

    OpenWidgetPair(const WidgetSources &sources, const QString &socket)
        : smallHost(WidgetHost::Kind::small, sources, &small, socket)
        , mediumHost(WidgetHost::Kind::medium, sources, &medium, socket)
    {
    }
    // Starts both and waits for their first entries.
    bool start()
    {
        if (!smallHost.start() || !mediumHost.start())
            return false;
        return QTest::qWaitFor([this] { return smallPublished.size() == 1 && mediumPublished.size() == 1; });
    }
};

// Entries, timelines and their policy, the reload channel and the links each tile opens.
class TestWidgetTimeline : public QObject
{
    Q_OBJECT

    const QTimeZone m_zone { QByteArray("America/New_York") };
    FixedClock m_clock { QDateTime(QDate(2026, 3, 7), QTime(21, 30), m_zone), m_zone };

private slots:
    void placeholderReadsNothing()
    {
        int loads = 0;
        const WidgetProvider<GeneralInfoData> provider(
            [&] {
                ++loads;
                return WidgetState<GeneralInfoData>::makeActive({ 1, 2 });
            },
            &m_clock);
        const auto entry = provider.placeholder();
        QCOMPARE(entry.state.kind, WidgetState<GeneralInfoData>::placeholder);
        QCOMPARE(entry.date, m_clock.now());
        QCOMPARE(loads, 0);
    }

    void timelineHoldsOneEntryDatedWhenItsLoadFinished_data()
    {
        QTest::addColumn<int>("loaded");
        // The widget program's loads run on its owner of work; a preview's on the spot.
        QTest::addColumn<bool>("owned");
        QTest::newRow("figures") << int(WidgetState<GeneralInfoData>::active) << true;
        QTest::newRow("not onboarded") << int(WidgetState<GeneralInfoData>::notOnboarded) << true;
        QTest::newRow("figures, no owner of work") << int(WidgetState<GeneralInfoData>::active) << false;
    }
    void timelineHoldsOneEntryDatedWhenItsLoadFinished()
    {
        QFETCH(int, loaded);
        QFETCH(bool, owned);
        AsyncWork work;
        FixedClock clock(m_clock.now(), m_zone);
        const WidgetProvider<GeneralInfoData> provider(
            [&] {
                clock.advanceSeconds(5); // the load takes a while
                WidgetState<GeneralInfoData> state;
                state.kind = WidgetState<GeneralInfoData>::Kind(loaded);
                state.figures = { 250, 2000 };
                return state;
            },
            &clock, owned ? &work : nullptr);
        std::optional<WidgetTimeline<GeneralInfoData>> timeline;
        int completions = 0;
        QObject context;
        provider.getTimeline(&context, [&](WidgetTimeline<GeneralInfoData> t) {
            ++completions;
            timeline = t;
        });
        QTRY_VERIFY(timeline);
        QCOMPARE(timeline->entries.size(), 1);
        QCOMPARE(timeline->policy, WidgetTimeline<GeneralInfoData>::Policy::atEnd);
        QCOMPARE(int(timeline->entries.first().state.kind), loaded);
        QCOMPARE(timeline->entries.first().date, m_clock.now().addSecs(5));

        std::optional<WidgetEntry<GeneralInfoData>> snapshot;
        provider.getSnapshot(&context, [&](WidgetEntry<GeneralInfoData> e) { snapshot = e; });
        QTRY_VERIFY(snapshot);
        QCOMPARE(int(snapshot->state.kind), loaded);
        // Whatever the owner's loads were still to answer has answered (no step of its is
        // left, nothing posted before is undelivered): the timeline was answered once.
        const auto everyAnswerIn = [&] {
            if (owned)
                QVERIFY(work.settle(QDeadlineTimer(Deadline::ms(10000))));
            QVERIFY(deliverPosted());
            if (owned)
                QCOMPARE(work.inFlight(), 0);
        };
        everyAnswerIn();
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(completions, 1);

        // A requester gone before the load finished is not called back.
        bool called = false;
        {
            QObject gone;
            provider.getSnapshot(&gone, [&](WidgetEntry<GeneralInfoData>) { called = true; });
        }
        everyAnswerIn();
        if (QTest::currentTestFailed())
            return;
        QVERIFY(!called);
    }

    void nextRequestAtTheNextDaysStart_data()
    {
        QTest::addColumn<QDateTime>("entry");
        QTest::addColumn<QDateTime>("expected");
        QTest::newRow("evening") << QDateTime(QDate(2026, 3, 7), QTime(21, 30), m_zone)
                                 << QDateTime(QDate(2026, 3, 8), QTime(0, 0), m_zone);
        QTest::newRow("just after midnight") << QDateTime(QDate(2026, 3, 8), QTime(0, 0, 1), m_zone)
                                             << QDateTime(QDate(2026, 3, 9), QTime(0, 0), m_zone);
        // The entry's instant is read in the clock's zone, not in the zone it was given in.
        QTest::newRow("given in UTC") << QDateTime(QDate(2026, 3, 8), QTime(3, 0), QTimeZone::utc())
                                      << QDateTime(QDate(2026, 3, 8), QTime(0, 0), m_zone);
    }
    void nextRequestAtTheNextDaysStart()
    {
        QFETCH(QDateTime, entry);
        QFETCH(QDateTime, expected);
        QCOMPARE(nextTimelineRequest(entry, m_clock), expected);
    }

    void linksOpenOnlyFromFigures_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("opens");
        for (const QString &link : { QStringLiteral("brivowidget://generalinfowidget/logcalories"),
                 QStringLiteral("brivowidget://generalinfowidget/scanfood"),
                 QStringLiteral("brivowidget://generalinfowidget/scanbarcode"), QString() }) {
            const QString name = link.isEmpty() ? QStringLiteral("the app alone") : link.section('/', -1);
            QTest::addRow("active, %s", qPrintable(name)) << "active" << link << true;
            QTest::addRow("not onboarded, %s", qPrintable(name)) << "notOnboarded" << link << false;
            QTest::addRow("placeholder, %s", qPrintable(name)) << "placeholder" << link << false;
        }
    }
    void linksOpenOnlyFromFigures()
    {
        QFETCH(QString, state);
        QFETCH(QString, link);
        QFETCH(bool, opens);
        WidgetViewModel model;
        QList<QUrl> launched;
        model.setLauncher([&](const QUrl &url) {
            launched.append(url);
            return true;
        });
        model.showGeneral(state, 10, 20);
        QCOMPARE(model.open(QUrl(link)), opens);
        QCOMPARE(launched, opens ? QList<QUrl> { QUrl(link) } : QList<QUrl> {});
    }

    void bundleOffersSmallThenMediumUnderCrossedKinds()
    {
        const QList<WidgetHost::Kind> bundle = WidgetHost::bundle();
        QCOMPARE(bundle, (QList<WidgetHost::Kind> { WidgetHost::Kind::small, WidgetHost::Kind::medium }));
        QStringList kinds, names;
        for (WidgetHost::Kind kind : bundle) {
            kinds.append(WidgetHost::kindIdentifier(kind));
            names.append(WidgetHost::displayName(kind));
        }
        QCOMPARE(kinds, (QStringList { "DetailInfoWidgetWidget", "GeneralInfoWidget" }));
        QCOMPARE(names, (QStringList { "General Info", "Detail Info" }));
        QCOMPARE(WidgetHost::kindFromName("small"), std::optional(WidgetHost::Kind::small));
        QCOMPARE(WidgetHost::kindFromName("medium"), std::optional(WidgetHost::Kind::medium));
        QCOMPARE(WidgetHost::kindFromName("large"), std::nullopt);
    }

    void tileLinksAreTheFixedOnes()
    {
        WidgetViewModel model;
        QCOMPARE(model.logCaloriesLink(), QUrl("brivowidget://generalinfowidget/logcalories"));
        QCOMPARE(model.scanFoodLink(), QUrl("brivowidget://generalinfowidget/scanfood"));
        QCOMPARE(model.scanBarcodeLink(), QUrl("brivowidget://generalinfowidget/scanbarcode"));
    }

    void ringNeverDividesByAZeroGoal_data()
    {
        QTest::addColumn<qint64>("goal");
        QTest::addColumn<qint64>("left");
        QTest::addColumn<double>("progress");
        QTest::addColumn<QString>("text");
        QTest::newRow("a quarter left") << 2000LL << 250LL << 0.875 << "250";
        QTest::newRow("over") << 2000LL << -120LL << 1.06 << "120";
        QTest::newRow("nothing eaten") << 2000LL << 2000LL << 0.0 << "2000";
        QTest::newRow("goal 0, nothing eaten") << 0LL << 0LL << 0.0 << "0";
        QTest::newRow("goal 0, eaten") << 0LL << -50LL << 1.0 << "50";
    }
    void ringNeverDividesByAZeroGoal()
    {
        QFETCH(qint64, goal);
        QFETCH(qint64, left);
        QFETCH(double, progress);
        QFETCH(QString, text);
        WidgetViewModel model;
        model.showGeneral("active", left, goal);
        QVERIFY(std::isfinite(model.progress()));
        QCOMPARE(model.progress(), progress);
        QCOMPARE(model.caloriesText(), text);
    }

    // The app's reload request reaches a running widget of each kind, which reads the new
    // figures; a malformed message changes nothing.
    void reloadRequestsRefreshEachKind()
    {
        FixedClock clock(QDateTime(QDate(2026, 3, 7), QTime(12, 0), m_zone), m_zone);
        WidgetAppGroup group(&clock);
        group.writePreferences(onboardedPreferences());
        group.addFood(clock.now().addSecs(-60), 500, 1, 10, 20, 30);

        const QString socket = QStringLiteral("brivo-widget-test-%1").arg(QCoreApplication::applicationPid());
        OpenWidgetPair widgets(group.sources(), socket);
        QVERIFY(widgets.start());
        const WidgetViewModel &small = widgets.small;
        const WidgetViewModel &medium = widgets.medium;
        const WidgetHost &smallHost = widgets.smallHost;
        const QSignalSpy &smallPublished = widgets.smallPublished;
        const QSignalSpy &mediumPublished = widgets.mediumPublished;
        QCOMPARE(small.caloriesLeft(), 1500);
        QCOMPARE(medium.figures().proteinConsumed, 10);

        // Bytes that are not the request are dropped.
        QLocalSocket stranger;
        stranger.connectToServer(LocalSockets::privatePath(socket + "-small"));
        QVERIFY(stranger.waitForConnected(Deadline::ms(1000)));
        stranger.write("reloadEverything\n");
        stranger.flush();
        // The listener has read them once it hangs up on them; a reload they set going would
        // have started then, and its load is over once the owner of work has settled.
        QTRY_COMPARE_WITH_TIMEOUT(stranger.state(), QLocalSocket::UnconnectedState, Deadline::ms(5000));
        QVERIFY(group.sources().work->settle(QDeadlineTimer(Deadline::ms(10000))));
        QVERIFY(deliverPosted());
        QCOMPARE(smallPublished.size(), 1);
        QCOMPARE(mediumPublished.size(), 1);

        group.addFood(clock.now(), 300, 1, 5, 5, 5);
        WidgetCenter center(socket);
        center.reloadAllTimelines();
        QTRY_COMPARE(smallPublished.size(), 2);
        QTRY_COMPARE(mediumPublished.size(), 2);
        QCOMPARE(small.caloriesLeft(), 1200);
        QCOMPARE(medium.caloriesLeft(), 1200);
        QCOMPARE(medium.figures().proteinConsumed, 15);
        QCOMPARE(smallHost.entryJson(),
            QByteArray(R"({"caloriesGoal":2000,"caloriesLeft":1200,"state":"active"})"));
    }

    // A widget left open across midnight, or woken on a later day, loads the new day once
    // and publishes it once, though its end-of-day timer and its date watch both see the day
    // turn; looks at the date afterwards find the same day and publish nothing more.
    void publishesTheNewDayOnce_data()
    {
        QTest::addColumn<QTime>("openedAt");
        QTest::addColumn<qint64>("sleptSeconds"); // the machine asleep over midnight (0: awake)
        QTest::newRow("half a minute before midnight") << QTime(23, 59, 30) << qint64(0);
        QTest::newRow("a second before midnight") << QTime(23, 59, 59) << qint64(0);
        QTest::newRow("in the evening, woken the next morning") << QTime(22, 0) << qint64(10 * 3600);
    }
    void publishesTheNewDayOnce()
    {
        QFETCH(QTime, openedAt);
        QFETCH(qint64, sleptSeconds);
        FixedClock clock(QDateTime(QDate(2026, 3, 7), openedAt, m_zone), m_zone);
        ManualScheduler scheduler(&clock);
        WidgetAppGroup group(&clock);
        group.writePreferences(onboardedPreferences());
        group.addFood(clock.now().addSecs(-60), 500);
        WidgetViewModel small, medium;
        const QString socket
            = QStringLiteral("brivo-widget-midnight-%1").arg(QCoreApplication::applicationPid());
        WidgetHost smallHost(WidgetHost::Kind::small, group.sources(), &small, socket, &scheduler);
        WidgetHost mediumHost(WidgetHost::Kind::medium, group.sources(), &medium, socket, &scheduler);
        QSignalSpy smallPublished(&smallHost, &WidgetHost::published);
        QSignalSpy mediumPublished(&mediumHost, &WidgetHost::published);
        QVERIFY(smallHost.start());
        QVERIFY(mediumHost.start());
        QTRY_VERIFY(smallPublished.size() == 1 && mediumPublished.size() == 1);
        QCOMPARE(small.caloriesLeft(), 1500);

        const QDateTime midnight(QDate(2026, 3, 8), QTime(0, 0), m_zone);
        if (sleptSeconds > 0) {
            // Asleep: the clock moves on while no timer runs; on waking the date watch's next
            // look (a minute at most) sees the new day.
            clock.setNow(midnight.addSecs(sleptSeconds));
            scheduler.advance(std::chrono::seconds(61));
        } else {
            scheduler.advance(std::chrono::milliseconds(clock.now().msecsTo(midnight) + 1000));
        }
        QTRY_VERIFY(smallPublished.size() >= 2 && mediumPublished.size() >= 2);
        QCOMPARE(small.caloriesLeft(), 2000); // a fresh budget
        QCOMPARE(medium.caloriesLeft(), 2000);
        // Every load asked for has published. Hours on, the end-of-day timers (late after a
        // sleep) and the watches' looks find the day already loaded.
        QThreadPool::globalInstance()->waitForDone();
        drainEvents();
        scheduler.advance(std::chrono::hours(3));
        QThreadPool::globalInstance()->waitForDone();
        drainEvents();
        QCOMPARE(smallPublished.size(), 2);
        QCOMPARE(mediumPublished.size(), 2);
    }

    // Steps come from other programs, not from the app: a change of the health file
    // reaches both open widgets with no reload request, whether the file was already
    // there or is made while they are open.
    void healthFileChangeReachesOpenWidgets_data()
    {
        QTest::addColumn<bool>("fileAtStart");
        QTest::newRow("samples added to the health file") << true;
        QTest::newRow("health file made while the widgets are open") << false;
    }
    void healthFileChangeReachesOpenWidgets()
    {
        QFETCH(bool, fileAtStart);
        FixedClock clock(QDateTime(QDate(2026, 3, 7), QTime(8, 0), m_zone), m_zone);
        WidgetAppGroup group(&clock);
        group.writePreferences(onboardedPreferences({ { "isBurnedCalories", true } }));
        group.addFood(clock.now().addSecs(-60), 500);
        if (fileAtStart)
            group.addHealth(1, clock.now().addSecs(-3600));

        OpenWidgetPair widgets(group.sources(),
            QStringLiteral("brivo-widget-health-%1").arg(QCoreApplication::applicationPid()));
        QVERIFY(widgets.start());
        QCOMPARE(widgets.small.caloriesLeft(), 1500);

        // 10,000 steps at the imperial defaults burn 284 kcal; nobody asks for a reload.
        group.addHealth(10000, clock.now().addSecs(3600));
        QTRY_COMPARE_WITH_TIMEOUT(widgets.small.caloriesLeft(), 1500 + 284, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(widgets.medium.caloriesLeft(), 1500 + 284, 10000);
    }
};

QTEST_GUILESS_MAIN(TestWidgetTimeline)
#include "tst_widgettimeline.moc"
