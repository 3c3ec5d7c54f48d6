#include "OnboardingFixture.h"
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

// The plan page by keyboard in the onboarding view, in a window of the phone's size: its
// tips and sources, which have no control of their own, are reached with Page Down and
// End, and each source link Tab reaches is brought into view.
class TestPlanPageKeys : public QObject
{
    Q_OBJECT

    std::unique_ptr<OnboardingFixture> m_fixture;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QObject> m_window;
    QQuickItem *m_view = nullptr;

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
        QVERIFY(QTest::qWaitForWindowActive(window()));
        m_view = m_window->property("view").value<QQuickItem *>();
        auto *vm = m_view->property("viewModel").value<OnboardingViewModel *>();
        QVERIFY(vm);
        vm->pagesArrived(
            LocalOnboardingConfigurationRepository().pages(Segment::original), Segment::original);
        for (int i = 0; i < 40 && vm->pageName() != QLatin1String("plan"); ++i) {
            if (vm->pageName() == QLatin1String("loading"))
                m_fixture->scheduler.advance(std::chrono::milliseconds(3500));
            else
                vm->nextPage();
        }
        QCOMPARE(vm->pageName(), QStringLiteral("plan"));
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
};

QTEST_MAIN(TestPlanPageKeys)
#include "tst_planpagekeys.moc"
