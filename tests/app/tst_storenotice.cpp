#include "MainWindowFixture.h"
#include "StoreFileContents.h"
#include "StoreFixtures.h"
#include "TestSupport.h"
#include "engagement/StreakViewModel.h"
#include "home/DailyLogsViewModel.h"
#include "home/HomePreviewData.h"
#include "platform/Clock.h"
#include "platform/HealthStore.h"
#include "platform/Sandbox.h"
#include "services/AppConfig.h"
#include "store/FoodActionsCoreData.h"
#include "store/Persistence.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <optional>

// A start that set aside a log of changes beside the data file tells the user in the
// window, over whichever screen is up: what was kept, and where the log is. The next start
// says nothing more.
class TestStoreNotice : public QObject, protected MainWindowFixture
{
    Q_OBJECT

private slots:
    void cleanup() { closeMainWindow(); }

    void setAsideLogIsToldInTheWindow_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("onboarded");
        QTest::newRow("a backup put back after a kill, on the main view") << "put back" << true;
        QTest::newRow("a backup put back after a kill, during onboarding") << "put back" << false;
        QTest::newRow("the last quit found the file replaced") << "quit" << true;
    }
    void setAsideLogIsToldInTheWindow()
    {
        QFETCH(QString, how);
        QFETCH(bool, onboarded);
        ScopedDataRoot root;
        const QString store = Sandbox::appGroupContainer(AppConfig::appGroupIdentifier()) + "/Model.sqlite";
        {
            PersistenceController backupRun(AppConfig::appGroupIdentifier(), false);
            FoodActionsCoreData::addFood(backupRun, sampleFood(QStringLiteral("Backup")));
        }
        const QByteArray backup = fileBytes(store);
        const QByteArray backupStamp = fileBytes(store + "-stamp");
        {
            // Runs since the backup: the file moves on past it.
            PersistenceController since(AppConfig::appGroupIdentifier(), false);
            for (int i = 0; i < 20; ++i) {
                Food food = sampleFood(QStringLiteral("Since"));
                food.name += QString(3000, QLatin1Char('x'));
                FoodActionsCoreData::addFood(since, food);
            }
        }
        QVERIFY(fileBytes(store).size() > backup.size());
        std::optional<PersistenceController> later(std::in_place, AppConfig::appGroupIdentifier(), false);
        FoodActionsCoreData::addFood(*later, sampleFood(QStringLiteral("Later")));
        if (how == QLatin1String("quit")) {
            QVERIFY(writeFileBytes(store, backup)); // cp over the open file, then the quit
            later.reset();
        } else {
            // The log a kill would leave, beside the backup and its stamp put back.
            const QByteArray log = fileBytes(store + "-wal");
            QVERIFY(!log.isEmpty());
            later.reset();
            QVERIFY(writeFileBytes(store, backup));
            QVERIFY(writeFileBytes(store + "-stamp", backupStamp));
            QVERIFY(writeFileBytes(store + "-wal", log));
        }

        openMainWindow(true, false, {}, onboarded);
        const QString notice = m_context->store().logNotice();
        const QStringList kept = QDir(QFileInfo(store).path()).entryList({ "Model.sqlite-wal.replaced-*" });
        QCOMPARE(kept.size(), 1);
        QVERIFY2(notice.split('\n').contains(
                     QDir::toNativeSeparators(QFileInfo(store).path() + '/' + kept.first())),
            qPrintable(notice));
        QObject *alert = nullptr;
        QTRY_VERIFY((alert = m_window->findChild<QObject *>(QStringLiteral("storeNoticeAlert")))
            && alert->property("opened").toBool());
        QCOMPARE(alert->property("message").toString(), notice);
        QTRY_VERIFY(shownTexts(m_window->contentItem()).contains(notice));
        // Read, it goes with the keyboard's OK; the data is the backup's.
        QQuickItem *ok = nullptr;
        QTRY_VERIFY((ok = shownItemNamed(m_window->contentItem(), QStringLiteral("OK"))));
        QTRY_COMPARE(m_window->activeFocusItem(), ok);
        if (onboarded) {
            // What comes in behind it as the app starts (the streak popup, the day's steps)
            // leaves the keyboard on OK; the streak popup waits beneath.
            m_context->streak()->setShowPopup(true);
            HomePreviewData::fillHealth(
                m_context->healthStore(), Clock::current().now(), Clock::current().timeZone());
            m_context->dailyLogs()->refreshHealthData();
            QTRY_VERIFY(m_context->dailyLogs()->property("stepsGranted").toBool());
            QTRY_COMPARE(m_window->activeFocusItem(), ok);
        }
        QTest::keyClick(m_window, Qt::Key_Return);
        QTRY_VERIFY(!alert->property("opened").toBool());
        if (onboarded) {
            QQuickItem *resume = nullptr;
            QTRY_VERIFY((resume = shownItemNamed(m_window->contentItem(), QStringLiteral("Continue")))
                && resume->hasActiveFocus());
        }
        QCOMPARE(m_context->store().viewContext().count(FoodEntity::fetchRequest()), 1);
        closeMainWindow();

        // The next start has nothing more to say.
        openMainWindow(true, false, {}, onboarded);
        QVERIFY(m_context->store().logNotice().isEmpty());
        // Once the window's first screen is built, no notice came up with it.
        QTRY_VERIFY(
            m_window->property("container").value<QQuickItem *>()->property("content").value<QQuickItem *>());
        alert = m_window->findChild<QObject *>(QStringLiteral("storeNoticeAlert"));
        QVERIFY(!alert || !alert->property("opened").toBool());
        closeMainWindow();
    }
};

QTEST_MAIN(TestStoreNotice)
#include "tst_storenotice.moc"
