#include "FakePortal.h"
#include "MainWindowFixture.h"
#include "NoCameraHere.h"
#include "backend/PendingLogsViewModel.h"
#include "capture/CameraOpenStatusViewModel.h"
#include "capture/CaptureServices.h"
#include "food/FoodRoutes.h"
#include "platform/CameraPermission.h"

#include <QDir>
#include <QImage>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

// The desktop's own file chooser in the real main window, on a session bus of the test's
// own with a stand-in for the desktop portal: Share → Other and the camera's "Choose a
// photo instead" ask the portal, and what it answers is what happens (a file saved or a
// photo queued; a cancel changes nothing). Where the bus has no portal with a file
// chooser, or the portal fails, the app's own chooser opens instead.
class TestMainViewPortal : public QObject, protected MainWindowFixture
{
    Q_OBJECT

public:
    enum Portal { Chooses, Cancels, Fails, Refuses, HasNoChooser, Missing };
    Q_ENUM(Portal)

private:
    NoCameraHere m_noCamera;
    std::unique_ptr<PrivateSessionBus> m_bus;
    std::unique_ptr<FakeFileChooserPortal> m_portal;
    std::unique_ptr<QTemporaryDir> m_home;
    QByteArray m_realHome;
    int m_connections = 0;

    QQuickItem *shown(const char *name) const
    {
        QQuickItem *item = child(name);
        return item && item->isVisible() && item->opacity() > 0 ? item : nullptr;
    }
    QString pictures() const { return m_home->filePath(QStringLiteral("Pictures")); }

    void publish(Portal portal)
    {
        m_portal = std::make_unique<FakeFileChooserPortal>();
        m_portal->answer = portal == Cancels ? FakeFileChooserPortal::Answer::Cancel
            : portal == Fails                ? FakeFileChooserPortal::Answer::Fail
            : portal == Refuses              ? FakeFileChooserPortal::Answer::ErrorReply
                                             : FakeFileChooserPortal::Answer::File;
        if (portal != Missing)
            QVERIFY(m_portal->publish(
                m_bus->connect(QStringLiteral("portal %1").arg(++m_connections)), portal != HasNoChooser));
    }
    // Opens the way to a file chooser: Share → Other on a meal's page, or "Choose a photo
    // instead" on the camera sheet of a machine without a camera; gives the chooser.
    QObject *openChooser(bool share)
    {
        if (share) {
            path()->append(SetLogPageLink { .food = mealNow(QStringLiteral("Oat porridge"), 320) });
            QQuickItem *button = nullptr;
            [&] { QTRY_VERIFY((button = shown("shareButton")) && reachable(button)); }();
            clickAt(button);
            QQuickItem *other = nullptr;
            [&] { QTRY_VERIFY((other = shown("share_native")) && reachable(other)); }();
            QObject *chooser = chooserBeside(other, "saveDialog");
            clickAt(other);
            return chooser;
        }
        m_context->camera().setOpen(true);
        QQuickItem *scanNow = nullptr;
        [&] { QTRY_VERIFY((scanNow = shown("scanNowButton"))); }();
        clickAt(scanNow);
        QQuickItem *choose = nullptr;
        [&] { QTRY_VERIFY((choose = shown("deniedGalleryButton")) && reachable(choose)); }();
        QObject *chooser = chooserBeside(choose, "photoPicker");
        clickAt(choose);
        return chooser;
    }
    // The chooser of that name held by the view around the item.
    static QObject *chooserBeside(QQuickItem *item, const char *name)
    {
        for (QQuickItem *it = item; it; it = it->parentItem())
            if (auto *found = it->findChild<QObject *>(QLatin1String(name), Qt::FindDirectChildrenOnly))
                return found;
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        m_bus = std::make_unique<PrivateSessionBus>();
        QVERIFY2(!m_bus->address().isEmpty(), "dbus-daemon could not be started");
        // The app finds the desktop's bus as it does in a desktop session.
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_bus->address().toUtf8());
    }
    void cleanupTestCase()
    {
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        m_bus.reset();
    }
    void init()
    {
        m_realHome = qgetenv("HOME");
        m_home = std::make_unique<QTemporaryDir>();
        qputenv("HOME", QFile::encodeName(m_home->path()));
        openMainWindow(true);
        m_context->captureServices().permission = &m_noCamera;
    }
    void cleanup()
    {
        closeMainWindow();
        m_portal.reset();
        qputenv("HOME", m_realHome);
        m_home.reset();
    }

    void choosersAskTheDesktopFirst_data()
    {
        QTest::addColumn<bool>("share");
        QTest::addColumn<Portal>("portal");
        for (const bool share : { true, false }) {
            const char *way = share ? "Share, Other" : "Choose a photo instead";
            QTest::addRow("%s: the portal gives a file", way) << share << Chooses;
            QTest::addRow("%s: cancelled in the portal", way) << share << Cancels;
            QTest::addRow("%s: the portal's dialog fails", way) << share << Fails;
            QTest::addRow("%s: the portal refuses the call", way) << share << Refuses;
            QTest::addRow("%s: a portal without a file chooser", way) << share << HasNoChooser;
            QTest::addRow("%s: no portal on the bus", way) << share << Missing;
        }
    }
    void choosersAskTheDesktopFirst()
    {
        QFETCH(bool, share);
        QFETCH(Portal, portal);
        publish(portal);
        const QString picked = share ? m_home->filePath(QStringLiteral("Desktop/lunch card.png"))
                                     : m_home->filePath(QStringLiteral("meal.png"));
        m_portal->file = picked;
        QVERIFY(QDir().mkpath(QFileInfo(picked).path()));
        if (!share) {
            QImage meal(120, 80, QImage::Format_RGB32);
            meal.fill(Qt::darkGreen);
            QVERIFY(meal.save(picked));
        }

        // The share sheet, and its chooser with it, goes once the card is shared.
        const QPointer<QObject> chooser = openChooser(share);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(chooser);

        const bool asks = portal == Chooses || portal == Cancels || portal == Fails || portal == Refuses;
        if (asks) {
            QTRY_COMPARE(m_portal->calls.size(), 1);
            const FakeFileChooserPortal::Call call = m_portal->calls.constFirst();
            if (share) {
                QCOMPARE(call.method, QStringLiteral("SaveFile"));
                QCOMPARE(call.title, QStringLiteral("Save the meal card"));
                QCOMPARE(call.options.value(QStringLiteral("current_name")).toString(),
                    QStringLiteral("Oat porridge.png"));
                QCOMPARE(call.options.value(QStringLiteral("current_folder")).toByteArray(),
                    QFile::encodeName(pictures()) + '\0');
                // A filter is named as a file chooser lists it: a short noun.
                QCOMPARE(call.filters.constFirst().first, QStringLiteral("PNG picture"));
                QCOMPARE(
                    call.filters.constFirst().second.constFirst(), qMakePair(0u, QStringLiteral("*.png")));
            } else {
                QCOMPARE(call.method, QStringLiteral("OpenFile"));
                QCOMPARE(call.title, QStringLiteral("Choose a photo of your meal"));
                QCOMPARE(call.filters.constFirst().first,
                    QStringLiteral("Pictures: PNG, JPEG, WebP, BMP, GIF or HEIC"));
            }
        }
        if (portal != Chooses && portal != Cancels) {
            // The app's own chooser instead, as on a desktop without one.
            QTRY_VERIFY(shown("fileList"));
            QCOMPARE(m_portal->calls.size(), asks ? 1 : 0);
            return;
        }
        QTRY_VERIFY(!chooser || chooser->property("desktopRequest").toInt() == 0);
        QVERIFY(!shown("fileList"));
        if (share && portal == Chooses) {
            // Saved where the user chose, said so, and not opened.
            QTRY_VERIFY(QFileInfo::exists(picked));
            QCOMPARE(QImage(picked).size(), QSize(800, 1500));
            QTRY_VERIFY(!shown("share_native"));
            QQuickItem *notice = nullptr;
            QTRY_VERIFY((notice = shown("shareNotice")));
            QCOMPARE(notice->property("text").toString(),
                QStringLiteral("Saved to ") + QDir::toNativeSeparators(picked));
        } else if (share) {
            // Cancelled: nothing saved, the sheet stays.
            QVERIFY(shown("share_native"));
            QCOMPARE(QDir(QFileInfo(picked).path()).entryList(QDir::Files), QStringList {});
            QVERIFY(!shown("shareNotice"));
        } else if (portal == Chooses) {
            QTRY_VERIFY(!m_context->camera().open());
            QTRY_COMPARE(m_context->pendingLogs()->pendingFoods().size(), 1);
            QVERIFY(m_context->pendingLogs()->pendingFoods().constFirst().hasImage());
        } else {
            QVERIFY(m_context->camera().open());
            QVERIFY(shown("deniedGalleryButton"));
            QCOMPARE(m_context->pendingLogs()->pendingFoods().size(), 0);
        }
    }
};

QTEST_MAIN(TestMainViewPortal)
#include "tst_mainviewportal.moc"
