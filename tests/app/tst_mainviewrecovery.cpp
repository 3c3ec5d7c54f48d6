#include "FakeBackend.h"
#include "MainWindowFixture.h"
#include "activity/ActivityRoutes.h"
#include "backend/PendingLogsViewModel.h"
#include "capture/CameraOpenStatusViewModel.h"
#include "platform/Clock.h"
#include "store/Entities.h"
#include "store/EntityConversions.h"
#include "store/ExerciseActions.h"
#include "store/Persistence.h"

#include <QTest>

// A failed analysis's card on the home page, tapped as a user taps it, against a local
// backend: a re-described workout that failed is edited again as the same workout, so
// the day never counts it twice; a typed meal refused with a photo's advice gets the
// advice for a description and keeps its text.
class TestMainViewRecovery : public QObject, protected MainWindowFixture
{
    Q_OBJECT

    FakeBackend m_backend;

    QList<Exercise> storedExercises() const
    {
        return EntityConversions::exercises(
            m_context->store().viewContext().fetch<ExerciseEntity>(ExerciseEntity::fetchRequest()),
            Clock::current());
    }
    // The shown item of that accessible name on the top page.
    QQuickItem *onTopPage(const QString &name) const { return shownItemNamed(topPage(), name); }
    // Clicks into a text field, empties it and types `text`.
    void retype(QQuickItem *field, const QString &text)
    {
        clickAt(field);
        QTRY_VERIFY(field->hasActiveFocus());
        QTest::keyClick(m_window, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(m_window, Qt::Key_Backspace);
        typeText(text);
    }
    // The first failed card of that object name whose texts are drawn, or null.
    QQuickItem *failedCard(const char *name) const
    {
        for (QQuickItem *card : itemsNamed(m_window->contentItem(), QLatin1String(name)))
            if (card->isVisible() && !card->property("loading").toBool()
                && !card->property("errorTitle").toString().isEmpty())
                return card;
        return nullptr;
    }
    static QStringList drawnTexts(QQuickItem *under)
    {
        QStringList texts;
        for (QQuickItem *item : under->findChildren<QQuickItem *>())
            if (item->inherits("QQuickText") && item->isVisible() && item->width() > 0)
                texts << item->property("text").toString();
        return texts;
    }

private slots:
    void initTestCase() { QVERIFY(m_backend.start()); }
    void init()
    {
        qputenv("BRIVO_BACKEND_BASE_URL", m_backend.baseUrl().toUtf8());
        qputenv("BRIVO_BACKEND_API_KEY", "test-key");
        m_backend.clearRequests();
        openMainWindow(true);
    }
    void cleanup()
    {
        closeMainWindow();
        qunsetenv("BRIVO_BACKEND_BASE_URL");
        qunsetenv("BRIVO_BACKEND_API_KEY");
    }

    void failedRedescriptionEditsTheSameWorkout()
    {
        Exercise rowing;
        rowing.id = QUuid::createUuid();
        rowing.name = QStringLiteral("Rowing");
        rowing.type = ExerciseType::custom;
        rowing.text = QStringLiteral("rowed for 30 minutes");
        rowing.duration = 30;
        rowing.intensity = 0.5;
        rowing.met = 7;
        rowing.weight = 70;
        rowing.date = Clock::current().now();
        ExerciseActions::addExercise(m_context->store(), rowing);

        // Re-described, and refused.
        m_backend.setReply(
            "/v2/customExercise", FakeBackend::failure(QStringLiteral("invalidExercise"), 400));
        path()->append(LogExerciseWithTextViewLink { rowing, true });
        QTRY_COMPARE(depth(), 2);
        QQuickItem *field = topPage()->findChild<QQuickItem *>(QStringLiteral("descriptionField"));
        QVERIFY(field);
        retype(field, QStringLiteral("rowed hard"));
        QQuickItem *submit = onTopPage(QStringLiteral("Edit Exercise"));
        QVERIFY(submit);
        clickAt(submit);
        QTRY_COMPARE(depth(), 1);

        QQuickItem *card = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((card = failedCard("pendingExerciseCard")), 10000);
        QCOMPARE(card->property("errorTitle").toString(), QStringLiteral("Invalid Exercise"));
        QCOMPARE(card->property("errorButtonLabel").toString(), QStringLiteral("Edit text"));

        // "Edit text" opens the same workout with the text that failed.
        QTRY_VERIFY(reachable(card));
        clickAt(card);
        QTRY_COMPARE(depth(), 2);
        field = topPage()->findChild<QQuickItem *>(QStringLiteral("descriptionField"));
        QVERIFY(field);
        QTRY_COMPARE(field->property("text").toString(), QStringLiteral("rowed hard"));

        // Sent again, understood: it replaces the workout.
        m_backend.setReply("/v2/customExercise",
            FakeBackend::success({ { "name", "Rowing" }, { "metRate", 8 }, { "intensity", 0.7 },
                { "category", "cardio" }, { "duration", 40 } }));
        retype(field, QStringLiteral("rowed hard for 40 minutes"));
        submit = onTopPage(QStringLiteral("Edit Exercise"));
        QVERIFY(submit);
        clickAt(submit);
        QTRY_COMPARE(depth(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(m_context->pendingLogs()->pendingExercises().isEmpty(), 10000);
        const QList<Exercise> stored = storedExercises();
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.constFirst().id, rowing.id);
        QCOMPARE(stored.constFirst().duration, 40);
        QCOMPARE(
            stored.constFirst().text, std::optional<QString>(QStringLiteral("rowed hard for 40 minutes")));
    }

    void typedMealKeepsItsText_data()
    {
        QTest::addColumn<QString>("refusal");
        QTest::newRow("no food: another angle") << "noFoodDetected";
        QTest::newRow("several processed foods") << "onlyMultipleProcessedFoods";
        QTest::newRow("use the label scanner") << "useLabelScanner";
    }
    void typedMealKeepsItsText()
    {
        QFETCH(QString, refusal);
        m_backend.setReply("/v2/describeMeal", FakeBackend::failure(refusal));
        m_context->pendingLogs()->addTextFood(QStringLiteral("a bowl of soup"), Clock::current().now());

        QQuickItem *card = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((card = failedCard("pendingFoodCard")), 10000);
        // The advice fits a description.
        QTRY_VERIFY(drawnTexts(card).contains(
            QStringLiteral("Please provide more details or check for spelling errors")));
        QVERIFY(drawnTexts(card).contains(QStringLiteral("Edit Text")));
        QVERIFY(!drawnTexts(card).contains(QStringLiteral("Try a different angle")));

        // Tapped, it reopens the description with the text, not the camera.
        QTRY_VERIFY(reachable(card));
        clickAt(card);
        QTRY_COMPARE(depth(), 2);
        QVERIFY(!m_context->camera().open());
        QQuickItem *editor = topPage()->findChild<QQuickItem *>(QStringLiteral("descriptionEditor"));
        QVERIFY(editor);
        QTRY_COMPARE(editor->property("text").toString(), QStringLiteral("a bowl of soup"));
        QVERIFY(m_context->pendingLogs()->pendingFoods().isEmpty());
    }
};

QTEST_MAIN(TestMainViewRecovery)
#include "tst_mainviewrecovery.moc"
