#include "MainWindowFixture.h"
#include "TestSupport.h"
#include "model/Food.h"
#include "model/WalkingCalories.h"
#include "platform/HealthStore.h"
#include "platform/Numbers.h"
#include "services/Preferences.h"
#include "store/Entities.h"
#include "store/FoodActionsCoreData.h"
#include "store/Persistence.h"
#include "widget/WidgetDataLoader.h"

#include <QAccessible>
#include <QFile>
#include <QQuickItem>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include <algorithm>
#include <limits>

// Figures as large as a file can hold (a workout or steps another program wrote into the
// health file, a food of absurdly many servings) are drawn as the largest whole figure they
// stand for, never as one that wrapped around or fell to 0, and the home page shows the same
// calories left as the widget for the same files.
class TestHugeHealthFigures : public QObject, protected MainWindowFixture
{
    Q_OBJECT

    // The widget's files, read on the day the app sees.
    static WidgetSources widgetSourcesNow()
    {
        WidgetSources sources = WidgetSources::defaults();
        sources.clock = &Clock::current();
        return sources;
    }

    static constexpr qint64 kGoal = 2000;
    static constexpr qint64 kTop = std::numeric_limits<qint64>::max();

    static QDateTime todayAt(int hour) { return QDateTime(Clock::today(), QTime(hour, 0)); }
    // The health file as another program leaves it: one step that permits the data, the
    // workouts, and a step sample of `steps` written straight into its table (the store's
    // own writer takes whole counts only).
    static void writeHealthFile(const QList<double> &workouts, double steps)
    {
        removeHealthFile();
        {
            HealthStore health(HealthStore::defaultFilePath());
            health.setAuthorizationStatus(HealthStore::AuthorizationStatus::sharingAuthorized);
            QVERIFY(health.recordSteps(todayAt(5), todayAt(6), 1));
            for (const double energy : workouts)
                QVERIFY(health.recordWorkout(
                    { QUuid::createUuid(), QStringLiteral("rowing"), todayAt(7), todayAt(8), energy }));
        }
        if (steps <= 0)
            return;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("writer"));
            db.setDatabaseName(HealthStore::defaultFilePath());
            QVERIFY(db.open());
            QSqlQuery insert(db);
            insert.prepare(QStringLiteral("INSERT INTO quantities VALUES ('B', 'steps', ?, ?, ?)"));
            insert.addBindValue(todayAt(8).toMSecsSinceEpoch());
            insert.addBindValue(todayAt(9).toMSecsSinceEpoch());
            insert.addBindValue(steps);
            QVERIFY(insert.exec());
        }
        QSqlDatabase::removeDatabase(QStringLiteral("writer"));
    }
    // The page's scrolling view around `item`.
    static QQuickItem *scrollerOf(QQuickItem *item)
    {
        for (QQuickItem *up = item ? item->parentItem() : nullptr; up; up = up->parentItem())
            if (up->inherits("QQuickFlickable") && !up->inherits("QQuickListView"))
                return up;
        return nullptr;
    }
    // Scrolls every view around `item` (down the page, across a strip) until it is in view.
    static void bringIntoView(QQuickItem *item)
    {
        for (QQuickItem *up = item->parentItem(); up; up = up->parentItem()) {
            if (!up->inherits("QQuickFlickable"))
                continue;
            QQuickItem *content = up->property("contentItem").value<QQuickItem *>();
            const QRectF rect = item->mapRectToItem(content, QRectF(0, 0, item->width(), item->height()));
            const qreal endX = up->property("contentWidth").toReal() - up->width();
            const qreal endY = up->property("contentHeight").toReal() - up->height();
            if (endX > 0)
                up->setProperty("contentX", std::clamp(rect.left() - 20, qreal(0), endX));
            if (endY > 0)
                up->setProperty("contentY", std::clamp(rect.top() - 120, qreal(0), endY));
        }
    }
    static QString shownOn(QQuickItem *item)
    {
        return item && item->isVisible() && item->opacity() > 0 ? item->property("text").toString()
                                                                : QString();
    }
    // The columns of a grab, between `left` and `right` (scene points), in which the band
    // of `item`'s height holds ink: a pixel much darker than the white and light grey the
    // cards, rings and tracks are drawn in. Null when none is.
    static QPair<qreal, qreal> inkAcross(const QImage &frame, QQuickItem *item, qreal left, qreal right)
    {
        const qreal ratio = frame.devicePixelRatio();
        const QRectF band = sceneRect(item);
        qreal first = -1, last = -1;
        for (int x = qCeil(left * ratio); x < qFloor(right * ratio); ++x) {
            for (int y = qCeil(band.top() * ratio); y < qFloor(band.bottom() * ratio); ++y) {
                if (frame.valid(x, y) && qGray(frame.pixel(x, y)) < 140) {
                    if (first < 0)
                        first = x / ratio;
                    last = (x + 1) / ratio;
                    break;
                }
            }
        }
        return { first, last };
    }
    // Whether the figure `name` under `place` is drawn inside `inside` (scene points): its
    // ink, looked for from `left` to `right`, lies within, and the figure is cut with an
    // ellipsis where it does not fit whole.
    static QString fitFault(const QImage &frame, QQuickItem *place, const char *name, const QRectF &inside,
        qreal left, qreal right)
    {
        QQuickItem *figure = itemNamed(place, QLatin1String(name));
        if (!figure || !figure->isVisible())
            return QStringLiteral("%1: not shown").arg(QLatin1String(name));
        const auto [first, last] = inkAcross(frame, figure, left, right);
        if (first < 0)
            return QStringLiteral("%1: nothing drawn").arg(QLatin1String(name));
        if (first < inside.left() - 0.5 || last > inside.right() + 0.5)
            return QStringLiteral("%1: drawn from %2 to %3, outside %4 to %5")
                .arg(QLatin1String(name))
                .arg(first)
                .arg(last)
                .arg(inside.left())
                .arg(inside.right());
        // Where the text itself lies, drawn or cut off by a card that clips it.
        const QRectF box = sceneRect(figure);
        const qreal painted = figure->property("paintedWidth").toReal();
        const bool centred = figure->property("horizontalAlignment").toInt() == Qt::AlignHCenter;
        const qreal from = centred ? box.center().x() - painted / 2 : box.left();
        if (from < inside.left() - 0.5 || from + painted > inside.right() + 0.5)
            return QStringLiteral("%1: its text runs from %2 to %3, outside %4 to %5")
                .arg(QLatin1String(name))
                .arg(from)
                .arg(from + painted)
                .arg(inside.left())
                .arg(inside.right());
        return {};
    }

private slots:
    void cleanup()
    {
        closeMainWindow();
        removeHealthFile();
    }

    // 170 cm and 88 kg, a goal of 2000 and the burned calories added. `card` is the home
    // card's figure, `badge` its burned badge, `row` what the exercise or food row says,
    // `ring` the figure of the calories ring in Settings' widget preview.
    void hugeFiguresAreDrawnClamped_data()
    {
        QTest::addColumn<QList<double>>("workouts");
        QTest::addColumn<double>("steps");
        QTest::addColumn<double>("servings"); // of a 100-kcal food; 0 for none
        QTest::addColumn<QString>("card");
        QTest::addColumn<bool>("over");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("ring");
        const QString top = QString::number(kTop);
        QTest::newRow("a workout of 1e308 kcal")
            << QList<double> { 1e308 } << 0.0 << 0.0 << top << false << "+" + top << top + " calories" << top;
        QTest::newRow("a workout of 9.3e18 kcal") << QList<double> { 9.3e18 } << 0.0 << 0.0 << top << false
                                                  << "+" + top << top + " calories" << top;
        // The steps count as the largest whole number; 2000 plus their walking calories is
        // exact on the card, and on the ring, to the last digit.
        const qint64 walking = WalkingCalories::fromSteps(kTop, MeasurementType::metric, 88, 170);
        QTest::newRow("9.3e18 steps")
            << QList<double> {} << 9.3e18 << 0.0 << QString::number(kGoal + walking) << false
            << QStringLiteral("+%1").arg(walking) << QString() << QString::number(kGoal + walking);
        // The food's calories are the largest figure; the day is that much less 2000 over.
        // 1.8e308 is past the largest double: endless servings.
        QTest::newRow("a food of 1.8e308 servings")
            << QList<double> {} << 0.0 << std::numeric_limits<double>::infinity()
            << QString::number(kTop - kGoal) << true << QString() << top + " calories"
            << QString::number(kTop - kGoal);
    }
    void hugeFiguresAreDrawnClamped()
    {
        QFETCH(QList<double>, workouts);
        QFETCH(double, steps);
        QFETCH(double, servings);
        QFETCH(QString, card);
        QFETCH(bool, over);
        QFETCH(QString, badge);
        QFETCH(QString, row);
        QFETCH(QString, ring);
        writeHealthFile(workouts, steps);
        openMainWindow(false, false, [servings](AppContext &context) {
            Preferences &p = context.preferences();
            p.removeValues({ QStringLiteral("unitsGiven") });
            p.setMeasurementType(MeasurementType::metric);
            p.setHeight(170);
            p.setWeight(88);
            p.setCalorieGoal(kGoal);
            p.setIsBurnedCalories(true);
            if (servings > 0) {
                Food food = mealNow(QStringLiteral("Rice"), 100);
                food.date = todayAt(12);
                food.quantity = servings;
                FoodActionsCoreData::addFood(context.store(), food);
            }
        });

        QTRY_COMPARE(shownOn(child("caloriesFigure")), card);
        QCOMPARE(shownTexts(child("labelRow")).contains(QStringLiteral(" over")), over);
        QQuickItem *badgeItem = child("burnedBadge");
        QVERIFY(badgeItem);
        QCOMPARE(
            badgeItem->isVisible() && badgeItem->opacity() > 0 ? shownOn(child("burnedText")) : QString(),
            badge);
        if (!row.isEmpty()) {
            QQuickItem *rowItem = nullptr;
            QTRY_VERIFY((rowItem = child(servings > 0 ? "foodRow" : "exerciseRow")));
            QTRY_VERIFY2(
                shownTexts(rowItem).contains(row), qPrintable(shownTexts(rowItem).join(QLatin1Char('|'))));
        }

        // The widget, reading the same files, gives the same calories left.
        const qint64 widgetLeft = WidgetDataLoader(widgetSourcesNow()).loadGeneralInfo().figures.caloriesLeft;
        QCOMPARE(QString::number(Numbers::magnitude(widgetLeft)), card);
        QCOMPARE(widgetLeft < 0, over);

        clickSettled(child("tabSettings"));
        QQuickItem *preview = nullptr;
        QTRY_VERIFY((preview = child("smallWidgetPreview")) && preview->isVisible());
        QTRY_COMPARE(shownOn(itemNamed(preview, QStringLiteral("caloriesNumber"))), ring);
        QCOMPARE(shownOn(itemNamed(child("mediumWidgetPreview"), QStringLiteral("caloriesNumber"))), ring);
        // A reader hears the figure the previews draw, to the last digit.
        for (const char *name : { "smallWidgetPreview", "mediumWidgetPreview" }) {
            QAccessibleInterface *heard = QAccessible::queryAccessibleInterface(child(name));
            QVERIFY(heard);
            const QString said = heard->text(QAccessible::Name);
            QVERIFY2(said.endsWith(QStringLiteral(": %1 calories %2").arg(ring, over ? "over" : "left")),
                qPrintable(said));
        }
    }

    // A figure as long as the largest whole number is set smaller or cut with an ellipsis
    // where it is drawn, in a grab of the window: on the home card it stays left of the
    // ring, in the exercise row and the burned card inside their cards, in both of Settings'
    // widget previews inside the ring (and clear of the nutrient rows beside it).
    void hugeFiguresFitTheirPlace_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("360 x 640") << QSize(360, 640);
        QTest::newRow("1200 x 950") << QSize(1200, 950);
    }
    void hugeFiguresFitTheirPlace()
    {
        QFETCH(QSize, size);
        writeHealthFile({ 1e308 }, 4200);
        openMainWindow(false, false, [](AppContext &context) {
            Preferences &p = context.preferences();
            p.setCalorieGoal(kGoal);
            p.setIsBurnedCalories(true);
            p.setIsDismissedBurnedPopup(true);
            // The foods another test left in the store's file go: the day is the workout's.
            for (const auto &food :
                context.store().viewContext().fetch<FoodEntity>(FoodEntity::fetchRequest()))
                if (food->id)
                    FoodActionsCoreData::deleteFood(context.store(), *food->id);
        });
        m_window->resize(size);
        const QString top = QString::number(kTop);
        QTRY_COMPARE(shownOn(child("caloriesFigure")), top);
        QStringList faults;

        // Home: the card's figure left of its ring, the exercise row's calories in the row.
        QQuickItem *card = child("caloriesFigure")->parentItem()->parentItem();
        QQuickItem *ring = itemNamed(card, QStringLiteral("calorieRing"));
        QQuickItem *row = nullptr;
        QTRY_VERIFY((row = child("exerciseRow")) && row->isVisible());
        QQuickItem *scroller = scrollerOf(row);
        QVERIFY(scroller);
        const qreal rowAt
            = scroller->mapFromItem(row, QPointF(0, 0)).y() + scroller->property("contentY").toReal() - 200;
        const qreal end = scroller->property("contentHeight").toReal() - scroller->height();
        scroller->setProperty("contentY", std::clamp(rowAt, qreal(0), std::max(qreal(0), end)));
        QTRY_VERIFY(reachable(row) && reachable(ring));
        QImage frame = m_window->grabWindow();
        const QRectF cardRect = sceneRect(card);
        faults << fitFault(frame, card, "caloriesFigure",
            QRectF(cardRect.left(), 0, sceneRect(ring).left() - cardRect.left(), 1), cardRect.left() + 1,
            sceneRect(ring).left() + 8);
        const QRectF rowRect = sceneRect(row);
        faults << fitFault(frame, row, "rowCalories", rowRect, rowRect.left() + 1, m_window->width());

        // The burned card, on the summary's second page.
        QObject *home = scroller;
        while (home && !home->property("currentPage").isValid())
            home = home->parent();
        QVERIFY(home);
        home->setProperty("currentPage", 1);
        QQuickItem *burned = nullptr;
        QTRY_VERIFY((burned = child("burnedCard")) && reachable(burned));
        QTRY_COMPARE(shownOn(itemNamed(burned, QStringLiteral("burnedTotal"))), top);
        frame = m_window->grabWindow();
        faults << fitFault(
            frame, burned, "burnedTotal", sceneRect(burned), sceneRect(burned).left() + 1, m_window->width());

        // Settings' previews: the figure inside its ring.
        clickSettled(child("tabSettings"));
        for (const char *name : { "smallWidgetPreview", "mediumWidgetPreview" }) {
            QQuickItem *preview = nullptr;
            QTRY_VERIFY((preview = child(name)) && preview->isVisible());
            QQuickItem *number = itemNamed(preview, QStringLiteral("caloriesNumber"));
            QTRY_COMPARE(shownOn(number), top);
            bringIntoView(preview);
            QTRY_VERIFY(reachable(number));
            QQuickItem *previewRing = number->parentItem()->parentItem();
            const QRectF ringRect = sceneRect(previewRing);
            frame = m_window->grabWindow();
            faults << fitFault(frame, preview, "caloriesNumber", ringRect.adjusted(7, 0, -7, 0),
                sceneRect(preview).left() + 2, ringRect.right() + 10);
        }
        faults.removeAll(QString());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestHugeHealthFigures)
#include "tst_hugehealthfigures.moc"
