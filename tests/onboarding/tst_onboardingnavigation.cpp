/*
 * These tests drive an OnboardingViewModel through its page lists and check where each move lands,
 * what gets reported and when timed pages open or move on. Tests that walk the pages build an
 * OnboardingFixture of their own, give the answers that decide which pages are skipped, and then
 * use goTo() to reach the page under test. Time is virtual: the fixture's scheduler and clock
 * stand still until a test moves them, so waits are exact to the millisecond. Only the
 * notification test needs the real event loop, because its answer arrives as a posted call.
 */
#include <QtTest>

#include "DrainEvents.h"
#include "OnboardingFixture.h"
#include "platform/NotificationCenter.h"

// Moving through the page lists: skip rules for a goal of keeping the weight and for an
// answered notification question, the Next rule of every page, the page reports and the
// set-up stages that lead to the plan.
class TestOnboardingNavigation : public QObject
{
    Q_OBJECT

private slots:
    // The position of a name is its page index, so the order counts as much as the names:
    // promoCode is page 8 in the original list and page 18 in the longer one.
    void lists_data()
    {
        QTest::addColumn<Segment>("segment");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("original") << Segment::original
                                  << QStringList { "intro", "gender", "workouts", "heightWeight", "birthday",
                                         "goalType", "goalWeight", "lossPerWeek", "promoCode", "trusted",
                                         "notifications", "loading", "plan", "signUp" };
        // Names are compared letter by letter with what analyticsName() gives, so
        // "loseGainMotivaion" has to keep this spelling for as long as the page reports it.
        QTest::newRow("testLonger") << Segment::testLonger
                                    << QStringList { "intro", "gender", "workouts",
                                           "otherCalorieTrackingApps", "brivoUsageAdvantage", "heightWeight",
                                           "birthday", "goalType", "goalWeight", "loseGainMotivaion",
                                           "lossPerWeek", "loseGainTwiceAsMuchWeight", "reasonNotToReachGoal",
                                           "specificDiet", "accomplish", "encourageUserAboutGoal", "trusted",
                                           "notifications", "promoCode", "thankYou", "loading", "plan",
                                           "signUp" };
    }

    void lists()
    {
        QFETCH(Segment, segment);
        QFETCH(QStringList, names);
        QStringList got;
        const QList<OnboardingPage> pages = LocalOnboardingConfigurationRepository().pages(segment);
        for (const OnboardingPage &page : pages)
            got.append(page.analyticsName());
        QCOMPARE(got, names);
        // QCOMPARE returns from the slot on a mismatch, so the iterator is dereferenced only for a
        // list whose names, lossPerWeek among them, were already found right.
        const auto rate = std::find_if(pages.begin(), pages.end(),
            [](const OnboardingPage &p) { return p.kind == OnboardingPage::lossPerWeek; });
        QCOMPARE(rate->display,
            segment == Segment::original ? WeightSpeedDisplayType::basic
                                         : WeightSpeedDisplayType::withImages);
    }

    // The display type takes part in the equality of two pages, so a set keeps both, but not in
    // the reported name. Reports from the two segments can therefore be compared under one page
    // name.
    void weeklyRatePagesDifferButReportAlike()
    {
        const OnboardingPage basic = OnboardingPage::weeklyRate(WeightSpeedDisplayType::basic);
        const OnboardingPage images = OnboardingPage::weeklyRate(WeightSpeedDisplayType::withImages);
        QVERIFY(!(basic == images));
        QCOMPARE(QSet<OnboardingPage>({ basic, images }).size(), 2);
        QCOMPARE(basic.analyticsName(), images.analyticsName());
    }

    // Each row: where to start, the goal, whether notifications were already asked, the
    // move, and the page it lands on.
    void moves_data()
    {
        QTest::addColumn<Segment>("segment");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("goal");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<QString>("to");

        // Keeping the weight makes a goal weight and a weekly rate pointless: from goalType at
        // index 5 the move passes 6 and 7 and lands on promoCode at 8.
        QTest::newRow("original, maintain skips the goal pages")
            << Segment::original << "goalType"
            << "Maintain" << false << true << "promoCode";
        QTest::newRow("original, back from the code over the goal pages")
            << Segment::original << "promoCode"
            << "Maintain" << false << false << "goalType";
        QTest::newRow("original, losing weight keeps the goal pages")
            << Segment::original << "goalType"
            << "Lose weight" << false << true << "goalWeight";
        // The longer list has two more pages about losing or gaining among the goal pages, so the
        // move goes from index 7 over 8 to 11 and lands on 12.
        QTest::newRow("longer, maintain skips four pages")
            << Segment::testLonger << "goalType"
            << "Maintain" << false << true << "reasonNotToReachGoal";
        QTest::newRow("longer, back to the goal question") << Segment::testLonger << "reasonNotToReachGoal"
                                                           << "Maintain" << false << false << "goalType";
        // The encouragement stands apart from the other goal pages, at index 15 between accomplish
        // and trusted, so it needs a skip of its own in both directions.
        QTest::newRow("longer, maintain skips the encouragement") << Segment::testLonger << "accomplish"
                                                                  << "Maintain" << false << true << "trusted";
        QTest::newRow("longer, back from trusted over the encouragement")
            << Segment::testLonger << "trusted"
            << "Maintain" << false << false << "accomplish";
        QTest::newRow("an answered notification question is skipped forward")
            << Segment::testLonger << "trusted"
            << "Lose weight" << true << true << "promoCode";
        QTest::newRow("and backward") << Segment::testLonger << "promoCode"
                                      << "Lose weight" << true << false << "trusted";
        // The loading page moves on by itself, so going back onto it would only send the user
        // forward again. From plan at 12 the step passes loading at 11 and lands on notifications
        // at 10; in the next row the answered question is passed as well, down to trusted at 9.
        QTest::newRow("back from the plan steps over the loading page")
            << Segment::original << "plan"
            << "Lose weight" << false << false << "notifications";
        QTest::newRow("and over an answered notification question")
            << Segment::original << "plan"
            << "Lose weight" << true << false << "trusted";
        QTest::newRow("the last page stays") << Segment::original << "signUp"
                                             << "" << false << true << "signUp";
    }

    void moves()
    {
        QFETCH(Segment, segment);
        QFETCH(QString, from);
        QFETCH(QString, goal);
        QFETCH(bool, asked);
        QFETCH(bool, forward);
        QFETCH(QString, to);

        OnboardingFixture f(segment);
        // The goal is set before the walk, so the way to the starting page already follows its
        // skip rules. The notification flag is set only on arrival, so just the one move under
        // test sees it.
        f.vm.setGoalTypeText(goal);
        f.goTo(from);
        QCOMPARE(f.vm.pageName(), from);
        f.vm.setRequestedNotifications(asked);
        // nextPage() and previousPage() move without asking the Next rule: the row that starts on
        // trusted goes forward although that page has not opened yet. The rule is applied by
        // nextTapped().
        forward ? f.vm.nextPage() : f.vm.previousPage();
        QCOMPARE(f.vm.pageName(), to);
    }

    void backOnTheFirstPageStays()
    {
        OnboardingFixture f;
        f.vm.previousPage();
        QCOMPARE(f.vm.pageIndex(), 0);
    }

    void freshState()
    {
        // A model without a context or pages still holds one page, intro, so the page name and
        // index are valid while the list is being waited for.
        OnboardingViewModel vm;
        QVERIFY(vm.loading());
        QCOMPARE(vm.pageCount(), 1);
        QCOMPARE(vm.pageName(), QStringLiteral("intro"));
        QVERIFY(vm.canContinue());
        QCOMPARE(vm.goalWeight(), 120);
    }

    // The Next rule of each page: not without its answer, then with it.
    void canContinue_data()
    {
        QTest::addColumn<QString>("page");
        // The answer travels in the row as a callable. QTest checks a value against the type its
        // column was declared with, so each lambda is wrapped in A; a bare lambda has a type of
        // its own and would not match.
        QTest::addColumn<std::function<void(OnboardingViewModel &)>>("answer");
        using A = std::function<void(OnboardingViewModel &)>;
        QTest::newRow("gender") << "gender" << A([](auto &vm) { vm.setGenderText("Other"); });
        QTest::newRow("workouts") << "workouts" << A([](auto &vm) { vm.setWorkoutAmountText("6+"); });
        QTest::newRow("other apps") << "otherCalorieTrackingApps"
                                    << A([](auto &vm) { vm.setOtherAppOptionText("Yes"); });
        QTest::newRow("birthday") << "birthday" << A([](auto &vm) { vm.setYear(1990); });
        QTest::newRow("goal") << "goalType" << A([](auto &vm) { vm.setGoalTypeText("Gain weight"); });
        QTest::newRow("obstacle") << "reasonNotToReachGoal"
                                  << A([](auto &vm) { vm.setReasonText("Busy schedule"); });
        QTest::newRow("diet") << "specificDiet" << A([](auto &vm) { vm.setSpecificDietText("Vegan"); });
        QTest::newRow("aim") << "accomplish"
                             << A([](auto &vm) { vm.setTargetText("Feel better about my body"); });
        QTest::newRow("notifications")
            << "notifications" << A([](auto &vm) { vm.setRequestedNotifications(true); });
    }

    void canContinue()
    {
        QFETCH(QString, page);
        QFETCH(std::function<void(OnboardingViewModel &)>, answer);
        // Some of the rows name pages that only the longer list has, such as specificDiet, so this
        // test relies on a fixture without an argument giving that list.
        OnboardingFixture f;
        f.vm.setGoalTypeText("Lose weight");
        f.goTo(page);
        // The goal was given for the walk, so on its own page it is taken back to make the
        // question unanswered again. The birthday gets a year that is too recent for the same
        // reason.
        if (page == QLatin1String("goalType"))
            f.vm.setGoalType(std::nullopt);
        if (page == QLatin1String("birthday"))
            f.vm.setYear(2026); // born this year
        QCOMPARE(f.vm.pageName(), page);
        QVERIFY(!f.vm.canContinue());
        // A tap on Next must be refused by the model itself, not just by a disabled button, so the
        // page is compared again after the tap.
        f.vm.nextTapped();
        QCOMPARE(f.vm.pageName(), page);
        answer(f.vm);
        QVERIFY(f.vm.canContinue());
    }

    void answersThatAreNotTextsAreIgnored()
    {
        OnboardingFixture f;
        // The match is exact, including case: "male" is no option text and leaves the answer
        // empty, while "Male" is taken.
        f.vm.setGenderText("male");
        QCOMPARE(f.vm.genderText(), QString());
        f.vm.setGenderText("Male");
        QCOMPARE(f.vm.genderText(), QStringLiteral("Male"));
    }

    // Exactly 365 days before now is not old enough; a day more is.
    void birthdayNeedsMoreThanAYear()
    {
        OnboardingFixture f;
        f.goTo("birthday");
        f.vm.setYear(2025);
        // Months count from 0, so 2 is March. Born on 10 March 2025, the user is exactly 365 days
        // old at midnight on 10 March 2026 and is refused; born on the 9th makes it 366 days,
        // which passes.
        f.vm.setMonth(2);
        f.vm.setDay(10);
        f.clock.setNow(QDateTime(QDate(2026, 3, 10), QTime(0, 0), Qt::UTC));
        QVERIFY(!f.vm.canContinue());
        f.vm.setDay(9);
        QVERIFY(f.vm.canContinue());
    }

    void trustedOpensThreeSecondsAfterTheRequest()
    {
        OnboardingFixture f;
        f.goTo("trusted");
        // Both calls are passed on because the page has not opened yet. Once it has, the third
        // call below makes no further request and the count stays at 2.
        f.vm.askForReview();
        f.vm.askForReview();
        QCOMPARE(f.context->reviewRequests(), 2);
        // The limit is tried from both sides: closed at 2999 ms, open at 3000 ms.
        f.scheduler.advance(std::chrono::milliseconds(2999));
        QVERIFY(!f.vm.canContinue());
        f.scheduler.advance(std::chrono::milliseconds(1));
        QVERIFY(f.vm.canContinue());
        f.vm.askForReview();
        QCOMPARE(f.context->reviewRequests(), 2);
    }

    void pagesAreReportedOnce()
    {
        OnboardingFixture f(Segment::original);
        f.vm.setGoalTypeText("Maintain");
        f.goTo("promoCode");
        // Two steps back lead over the goal pages to goalType and then to birthday. The second
        // walk passes goalType and promoCode again, and neither may add another event.
        f.vm.previousPage();
        f.vm.previousPage();
        f.goTo("promoCode");
        QStringList pages;
        for (const auto &[event, properties] : f.analyticsClient.events) {
            QCOMPARE(event, QStringLiteral("onboarding_page_reached"));
            QCOMPARE(properties.value("segment").toString(), QStringLiteral("original"));
            pages.append(properties.value("page").toString() + "@" + properties.value("index").toString());
        }
        // The index is the place in the full list, not a count of the pages seen, so promoCode is
        // reported at 8 although 6 and 7 were skipped. The intro page, where the flow starts, is
        // not in the reports.
        QCOMPARE(pages,
            (QStringList {
                "gender@1", "workouts@2", "heightWeight@3", "birthday@4", "goalType@5", "promoCode@8" }));
    }

    void loadingStagesLeadToThePlan()
    {
        OnboardingFixture f;
        f.goTo("thankYou");
        f.vm.nextPage();
        QCOMPARE(f.vm.pageName(), QStringLiteral("loading"));
        // The stage is read on entry and after each of four advances, 14000 ms in all, and noted
        // only when it changed. Four advances add three new stages, so one of them leaves the
        // stage as it was.
        QList<int> stages { f.vm.loadingStage() };
        for (int i = 0; i < 4; ++i) {
            f.scheduler.advance(std::chrono::milliseconds(3500));
            if (stages.last() != f.vm.loadingStage())
                stages.append(f.vm.loadingStage());
        }
        QCOMPARE(stages, (QList<int> { 0, 1, 2, 3 }));
        QCOMPARE(f.vm.pageName(), QStringLiteral("plan"));
    }

    // A run whose page was left, or that a newer run replaced, never moves the flow.
    void anOldRunDoesNotMoveTheFlow()
    {
        OnboardingFixture f;
        f.goTo("loading");
        // Leaving after 5000 ms and coming back starts a second run from stage 0. Another 9000 ms
        // bring the first run to its full 14000 ms but the second only to 9000, so the page has to
        // stay. The last 5000 ms complete the second run, and that one moves to the plan.
        f.scheduler.advance(std::chrono::milliseconds(5000));
        f.vm.previousPage();
        f.vm.nextPage();
        QCOMPARE(f.vm.pageName(), QStringLiteral("loading"));
        QCOMPARE(f.vm.loadingStage(), 0);
        f.scheduler.advance(std::chrono::milliseconds(9000));
        QCOMPARE(f.vm.pageName(), QStringLiteral("loading"));
        f.scheduler.advance(std::chrono::milliseconds(5000));
        QCOMPARE(f.vm.pageName(), QStringLiteral("plan"));

        // Back from the plan passes the loading page, forward enters it and starts a third run,
        // and back leaves it at once. 15000 ms are longer than a whole run, yet the page stays
        // where the user went. The stage reads 3 all the same, so it does not tell whether a run
        // moved the flow.
        f.vm.previousPage();
        f.vm.nextPage();
        f.vm.previousPage();
        const QString left = f.vm.pageName();
        f.scheduler.advance(std::chrono::milliseconds(15000));
        QCOMPARE(f.vm.pageName(), left);
        QCOMPARE(f.vm.loadingStage(), 3);
    }

    // A tap while the request is in flight, or after the answer, does not move the flow a
    // second time.
    void notificationPageAdvancesOnce()
    {
        OnboardingFixture f;
        NotificationCenter center;
        // The fixture's own context is replaced by one that has a notification centre. It shares
        // the fixture's preferences, scheduler and clock, so the rest of the fixture still
        // controls the model.
        f.context.reset();
        OnboardingContext::Parts parts;
        parts.preferences = &f.preferences;
        parts.scheduler = &f.scheduler;
        parts.clock = &f.clock;
        parts.notificationCenter = &center;
        OnboardingContext context(parts);
        f.vm.setContext(&context);
        f.goTo("notifications");
        const int at = f.vm.pageIndex();
        f.vm.notificationTap(0.9, 0.5);
        QCOMPARE(f.vm.pageIndex(), at);
        // No events are handled between these three taps, so the second and third find the first
        // request still waiting for its answer, whichever side they hit.
        f.vm.notificationTap(0.9, 0.9);
        f.vm.notificationTap(0.9, 0.9);
        f.vm.notificationTap(0.1, 0.9);
        QTRY_COMPARE(f.vm.pageIndex(), at + 1);
        QVERIFY(f.vm.requestedNotifications());
        // The centre answers each request by a call posted behind it: once every call posted
        // before now has come, an answer to a second request would have moved the page.
        QVERIFY(deliverPosted());
        QCOMPARE(f.vm.pageIndex(), at + 1);
    }
};

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// here, after the class.
QTEST_MAIN(TestOnboardingNavigation)
#include "tst_onboardingnavigation.moc"
