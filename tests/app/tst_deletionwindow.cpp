#include "FocusEvents.h"
#include "MainWindowFixture.h"
#include "RecordingCloudStores.h"
#include "app/ContainerViewModel.h"
#include "model/Food.h"
#include "onboarding/AccountDeletion.h"
#include "onboarding/OnboardingViewModel.h"
#include "platform/AsyncWork.h"
#include "services/AppEnvironment.h"
#include "store/FoodActionsCoreData.h"
#include "store/Persistence.h"
#include "ui/KeyboardRest.h"

#include <QFile>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// Delete Account in the real window, walked on into the onboarding in the same run: the
// window draws and answers while the deletion waits for the work in flight, no key reaching
// the page below; the keyboard goes from "Delete" to the onboarding's first control once,
// heard by name and never on the page that goes, with "Account deleted" said beside it; and
// the onboarding's first page is the one a new user meets, whatever the segment stored or
// the remote configuration.
class TestDeletionWindow : public QObject, public MainWindowFixture
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        closeMainWindow();
        qunsetenv("BRIVO_REMOTE_CONFIG_SOURCE");
    }

    void theOnboardingFollowsInTheSameWindow_data()
    {
        QTest::addColumn<bool>("segmentStored");
        QTest::addColumn<bool>("remoteSource");
        QTest::addColumn<QString>("confirm");
        for (const bool segment : { false, true })
            for (const bool source : { false, true })
                for (const char *confirm : { "Return", "click", "reader's Press" })
                    QTest::addRow("%s, %s, Delete by %s", segment ? "a segment stored" : "no segment",
                        source ? "a remote configuration" : "no remote configuration", confirm)
                        << segment << source << QString::fromLatin1(confirm);
    }
    void theOnboardingFollowsInTheSameWindow()
    {
        QFETCH(bool, segmentStored);
        QFETCH(bool, remoteSource);
        QFETCH(QString, confirm);
        QTemporaryDir configs;
        if (remoteSource) {
            QFile config(configs.filePath(QStringLiteral("config.json")));
            QVERIFY(config.open(QIODevice::WriteOnly));
            config.write(R"({"segment": "testLonger"})");
            config.close();
            qputenv("BRIVO_REMOTE_CONFIG_SOURCE", QUrl::fromLocalFile(config.fileName()).toEncoded());
        }
        openMainWindow(true, false, [&](AppContext &context) {
            if (segmentStored)
                context.preferences().setSegment(Segment::original);
            FoodActionsCoreData::addFood(context.store(), mealNow(QStringLiteral("Green salad"), 180));
        });
        viewModel()->setTab(2);
        QQuickItem *row = nullptr;
        QTRY_VERIFY((row = child("deleteAccountRow")) && row->isVisible());
        row->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(m_window, Qt::Key_Return);
        QQuickItem *remove = nullptr;
        QTRY_VERIFY((remove = shownItemNamed(m_window->contentItem(), QStringLiteral("Delete"))));
        QVERIFY(waitForRest());

        // Work in flight, which the deletion waits for before the account's data goes: it
        // ends only when the test says.
        AsyncWork &work = m_context->work();
        auto gate = std::make_shared<QSemaphore>(0);
        const int held = work.maxThreadCount();
        for (int i = 0; i < held; ++i)
            work.run([gate] { gate->acquire(); });
        bool released = false;
        const auto release = qScopeGuard([&] {
            if (!released)
                gate->release(held);
        });

        FocusEvents::Recorder heard(m_window);
        AccountDeletion &deletion = *m_context->accountDeletion();
        QSignalSpy finished(&deletion, &AccountDeletion::finished);
        if (confirm == QLatin1String("Return")) {
            remove->forceActiveFocus(Qt::TabFocusReason);
            heard.clear();
            QTest::keyClick(m_window, Qt::Key_Return);
        } else if (confirm == QLatin1String("click")) {
            QTest::mouseClick(m_window, Qt::LeftButton, {}, sceneRect(remove).center().toPoint());
        } else {
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(remove);
            QVERIFY(iface && iface->actionInterface());
            iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        }
        // The window answers while the deletion waits for the work: it draws, shows what
        // is under way, and holds the keyboard unheard, so no key reaches the page below
        // (Tab, Return, Esc, Alt+Left) and nothing is pressed twice.
        QTRY_VERIFY(m_context->auth()->ending());
        QQuickItem *progress = child("deletionProgress");
        QVERIFY(progress && progress->isVisible());
        QTRY_VERIFY(KeyboardRest::isRest(m_window->activeFocusItem()));
        QSignalSpy drawn(m_window, &QQuickWindow::frameSwapped);
        m_window->update();
        QVERIFY(drawn.wait(Deadline::ms(5000)));
        for (const Qt::Key key :
            { Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Return, Qt::Key_Escape, Qt::Key_Space }) {
            QTest::keyClick(m_window, key);
            QVERIFY2(KeyboardRest::isRest(m_window->activeFocusItem()), qPrintable(heard.all()));
        }
        QTest::keyClick(m_window, Qt::Key_Left, Qt::AltModifier);
        QVERIFY(KeyboardRest::isRest(m_window->activeFocusItem()));
        QVERIFY(m_context->auth()->ending());
        QCOMPARE(finished.size(), 0);
        released = true;
        gate->release(held);
        QTRY_COMPARE(finished.size(), 1);
        QVERIFY(finished.constFirst().constFirst().toBool());
        QCOMPARE(m_context->container()->screen(), ContainerViewModel::Onboarding);
        QVERIFY(!m_context->auth()->isSignedIn());
        QCOMPARE(m_context->store().viewContext().count(FoodEntity::fetchRequest()), 0);

        // The onboarding's first page comes up (not its banner for good) and has the keyboard.
        QQuickItem *onboarding = mainView();
        QVERIFY(onboarding);
        auto *vm = onboarding->property("viewModel").value<OnboardingViewModel *>();
        QVERIFY(vm);
        QTRY_VERIFY2(!vm->loading(), "the onboarding's pages never came");
        QCOMPARE(vm->pageIndex(), 0);
        QTRY_VERIFY(m_window->activeFocusItem() && isInside(onboarding, m_window->activeFocusItem()));
        QVERIFY(waitForRest());
        QQuickItem *landed = m_window->activeFocusItem();
        QVERIFY(landed->isVisible());
        // Said once, beside where the keyboard landed.
        const auto saidNow = [&] {
            QStringList said;
            for (QQuickItem *notice : itemsNamed(m_window->contentItem(), QStringLiteral("readerNotice")))
                if (notice->isVisible())
                    said << notice->property("text").toString();
            return said;
        };
        QTRY_COMPARE(saidNow(), QStringList { QStringLiteral("Account deleted") });

        // Every move of the keyboard on the way was named, none fell on the page that went
        // (the settings page and its row), and the onboarding's control was heard once.
        QVERIFY2(heard.unnamed().isEmpty(), qPrintable(heard.all()));
        int onLanded = 0;
        for (const FocusEvents::Heard &event : heard.heardNow()) {
            QVERIFY2(!event.name.contains(QLatin1String("Delete Account")), qPrintable(heard.all()));
            QVERIFY2(!event.item || !event.item->objectName().contains(QLatin1String("deleteAccount")),
                qPrintable(heard.all()));
            if (event.item == landed)
                ++onLanded;
        }
        QVERIFY2(onLanded == 1, qPrintable(heard.all()));

        // The onboarding goes on from there: Next by the keyboard leaves its first page.
        QQuickItem *next = shownItemNamed(onboarding, QStringLiteral("Next"));
        QVERIFY(next);
        next->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(m_window, Qt::Key_Return);
        QTRY_COMPARE(vm->pageIndex(), 1);
    }

    // The account ends once, before the screens change: what starts as the onboarding
    // comes up (its page load, work of no account on the app's threads and the steps it
    // leads to) belongs to no account, and nothing of the deletion ends it afterwards.
    void whatStartsAsTheOnboardingComesUpRuns_data()
    {
        QTest::addColumn<bool>("segmentStored");
        QTest::newRow("no segment stored") << false;
        QTest::newRow("a segment stored") << true;
    }
    void whatStartsAsTheOnboardingComesUpRuns()
    {
        QFETCH(bool, segmentStored);
        AppContext context(AppContext::Options { .inMemoryStore = false, .startServices = false });
        context.auth()->signInWithGoogle();
        QTRY_VERIFY(context.auth()->isSignedIn());
        context.preferences().setOnboarded(true);
        if (segmentStored)
            context.preferences().setSegment(Segment::original);
        OnboardingViewModel onboarding;
        bool stepRan = false;
        bool taskStepRan = false;
        connect(context.container(), &ContainerViewModel::screenChanged, this, [&] {
            if (context.container()->screen() != ContainerViewModel::Onboarding)
                return;
            // As the onboarding's page does as it comes up.
            onboarding.setContext(context.onboarding());
            onboarding.start();
            context.work().post(nullptr, [&] { stepRan = true; });
            context.work().then(
                context.work().run([] { return 1; }), nullptr, [&](int) { taskStepRan = true; });
        });
        QSignalSpy finished(context.accountDeletion(), &AccountDeletion::finished);
        context.accountDeletion()->start();
        QTRY_COMPARE(finished.size(), 1);
        QVERIFY(finished.constFirst().constFirst().toBool());
        QCOMPARE(context.container()->screen(), ContainerViewModel::Onboarding);
        QTRY_VERIFY2(!onboarding.loading(), "the onboarding's pages never came");
        QTRY_VERIFY(stepRan && taskStepRan);
        disconnect(context.container(), nullptr, this, nullptr);
    }

    // A deletion that stops online leaves the account as it was, its Settings page too: the
    // failure's "Close", however given, hands the keyboard back to "Delete Account", which
    // asked for it, and so does the second failure after a second try.
    void aFailureClosedGivesTheKeyboardBack_data()
    {
        QTest::addColumn<QString>("close");
        for (const char *close : { "Return", "Space", "Esc", "click", "reader's Press" })
            QTest::newRow(close) << QString::fromLatin1(close);
    }
    void aFailureClosedGivesTheKeyboardBack()
    {
        QFETCH(QString, close);
        // The failure's note stays on the disk: each row starts on a data root of its own.
        ScopedDataRoot root;
        const auto closing = qScopeGuard([this] { closeMainWindow(); });
        RecordingDocumentStore documents;
        documents.failWith = [](const QString &op, const DocumentPath &path) -> std::optional<DocumentError> {
            if (op == QLatin1String("delete") && path.segments().size() == 2)
                return DocumentError { DocumentError::Code::Unavailable, QStringLiteral("offline") };
            return std::nullopt;
        };
        ScopedShared<DocumentStore> installed(&documents);
        openMainWindow(true, false);
        viewModel()->setTab(2);
        QQuickItem *row = nullptr;
        QTRY_VERIFY((row = child("deleteAccountRow")) && row->isVisible());
        AccountDeletion &deletion = *m_context->accountDeletion();
        for (int attempt = 0; attempt < 2; ++attempt) {
            row->forceActiveFocus(Qt::TabFocusReason);
            QTest::keyClick(m_window, Qt::Key_Return);
            QQuickItem *remove = nullptr;
            QTRY_VERIFY((remove = shownItemNamed(m_window->contentItem(), QStringLiteral("Delete"))));
            QVERIFY(waitForRest());
            remove->forceActiveFocus(Qt::TabFocusReason);
            QTest::keyClick(m_window, Qt::Key_Return);
            QTRY_VERIFY(deletion.failed());
            QObject *alert = m_window->findChild<QObject *>(QStringLiteral("deletionFailedAlert"));
            QVERIFY(alert);
            QTRY_VERIFY(alert->property("opened").toBool());
            QVERIFY(m_context->auth()->isSignedIn());
            QVERIFY(waitForRest());
            QQuickItem *closeButton = shownItemNamed(m_window->contentItem(), QStringLiteral("Close"));
            QVERIFY(closeButton);
            if (close == QLatin1String("Return") || close == QLatin1String("Space")) {
                closeButton->forceActiveFocus(Qt::TabFocusReason);
                QTest::keyClick(m_window, close == QLatin1String("Return") ? Qt::Key_Return : Qt::Key_Space);
            } else if (close == QLatin1String("Esc")) {
                QTest::keyClick(m_window, Qt::Key_Escape);
            } else if (close == QLatin1String("click")) {
                QTest::mouseClick(m_window, Qt::LeftButton, {}, sceneRect(closeButton).center().toPoint());
            } else {
                QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(closeButton);
                QVERIFY(iface && iface->actionInterface());
                iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            }
            QTRY_VERIFY(!deletion.failed());
            QTRY_COMPARE(m_window->activeFocusItem(), row);
            QVERIFY(waitForRest());
            QCOMPARE(m_window->activeFocusItem(), row);
        }
    }

private:
    static bool isInside(const QQuickItem *ancestor, const QQuickItem *item)
    {
        for (const QQuickItem *it = item; it; it = it->parentItem())
            if (it == ancestor)
                return true;
        return false;
    }
};

QTEST_MAIN(TestDeletionWindow)
#include "tst_deletionwindow.moc"
