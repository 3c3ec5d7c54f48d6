#include "MainWindowFixture.h"
#include "activity/ActivityRoutes.h"
#include "progress/DefaultWeightLogsViewModel.h"
#include "progress/ProgressRoutes.h"
#include "services/Preferences.h"
#include "store/ExerciseActions.h"
#include "store/Persistence.h"
#include "store/WeightLogActions.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTest>

#include <functional>
#include <tuple>

// Small things a user sees in the real window, in the smallest and a large window: the
// burned badge stays beside the calorie ring, the add-widget steps' texts stay beside
// their pictures, a workout's time reads without seconds, the BMI page's source link says
// when no browser took it, a double-click into the workout minutes keeps the field, and the
// weight chart draws two to four gridlines that read apart, whatever the weigh-ins' spread.
class TestMainViewSmall : public QObject, protected MainWindowFixture
{
    Q_OBJECT

    Exercise storeRun(qint64 minutes, double weight, QTime at = QTime(8, 5, 9))
    {
        Exercise run;
        run.id = QUuid::createUuid();
        run.type = ExerciseType::running;
        run.duration = minutes;
        run.intensity = 1;
        run.met = 23;
        run.weight = weight;
        run.date = QDateTime(Clock::today(), at);
        run.source = Exercise::DataSource::native;
        ExerciseActions::addExercise(m_context->store(), run);
        return run;
    }
    // Sends one mouse event as the window system would, at a time of our choosing.
    void sendMouse(QEvent::Type type, QPointF at, ulong time)
    {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, m_window->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        event.setTimestamp(time);
        QCoreApplication::sendEvent(m_window, &event);
    }
    void resizeTo(QSize size)
    {
        m_window->resize(size);
        QTRY_COMPARE(m_window->size(), size);
    }
    static void sizes()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("smallest window") << QSize(360, 640);
        QTest::newRow("large window") << QSize(1100, 900);
    }

private slots:
    void init()
    {
        QLocale::setDefault(QLocale::c()); // a desktop without a language set
        openMainWindow(true);
    }
    void cleanup()
    {
        closeMainWindow();
        QLocale::setDefault(QLocale::system());
    }

    void burnedBadgeStaysBesideTheRing_data() { sizes(); }
    void burnedBadgeStaysBesideTheRing()
    {
        QFETCH(QSize, size);
        resizeTo(size);
        m_context->preferences().setIsBurnedCalories(true);
        storeRun(200, 150); // 12,075 kilocalories: wider than any day is likely to show
        QQuickItem *badge = nullptr;
        QTRY_VERIFY((badge = child("burnedBadge")) && badge->opacity() == 1.0);
        QQuickItem *text = child("burnedText");
        QTRY_COMPARE(text->property("text").toString(), QStringLiteral("+12075"));
        QQuickItem *ring = child("calorieRing");
        QVERIFY(ring);
        QTRY_VERIFY2(sceneRect(badge).right() <= sceneRect(ring).left(),
            qPrintable(QStringLiteral("badge ends at %1, ring starts at %2")
                           .arg(sceneRect(badge).right())
                           .arg(sceneRect(ring).left())));
        // The figure is drawn whole inside the badge, smaller where it must be.
        QVERIFY(text->property("contentWidth").toReal() <= text->width() + 0.5);
        QVERIFY(sceneRect(text).right() <= sceneRect(badge).right());
    }

    // A day's burned calories read whole at every size: where the label leaves no room
    // beside it (360 wide) the badge stands under the label, its figure at full size,
    // never shrunk to a smudge.
    void burnedBadgeReadsWhole_data() { sizes(); }
    void burnedBadgeReadsWhole()
    {
        QFETCH(QSize, size);
        resizeTo(size);
        m_context->preferences().setIsBurnedCalories(true);
        storeRun(48, 107); // 2,067 kilocalories
        QQuickItem *badge = nullptr;
        QTRY_VERIFY((badge = child("burnedBadge")) && badge->opacity() == 1.0);
        QQuickItem *text = child("burnedText");
        QTRY_COMPARE(text->property("text").toString(), QStringLiteral("+2067"));
        const qreal full = QFontMetricsF(text->property("font").value<QFont>()).horizontalAdvance("+2067");
        QTRY_VERIFY2(text->property("contentWidth").toReal() >= full * 0.95,
            qPrintable(QStringLiteral("drawn %1 px wide, %2 at full size")
                           .arg(text->property("contentWidth").toReal())
                           .arg(full)));
        QVERIFY(sceneRect(text).left() + text->property("contentWidth").toReal() <= sceneRect(badge).right());
        QQuickItem *ring = child("calorieRing");
        QVERIFY(sceneRect(badge).right() <= sceneRect(ring).left());
        QVERIFY(sceneRect(ring->parentItem()).contains(sceneRect(badge))); // inside the card
    }

    void widgetStepsTextBesidePictures_data() { sizes(); }
    void widgetStepsTextBesidePictures()
    {
        QFETCH(QSize, size);
        resizeTo(size);
        viewModel()->setTab(2);
        QQuickItem *howToAdd = nullptr;
        QTRY_VERIFY((howToAdd = child("howToAddButton")));
        // In the smallest window the button may lie below the fold: the keyboard brings it
        // into view and presses it, as a user reaching it by Tab does.
        howToAdd->forceActiveFocus(Qt::TabFocusReason);
        QTRY_VERIFY(howToAdd->hasActiveFocus());
        QTest::keyClick(m_window, Qt::Key_Space);
        QQuickItem *pager = nullptr;
        QTRY_VERIFY((pager = child("widgetPager")) && pager->isVisible());
        for (int step = 0; step < 3; ++step) {
            pager->forceActiveFocus();
            if (step > 0)
                QTest::keyClick(m_window, Qt::Key_Right);
            QTRY_COMPARE(pager->property("currentIndex").toInt(), step);
            QQuickItem *page = nullptr;
            QTRY_VERIFY(QMetaObject::invokeMethod(
                            pager, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, page), Q_ARG(int, step))
                && page);
            QQuickItem *detail = itemNamed(page, QStringLiteral("stepDetail"));
            QQuickItem *picture = itemNamed(page, QStringLiteral("stepPicture"));
            QVERIFY(detail && picture);
            QTRY_COMPARE(picture->property("status").toInt(), 1); // Image.Ready
            QQuickItem *card = picture->parentItem();
            // The picture's drawing fills its right 167 of 343 points.
            const QRectF drawn = sceneRect(picture).adjusted(picture->width() * 176 / 343, 0, 0, 0);
            QVERIFY2(
                sceneRect(detail).right() <= drawn.left(), qPrintable(detail->property("text").toString()));
            QVERIFY(sceneRect(detail).bottom() <= sceneRect(card).bottom());
            QVERIFY(detail->property("contentHeight").toReal() <= detail->height() + 0.5);
        }
    }

    // A workout logged at 08:05:09 reads 08:05 in its row.
    void workoutTimeHasNoSeconds()
    {
        storeRun(30, 70);
        QQuickItem *row = nullptr;
        QTRY_VERIFY((row = child("exerciseRow")));
        QCOMPARE(row->property("timeText").toString(), QStringLiteral("08:05"));
    }

    void bmiSourceSaysWhenNoBrowserOpens_data()
    {
        QTest::addColumn<bool>("keyboard");
        QTest::newRow("mouse") << false;
        QTest::newRow("keyboard") << true;
    }
    void bmiSourceSaysWhenNoBrowserOpens()
    {
        QFETCH(bool, keyboard);
        path()->append(BMIPageLink { 22.5 });
        QTRY_COMPARE(depth(), 2);
        QQuickItem *source = itemNamed(topPage(), QStringLiteral("sourceLink"));
        QVERIFY(source);
        QQuickItem *notice = itemNamed(topPage(), QStringLiteral("sourceNotice"));
        QVERIFY(notice);
        QVERIFY(!notice->isVisible());
        if (keyboard) {
            source->forceActiveFocus(Qt::TabFocusReason);
            QTest::keyClick(m_window, Qt::Key_Return);
        } else {
            // The link may lie below the fold of a small window: scrolled to, then clicked.
            QQuickItem *scroller = source->parentItem();
            while (scroller && !scroller->inherits("QQuickFlickable"))
                scroller = scroller->parentItem();
            QVERIFY(scroller);
            scroller->setProperty(
                "contentY", qMax(0.0, scroller->property("contentHeight").toReal() - scroller->height()));
            QTRY_VERIFY(reachable(source));
            clickAt(source);
        }
        // Offscreen no browser ever opens: the page says so where the link is.
        QTRY_VERIFY(notice->isVisible());
        QCOMPARE(accessibleName(notice), QStringLiteral("Source: no browser could open the page."));
        QVERIFY(sceneRect(notice).bottom() <= m_window->height());
    }

    // The weight chart on the Analytics tab, as drawn: two to four gridline labels, each
    // once, in the unit shown, beside the plot; the line between them.
    void weightChartGridlines_data()
    {
        QTest::addColumn<qint64>("low");
        QTest::addColumn<qint64>("high");
        QTest::addColumn<bool>("enteredMetric");
        QTest::addColumn<bool>("metric");
        QTest::addColumn<QSize>("size");
        const std::tuple<const char *, qint64, qint64, bool> weighIns[]
            = { { "54 and 136 kg", 54, 136, true }, { "70 and 71 kg", 70, 71, true },
                  { "150 and 300 lb", 150, 300, false }, { "208 and 210 lb", 208, 210, false } };
        for (const auto &[name, low, high, enteredMetric] : weighIns) {
            for (const bool metric : { true, false }) {
                QTest::addRow("%s shown in %s, smallest window", name, metric ? "kg" : "lb")
                    << low << high << enteredMetric << metric << QSize(360, 640);
            }
            QTest::addRow("%s, large window", name)
                << low << high << enteredMetric << enteredMetric << QSize(1100, 900);
        }
    }
    void weightChartGridlines()
    {
        QFETCH(qint64, low);
        QFETCH(qint64, high);
        QFETCH(bool, enteredMetric);
        QFETCH(bool, metric);
        QFETCH(QSize, size);
        resizeTo(size);
        m_context->preferences().setMeasurementType(
            metric ? MeasurementType::metric : MeasurementType::imperial);
        const MeasurementType entered = enteredMetric ? MeasurementType::metric : MeasurementType::imperial;
        const QDateTime now = Clock::current().now();
        QVERIFY(!WeightLogActions::insert(
            m_context->store(), WeightLog { QUuid::createUuid(), now.addDays(-10), low, entered }));
        QVERIFY(!WeightLogActions::insert(
            m_context->store(), WeightLog { QUuid::createUuid(), now.addDays(-2), high, entered }));
        m_context->weightLogs()->performFetch();
        viewModel()->setTab(1);
        QQuickItem *plot = nullptr;
        QTRY_VERIFY((plot = child("weightPlot")) && plot->isVisible() && plot->height() > 0);
        QVERIFY(waitForRest());

        const QString unit = metric ? QStringLiteral(" kg") : QStringLiteral(" lbs");
        const QRectF plotRect = sceneRect(plot);
        QStringList labels;
        const std::function<void(QQuickItem *)> collect = [&](QQuickItem *item) {
            if (!item->isVisible())
                return;
            if (item->inherits("QQuickText")) {
                const QString text = item->property("text").toString();
                if (text.endsWith(unit)) {
                    labels << text;
                    // Beside the plot, at the height of its gridline.
                    const QPointF middle = sceneRect(item).center();
                    QVERIFY2(middle.y() >= plotRect.top() - 1 && middle.y() <= plotRect.bottom() + 1,
                        qPrintable(text));
                    QVERIFY2(middle.x() < plotRect.left(), qPrintable(text));
                }
            }
            for (QQuickItem *child : item->childItems())
                collect(child);
        };
        collect(plot);
        const QString seen = labels.join(QStringLiteral(" | "));
        QVERIFY2(labels.size() >= 2 && labels.size() <= 4, qPrintable(seen));
        QStringList once = labels;
        once.removeDuplicates();
        QVERIFY2(once == labels, qPrintable(seen));
        for (const QString &label : std::as_const(labels)) {
            bool whole = false;
            QLocale().toLongLong(label.chopped(unit.size()), &whole);
            QVERIFY2(whole, qPrintable(label));
        }
        // The line's points, both weigh-ins, lie inside the plot.
        QQuickItem *graph = child("weightGraph");
        QVERIFY(graph);
        auto *model = graph->property("model").value<QObject *>();
        QVERIFY(model);
        QVariantList line;
        QVERIFY(QMetaObject::invokeMethod(model, "polyline", Q_RETURN_ARG(QVariantList, line),
            Q_ARG(double, plot->width()), Q_ARG(double, plot->height())));
        QCOMPARE(line.size(), 2);
        for (const QVariant &point : std::as_const(line))
            QVERIFY2(point.toPointF().y() >= 0 && point.toPointF().y() <= plot->height(),
                qPrintable(QString::number(point.toPointF().y())));
    }

    // The first click of a double-click focuses the minutes field; the intensity section
    // above it stays until the second click has landed on the field too.
    void minutesFieldKeepsADoubleClick()
    {
        resizeTo(QSize(360, 640));
        path()->append(EditExerciseViewLink { storeRun(30, 70) });
        QTRY_COMPARE(depth(), 2);
        QQuickItem *box = itemNamed(topPage(), QStringLiteral("minutesField"));
        QQuickItem *section = itemNamed(topPage(), QStringLiteral("intensitySection"));
        QVERIFY(box && section);
        QQuickItem *field = box->property("field").value<QQuickItem *>();
        QVERIFY(field);
        // Below the fold of the small window: scrolled to first, as a user does.
        QQuickItem *scroller = box->parentItem();
        while (scroller && !scroller->inherits("QQuickFlickable"))
            scroller = scroller->parentItem();
        QVERIFY(scroller);
        scroller->setProperty(
            "contentY", qMax(0.0, scroller->property("contentHeight").toReal() - scroller->height()));
        QTRY_VERIFY(reachable(field));
        const QPointF at = centreOf(field);

        ulong time = 100000;
        sendMouse(QEvent::MouseButtonPress, at, time);
        sendMouse(QEvent::MouseButtonRelease, at, time += 60);
        QTRY_VERIFY(field->hasActiveFocus());
        // Frames pass between the clicks, as they do for a user.
        QSignalSpy frames(m_window, &QQuickWindow::frameSwapped);
        for (int i = 0; i < 2; ++i) {
            m_window->update();
            QTRY_VERIFY(frames.size() > i);
        }
        sendMouse(QEvent::MouseButtonPress, at, time += 150);
        sendMouse(QEvent::MouseButtonDblClick, at, time);
        sendMouse(QEvent::MouseButtonRelease, at, time += 60);
        QVERIFY(field->hasActiveFocus());
        QCOMPARE(field->property("selectedText").toString(), QStringLiteral("30"));
        // Then the section makes room, and the field keeps the keyboard.
        QTRY_VERIFY(!section->isVisible());
        QVERIFY(field->hasActiveFocus());
        typeText(QStringLiteral("45"));
        QCOMPARE(field->property("text").toString(), QStringLiteral("45"));
    }
};

QTEST_MAIN(TestMainViewSmall)
#include "tst_mainviewsmall.moc"
