#include "OnboardingFixture.h"
#include "TestSupport.h"
#include "onboarding/OnboardingPage.h"

#include <QAccessible>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <functional>

// The plan page and the weekly rate page by keyboard in the onboarding view, in a window of
// the phone's size: the plan's tips and sources, which have no control of their own, are
// reached with Page Down and End, and each source link Tab reaches is brought into view; a
// plan held at the calorie floor says so beside its goal; the rate slider takes Home and
// End.
class TestPlanPageKeys : public QObject
{
    Q_OBJECT

    std::unique_ptr<OnboardingFixture> m_fixture;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QObject> m_window;
    QQuickItem *m_view = nullptr;
    OnboardingViewModel *m_vm = nullptr;

    QQuickWindow *window() const { return qobject_cast<QQuickWindow *>(m_window.get()); }
    // The plan page itself: the scrolling view of the step.
    QQuickItem *planPage() const
    {
        QQuickItem *tips = m_view->findChild<QQuickItem *>(QStringLiteral("planTips"));
        for (QQuickItem *up = tips; up; up = up->parentItem())
            if (up->inherits("QQuickFlickable"))
                return up;
        return nullptr;
    }
    // Whether the item lies wholly inside the page's own view (above the bar at the foot).
    bool inView(QQuickItem *item) const
    {
        QQuickItem *page = planPage();
        const QRectF view = page->mapRectToScene(QRectF(0, 0, page->width(), page->height()));
        const QRectF rect = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        return view.contains(rect);
    }
    static bool isLink(QQuickItem *item)
    {
        QQmlExpression expression(qmlContext(item), item, QStringLiteral("Accessible.role"));
        return expression.evaluate().toInt() == QAccessible::Link;
    }
    // The page's source links, in order.
    QList<QQuickItem *> links() const
    {
        QList<QQuickItem *> found;
        std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
            if (qmlContext(item) && isLink(item))
                found.append(item);
            for (QQuickItem *child : item->childItems())
                walk(child);
        };
        walk(planPage());
        return found;
    }

private slots:
    void init()
    {
        m_fixture = std::make_unique<OnboardingFixture>(Segment::original);
        m_engine = std::make_unique<QQmlEngine>();
        m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(m_engine.get());
        component.setData(R"(
            import QtQuick
            import QtQuick.Window
            import Brivo.Onboarding
            Window {
                id: win
                required property var context
                property alias view: view
                width: 390; height: 844; visible: true
                OnboardingView { id: view; anchors.fill: parent; context: win.context }
            })",
            QUrl(QStringLiteral("qrc:/probe/PlanKeys.qml")));
        m_window.reset(component.createWithInitialProperties(
            { { QStringLiteral("context"), QVariant::fromValue<QObject *>(m_fixture->context.get()) } }));
        QVERIFY2(m_window, qPrintable(component.errorString()));
        window()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(window(), Deadline::ms(5000)));
        m_view = m_window->property("view").value<QQuickItem *>();
        m_vm = m_view->property("viewModel").value<OnboardingViewModel *>();
        QVERIFY(m_vm);
        m_vm->pagesArrived(
            LocalOnboardingConfigurationRepository().pages(Segment::original), Segment::original);
    }
    // Goes on through the questions with the answers given so far, up to the named page.
    void showPage(const QString &name)
    {
        for (int i = 0; i < 40 && m_vm->pageName() != name; ++i) {
            if (m_vm->pageName() == QLatin1String("loading"))
                m_fixture->scheduler.advance(std::chrono::milliseconds(3500));
            else
                m_vm->nextPage();
        }
        QCOMPARE(m_vm->pageName(), name);
    }
    void showPlanPage()
    {
        showPage(QStringLiteral("plan"));
        QTRY_VERIFY(planPage());
        QTRY_VERIFY(planPage()->property("contentHeight").toReal() > planPage()->height());
    }
    void cleanup()
    {
        m_window.reset();
        m_engine.reset();
        m_fixture.reset();
    }

    // Page Down and Down bring the tips into view, End the last source; Home goes back.
    void contentIsReachedWithTheScrollKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("presses");
        QTest::addColumn<bool>("last");
        QTest::newRow("End") << int(Qt::Key_End) << 1 << true;
        QTest::newRow("Page Down") << int(Qt::Key_PageDown) << 3 << false;
        QTest::newRow("Down") << int(Qt::Key_Down) << 40 << false;
    }
    void contentIsReachedWithTheScrollKeys()
    {
        QFETCH(int, key);
        QFETCH(int, presses);
        QFETCH(bool, last);
        showPlanPage();
        QQuickItem *target
            = last ? links().constLast() : m_view->findChild<QQuickItem *>(QStringLiteral("planTips"));
        QVERIFY(!inView(target));
        for (int i = 0; i < presses && !inView(target); ++i)
            QTest::keyClick(window(), Qt::Key(key));
        QVERIFY(inView(target));
        QTest::keyClick(window(), Qt::Key_Home);
        QCOMPARE(planPage()->property("contentY").toReal(), 0.0);
    }

    // Tab on to the four source links: each is brought into view as it takes the focus.
    void sourceLinksComeIntoView()
    {
        showPlanPage();
        int links = 0;
        for (int i = 0; i < 30 && links < 4; ++i) {
            QTest::keyClick(window(), Qt::Key_Tab);
            QQuickItem *focused = window()->activeFocusItem();
            QVERIFY(focused);
            if (!isLink(focused))
                continue;
            ++links;
            QVERIFY2(inView(focused), qPrintable(QStringLiteral("link %1").arg(links)));
        }
        QCOMPARE(links, 4);
    }

    // A plan held at the 1000 kcal floor says what the floor means beside its goal, "You
    // should lose:" with the amount and the date the floor's deficit reaches it by; only a
    // plan that does not reach the goal at all shows the note in the goal's place. A plan
    // above the floor shows its goal and no note. Women who work out little, losing 5 kg.
    void floorNoteBesideTheGoal_data()
    {
        QTest::addColumn<int>("born");
        QTest::addColumn<int>("cm");
        QTest::addColumn<int>("kg");
        QTest::addColumn<double>("rate");
        QTest::addColumn<bool>("held");
        QTest::addColumn<QString>("amount"); // empty: not drawn
        // 66 years old on 15 December 2026: about 1087 kcal a day, so the floor leaves a
        // deficit of about 87 kcal: 11 lb in 440 days.
        QTest::newRow("held at the floor, reaching the goal")
            << 1960 << 150 << 50 << 1.0 << true << "5 kg by February 28, 2028";
        // 90 years old: about 814 kcal a day, under the floor; the plan does not lose weight.
        QTest::newRow("held at the floor, not reaching it") << 1936 << 140 << 35 << 1.0 << true << QString();
        QTest::newRow("above the floor") << 1936 << 170 << 90 << 0.1 << false << "5 kg by November 29, 2027";
    }
    void floorNoteBesideTheGoal()
    {
        QFETCH(int, born);
        QFETCH(int, cm);
        QFETCH(int, kg);
        QFETCH(double, rate);
        QFETCH(bool, held);
        QFETCH(QString, amount);
        m_fixture->clock.setNow(QDateTime(QDate(2026, 12, 15), QTime(17, 0), Qt::UTC));
        m_vm->setGenderText(QStringLiteral("Female"));
        m_vm->setWorkoutAmountText(QStringLiteral("0-2"));
        m_vm->setYear(born);
        m_vm->setMonth(0);
        m_vm->setDay(1);
        m_vm->applyHeightWeight(true, 5, 6, cm, kg, 150);
        m_vm->setGoalTypeText(QStringLiteral("Lose weight"));
        m_vm->setGoalOffset(-5);
        m_vm->setLossPerWeek(rate);
        showPlanPage();
        QCOMPARE(m_vm->planNote().isEmpty(), !held);
        const QStringList drawn = shownTexts(planPage());
        QCOMPARE(drawn.contains(QStringLiteral("You should lose:")), !amount.isEmpty());
        if (!amount.isEmpty())
            QVERIFY2(drawn.contains(amount), qPrintable(drawn.join('|')));
        QCOMPARE(held && drawn.contains(m_vm->planNote()), held);
    }

    // Home and End take the weekly rate slider to its ends, in either unit, again and again;
    // the amount drawn above it follows.
    void rateSliderTakesHomeAndEnd_data()
    {
        QTest::addColumn<bool>("metric");
        QTest::addColumn<QString>("lowest");
        QTest::addColumn<QString>("highest");
        QTest::newRow("kilograms") << true << "0.1 kg"
                                   << "1.5 kg";
        QTest::newRow("pounds") << false << "0.2 lbs"
                                << "3.0 lbs";
    }
    void rateSliderTakesHomeAndEnd()
    {
        QFETCH(bool, metric);
        QFETCH(QString, lowest);
        QFETCH(QString, highest);
        m_vm->applyHeightWeight(metric, 5, 10, 178, 80, 176);
        m_vm->setGoalTypeText(QStringLiteral("Lose weight"));
        showPage(QStringLiteral("lossPerWeek"));
        QQuickItem *slider = nullptr;
        QTRY_VERIFY((slider = shownItemOfClass(m_view, "QQuickSlider")));
        for (int i = 0; i < 20 && window()->activeFocusItem() != slider; ++i)
            QTest::keyClick(window(), Qt::Key_Tab);
        QCOMPARE(window()->activeFocusItem(), slider);
        QQuickItem *page = slider->parentItem();
        for (int round = 0; round < 2; ++round) {
            QTest::keyClick(window(), Qt::Key_End);
            QTRY_VERIFY(shownTexts(page).contains(highest));
            QCOMPARE(QString::number(m_vm->lossPerWeek(), 'f', 1) + " " + m_vm->unitText(), highest);
            QTest::keyClick(window(), Qt::Key_Home);
            QTRY_VERIFY(shownTexts(page).contains(lowest));
            QCOMPARE(QString::number(m_vm->lossPerWeek(), 'f', 1) + " " + m_vm->unitText(), lowest);
        }
        QCOMPARE(window()->activeFocusItem(), slider);
    }
};

QTEST_MAIN(TestPlanPageKeys)
#include "tst_planpagekeys.moc"
