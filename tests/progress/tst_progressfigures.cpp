/*
 * Loads the progress page into a real window and reads the figures from its items, which are found
 * by object name. For each test init builds a fresh store, preferences, clock, path and QML
 * engine; the test then fills in preferences and entries, and only after that showInfoPage creates
 * the weight model and the window. One test also clicks through to the BMI page, taking the value
 * from the link left on the path. Because the objects refer to each other by plain pointers,
 * cleanup takes them down users first.
 */
#include "Deadline.h"
#include "ProgressFixtures.h"
#include "StoreFixtures.h"
#include "platform/Clock.h"
#include "progress/DefaultWeightLogsViewModel.h"
#include "progress/ProgressRoutes.h"
#include "services/AppEnvironment.h"
#include "store/Persistence.h"
#include "store/WeightLogActions.h"
#include "ui/PathModel.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTextDocumentFragment>

namespace {
// The clock stands at this moment and logWeight counts its days back from it, so the results do
// not depend on the day of the run.
const QDateTime kNoon(QDate(2026, 12, 14), QTime(12, 0), QTimeZone::utc());

// Searches depth first, the item itself before its children, and returns the first match or null.
// The item passed in must not be null. Hidden items are found too, so visibility needs a check of
// its own.
QQuickItem *findItem(QQuickItem *item, const QString &name)
{
    if (item->objectName() == name)
        return item;
    // These are the visual children, which can differ from the QObject children that findChild
    // would walk.
    for (QQuickItem *child : item->childItems()) {
        if (QQuickItem *found = findItem(child, name))
            return found;
    }
    return nullptr;
}

// A text as the reader sees it: styled markup reduced to its characters, no-break spaces
// as plain ones.
QString shownText(QQuickItem *item)
{
    // A missing item turns into a text that no row expects, so the comparison fails with a
    // readable message instead of a crash.
    if (!item)
        return QStringLiteral("<missing>");
    const QString text = item->property("text").toString();
    // Only text with a < goes through the HTML parser, which would otherwise collapse runs of
    // spaces in plain text.
    const QString plain
        = text.contains(QLatin1Char('<')) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
    // replace changes the string in place, so it works on a copy of the const text.
    return QString(plain).replace(QChar(0x00A0), QLatin1Char(' '));
}

// The category a status capsule shows.
QString capsuleLabel(QQuickItem *capsule)
{
    return capsule ? capsule->property("label").toString() : QStringLiteral("<missing>");
}
} // namespace

// The progress page's figures as the page shows them, from known preferences and weight
// entries: the goal weight, the current weight (the latest entry in the preferred unit),
// the BMI with one decimal and its category (from the preferences, not the entry), the
// goal progress percentage, and the BMI page that the card opens.
class TestProgressFigures : public QObject
{
    Q_OBJECT

    std::unique_ptr<FixedClock> m_clock;
    // The weight model is given pointers to this store, the preferences and the clock, so all
    // three have to outlive it.
    std::unique_ptr<ScopedStore> m_db;
    std::unique_ptr<ScratchPreferences> m_prefs;
    std::unique_ptr<DefaultWeightLogsViewModel> m_weights;
    std::unique_ptr<AppEnvironment> m_environment;
    std::unique_ptr<PathModel> m_path;
    std::unique_ptr<QQmlEngine> m_engine;
    // Owns the root object of the QML shown last; the next call of show replaces it.
    std::unique_ptr<QObject> m_window;

    // Builds a window from QML source and waits until it is on screen. Returns null if the source
    // does not compile, its root is not a window or it is not exposed in time, so callers check
    // the result before using it. Calling it again destroys the previous window and with it the
    // items found there.
    QQuickWindow *show(const QByteArray &qml, const QVariantMap &properties)
    {
        QQmlComponent component(m_engine.get());
        component.setData(qml, QUrl());
        // The required properties have to be given at creation; set afterwards they would be too
        // late and creation would fail.
        m_window.reset(component.createWithInitialProperties(properties));
        auto *window = qobject_cast<QQuickWindow *>(m_window.get());
        if (!window) {
            // Without this the test would only report a null window and not the QML error behind
            // it.
            qWarning().noquote() << component.errorString();
            return nullptr;
        }
        if (!QTest::qWaitForWindowExposed(window, Deadline::ms(5000)))
            return nullptr;
        return window;
    }

    QQuickWindow *showInfoPage()
    {
        // Created here and not in init, so that the model starts from the preferences and entries
        // the test has already put in place.
        m_weights = std::make_unique<DefaultWeightLogsViewModel>(
            &m_db->controller(), &m_prefs->preferences, m_clock.get());
        // The objects enter as required properties of the window and are passed on with the
        // window. prefix. Without it a line such as environment: environment would refer to the
        // page's own property and bind it to itself.
        return show(R"(
            import QtQuick
            import QtQuick.Window
            import Brivo.Progress
            Window {
                id: window
                width: 390; height: 2400; visible: true
                required property var path
                required property var weights
                required property var prefs
                required property var db
                required property var environment
                InfoPage {
                    anchors.fill: parent
                    pathModel: window.path
                    weightModel: window.weights
                    preferences: window.prefs
                    store: window.db
                    environment: window.environment
                }
            })",
            { { "path", QVariant::fromValue<QObject *>(m_path.get()) },
                { "weights", QVariant::fromValue<QObject *>(m_weights.get()) },
                { "prefs", QVariant::fromValue<QObject *>(&m_prefs->preferences) },
                { "db", QVariant::fromValue<QObject *>(&m_db->controller()) },
                { "environment", QVariant::fromValue<QObject *>(m_environment.get()) } });
    }

    // A failed QVERIFY leaves only this helper, not the calling test; the failure is still
    // recorded.
    void logWeight(qint64 weight, MeasurementType unit, int daysAgo)
    {
        QVERIFY(!WeightLogActions::insert(
            *m_db, WeightLog { QUuid::createUuid(), kNoon.addDays(-daysAgo), weight, unit }));
    }

private slots:
    void init()
    {
        m_clock = std::make_unique<FixedClock>(kNoon, QTimeZone::utc());
        m_db = std::make_unique<ScopedStore>();
        m_prefs = std::make_unique<ScratchPreferences>();
        m_environment = std::make_unique<AppEnvironment>();
        // A plain pointer, so the clock has to stay alive as long as the environment is in use.
        m_environment->clock = m_clock.get();
        m_path = std::make_unique<PathModel>();
        m_engine = std::make_unique<QQmlEngine>();
        // The import path under which the engine looks for the Brivo.Progress module in the
        // resources.
        m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    }
    void cleanup()
    {
        // The window goes first because its bindings read the models, then the engine, which must
        // outlive the objects it created. The weight model follows before the preferences, store
        // and clock it points to.
        m_window.reset();
        m_engine.reset();
        m_weights.reset();
        m_path.reset();
        m_environment.reset();
        m_prefs.reset();
        m_db.reset();
        m_clock.reset();
    }

    void pageFigures_data()
    {
        QTest::addColumn<QString>("unit");
        // Kept apart from the entries on purpose: the BMI follows this number and the current
        // weight follows the latest entry, so a row can give them different values.
        QTest::addColumn<qint64>("weight"); // the preference
        QTest::addColumn<qint64>("height");
        QTest::addColumn<qint64>("goal");
        QTest::addColumn<QVariantList>("entries"); // [weight, "metric"|"imperial"], oldest first
        QTest::addColumn<QString>("goalText");
        QTest::addColumn<QString>("currentText");
        QTest::addColumn<QString>("bmiText");
        QTest::addColumn<QString>("category");
        // The smaller of goal and current weight over the larger, so it stays within 100 % on
        // either side of the goal. The percentage is cut off while the BMI is rounded: in the last
        // row 80 / 110 = 72.7 % shows as 72%, but 38.06 as 38.1.
        QTest::addColumn<QString>("progressText"); // empty: no goal progress shown

        const auto entry = [](qint64 weight, const char *unit) {
            return QVariant(QVariantList { weight, QString::fromLatin1(unit) });
        };
        // 120 / 66² x 703 = 19.37; nothing logged yet.
        QTest::newRow("imperial defaults, no entry") << "imperial" << qint64(120) << qint64(66) << qint64(120)
                                                     << QVariantList {} << "Goal Weight 120 lbs"
                                                     << "Current Weight  0 lbs"
                                                     << "19.4"
                                                     << "Healthy"
                                                     << "";
        // BMI from the weight preference (70 kg: 22.86), the card from the entry (72 kg),
        // progress 65 / 72 = 90.3 %.
        QTest::newRow("metric, entry above the goal")
            << "metric" << qint64(70) << qint64(175) << qint64(65)
            << QVariantList { entry(75, "metric"), entry(72, "metric") } << "Goal Weight 65 kg"
            << "Current Weight  72 kg"
            << "22.9"
            << "Healthy"
            << "90%";
        // 60 / 1.6² = 23.44; progress 60 / 75 = 80 %.
        QTest::newRow("metric, entry below the goal")
            << "metric" << qint64(60) << qint64(160) << qint64(75) << QVariantList { entry(60, "metric") }
            << "Goal Weight 75 kg"
            << "Current Weight  60 kg"
            << "23.4"
            << "Healthy"
            << "80%";
        // An entry kept in kilograms shows in pounds as every page shows it, the nearest
        // pound: 83 kg = 182.98 lb gives 183; progress 150 / 182.98 = 81.98 %, truncated. 185 lb over
        // 66 in is 29.86: overweight.
        QTest::newRow("imperial, entry kept in kilograms")
            << "imperial" << qint64(185) << qint64(66) << qint64(150) << QVariantList { entry(83, "metric") }
            << "Goal Weight 150 lbs"
            << "Current Weight  183 lbs"
            << "29.9"
            << "Overweight"
            << "81%";
        // At the goal: 100 %. 150 / 70² x 703 = 21.52.
        QTest::newRow("imperial, at the goal")
            << "imperial" << qint64(150) << qint64(70) << qint64(150)
            << QVariantList { entry(150, "imperial") } << "Goal Weight 150 lbs"
            << "Current Weight  150 lbs"
            << "21.5"
            << "Healthy"
            << "100%";
        // 110 / 1.7² = 38.06.
        QTest::newRow("metric, obese") << "metric" << qint64(110) << qint64(170) << qint64(80)
                                       << QVariantList { entry(110, "metric") } << "Goal Weight 80 kg"
                                       << "Current Weight  110 kg"
                                       << "38.1"
                                       << "Obese"
                                       << "72%";
    }

    void pageFigures()
    {
        QFETCH(QString, unit);
        QFETCH(qint64, weight);
        QFETCH(qint64, height);
        QFETCH(qint64, goal);
        QFETCH(QVariantList, entries);
        QFETCH(QString, goalText);
        QFETCH(QString, currentText);
        QFETCH(QString, bmiText);
        QFETCH(QString, category);
        QFETCH(QString, progressText);

        m_prefs->preferences.setMeasurementTypeText(unit);
        m_prefs->preferences.setWeight(weight);
        m_prefs->preferences.setHeight(height);
        m_prefs->preferences.setGoal(goal);
        // Counts down so that the first entry is the oldest: with two entries they are dated 2
        // days and 1 day ago, and the last one listed is the current weight.
        int daysAgo = int(entries.size());
        for (const QVariant &e : std::as_const(entries)) {
            const QVariantList pair = e.toList();
            // Any unit text other than "metric" is taken as imperial.
            logWeight(pair.at(0).toLongLong(),
                pair.at(1).toString() == QLatin1String("metric") ? MeasurementType::metric
                                                                 : MeasurementType::imperial,
                daysAgo--);
        }

        // Comes after the preferences and entries are written, since it creates the weight model
        // that reads them.
        QQuickWindow *window = showInfoPage();
        QVERIFY(window);
        QQuickItem *root = window->contentItem();
        QCOMPARE(shownText(findItem(root, QStringLiteral("goalWeightText"))), goalText);
        QCOMPARE(shownText(findItem(root, QStringLiteral("currentWeightText"))), currentText);
        QCOMPARE(shownText(findItem(root, QStringLiteral("bmiValueText"))), bmiText);
        QCOMPARE(capsuleLabel(findItem(root, QStringLiteral("bmiCategoryCapsule"))), category);
        QQuickItem *block = findItem(root, QStringLiteral("goalProgressBlock"));
        QVERIFY(block);
        // The block exists even without a progress figure and is only hidden. isVisible also
        // depends on the parents, so this check needs the page itself to be showing.
        QCOMPARE(block->isVisible(), !progressText.isEmpty());
        if (!progressText.isEmpty())
            QCOMPARE(shownText(findItem(block, QStringLiteral("goalProgressText"))), progressText);
    }

    // The card's question mark opens the BMI page with the card's value; the page writes
    // it with one decimal and names its category.
    void bmiPageShowsTheCardsValue()
    {
        // 70 / 1.75² = 22.86, which the card shows as 22.9. No entry is logged, as the BMI needs
        // only the preferences.
        m_prefs->preferences.setMeasurementTypeText(QStringLiteral("metric"));
        m_prefs->preferences.setWeight(70);
        m_prefs->preferences.setHeight(175);
        QQuickWindow *window = showInfoPage();
        QVERIFY(window);
        QQuickItem *button = findItem(window->contentItem(), QStringLiteral("bmiInfoButton"));
        QVERIFY(button);
        // The button's own coordinates start at its corner, but the click takes a position in the
        // window, so the centre is mapped to the scene first.
        const QPointF centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2));
        QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
        QCOMPARE(m_path->count(), 1);
        // Gives null if the page on the path is of another kind, which the next check catches.
        const auto *link = m_path->path().first().get<BMIPageLink>();
        QVERIFY(link);
        // The link carries the value already rounded: the comparison of doubles allows only a tiny
        // relative difference, so 22.857 would fail.
        QCOMPARE(link->bmiValue, 22.9);

        // Shows the BMI page by itself with the value from the link. This replaces the first
        // window, so window and button must not be used from here on.
        QQuickWindow *page = show(R"(
            import QtQuick
            import QtQuick.Window
            import Brivo.Progress
            Window {
                id: window
                width: 390; height: 844; visible: true
                required property real value
                BMI { anchors.fill: parent; bmiValue: window.value; pathModel: null }
            })",
            { { "value", link->bmiValue } });
        QVERIFY(page);
        QCOMPARE(
            shownText(findItem(page->contentItem(), QStringLiteral("bmiValueText"))), QStringLiteral("22.9"));
        QCOMPARE(capsuleLabel(findItem(page->contentItem(), QStringLiteral("bmiCategoryCapsule"))),
            QStringLiteral("Healthy"));
    }
};

// Windows and mouse events need a GUI application, so the guiless main would not do here.
QTEST_MAIN(TestProgressFigures)
#include "tst_progressfigures.moc"
