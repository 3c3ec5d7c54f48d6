#include "MainWindowFixture.h"
#include "TestSupport.h"
#include "app/AppContext.h"
#include "home/DailyLogsViewModel.h"
#include "model/Food.h"
#include "services/Preferences.h"
#include "store/FoodActionsCoreData.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

// The main view's pages built on demand keep following what they are handed once built:
// the settings tab's widget previews draw the day's calories as they change.
class TestOnDemandPages : public QObject, protected MainWindowFixture
{
    Q_OBJECT

private slots:
    void init() { openMainWindow(false); }
    void cleanup() { closeMainWindow(); }

    void settingsTabFollowsTheDay()
    {
        const qint64 goal = m_context->preferences().calorieGoal();
        viewModel()->setTab(2);
        QQuickItem *preview = nullptr;
        QTRY_VERIFY((preview = child("smallWidgetPreview")) && preview->isVisible());
        QTRY_VERIFY(shownTexts(preview).contains(QString::number(goal)));

        Food food;
        food.id = QUuid::createUuid();
        food.name = QStringLiteral("Pasta");
        food.date = QDateTime::currentDateTime();
        food.servingCalories = 500;
        food.quantity = 1;
        FoodActionsCoreData::addFood(m_context->store(), food);
        QTRY_COMPARE(
            m_context->dailyLogs()->summaryVariant().value(QStringLiteral("totalCalories")).toLongLong(),
            500);
        QTRY_VERIFY2(shownTexts(preview).contains(QString::number(goal - 500)),
            qPrintable(shownTexts(preview).join(QLatin1Char('|'))));
    }
};

QTEST_MAIN(TestOnDemandPages)
#include "tst_ondemandpages.moc"
