#include "MainWindowFixture.h"
#include "TestSupport.h"
#include "services/Preferences.h"
#include "settings/SettingsRoutes.h"

#include <QQuickItem>
#include <QTest>

// "Auto Generate Goals" on the goals page of the real main window: the questionnaire's
// weekly rate slider takes Home and End, and a regeneration begun while a goal box was
// being edited ends that editing once the new goals are stored (the Revert/Done bar goes,
// as after "Done"). Each a second time on the same page.
class TestRegenerationPage : public QObject, protected MainWindowFixture
{
    Q_OBJECT

    QQuickItem *onTop(const char *name) const { return itemNamed(topPage(), QLatin1String(name)); }
    QObject *questionnaire() const
    {
        QQuickItem *view = onTop("questionnaire");
        return view && view->isVisible() ? view->property("viewModel").value<QObject *>() : nullptr;
    }
    QString step() const { return questionnaire()->property("currentPage").toString(); }
    bool barShown() const
    {
        QQuickItem *bar = onTop("goalsBar");
        return bar && bar->isVisible() && bar->opacity() > 0;
    }
    // The questionnaire from "Auto Generate Goals", on to its rate step: workouts, body,
    // goal type (losing) and goal weight as they start.
    void openRateStep()
    {
        clickSettled(onTop("autoGenerateButton"));
        QTRY_VERIFY(questionnaire());
        for (int i = 0; i < 6 && step() != QLatin1String("lossPerWeek"); ++i) {
            if (step() == QLatin1String("goalType"))
                questionnaire()->setProperty("goalType", QStringLiteral("Lose weight"));
            clickSettled(onTop("questionnaireNext"));
        }
        QTRY_COMPARE(step(), QStringLiteral("lossPerWeek"));
    }
    // Hands the answers in and waits for the plan to be stored (after the page's short wait).
    void generate()
    {
        const qint64 before = m_context->preferences().calorieGoal();
        clickSettled(onTop("questionnaireNext"));
        QTRY_VERIFY(!questionnaire());
        QTRY_VERIFY_WITH_TIMEOUT(m_context->preferences().calorieGoal() != before, 5000);
    }

private slots:
    void init()
    {
        openMainWindow(true);
        Preferences &p = m_context->preferences();
        p.setMeasurementType(MeasurementType::metric);
        p.setHeight(178);
        p.setWeight(80);
        p.setGoal(75);
        p.setBirthday(Clock::current().now().addYears(-30).addDays(-1));
        p.setCalorieGoal(1234);
        path()->append(AdjustGoalsPageLink {});
        QTRY_COMPARE(depth(), 2);
    }
    void cleanup() { closeMainWindow(); }

    void rateSliderTakesHomeAndEnd()
    {
        for (int round = 0; round < 2; ++round) {
            openRateStep();
            QQuickItem *slider = nullptr;
            QTRY_VERIFY((slider = shownItemOfClass(topPage(), "QQuickSlider")));
            for (int i = 0; i < 10 && m_window->activeFocusItem() != slider; ++i)
                QTest::keyClick(m_window, Qt::Key_Tab);
            QCOMPARE(m_window->activeFocusItem(), slider);
            QTest::keyClick(m_window, Qt::Key_End);
            QTRY_VERIFY(shownTexts(topPage()).contains(QStringLiteral("1.5 kg")));
            QCOMPARE(questionnaire()->property("rate").toDouble(), 1.5);
            QTest::keyClick(m_window, Qt::Key_Home);
            QTRY_VERIFY(shownTexts(topPage()).contains(QStringLiteral("0.1 kg")));
            QCOMPARE(questionnaire()->property("rate").toDouble(), 0.1);
            generate();
            m_context->preferences().setCalorieGoal(1234);
        }
    }

    void storedGoalsEndTheEditing()
    {
        for (int round = 0; round < 2; ++round) {
            clickSettled(onTop("goalBox0"));
            QTRY_VERIFY(barShown());
            openRateStep();
            generate();
            QTRY_VERIFY(!barShown());
            QCOMPARE(onTop("goalBox0")->property("text").toString(),
                QLocale().toString(m_context->preferences().calorieGoal()));
            m_context->preferences().setCalorieGoal(1234);
        }
    }
};

QTEST_MAIN(TestRegenerationPage)
#include "tst_regenerationpage.moc"
