/*
 * Checks the log-food popup's model without any QML: its option names, the order of its cards, and
 * what a tap sets off. The model gets its environment, camera state and path as properties, as a
 * QML page would set them. Time comes from a manual scheduler and passes only when a test advances
 * it, so the delay is checked to the millisecond without real waiting.
 */
#include "ManualScheduler.h"
#include "activity/ActivityRoutes.h"
#include "capture/CameraOpenStatusViewModel.h"
#include "capture/LogFoodPopupModel.h"
#include "food/FoodRoutes.h"
#include "platform/Haptics.h"
#include "services/AppEnvironment.h"
#include "ui/PathModel.h"

#include <QTest>

// Lets the test's data table store this enum as a column type.
Q_DECLARE_METATYPE(PopupOption)

// The log-food popup: a card closes it at once and starts its way of logging 0.3 s
// after the tap; a tap outside only closes it.
class TestLogFoodPopup : public QObject
{
    Q_OBJECT

private slots:
    void rawValues_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<bool>("known");
        QTest::addColumn<QString>("title");
        QTest::newRow("exercise") << "exercise" << true << "Log exercise";
        QTest::newRow("bookmarks") << "bookmarks" << true << "Saved foods";
        QTest::newRow("describe") << "describe" << true << "Describe food";
        QTest::newRow("scan") << "scan" << true << "Scan food";
        QTest::newRow("wrong case") << "Scan" << false << "";
        QTest::newRow("empty") << "" << false << "";
    }
    // A known name must survive the way to the option and back. For an unknown one, only the
    // missing option is checked, so its title column is not used.
    void rawValues()
    {
        QFETCH(QString, raw);
        QFETCH(bool, known);
        QFETCH(QString, title);
        const std::optional<PopupOption> option = popupOptionFromRaw(raw);
        // Compared before the option is read, as reading an empty optional is not allowed.
        QCOMPARE(option.has_value(), known);
        if (known) {
            QCOMPARE(rawValue(*option), raw);
            QCOMPARE(LogFoodPopupModel::title(*option), title);
        }
    }

    // The order of the cards is part of the contract, so the lists are compared as a whole.
    void cardsInOrder()
    {
        LogFoodPopupModel model;
        QStringList raws;
        for (const QVariant &card : model.options())
            raws.append(card.toMap().value(QStringLiteral("raw")).toString());
        QCOMPARE(raws, QStringList({ "exercise", "bookmarks", "describe", "scan" }));
    }

    // An empty "pushed" means that the card adds nothing to the path. Each row has exactly one
    // effect: a pushed page, the camera or the text entry.
    void aCardActsAfterTheFade_data()
    {
        QTest::addColumn<PopupOption>("option");
        QTest::addColumn<QString>("pushed");
        QTest::addColumn<bool>("camera");
        QTest::addColumn<bool>("describe");
        QTest::newRow("log exercise") << PopupOption::exercise << "LogExerciseViewLink" << false << false;
        QTest::newRow("saved foods") << PopupOption::bookmarks << "SavedFoodListViewLink" << false << false;
        QTest::newRow("describe food") << PopupOption::describe << "" << false << true;
        QTest::newRow("scan food") << PopupOption::scan << "" << true << false;
    }
    void aCardActsAfterTheFade()
    {
        QFETCH(PopupOption, option);
        QFETCH(QString, pushed);
        QFETCH(bool, camera);
        QFETCH(bool, describe);

        // The environment and the model are given the addresses of these objects, so they are
        // declared first and destroyed last.
        ManualScheduler scheduler;
        Haptics haptics;
        CameraOpenStatusViewModel state;
        PathModel path;
        AppEnvironment environment;
        environment.scheduler = &scheduler;
        environment.haptics = &haptics;
        LogFoodPopupModel model;
        model.setProperty("environment", QVariant::fromValue(&environment));
        model.setProperty("camera", QVariant::fromValue(&state));
        model.setProperty("pathModel", QVariant::fromValue(&path));
        model.setProperty("exerciseRoute", ActivityRoutes().logExerciseViewLink());
        model.setProperty("savedFoodsRoute", FoodRoutes().savedFoodListViewLink());
        // Shown first, so that the check after the tap proves that the model hid it.
        state.setShowPopup(true);

        model.choose(option);
        QCOMPARE(haptics.countOf(Haptics::LightImpact), 1);
        QVERIFY(!state.showPopup()); // hidden at once
        // One millisecond before the delay ends, nothing may have started; the single millisecond
        // further down completes the 300.
        scheduler.advance(std::chrono::milliseconds(299));
        QCOMPARE(path.count(), 0);
        QVERIFY(!state.open());
        QVERIFY(!state.showLogWithText());

        scheduler.advance(std::chrono::milliseconds(1));
        QCOMPARE(path.count(), pushed.isEmpty() ? 0 : 1);
        if (!pushed.isEmpty())
            QCOMPARE(path.kindAt(0), pushed);
        QCOMPARE(state.open(), camera);
        QCOMPARE(state.showLogWithText(), describe);
        // Holds for every card, not only for scanning: none of them may leave the camera set to
        // another mode.
        QCOMPARE(state.initialOption(), CameraOption::scan);
        QVERIFY(!state.showPopup());
    }

    // The routes are left unset, since no page may be pushed here.
    void aTapOutsideOnlyCloses()
    {
        ManualScheduler scheduler;
        Haptics haptics;
        CameraOpenStatusViewModel state;
        PathModel path;
        AppEnvironment environment;
        environment.scheduler = &scheduler;
        environment.haptics = &haptics;
        LogFoodPopupModel model;
        model.setProperty("environment", QVariant::fromValue(&environment));
        model.setProperty("camera", QVariant::fromValue(&state));
        model.setProperty("pathModel", QVariant::fromValue(&path));
        state.setShowPopup(true);
        model.dismiss();
        QVERIFY(!state.showPopup());
        // Far beyond the 300 ms of a card, so an action scheduled by mistake would have run and
        // shown up in the checks below.
        scheduler.advance(std::chrono::seconds(2));
        QCOMPARE(scheduler.pendingCount(), 0);
        QCOMPARE(path.count(), 0);
        QVERIFY(!state.open());
        QVERIFY(!state.showLogWithText());
        // Unlike a tap on a card, closing gives no haptic feedback.
        QCOMPARE(haptics.count(), 0);
    }

    // The popup can go away between the tap and the delayed action. The action must then be
    // dropped, and must not touch the destroyed model.
    void theCardDoesNotOutliveThePopup()
    {
        ManualScheduler scheduler;
        Haptics haptics;
        CameraOpenStatusViewModel state;
        AppEnvironment environment;
        environment.scheduler = &scheduler;
        environment.haptics = &haptics;
        auto model = std::make_unique<LogFoodPopupModel>();
        model->setProperty("environment", QVariant::fromValue(&environment));
        model->setProperty("camera", QVariant::fromValue(&state));
        model->choose(PopupOption::scan);
        // Destroyed with the delay still running. The scheduler and the camera state live on, so a
        // leftover action would open the camera and be seen.
        model.reset();
        scheduler.advance(std::chrono::milliseconds(300));
        QVERIFY(!state.open());
    }
};

QTEST_MAIN(TestLogFoodPopup)
#include "tst_logfoodpopup.moc"
