#include "FullDisk.h"
#include "MainWindowFixture.h"
#include "StoreFixtures.h"
#include "TestSupport.h"
#include "activity/ActivityRoutes.h"
#include "platform/KeyValueSuite.h"
#include "services/BodyMeasures.h"
#include "services/Preferences.h"
#include "settings/SettingsRoutes.h"
#include "store/ExerciseActions.h"
#include "store/Persistence.h"

#include <QFile>
#include <QQuickItem>
#include <QSqlQuery>
#include <QTest>

namespace {
QtMessageHandler previousHandler = nullptr;

QByteArray fullDiskPageBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

// A full disk met by a save the user makes on a page: the page stays, says "Not saved: the
// disk is full", and nothing of the save is kept, in the file or in what the app shows; the
// same save goes through once there is room again.
class TestFullDiskPages : public QObject, protected MainWindowFixture
{
    Q_OBJECT

    std::unique_ptr<ScopedDataRoot> m_root;

    void click(QQuickItem *item)
    {
        QVERIFY(item);
        // On screen and not under anything: the summary pages slide when they turn.
        // A press on a pager still moving stops the pager and reaches nothing beneath it,
        // so the click waits until the item has come to rest.
        // The pager brings the focused card's page on screen as it slides.
        QTRY_VERIFY(item->isVisible() && item->opacity() > 0 && reachable(item)
            && QRectF(0, 0, m_window->width(), m_window->height()).contains(centreOf(item)));
        clickSettled(item);
    }
    QString preferencesFile() const { return m_context->preferences().store()->filePath(); }
    QQuickItem *onTop(const char *name) const { return itemNamed(topPage(), QLatin1String(name)); }

private slots:
    void init()
    {
        m_root = std::make_unique<ScopedDataRoot>();
        openMainWindow(true);
        Preferences &prefs = m_context->preferences();
        prefs.setCalorieGoal(2000);
        prefs.setGender(Gender::male);
    }
    void cleanup()
    {
        closeMainWindow();
        m_root.reset();
    }

    // Rows: a disk with no room at all, and one with room for the first goal of the save
    // (1800 is as long as 2000) but not the next: the file keeps every goal as it was.
    void goalsPageSaysWhyTheGoalsWereNotSaved_data()
    {
        QTest::addColumn<int>("room"); // bytes the file may grow by; -1: no file may be written
        QTest::newRow("the disk is full") << -1;
        QTest::newRow("the disk fills after the first goal") << 0;
    }
    void goalsPageSaysWhyTheGoalsWereNotSaved()
    {
        QFETCH(int, room);
        Preferences &prefs = m_context->preferences();
        const qint64 protein = prefs.proteinGoal();
        path()->append(AdjustGoalsPageLink {});
        QTRY_VERIFY(child("goalBox0"));
        click(child("goalBox0"));
        QTest::keyClick(m_window, Qt::Key_A, Qt::ControlModifier);
        for (const char digit : { '1', '8', '0', '0' })
            QTest::keyClick(m_window, digit);
        click(child("goalBox1"));
        QTest::keyClick(m_window, Qt::Key_A, Qt::ControlModifier);
        for (const char digit : { '1', '5', '0' })
            QTest::keyClick(m_window, digit);
        const QByteArray before = fullDiskPageBytes(preferencesFile());
        QVERIFY(!before.isEmpty());
        {
            ScopedFullDisk disk(room < 0 ? 0 : before.size() + room);
            BRIVO_REQUIRE_FULL_DISK(disk);
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("could not be written"));
            click(child("doneButton"));
        }
        QTRY_VERIFY(shownTexts(mainView()).contains(QStringLiteral("Not saved: the disk is full")));
        // Drawn where it can be read: in the window, over none of the goal boxes.
        QQuickItem *banner = child("goalsError");
        QVERIFY(banner && banner->isVisible());
        const QRectF drawn = banner->mapRectToScene(QRectF(0, 0, banner->width(), banner->height()));
        QVERIFY(QRectF(0, 0, m_window->width(), m_window->height()).contains(drawn));
        for (const char *box : { "goalBox0", "goalBox1", "goalBox2", "goalBox3" }) {
            QQuickItem *item = child(box);
            QVERIFY(!drawn.intersects(item->mapRectToScene(QRectF(0, 0, item->width(), item->height()))));
        }
        QCOMPARE(prefs.calorieGoal(), qint64(2000));
        QCOMPARE(prefs.proteinGoal(), protein);
        QCOMPARE(fullDiskPageBytes(preferencesFile()), before);
        // The page keeps what was typed, and Done saves it once there is room.
        QVERIFY(child("doneButton")->isVisible());
        click(child("doneButton"));
        QTRY_COMPARE(prefs.calorieGoal(), qint64(1800));
        QCOMPARE(prefs.proteinGoal(), qint64(150));
        QVERIFY(!shownTexts(mainView()).contains(QStringLiteral("Not saved: the disk is full")));
        const QByteArray after = fullDiskPageBytes(preferencesFile());
        QVERIFY(after.contains("\"calorieGoal\":1800"));
        QVERIFY(after.contains("\"proteinGoal\":150"));
    }

    void personalDetailsSayWhyTheGenderWasNotSaved()
    {
        Preferences &prefs = m_context->preferences();
        path()->append(PersonalDetailsPageLink {});
        QTRY_VERIFY(child("genderRow"));
        click(child("genderRow"));
        QTRY_VERIFY(child("optionFemale"));
        click(child("optionFemale"));
        const QByteArray before = fullDiskPageBytes(preferencesFile());
        {
            ScopedFullDisk disk;
            BRIVO_REQUIRE_FULL_DISK(disk);
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("could not be written"));
            click(child("saveChangesButton"));
        }
        QTRY_VERIFY(child("weightSaveError") && child("weightSaveError")->isVisible());
        QVERIFY(shownTexts(mainView()).contains(QStringLiteral("Not saved: the disk is full")));
        QCOMPARE(prefs.gender(), Gender::male);
        QVERIFY(shownTexts(mainView()).contains(QStringLiteral("Male")));
        QCOMPARE(fullDiskPageBytes(preferencesFile()), before);
    }

    // Saves of two values from Personal Details, each on a disk with room for its first
    // value (99 becomes 100: one byte more) and not its second: the file keeps both as
    // they were, the page says why, and the same save goes through with room again. The
    // goal weight is the remembered goal then the goal; Set Height & Weight the remembered
    // height then the height (its weigh-in, at the weight already stored, changes neither
    // file value).
    void personalDetailsSavesWholeOrNotAtAll_data()
    {
        QTest::addColumn<QString>("save");
        QTest::addColumn<QString>("shown"); // the row's text for the stored value
        QTest::newRow("goal weight") << "goal"
                                     << "99 kg";
        QTest::newRow("Set Height & Weight") << "height"
                                             << "99 cm";
    }
    void personalDetailsSavesWholeOrNotAtAll()
    {
        QFETCH(QString, save);
        QFETCH(QString, shown);
        const bool goal = save == QLatin1String("goal");
        Preferences &prefs = m_context->preferences();
        prefs.setMeasurementType(MeasurementType::metric);
        using Q = BodyMeasures::Quantity;
        if (goal) {
            // The ruler measures the goal from the weight: 99 kg, and one step more.
            BodyMeasures::set(prefs, Q::weight, { 99, MeasurementType::metric });
            BodyMeasures::set(prefs, Q::goal, { 99, MeasurementType::metric });
        } else {
            // The weigh-in at the weight already stored, and remembered as given, writes
            // nothing to the file.
            BodyMeasures::set(prefs, Q::weight, { 70, MeasurementType::metric });
            BodyMeasures::set(prefs, Q::height, { 99, MeasurementType::metric });
        }
        path()->append(PersonalDetailsPageLink {});
        QTRY_COMPARE(depth(), 2);
        const auto openAndTurn = [&] {
            click(onTop(goal ? "changeGoalButton" : "heightRow"));
            QTRY_COMPARE(depth(), 3);
            QQuickItem *control = nullptr;
            QTRY_VERIFY((control = onTop(goal ? "goalRuler" : "cmWheel")));
            // The ruler is dragged, not clicked: it takes the keyboard by Tab.
            if (goal) {
                for (int i = 0; i < 10 && !control->hasActiveFocus(); ++i)
                    QTest::keyClick(m_window, Qt::Key_Tab);
            } else {
                click(control);
            }
            QTRY_VERIFY(control->hasActiveFocus());
            QTest::keyClick(m_window, goal ? Qt::Key_Right : Qt::Key_Up);
        };
        const auto confirm = [&] {
            click(onTop(goal ? "doneButton" : "saveChangesButton"));
            QTRY_COMPARE(depth(), 2);
        };
        const auto stored = [&] { return goal ? prefs.goal() : prefs.height(); };
        openAndTurn();
        const QByteArray before = fullDiskPageBytes(preferencesFile());
        {
            ScopedFullDisk disk(before.size() + 1);
            BRIVO_REQUIRE_FULL_DISK(disk);
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("could not be written"));
            confirm();
        }
        QTRY_VERIFY(onTop("weightSaveError") && onTop("weightSaveError")->isVisible());
        QVERIFY(shownTexts(topPage()).contains(QStringLiteral("Not saved: the disk is full")));
        QCOMPARE(stored(), qint64(99));
        QCOMPARE(fullDiskPageBytes(preferencesFile()), before);
        QVERIFY(shownTexts(topPage()).contains(shown));

        openAndTurn();
        confirm();
        QTRY_COMPARE(stored(), qint64(100));
        QTRY_VERIFY(!onTop("weightSaveError")->isVisible());
        // The memory of the given value moved with it.
        const UnitsGiven given = prefs.unitsGiven();
        QCOMPARE((goal ? given.goal : given.height)->value, qint64(100));
    }

    // The home page's burned-calories switch, reached by keyboard, and its "Done", by
    // mouse: neither moves while the file cannot take it, a notice in the window says why,
    // and both work once there is room.
    void burnedPanelSaysWhyItsChoiceWasNotSaved()
    {
        Preferences &prefs = m_context->preferences();
        QVERIFY(!prefs.isBurnedCalories());
        QQuickItem *toggle = nullptr;
        for (int i = 0; i < 30 && !toggle; ++i) {
            QTest::keyClick(m_window, Qt::Key_Tab);
            QQuickItem *focused = m_window->activeFocusItem();
            // The switch is on the summary's second page, which Right on a card turns to.
            if (focused && focused->objectName() == QLatin1String("caloriesCard"))
                QTest::keyClick(m_window, Qt::Key_Right);
            focused = m_window->activeFocusItem();
            if (focused && focused->objectName() == QLatin1String("burnedSwitch"))
                toggle = focused;
        }
        QVERIFY2(toggle, "Tab never reached the burned-calories switch");
        const QByteArray before = fullDiskPageBytes(preferencesFile());
        {
            ScopedFullDisk disk;
            BRIVO_REQUIRE_FULL_DISK(disk);
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("could not be written"));
            QTest::keyClick(m_window, Qt::Key_Space);
        }
        const QString message = QStringLiteral("Not saved: the disk is full");
        QTRY_VERIFY(shownTexts(m_window->contentItem()).contains(message));
        QQuickItem *notice = child("burnedNotice");
        QVERIFY(notice && notice->isVisible());
        QVERIFY(QRectF(0, 0, m_window->width(), m_window->height())
                    .contains(notice->mapRectToScene(QRectF(0, 0, notice->width(), notice->height()))));
        QCOMPARE(toggle->property("checked").toBool(), false);
        QVERIFY(!prefs.isBurnedCalories());
        QCOMPARE(fullDiskPageBytes(preferencesFile()), before);

        QQuickItem *done = child("burnedDone");
        {
            ScopedFullDisk disk;
            BRIVO_REQUIRE_FULL_DISK(disk);
            // The preferences say a failed write once, until a write succeeds again: whether
            // this one is said depends on what else the app wrote in between.
            const QtMessageHandler given = qInstallMessageHandler(
                [](QtMsgType type, const QMessageLogContext &context, const QString &text) {
                    if (type != QtWarningMsg || !text.contains(QLatin1String("could not be written")))
                        previousHandler(type, context, text);
                });
            previousHandler = given;
            click(done);
            qInstallMessageHandler(given);
        }
        QVERIFY(done->isVisible());
        QVERIFY(!prefs.isDismissedBurnedPopup());
        QCOMPARE(fullDiskPageBytes(preferencesFile()), before);

        // With room again, the same inputs save.
        click(toggle);
        QTRY_VERIFY(prefs.isBurnedCalories());
        QCOMPARE(toggle->property("checked").toBool(), true);
        click(done);
        QTRY_VERIFY(!done->isVisible());
        QVERIFY(prefs.isDismissedBurnedPopup());
        const QByteArray after = fullDiskPageBytes(preferencesFile());
        QVERIFY(after.contains("\"isBurnedCalories\":true"));
        QVERIFY(after.contains("\"isDismissedBurnedPopup\":true"));
    }

    void profileSwitchSaysWhyItWasNotSaved()
    {
        Preferences &prefs = m_context->preferences();
        click(child("tabSettings"));
        QTRY_VERIFY(child("burnedCaloriesSwitch") && child("burnedCaloriesSwitch")->isVisible());
        QQuickItem *toggle = child("burnedCaloriesSwitch");
        const QByteArray before = fullDiskPageBytes(preferencesFile());
        {
            ScopedFullDisk disk;
            BRIVO_REQUIRE_FULL_DISK(disk);
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("could not be written"));
            click(toggle);
        }
        QTRY_VERIFY(shownTexts(mainView()).contains(QStringLiteral("Not saved: the disk is full")));
        QCOMPARE(toggle->property("checked").toBool(), false);
        QVERIFY(!prefs.isBurnedCalories());
        QCOMPARE(fullDiskPageBytes(preferencesFile()), before);
        click(toggle);
        QTRY_VERIFY(prefs.isBurnedCalories());
        QCOMPARE(toggle->property("checked").toBool(), true);
    }

    // The store refusing a write with SQLite's text for a full disk: the page where the
    // user saved says why in words ("Not saved: the disk is full"), never in SQLite's, and
    // the log keeps SQLite's text.
    void storeRefusalIsSaidInWords_data()
    {
        QTest::addColumn<QString>("save");
        QTest::newRow("a weigh-in") << "weight";
        QTest::newRow("a workout's minutes") << "workout";
    }
    void storeRefusalIsSaidInWords()
    {
        QFETCH(QString, save);
        const bool weight = save == QLatin1String("weight");
        const Exercise run = sampleExercise(Clock::current().now());
        if (!weight)
            ExerciseActions::addExercise(m_context->store(), run);
        QSqlDatabase db = m_context->store().viewContext().database();
        for (const char *event : { "INSERT", "UPDATE" })
            QVERIFY(QSqlQuery(db).exec(
                QStringLiteral("CREATE TRIGGER refuse%1 BEFORE %1 ON %2 BEGIN "
                               "SELECT RAISE(ABORT, 'database or disk is full'); END")
                    .arg(QLatin1String(event),
                        weight ? QStringLiteral("WeightLogEntity") : QStringLiteral("ExerciseEntity"))));
        if (weight) {
            QTest::ignoreMessage(
                QtWarningMsg, QRegularExpression("Error saving weight: database or disk is full"));
            click(child("tabAnalytics"));
            QTRY_VERIFY(child("updateWeightButton"));
            click(child("updateWeightButton"));
            QTRY_COMPARE(depth(), 2);
            QTRY_VERIFY(child("saveChangesButton"));
            click(child("saveChangesButton"));
        } else {
            path()->append(EditExerciseViewLink { run });
            QTRY_COMPARE(depth(), 2);
            QQuickItem *minutes = nullptr;
            QTRY_VERIFY((minutes = child("minutesField")));
            click(minutes);
            QTest::keyClick(m_window, Qt::Key_A, Qt::ControlModifier);
            for (const char digit : { '4', '5' })
                QTest::keyClick(m_window, digit);
            // Return ends the typing; "Done" then saves.
            QTest::keyClick(m_window, Qt::Key_Return);
            QQuickItem *done = nullptr;
            QTRY_VERIFY(
                (done = shownItemNamed(topPage(), QStringLiteral("Done"))) && !minutes->hasActiveFocus());
            click(done);
        }
        QTRY_VERIFY2(shownTexts(mainView()).contains(QStringLiteral("Not saved: the disk is full")),
            qPrintable(shownTexts(mainView()).join(QLatin1Char('|'))));
        for (const QString &text : shownTexts(mainView()))
            QVERIFY2(!text.contains(QStringLiteral("database")), qPrintable(text));
    }
};

QTEST_MAIN(TestFullDiskPages)
#include "tst_fulldiskpages.moc"
