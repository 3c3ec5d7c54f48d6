/*
 * Sends markup along the whole path of a backend text: a fake backend's reply, the pending log
 * that asks for it, the stored row, the converted record and the QML view. Each data row goes
 * through one of two views, a health tip or an exercise's burned calories, and the drawn text is
 * measured against a plain-text reference in the same font. Clock, scheduler and the backend's
 * address are set process-wide, so they are in place before the AppContext is built and are taken
 * back after its block has ended.
 */
#include "DrainEvents.h"
#include "FakeBackend.h"
#include "ManualScheduler.h"
#include "TestSupport.h"
#include "activity/StepsAndExerciseModel.h"
#include "app/AppContext.h"
#include "backend/PendingLogsViewModel.h"
#include "model/Food.h"
#include "platform/Clock.h"
#include "platform/Shared.h"
#include "store/Entities.h"
#include "store/EntityConversions.h"
#include "store/Persistence.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <functional>
#include <memory>

using namespace std::chrono_literals;

namespace {

const QDateTime kNow(QDate(2026, 6, 1), QTime(12, 30), QTimeZone::utc());

// Searches depth first, the item itself before its children, and gives null when nothing matches.
// The class is asked for by name because QQuickText is not part of Qt's public headers. The text
// property holds the source string, markup included, so a match proves that the text is on the
// view but not how it is drawn.
QQuickItem *findText(QQuickItem *item, const QString &text)
{
    if (item->inherits("QQuickText") && item->property("text").toString() == text)
        return item;
    for (QQuickItem *child : item->childItems())
        if (QQuickItem *found = findText(child, text))
            return found;
    return nullptr;
}

} // namespace

// Texts that come from the backend reach the views through the store; markup in them is
// shown as the characters it is made of, never drawn as bold, colour or a fetched picture.
class TestBackendTextPlain : public QObject
{
    Q_OBJECT

private slots:
    void markupIsShownVerbatim_data()
    {
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("text");
        QTest::newRow("tip in bold") << "tip"
                                     << "<b>Eat</b> more greens";
        QTest::newRow("tip in colour") << "tip"
                                       << "<font color=\"red\">Less sugar</font> today";
        // BACKEND is replaced with the fake server's address once it runs, so a view that did
        // fetch the picture would ask the local server.
        QTest::newRow("tip with a picture") << "tip"
                                            << "<img src=\"BACKEND/pixel.png\"> Drink water";
        QTest::newRow("exercise name in bold") << "exercise"
                                               << "<b>Rowing</b>";
        QTest::newRow("exercise name with a picture") << "exercise"
                                                      << "<img src=\"BACKEND/p.png\">Row";
    }

    void markupIsShownVerbatim()
    {
        QFETCH(QString, view);
        QFETCH(QString, text);
        ScopedDataRoot root;
        FakeBackend backend;
        QVERIFY(backend.start());
        text.replace(QStringLiteral("BACKEND"), backend.baseUrl());
        // Both replies are set for every row, and the row's view decides which one is asked for:
        // the text travels as tip1 of a meal or as the name of an exercise.
        backend.setReply("/v2/describeMeal",
            FakeBackend::success({ { "name", "Salad" }, { "calories", 150 }, { "protein", 5 },
                { "carbs", 10 }, { "fats", 8 }, { "servings", 1 },
                { "healthRating",
                    QJsonObject { { "rating", 7 }, { "tip1", text }, { "tip2", "b" }, { "tip3", "c" } } } }));
        backend.setReply("/v2/customExercise",
            FakeBackend::success({ { "name", text }, { "metRate", 7 }, { "intensity", 0.5 },
                { "category", "cardio" }, { "duration", 30 } }));
        qputenv("BRIVO_BACKEND_BASE_URL", backend.baseUrl().toUtf8());
        qputenv("BRIVO_BACKEND_API_KEY", "test-key");
        FixedClock clock(kNow, QTimeZone::utc());
        Clock::install(&clock);
        ManualScheduler scheduler(&clock);
        Shared<Scheduler>::set(&scheduler);

        {
            // The context lives in a block of its own, so it is destroyed while the clock and
            // scheduler it may still use are installed.
            AppContext context(AppContext::Options { .inMemoryStore = true, .startServices = false });
            ManagedObjectContext &store = context.store().viewContext();
            // The page's work runs on the real network and on the scheduler's time, which
            // moves on as the wait goes: until it is done, up to the suite's deadline.
            const auto settle = [&](const std::function<bool()> &done) {
                // Each round waits 10 ms of real time for the network and moves the scheduler 100
                // ms, so scheduled delays pass about ten times faster than real ones. The
                // condition is asked once more at the end, so one met in the last round still
                // counts.
                const QDeadlineTimer deadline(Deadline::ms(4000));
                while (!done() && !deadline.hasExpired()) {
                    QTest::qWait(10);
                    scheduler.advance(100ms);
                }
                return done();
            };

            QQmlEngine engine;
            engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
            std::unique_ptr<QQmlComponent> component;
            QVariantMap properties;
            StepsAndExerciseModel model;
            if (view == QLatin1String("tip")) {
                context.pendingLogs()->addTextFood(QStringLiteral("salad"), kNow);
                QVERIFY(settle([&] { return store.count(FoodEntity::fetchRequest()) == 1; }));
                const std::optional<Food> food = EntityConversions::food(
                    *store.fetch<FoodEntity>(FoodEntity::fetchRequest()).constFirst());
                QVERIFY(food && food->healthRating);
                // The stored tip must still hold its markup: had it been stripped on the way, the
                // view would have nothing left to prove.
                QCOMPARE(food->healthRating->tip1, text);
                component = std::make_unique<QQmlComponent>(
                    &engine, QUrl(QStringLiteral("qrc:/qt/qml/Brivo/Activity/HealthRatingTip.qml")));
                // The width leaves the tip room to stay on one line, which the lineCount check at
                // the end relies on.
                properties = { { QStringLiteral("tip"), food->healthRating->tip1 },
                    { QStringLiteral("width"), 2000 } };
            } else {
                context.pendingLogs()->addExercise(QStringLiteral("rowed for half an hour"), kNow, 70);
                QVERIFY(settle([&] { return store.count(ExerciseEntity::fetchRequest()) == 1; }));
                const Exercise exercise = EntityConversions::exercise(
                    *store.fetch<ExerciseEntity>(ExerciseEntity::fetchRequest()).constFirst(), clock);
                QCOMPARE(exercise.name, std::optional<QString>(text));
                model.setExercises({ QVariant::fromValue(exercise) });
                component = std::make_unique<QQmlComponent>(
                    &engine, QUrl(QStringLiteral("qrc:/qt/qml/Brivo/Activity/CaloriesBurnedInfo.qml")));
                properties = { { QStringLiteral("model"), QVariant::fromValue<QObject *>(&model) } };
            }
            std::unique_ptr<QObject> object(component->createWithInitialProperties(properties));
            QVERIFY2(object, qPrintable(component->errorString()));
            QQuickWindow window;
            window.resize(800, 400);
            auto *item = qobject_cast<QQuickItem *>(object.get());
            // This sets the visual parent only: the unique_ptr keeps owning the item, and the
            // window, declared later, is destroyed before it.
            item->setParentItem(window.contentItem());
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window, Deadline::ms(5000)));

            QQuickItem *shown = findText(item, text);
            QVERIFY2(shown, "the text is not on the view");
            // The same characters drawn as plain text in the same font.
            QQmlComponent plain(&engine);
            plain.setData("import QtQuick\nText { textFormat: Text.PlainText }", QUrl());
            std::unique_ptr<QObject> reference(plain.createWithInitialProperties(
                { { QStringLiteral("text"), text }, { QStringLiteral("font"), shown->property("font") } }));
            QVERIFY2(reference, qPrintable(plain.errorString()));
            // Interpreted markup would lose its tags and change the width. For "<b>Rowing</b>" the
            // view must be as wide as all 13 characters, not as the 6 bold letters of the word.
            QCOMPARE(shown->implicitWidth(), qobject_cast<QQuickItem *>(reference.get())->implicitWidth());
            QCOMPARE(shown->property("lineCount").toInt(), 1);
        }

        Shared<Scheduler>::set(nullptr);
        Clock::install(nullptr);
        qunsetenv("BRIVO_BACKEND_BASE_URL");
        qunsetenv("BRIVO_BACKEND_API_KEY");
    }
};

QTEST_MAIN(TestBackendTextPlain)
#include "tst_backendtextplain.moc"
