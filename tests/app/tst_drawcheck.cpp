/*
 * Puts small QML scenes in a 300 by 300 window and compares what DrawCheck::problems() reports
 * with what each scene should give. The data function supplies rows of a scene and a piece of the
 * expected message, and Qt Test runs the test function once for each row. Every run builds its own
 * engine and window, so nothing carries over between rows. Several scenes come as near twins, one
 * reported and one not, which pins down where a rule starts to apply.
 */
#include "app/DrawCheck.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTest>

// The page tour's look at what is drawn: it must name texts drawn without a size or
// outside the window and controls that something smaller than the window covers, and
// leave alone what is scrolled away or lies under a layer over the whole window.
class TestDrawCheck : public QObject
{
    Q_OBJECT

private slots:
    // Positions in the scenes are chosen against the 300 by 300 window the test function wraps
    // around them; changing that size changes what the rows mean.
    void findsWhatIsDrawnWrong_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("problem"); // a part of the one finding; empty: none
        QTest::newRow("a text in view") << R"(Text { x: 10; y: 10; text: "Male" })"
                                        << "";
        // The explicit width of 0 overrides the text's implicit width, so the item is visible and
        // has words but no room to draw them.
        QTest::newRow("a text squeezed to nothing")
            << R"(Text { width: 0; wrapMode: Text.WordWrap; elide: Text.ElideRight; text: "Male" })"
            << "the text \"Male\"";
        // Only 20 of the window's 300 pixels are left from x 280, so the word runs past the edge.
        QTest::newRow("a text past the right edge") << R"(Text { x: 280; text: "Settings" })"
                                                    << "lies outside the window";
        // At y 600 the text is below both the 100 pixel view and the window, yet it is no finding:
        // the content is 1000 high, so scrolling can bring it into view.
        QTest::newRow("a text scrolled out of its view") << R"(
            Flickable { width: 300; height: 100; clip: true; contentHeight: 1000
                Text { y: 600; text: "Below the fold" } })"
                                                         << "";
        QTest::newRow("a button in the open") << R"(
            Button { x: 10; y: 10; text: "Done" })"
                                              << "";
        // The bar spans y 240 to 300 and the button starts at 250, so the button's centre is under
        // it.
        QTest::newRow("a button under a bar") << R"(
            Item { anchors.fill: parent
                Button { x: 10; y: 250; text: "Done" }
                Rectangle { y: 240; width: 300; height: 60; color: "white" } })"
                                              << "the control \"Done\"";
        // A finding names the control by what a reader says, its type, object name and
        // file, and what covers it the same way.
        QTest::newRow("a named button under a named bar") << R"(
            Item { anchors.fill: parent
                Button { objectName: "doneButton"; x: 10; y: 250; text: "Done" }
                Rectangle { objectName: "footBar"; y: 240; width: 300; height: 60; color: "white" } })"
                                                          << "the control \"Done\" (Button \"doneButton\" in "
                                                             "Probe.qml) is covered at its centre by "
                                                             "QQuickRectangle \"footBar\" in Probe.qml";
        // The same fault as the unnamed text at x 280, here to fix the wording: the object name
        // follows the type in quotes, then the file.
        QTest::newRow("a text past the edge, named")
            << R"(Text { objectName: "heading"; x: 280; text: "Settings" })"
            << "the text \"Settings\" (QQuickText \"heading\" in "
               "Probe.qml) lies outside the window";
        // The button spans x 200 to 260, so its centre at 230 is under the area that starts at
        // 220, although its left third is free. A MouseArea draws nothing but still counts as a
        // cover.
        QTest::newRow("a button under a log button") << R"(
            Item { anchors.fill: parent
                Button { x: 200; y: 250; width: 60; text: "Settings" }
                MouseArea { x: 220; y: 240; width: 60; height: 60 } })"
                                                     << "covered at its centre by QQuickMouseArea";
        // Content of 600 in a view of 300 can scroll by 300, enough to lift the button from y 250
        // to well above the bar at 240.
        QTest::newRow("a button the view can scroll clear of a bar") << R"(
            Item { anchors.fill: parent
                Flickable { anchors.fill: parent; contentHeight: 600
                    Button { x: 10; y: 250; text: "Done" } }
                Rectangle { y: 240; width: 300; height: 60; color: "white" } })"
                                                                     << "";
        // Here the content can scroll by only 310 - 300 = 10, which brings the button's top from
        // 250 to 240, still level with the top of the bar.
        QTest::newRow("a button the view cannot scroll clear of a bar") << R"(
            Item { anchors.fill: parent
                Flickable { anchors.fill: parent; contentHeight: 310
                    Button { x: 10; y: 250; text: "Done" } }
                Rectangle { y: 240; width: 300; height: 60; color: "white" } })"
                                                                        << "the control \"Done\"";
        // The backdrop covers the button's centre as the bar does, but it is as large as the
        // window, so the button counts as deliberately behind it.
        QTest::newRow("a button under a popup's backdrop") << R"(
            Item { anchors.fill: parent
                Button { x: 10; y: 10; text: "Done" }
                Rectangle { anchors.fill: parent; color: "#80000000"; MouseArea { anchors.fill: parent } } })"
                                                           << "";
        // One bar of height 0 is fine as long as another has height; here the second is 60.
        QTest::newRow("a chart with its figure and a bar") << R"(
            Row { y: 10; width: 100; height: 100; property real chartTotal: 9100
                Rectangle { objectName: "chartBar"; width: 10; height: 0 }
                Rectangle { objectName: "chartBar"; width: 10; height: 60 } })"
                                                           << "";
        QTest::newRow("a chart with a figure and every bar flat") << R"(
            Row { y: 10; width: 100; height: 100; property real chartTotal: 9100
                Repeater { model: 7; Rectangle { objectName: "chartBar"; width: 10; height: 0 } } })"
                                                                  << "draws every bar flat";
        // The same flat bars as in the row before, but with a total of 0 flat is the right
        // picture.
        QTest::newRow("a chart with nothing to show") << R"(
            Row { y: 10; width: 100; height: 100; property real chartTotal: 0
                Repeater { model: 7; Rectangle { objectName: "chartBar"; width: 10; height: 0 } } })"
                                                      << "";
        QTest::newRow("a text over a button hides nothing") << R"(
            Item { anchors.fill: parent
                Button { x: 10; y: 10; width: 100; text: "Done" }
                Text { x: 10; y: 10; width: 100; text: "label" } })"
                                                            << "";
    }

    void findsWhatIsDrawnWrong()
    {
        QFETCH(QString, content);
        QFETCH(QString, problem);
        QQmlEngine engine;
        QQmlComponent component(&engine);
        // The scene takes the place of %1 inside the Window. The URL supplies the name Probe.qml
        // that the expected messages contain.
        component.setData(QStringLiteral("import QtQuick\nimport QtQuick.Controls.Basic\n"
                                         "Window { width: 300; height: 300; visible: true\n%1\n}")
                              .arg(content)
                              .toUtf8(),
            QUrl(QStringLiteral("qrc:/probe/Probe.qml")));
        // create() hands ownership to the caller. The root is declared after the engine and the
        // component, so it is destroyed before them.
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        auto *window = qobject_cast<QQuickWindow *>(root.get());
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window, Deadline::ms(5000)));
        const QStringList found = DrawCheck::problems(window);
        // An empty string is contained in every string, so rows that expect no finding need a
        // branch of their own.
        if (problem.isEmpty()) {
            QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
        } else {
            // Exactly one finding is allowed, so a fault reported twice fails too. A failed
            // comparison returns here, which keeps constFirst() from running on an empty list.
            QCOMPARE(found.size(), 1);
            QVERIFY2(found.constFirst().contains(problem), qPrintable(found.constFirst()));
        }
    }
};

QTEST_MAIN(TestDrawCheck)
#include "tst_drawcheck.moc"
