/*
 * Drives CustomTabBarModel without a window and checks what reaches its collaborators. The tab
 * rows feed a list of taps to selectTab, then compare the final tab and the page names that came
 * through Analytics into a recording client. The log button rows tap once and look at the popup
 * both before and after a camera permission answer that arrives through the event loop.
 */
#include "DrainEvents.h"
#include "app/CustomTabBarModel.h"
#include "capture/CameraOpenStatusViewModel.h"
#include "platform/AnalyticsClient.h"
#include "platform/CameraPermission.h"
#include "platform/Haptics.h"
#include "platform/Shared.h"
#include "services/Analytics.h"

#include <QTest>

namespace {
class PageRecorder : public AnalyticsClient
{
public:
    // Registers itself as the shared client for its lifetime and leaves null behind, so two
    // recorders must not overlap.
    PageRecorder() { Shared<AnalyticsClient>::set(this); }
    ~PageRecorder() override { Shared<AnalyticsClient>::set(nullptr); }
    void track(const QString &event, const QVariantMap &properties) override
    {
        events.append({ event, properties });
    }
    // Kept in order of arrival with repeats, so two taps on one tab leave two entries.
    QList<QPair<QString, QVariantMap>> events;
};

// Answers the camera-access request as the test says.
class FixedCameraPermission : public CameraPermission
{
public:
    explicit FixedCameraPermission(bool granted)
        : m_granted(granted)
    {
    }
    void requestAccess(std::function<void(bool)> completion) override
    {
        ++requests;
        // Queued, so the answer can't arrive inside requestAccess and the caller's state in
        // between can be checked. With this as context, the call is dropped if the object dies
        // first.
        QMetaObject::invokeMethod(
            this, [this, completion] { completion(m_granted); }, Qt::QueuedConnection);
    }
    int requests = 0;

private:
    bool m_granted;
};
} // namespace

// The tab bar: each tap switches the tab and reports the page view; the log button asks
// for camera access and opens the popup whatever the answer.
class TestTabBar : public QObject
{
    Q_OBJECT

private slots:
    void tabTaps_data()
    {
        QTest::addColumn<QList<int>>("taps");
        QTest::addColumn<QStringList>("pages");
        QTest::addColumn<int>("tab");
        QTest::newRow("analytics") << QList<int> { 1 } << QStringList { "analytics" } << 1;
        QTest::newRow("the same tab twice reports twice")
            << QList<int> { 1, 1 } << QStringList { "analytics", "analytics" } << 1;
        QTest::newRow("settings then home") << QList<int> { 2, 0 } << QStringList { "settings", "home" } << 0;
        // Index 3 is ignored: nothing is reported and the tab stays at its initial 0.
        QTest::newRow("no such tab") << QList<int> { 3 } << QStringList {} << 0;
    }

    void tabTaps()
    {
        QFETCH(QList<int>, taps);
        QFETCH(QStringList, pages);
        QFETCH(int, tab);
        // The collaborators are declared before the bar, which holds pointers to them, so they are
        // destroyed after it.
        PageRecorder analytics;
        Haptics haptics;
        Analytics events(analytics);
        CustomTabBarModel bar;
        bar.setAnalytics(&events);
        bar.setHaptics(&haptics);
        for (int t : taps)
            bar.selectTab(t);
        QCOMPARE(bar.tab(), tab);
        QStringList sent;
        for (const auto &[event, properties] : analytics.events) {
            QCOMPARE(event, QStringLiteral("page_viewed"));
            QCOMPARE(properties.size(), 1);
            sent.append(properties.value(QStringLiteral("page_name")).toString());
        }
        QCOMPARE(sent, pages);
        QCOMPARE(haptics.count(), 0); // tabs give no haptic
    }

    void logButton_data()
    {
        QTest::addColumn<bool>("granted");
        QTest::newRow("granted") << true;
        QTest::newRow("refused") << false;
    }

    void logButton()
    {
        QFETCH(bool, granted);
        FixedCameraPermission permission(granted);
        Haptics haptics;
        CameraOpenStatusViewModel camera;
        CustomTabBarModel bar;
        bar.setCamera(&camera);
        bar.setHaptics(&haptics);
        bar.setCameraPermission(&permission);

        bar.logButtonTapped();
        QCOMPARE(haptics.countOf(Haptics::LightImpact), 1);
        QCOMPARE(permission.requests, 1);
        QVERIFY(!camera.showPopup()); // only once the answer is in
        QVERIFY(drainUntil([&] { return camera.showPopup(); }));
        // Showing the popup doesn't open the camera, even when access was granted.
        QVERIFY(!camera.open());
    }
};

// No GUI is needed, but the queued permission answer does need the application object's event
// loop.
QTEST_GUILESS_MAIN(TestTabBar)
#include "tst_tabbar.moc"
