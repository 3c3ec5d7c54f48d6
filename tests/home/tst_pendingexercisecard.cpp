/*
 * Runs the home page's pending cards in a real window over a queue from the shared fixture, and
 * checks what a workout card shows and what clicks on it do. A test places one item in the queue's
 * exercise model, builds the window, finds the card by object name, then reads its texts or clicks
 * it. The results are read back from the queue and from the path model, which records the page
 * that was opened. The queue, home model and engine are built anew for each data row, while the
 * path, day and environment objects live as long as the test object and are set again in init().
 */
#include "Deadline.h"
#include "PendingLogsFixture.h"
#include "TestSupport.h"

#include "activity/ActivityRoutes.h"
#include "backend/ErrorResponse.h"
#include "home/HomeViewModel.h"
#include "services/AppEnvironment.h"
#include "ui/PathModel.h"
#include "ui/SelectedDayModel.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace {
// Serves both as the fixture's clock time and as the date of the queued item, so with a day offset
// of 0 the item falls on the selected day.
const QDateTime kPendingExerciseCardNow(QDate(2026, 12, 14), QTime(12, 0), QTimeZone::utc());

// The failure a row of the tables stands for; null for an analysis still running.
LogErrorPointer failureNamed(const QString &name)
{
    using Response = ErrorResponse<ExerciseError>;
    // The bare ExerciseError and the one wrapped in a server response are different types behind
    // the same pointer. The tables hold a row for each, and both must give the same card texts.
    if (name == QLatin1String("invalidExercise"))
        return std::make_shared<LogErrorValue<ExerciseError>>(ExerciseError::invalidExercise);
    if (name == QLatin1String("internalServerError"))
        return std::make_shared<LogErrorValue<ExerciseError>>(ExerciseError::internalServerError);
    if (name == QLatin1String("network"))
        return std::make_shared<Response>(Response::network());
    if (name == QLatin1String("responseFetchError"))
        return std::make_shared<Response>(Response::responseFetchError());
    if (name == QLatin1String("server invalidExercise"))
        return std::make_shared<Response>(Response::server(ExerciseError::invalidExercise));
    // An empty name ends here, and so does a misspelt one: a typing error in a table would queue a
    // running analysis instead of a failure.
    return nullptr;
}

// Depth-first search that tests an item before its children and stops at the first match, or
// returns null. It walks the visual tree and does not look at visibility, so hidden items are
// found as well.
QQuickItem *findItem(QQuickItem *item, const std::function<bool(QQuickItem *)> &matches)
{
    if (matches(item))
        return item;
    for (QQuickItem *child : item->childItems()) {
        if (QQuickItem *found = findItem(child, matches))
            return found;
    }
    return nullptr;
}

void click(QQuickWindow *window, QQuickItem *item)
{
    // The centre is mapped from the item's own coordinates to the scene, since the mouse event is
    // given in window coordinates. An item 100 wide and 40 high is clicked at its local point (50,
    // 20). The item must not be null.
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
}
} // namespace

// The card of a described workout in analysis, on the home page's pending cards over a
// real queue: the texts it shows while running and for each failure, that it ignores taps
// while running, and what a tap on a failed card or on its close control does.
class TestPendingExerciseCard : public QObject, protected PendingLogsFixture
{
    Q_OBJECT

    PathModel m_path;
    // The QML window and the home model hold plain pointers to these members, so both have to be
    // gone before the test object is.
    SelectedDayModel m_day;
    AppEnvironment m_environment;
    std::unique_ptr<HomeViewModel> m_home;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QObject> m_window;

    // Puts an item straight into the queue's model, as a failure or as a running analysis, and
    // returns its id so that a test can recognise it later. The message is used only when the
    // failure name gives no error.
    QUuid addExercise(const QString &failure, const QString &message = {})
    {
        PendingExerciseItem item;
        item.id = QUuid::createUuid();
        item.date = kPendingExerciseCardNow;
        item.text = QStringLiteral("rowed for twenty minutes");
        const LogErrorPointer error = failureNamed(failure);
        item.state = error ? PendingExerciseState::error(error) : PendingExerciseState::loading(message);
        m_queue->pendingExercisesModel()->prepend(item);
        return item.id;
    }

    // Builds the window and waits until it is exposed, as clicks need a window that is really on
    // screen. Returns null when the QML does not load or the wait runs out, so callers check the
    // result before using it. The window stays owned by m_window.
    QQuickWindow *showCards()
    {
        QQmlComponent component(m_engine.get());
        component.setData(R"(
            import QtQuick
            import QtQuick.Window
            import Brivo.Home
            Window {
                id: window
                width: 390; height: 844; visible: true
                required property var queue
                required property var day
                required property var environment
                required property var homeModel
                PendingCards {
                    width: window.width
                    pendingLogs: window.queue
                    selectedDay: window.day
                    environment: window.environment
                    home: window.homeModel
                }
            })",
            QUrl());
        // The four properties are declared required in the QML, so they must be given at creation;
        // setting them afterwards would be too late and the window would not be created.
        m_window.reset(component.createWithInitialProperties(
            { { "queue", QVariant::fromValue<QObject *>(m_queue.get()) },
                { "day", QVariant::fromValue<QObject *>(&m_day) },
                { "environment", QVariant::fromValue<QObject *>(&m_environment) },
                { "homeModel", QVariant::fromValue<QObject *>(m_home.get()) } }));
        auto *window = qobject_cast<QQuickWindow *>(m_window.get());
        if (!window) {
            // Prints the QML errors, because the caller's QVERIFY would only report a null window.
            qWarning().noquote() << component.errorString();
            return nullptr;
        }
        if (!QTest::qWaitForWindowExposed(window, Deadline::ms(5000)))
            return nullptr;
        return window;
    }

    static QQuickItem *card(QQuickWindow *window)
    {
        return findItem(window->contentItem(),
            [](QQuickItem *item) { return item->objectName() == QLatin1String("pendingExerciseCard"); });
    }

    static QQuickItem *closeControl(QQuickItem *card)
    {
        // Items without an accessibleName property yield an empty string here and simply do not
        // match.
        return findItem(card, [](QQuickItem *item) {
            return item->property("accessibleName").toString() == QLatin1String("Remove failed workout");
        });
    }

private slots:
    void init()
    {
        // Has to come first: the clock, scheduler, haptics and queue handed out below are taken
        // from the fixture after this call.
        setUpControlledQueue(kPendingExerciseCardNow);
        // One test object serves every data row, so a page pushed by an earlier row would
        // otherwise still be counted.
        m_path.clear();
        m_day.setDayOffset(0);
        m_environment.clock = m_clock.get();
        m_environment.scheduler = m_scheduler.get();
        m_environment.haptics = m_haptics.get();
        m_home = std::make_unique<HomeViewModel>();
        m_home->setPendingLogs(m_queue.get());
        m_home->setPathModel(&m_path);
        m_home->setSelectedDay(&m_day);
        m_home->setEnvironment(&m_environment);
        m_engine = std::make_unique<QQmlEngine>();
        m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    }
    void cleanup()
    {
        // Torn down from the users to the used: the window's bindings refer to the home model and
        // the queue, and its objects need their engine, so the window goes first and the queue
        // last.
        m_window.reset();
        m_engine.reset();
        m_home.reset();
        tearDownQueue();
    }

    // Every text the card shows, in reading order, and whether it takes taps.
    void cardTexts_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("texts");
        // Also the expected visibility of the close control, which is true for exactly the failed
        // rows.
        QTest::addColumn<bool>("enabled");

        // The first expected text is the queued message itself; the second line is the card's own.
        QTest::newRow("running") << ""
                                 << "Estimating calories burned..."
                                 << QStringList { "Estimating calories burned...",
                                        "We'll notify you when done!" }
                                 << false;
        // A description that was not understood offers "Edit text", whereas the server and
        // connection failures below offer "Retry".
        QTest::newRow("invalid exercise")
            << "invalidExercise"
            << ""
            << QStringList { "Invalid Exercise", "We couldn't understand what type of exercise you entered",
                   "Edit text" }
            << true;
        QTest::newRow("server error")
            << "internalServerError"
            << ""
            << QStringList { "Error processing food", "Please check your connection and try again", "Retry" }
            << true;
        QTest::newRow("no network") << "network"
                                    << ""
                                    << QStringList { "Connection failed",
                                           "Please check your connection and try again", "Retry" }
                                    << true;
        QTest::newRow("servers not reached")
            << "responseFetchError"
            << ""
            << QStringList { "Error contacting servers",
                   "Please check your internet connection and try again", "Retry" }
            << true;
        QTest::newRow("the server's own exercise error")
            << "server invalidExercise"
            << ""
            << QStringList { "Invalid Exercise", "We couldn't understand what type of exercise you entered",
                   "Edit text" }
            << true;
    }

    void cardTexts()
    {
        QFETCH(QString, failure);
        QFETCH(QString, message);
        QFETCH(QStringList, texts);
        QFETCH(bool, enabled);

        addExercise(failure, message);
        QQuickWindow *window = showCards();
        QVERIFY(window);
        QQuickItem *shown = card(window);
        QVERIFY(shown);
        QCOMPARE(shownTexts(shown), texts);
        QCOMPARE(shown->isEnabled(), enabled);
        // The close control belongs to a failed card only.
        QQuickItem *close = closeControl(shown);
        // Must exist on a running card too: the control stays in the item tree and is merely
        // hidden, which the next check tells apart.
        QVERIFY(close);
        QCOMPARE(close->isVisible(), enabled);
    }

    // A new message of the running analysis shows in place, in the same card.
    void messageFollowsTheQueue()
    {
        addExercise(QString(), QStringLiteral("Reading your workout..."));
        QQuickWindow *window = showCards();
        QVERIFY(window);
        QQuickItem *before = card(window);
        QVERIFY(before);
        // Row 0 is the only item in the queue. No events are processed between this call and the
        // check, so the text has to follow the model's change at once.
        m_queue->pendingExercisesModel()->setMessage(0, QStringLiteral("Almost done..."));
        QQuickItem *after = card(window);
        // Compares the item pointers: a list that rebuilt its card for a new message would give
        // another item.
        QCOMPARE(after, before);
        // value(0) gives an empty string for a card without texts, so the comparison fails instead
        // of reading past the end.
        QCOMPARE(shownTexts(after).value(0), QStringLiteral("Almost done..."));
    }

    // Clicks on the card and on its close control.
    void taps_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<bool>("onClose");
        QTest::addColumn<bool>("kept"); // the item is still queued
        QTest::addColumn<bool>("loadingAfter"); // and running
        QTest::addColumn<QString>("pushed"); // the page opened, or empty

        // The running row and the close row push nothing, but differ in the queue: the first
        // leaves its item there, the second takes it out.
        QTest::newRow("running: the card ignores the tap") << "" << false << true << true << "";
        QTest::newRow("invalid exercise: the description to edit")
            << "invalidExercise" << false << false << false << "LogExerciseWithTextViewLink";
        // A retry keeps the item and turns its error state back into loading, without opening a
        // page.
        QTest::newRow("server error: analysed again in place")
            << "internalServerError" << false << true << true << "";
        QTest::newRow("close: only removed") << "invalidExercise" << true << false << false << "";
    }

    void taps()
    {
        QFETCH(QString, failure);
        QFETCH(bool, onClose);
        QFETCH(bool, kept);
        QFETCH(bool, loadingAfter);
        QFETCH(QString, pushed);

        // The message matters only to the running row; the failed rows drop it.
        const QUuid id = addExercise(failure, QStringLiteral("Working..."));
        QQuickWindow *window = showCards();
        QVERIFY(window);
        QQuickItem *shown = card(window);
        QVERIFY(shown);
        if (onClose)
            click(window, closeControl(shown));
        else
            click(window, shown);

        const QList<PendingExerciseItem> &items = m_queue->pendingExercises();
        QCOMPARE(items.size(), kept ? 1 : 0);
        if (kept) {
            // The id shows that a retry reuses the queued item and does not replace it with a new
            // one.
            QCOMPARE(items.first().id, id);
            // Read directly after the click with no waiting, so the switch to loading must happen
            // while the click is handled.
            QCOMPARE(items.first().state.isLoading, loadingAfter);
        }
        // Checked in every case, so a retry or a removal that also opened a page would fail.
        QCOMPARE(m_path.count(), pushed.isEmpty() ? 0 : 1);
        if (!pushed.isEmpty()) {
            QCOMPARE(m_path.kindAt(0), pushed);
            const auto *link = m_path.path().first().get<LogExerciseWithTextViewLink>();
            QVERIFY(link);
            // The item has already left the queue here, so the opened page's link is what carries
            // the user's description onward.
            QCOMPARE(
                link->exercise->text, std::optional<QString>(QStringLiteral("rowed for twenty minutes")));
        }
    }
};

// Supplies a GUI application, which a Qt Quick window needs.
QTEST_MAIN(TestPendingExerciseCard)
#include "tst_pendingexercisecard.moc"
