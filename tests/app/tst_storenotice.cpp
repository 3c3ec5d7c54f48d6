#include "MainWindowFixture.h"
#include "ReaderBus.h"
#include "StoreFileContents.h"
#include "StoreFixtures.h"
#include "TestSupport.h"
#include "app/AccessibilityCheck.h"
#include "app/AppContext.h"
#include "app/PathBreaks.h"
#include "engagement/StreakViewModel.h"
#include "home/DailyLogsViewModel.h"
#include "home/HomePreviewData.h"
#include "platform/Clock.h"
#include "platform/HealthStore.h"
#include "platform/Sandbox.h"
#include "services/AppConfig.h"
#include "store/Entities.h"
#include "store/FoodActionsCoreData.h"
#include "store/Persistence.h"
#include "store/UnkeptMeals.h"
#include "ui/Fonts.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTest>
#include <QTextLayout>

#include <optional>

namespace {

QString noticeStorePath()
{
    return Sandbox::appGroupContainer(AppConfig::appGroupIdentifier()) + QStringLiteral("/Model.sqlite");
}

// Leaves the store of the data root in use with a log the next start sets aside: one food
// in the file, and "Later" in the log of a file that moved on since. how: "put back" (a
// backup and its stamp put back after a kill) or "quit" (the backup copied over the open
// file, then the quit).
void leaveALogToSetAside(const QString &how)
{
    const QString store = noticeStorePath();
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
}

// What has the keyboard, as a reader names it.
QString focusSaid(QQuickWindow *window)
{
    QQuickItem *item = window->activeFocusItem();
    if (!item || item == window->contentItem())
        return QString();
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(item);
    return iface
        ? QStringLiteral("%1 \"%2\"").arg(int(iface->role())).arg(AccessibilityCheck::readerName(iface))
        : QString();
}

} // namespace

// A start that set aside a log of changes beside the data file tells the user in the
// window, over whichever screen is up: what was kept, and where the log is. A screen
// reader hears it as an alert as it opens, then its OK; once read, the keyboard is back
// on the screen, where a start without the notice puts it. The next start says nothing
// more.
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
        // The day the foods are logged on: no streak is lost, and nothing else opens over
        // the screen as it starts.
        FixedClock clock(QDateTime(QDate(2026, 12, 14), QTime(12, 0), QTimeZone::utc()), QTimeZone::utc());
        ScopedClock installed(&clock);
        // The window goes before the clock and the data root it was opened with.
        const auto closes = qScopeGuard([this] { closeMainWindow(); });
        const QString store = noticeStorePath();
        leaveALogToSetAside(how);
        if (QTest::currentTestFailed())
            return;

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
        // Drawn with the marks that place its line breaks, read without them.
        const QString drawn = alert->property("message").toString();
        QCOMPARE(PathBreaks::plain(drawn), notice);
        QTRY_VERIFY(shownTexts(m_window->contentItem()).contains(drawn));
        QQuickItem *ok = nullptr;
        QTRY_VERIFY((ok = shownItemNamed(m_window->contentItem(), QStringLiteral("OK"))));
        QTRY_COMPARE(m_window->activeFocusItem(), ok);

        // A reader meets an alert named by its title with the message as it is (how it is
        // heard as it opens is the AT-SPI test below), in a dialog of the same name.
        const QString title = QStringLiteral("Recent changes were set aside");
        QCOMPARE(alert->property("title").toString(), title);
        bool alertFound = false;
        for (QQuickItem *up = ok->parentItem(); up; up = up->parentItem()) {
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(up);
            if (!iface)
                continue;
            if (iface->role() == QAccessible::AlertMessage) {
                alertFound = true;
                QCOMPARE(AccessibilityCheck::readerName(iface), title);
                QCOMPARE(iface->text(QAccessible::Description), notice);
            } else if (iface->role() == QAccessible::Dialog) {
                QCOMPARE(AccessibilityCheck::readerName(iface), title);
            }
        }
        QVERIFY(alertFound);

        // Read, it goes with the keyboard's OK; the data is the backup's, and the keyboard
        // is on the screen.
        QTest::keyClick(m_window, Qt::Key_Return);
        QTRY_VERIFY(!alert->property("opened").toBool());
        QTRY_VERIFY2(!focusSaid(m_window).isEmpty(),
            qPrintable(AccessibilityCheck::where(m_window->activeFocusItem())));
        const QString focusAfter = focusSaid(m_window);
        QCOMPARE(m_context->store().viewContext().count(FoodEntity::fetchRequest()), 1);
        closeMainWindow();

        // The next start has nothing more to say, and the keyboard starts where it was given
        // back after the notice.
        openMainWindow(true, false, {}, onboarded);
        QVERIFY(m_context->store().logNotice().isEmpty());
        QTRY_COMPARE(focusSaid(m_window), focusAfter);
        alert = m_window->findChild<QObject *>(QStringLiteral("storeNoticeAlert"));
        QVERIFY(!alert);
        closeMainWindow();
    }

    // A meal the last run could not finish saving, and no log set aside: the notice is
    // titled for the meal, drawn and heard under that title, and goes with its OK.
    void aMealNotSavedIsToldUnderItsOwnTitle()
    {
        ScopedDataRoot root;
        FixedClock clock(QDateTime(QDate(2026, 12, 14), QTime(12, 0), QTimeZone::utc()), QTimeZone::utc());
        ScopedClock installed(&clock);
        const auto closes = qScopeGuard([this] { closeMainWindow(); });
        QVERIFY(QDir().mkpath(QFileInfo(noticeStorePath()).path()));
        UnkeptMeals::note(noticeStorePath(), QStringLiteral("Lentil soup"), clock.now());

        openMainWindow(true, false);
        const QString notice = m_context->store().logNotice();
        QVERIFY2(notice.contains(QStringLiteral("“Lentil soup”")), qPrintable(notice));
        const QString title = QStringLiteral("Not saved when Brivo stopped");
        QCOMPARE(m_context->store().logNoticeTitle(), title);
        QObject *alert = nullptr;
        QTRY_VERIFY((alert = m_window->findChild<QObject *>(QStringLiteral("storeNoticeAlert")))
            && alert->property("opened").toBool());
        QCOMPARE(alert->property("title").toString(), title);
        QTRY_VERIFY(shownTexts(m_window->contentItem()).contains(title));
        QQuickItem *ok = nullptr;
        QTRY_VERIFY((ok = shownItemNamed(m_window->contentItem(), QStringLiteral("OK"))));
        QTRY_COMPARE(m_window->activeFocusItem(), ok);
        bool heard = false;
        for (QQuickItem *up = ok->parentItem(); up; up = up->parentItem()) {
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(up);
            if (iface && iface->role() == QAccessible::AlertMessage) {
                heard = true;
                QCOMPARE(AccessibilityCheck::readerName(iface), title);
            }
        }
        QVERIFY(heard);
        QTest::keyClick(m_window, Qt::Key_Return);
        QTRY_VERIFY(!alert->property("opened").toBool());

        // Told once.
        closeMainWindow();
        openMainWindow(true, false);
        QVERIFY(m_context->store().logNotice().isEmpty());
        QVERIFY(m_context->store().logNoticeTitle().isEmpty());
        QVERIFY(!m_window->findChild<QObject *>(QStringLiteral("storeNoticeAlert")));
    }

    // What comes in behind the notice as the app starts (the streak popup, the day's steps)
    // leaves the keyboard on its OK: Return closes the notice, and the popup that waited
    // beneath has the keyboard then.
    void whatComesBehindTheNoticeWaits()
    {
        ScopedDataRoot root;
        FixedClock clock(QDateTime(QDate(2026, 12, 14), QTime(12, 0), QTimeZone::utc()), QTimeZone::utc());
        ScopedClock installed(&clock);
        // The window goes before the clock and the data root it was opened with.
        const auto closes = qScopeGuard([this] { closeMainWindow(); });
        leaveALogToSetAside(QStringLiteral("put back"));
        if (QTest::currentTestFailed())
            return;
        openMainWindow(true, false);
        QObject *alert = nullptr;
        QTRY_VERIFY((alert = m_window->findChild<QObject *>(QStringLiteral("storeNoticeAlert")))
            && alert->property("opened").toBool());
        QQuickItem *ok = nullptr;
        QTRY_VERIFY((ok = shownItemNamed(m_window->contentItem(), QStringLiteral("OK"))));
        QTRY_COMPARE(m_window->activeFocusItem(), ok);
        m_context->streak()->setShowPopup(true);
        HomePreviewData::fillHealth(m_context->healthStore(), clock.now(), clock.timeZone());
        m_context->dailyLogs()->refreshHealthData();
        QTRY_VERIFY(m_context->dailyLogs()->property("stepsGranted").toBool());
        QTRY_COMPARE(m_window->activeFocusItem(), ok);
        QTest::keyClick(m_window, Qt::Key_Return);
        QTRY_VERIFY(!alert->property("opened").toBool());
        QQuickItem *resume = nullptr;
        QTRY_VERIFY((resume = shownItemNamed(m_window->contentItem(), QStringLiteral("Continue")))
            && resume->hasActiveFocus());
    }

    // A path on a line of its own breaks only right after a folder's separator, at every
    // width a window gives the notice; a name wider than a whole line breaks inside it, and
    // no line is wider than the width.
    void pathsBreakOnlyBetweenFolders_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        const QString sentence
            = QStringLiteral("Brivo found a log of recent changes beside its data file that "
                             "was written for another copy of that file.\n\nThe log is kept as:\n");
        const QString kept = QStringLiteral("/home/someone/.local/share/Brivo/AppGroup/"
                                            "group.com.ostrel.Brivo/Model.sqlite-wal.replaced-1765850000000");
        for (const int width : { 420, 350, 272, 250, 200, 120 })
            QTest::addRow("a kept log, %d px", width) << sentence + kept << width;
        QTest::newRow("folders with spaces and hyphens")
            << QStringLiteral("In the folder:\n/media/my disk/brivo-backups 2026/data-root/AppGroup") << 150;
        QTest::newRow("two paths") << QStringLiteral("Data file:\n/data/Model.sqlite\n\nThe log:\n") + kept
                                   << 272;
    }
    void pathsBreakOnlyBetweenFolders()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        Fonts::install();
        QFont font(Fonts::family());
        font.setPixelSize(15);
        const QString wrappable = PathBreaks::wrappableText(text, font, width);
        QCOMPARE(PathBreaks::plain(wrappable), text);
        const QFontMetricsF metrics(font);
        const QStringList given = text.split(QLatin1Char('\n'));
        const QStringList marked = wrappable.split(QLatin1Char('\n'));
        QCOMPARE(marked.size(), given.size());
        for (int i = 0; i < given.size(); ++i) {
            if (!given.at(i).startsWith(QLatin1Char('/')))
                continue;
            // Laid out as the alert's message is: wrapped between words.
            QTextLayout layout(marked.at(i), font);
            QTextOption option;
            option.setWrapMode(QTextOption::WordWrap);
            layout.setTextOption(option);
            layout.beginLayout();
            QStringList lines;
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                line.setLineWidth(width);
                lines.append(PathBreaks::plain(marked.at(i).mid(line.textStart(), line.textLength())));
                QVERIFY2(line.naturalTextWidth() <= width + 0.5, qPrintable(lines.constLast()));
            }
            layout.endLayout();
            QCOMPARE(lines.join(QString()), given.at(i));
            // Each break inside a name is in one too wide for a line of its own, which
            // starts a line.
            const QString path = given.at(i);
            QList<qsizetype> lineStarts { 0 };
            for (const QString &line : std::as_const(lines))
                lineStarts.append(lineStarts.constLast() + line.size());
            for (int l = 1; l + 1 < lineStarts.size(); ++l) {
                const qsizetype at = lineStarts.at(l);
                if (path.at(at - 1) == QLatin1Char('/'))
                    continue;
                const qsizetype start = path.lastIndexOf(QLatin1Char('/'), at - 1) + 1;
                const qsizetype end = path.indexOf(QLatin1Char('/'), at);
                const QString name = end < 0 ? path.mid(start) : path.mid(start, end - start + 1);
                const QString shown = lines.join(QStringLiteral(" | "));
                QVERIFY2(metrics.horizontalAdvance(name) > width - 2, qPrintable(shown));
                QVERIFY2(lineStarts.contains(start), qPrintable(shown));
            }
        }
    }

    // Through the desktop's accessibility bus (AT-SPI), as a screen reader meets the real
    // app as it starts, before any key: where the keyboard is, heard once the window is up.
    // A set-aside log's notice is heard as an alert under its title as it opens, then its
    // OK, the one focus event, once the window is active; a new user's first start and a
    // signed-in start are heard at their first page.
    void readerHearsTheStart_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QStringList>("heard"); // in this order, after the window came up
        QTest::addColumn<bool>("once"); // the last line heard is the run's one focus event
        QTest::newRow("a set-aside log")
            << "set-aside log"
            << QStringList { "object:state-changed:showing|alert|Recent changes were set aside|1",
                   "focus:|push button|OK|0" }
            << true;
        QTest::newRow("a new user's first start")
            << "new user"
            << QStringList { "window:activate|frame|Brivo|0", "focus:|panel|Calorie tracking made easy|0" }
            << false;
        QTest::newRow("a signed-in start")
            << "signed in" << QStringList { "window:activate|frame|Brivo|0", "focus:|panel|Home page|0" }
            << false;
    }
    void readerHearsTheStart()
    {
        QFETCH(QString, start);
        QFETCH(QStringList, heard);
        QFETCH(bool, once);
        if (const QString lack = ReaderBus::lacking(true, false); !lack.isEmpty())
            QSKIP(qPrintable(lack));

        ScopedDataRoot root;
        if (start == QLatin1String("set-aside log")) {
            leaveALogToSetAside(QStringLiteral("put back"));
            if (QTest::currentTestFailed())
                return;
        } else if (start == QLatin1String("signed in")) {
            // Onboarded and signed in on this device, in the data root the app starts on.
            AppContext context(AppContext::Options { .startServices = false });
            context.preferences().setOnboarded(true);
            context.auth()->signInWithGoogle();
            QTRY_VERIFY(context.auth()->property("signedIn").toBool());
        }
        QStringList options { QStringLiteral("--activate") };
        for (const QString &line : std::as_const(heard))
            options << QStringLiteral("--until") << line;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("BRIVO_DATA_ROOT"), root.path());
        const ReaderBus::Heard run = ReaderBus::listen(60, options, { QStringLiteral(BRIVO_APP_PATH) }, env);
        QVERIFY2(run.ended, qPrintable(run.all()));
        const QStringList lines = run.lines();
        const QString said = run.all();
        qsizetype at = -1;
        for (const QString &line : std::as_const(heard)) {
            const qsizetype next = lines.indexOf(line, at + 1);
            QVERIFY2(next > at, qPrintable(line + QStringLiteral(" not heard in order in:\n") + said));
            at = next;
        }
        if (once) {
            QVERIFY2(lines.filter(QRegularExpression(QStringLiteral("^focus:")))
                    == QStringList { heard.constLast() },
                qPrintable(said));
            const qsizetype active = lines.indexOf(QStringLiteral("window:activate|frame|Brivo|0"));
            QVERIFY2(active >= 0 && active < at, qPrintable(said));
        }
    }
};

QTEST_MAIN(TestStoreNotice)
#include "tst_storenotice.moc"
