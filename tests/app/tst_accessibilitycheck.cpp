/*
 * Data-driven tests load small QML fixtures into one shared window and compare what
 * AccessibilityCheck reports with the object names each row expects. A row's QML goes through
 * build(), which hands back the root item, and compareFindings() matches the report entry by
 * entry. One test walks the items from that root; the other shows the window, waits until it is
 * exposed and reads it twice. Window and engine last for the whole run, while a fixture lives for
 * one row.
 */
#include "app/AccessibilityCheck.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

// The walk that fails the page check on a control a screen reader could not name, and
// the reads of what a screen reader gets through Qt's accessibility interfaces.
class TestAccessibilityCheck : public QObject
{
    Q_OBJECT

    QQuickWindow m_window;
    QQmlEngine m_engine;
    // Declared after the engine so that it is destroyed first: a QML object must not outlive the
    // engine that made it.
    std::unique_ptr<QObject> m_fixture;

    // The fixture's root item, in the window.
    QQuickItem *build(const QByteArray &qml)
    {
        QQmlComponent component(&m_engine);
        component.setData(qml, QUrl(QStringLiteral("qrc:/Fixture.qml")));
        // create() gives the caller ownership, so the fixture outlives the local component; QML
        // that does not compile gives null.
        m_fixture.reset(component.create());
        if (!m_fixture)
            qWarning("%s", qPrintable(component.errorString()));
        auto *root = qobject_cast<QQuickItem *>(m_fixture.get());
        // This sets the visual parent only; m_fixture still owns the item, and deleting it takes
        // it out of the window.
        if (root)
            root->setParentItem(m_window.contentItem());
        return root;
    }
    // Each finding names what the table expects, in order.
    static void compareFindings(const QStringList &actual, const QStringList &expected)
    {
        // Equal sizes keep at(i) below in range. A failed check returns from this helper only, so
        // the row is marked failed but its caller carries on.
        QCOMPARE(actual.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i)
            QVERIFY2(actual.at(i).contains(expected.at(i)), qPrintable(actual.at(i)));
    }

private slots:
    // Runs after every row, failed ones too, so no control of one row is left in the window for
    // the next.
    void cleanup() { m_fixture.reset(); }

    void findsUnnamedControls_data()
    {
        QTest::addColumn<QByteArray>("qml");
        QTest::addColumn<QStringList>("found");

        // The Item is left open here, so each row ends with one extra closing brace.
        const QByteArray head = "import QtQuick\nimport QtQuick.Controls\nItem { width: 300; height: 300\n";
        QTest::newRow("button with text") << head + "Button { text: \"Save\" } }" << QStringList {};
        QTest::newRow("icon button without a name")
            << head + "Button { objectName: \"close\"; icon.name: \"x\" } }" << QStringList { "close" };
        QTest::newRow("named by Accessible.name")
            << head + "Button { Accessible.name: \"Close\" } }" << QStringList {};
        QTest::newRow("field without a name")
            << head + "TextField { objectName: \"weight\" } }" << QStringList { "weight" };
        QTest::newRow("field named by its placeholder")
            << head + "TextField { placeholderText: \"Weight\" } }" << QStringList {};
        QTest::newRow("hidden controls are not read")
            << head + "Button { visible: false } Button { opacity: 0 } Button { enabled: false } }"
            << QStringList {};
        // A Rectangle is no control by type; the role alone makes it need a name.
        QTest::newRow("custom item that says it is a button")
            << head + "Rectangle { objectName: \"card\"; Accessible.role: Accessible.Button } }"
            << QStringList { "card" };
        QTest::newRow("inside a hidden parent")
            << head + "Item { visible: false; Button {} } }" << QStringList {};
        QTest::newRow("ignored on purpose")
            << head + "Button { Accessible.ignored: true } }" << QStringList {};
        QTest::newRow("bare click area")
            << head + "Rectangle { MouseArea { objectName: \"tap\"; anchors.fill: parent } } }"
            << QStringList { "tap" };
        // The MouseArea has no name of its own, but the named button around it answers for it,
        // unlike the bare one above.
        QTest::newRow("click area of a named button") << head
                + "Rectangle { Accessible.role: Accessible.Button; Accessible.name: \"Go\"; MouseArea {} } }"
                                                      << QStringList {};
        QTest::newRow("gesture area set aside")
            << head + "MouseArea { Accessible.ignored: true } }" << QStringList {};
        QTest::newRow("plain text is no control") << head + "Text { text: \"Hello\" } }" << QStringList {};
    }

    void findsUnnamedControls()
    {
        QFETCH(QByteArray, qml);
        QFETCH(QStringList, found);
        QQuickItem *root = build(qml);
        // Stops the row before a null root reaches the walk.
        QVERIFY(root);
        compareFindings(AccessibilityCheck::unnamedControls(root), found);
    }

    // The reads through Qt's accessibility interfaces, as a screen reader gets them: a
    // focus stop without a name or a role, and what is read as shown but not drawn.
    void findsWhatAReaderMisreads_data()
    {
        QTest::addColumn<QByteArray>("qml");
        QTest::addColumn<QStringList>("unnamed");
        QTest::addColumn<QStringList>("undrawn");

        const QByteArray head = "import QtQuick\nimport QtQuick.Controls\nColumn { width: 300; height: 300\n";
        QTest::newRow("named controls") << head
                + "Button { text: \"Save\" } TextField { placeholderText: "
                  "\"Weight\" } }" << QStringList {}
                                        << QStringList {};
        QTest::newRow("icon button without a name")
            << head + "Button { objectName: \"close\" } }" << QStringList { "close" } << QStringList {};
        // The name is there, so only the missing role can put "card" in the unnamed list.
        QTest::newRow("a stop with a name but no role") << head
                + "Rectangle { objectName: \"card\"; width: 9; height: 9; activeFocusOnTab: true; "
                  "Accessible.name: \"Card\"; Accessible.focusable: true } }"
                                                        << QStringList { "card" } << QStringList {};
        // Opacity is not passed down as a property: the Button's own stays 1 and it still counts
        // as visible, though nothing of it is drawn.
        QTest::newRow("under a transparent parent") << head
                + "Item { width: 9; height: 9; opacity: 0; Button { objectName: \"hidden\"; text: \"Go\" } } "
                  "}" << QStringList {} << QStringList { "hidden" };
        QTest::newRow("under a hidden parent")
            << head + "Item { visible: false; opacity: 0; Button { objectName: \"away\" } } }"
            << QStringList {} << QStringList {};
        // Here the zero is the item's own opacity, so it is not read as shown and neither list has
        // it.
        QTest::newRow("transparent itself")
            << head + "Button { objectName: \"faded\"; text: \"Go\"; opacity: 0 } }" << QStringList {}
            << QStringList {};
    }

    void findsWhatAReaderMisreads()
    {
        QFETCH(QByteArray, qml);
        QFETCH(QStringList, unnamed);
        QFETCH(QStringList, undrawn);
        QVERIFY(build(qml));
        m_window.resize(300, 300);
        m_window.show();
        // The window stays up between rows, so later rows pass this wait at once.
        QVERIFY(QTest::qWaitForWindowExposed(&m_window, Deadline::ms(5000)));
        compareFindings(AccessibilityCheck::unnamedStops(&m_window), unnamed);
        compareFindings(AccessibilityCheck::shownButNotDrawn(&m_window), undrawn);
    }
};

// The test holds a QQuickWindow as a member, so a GUI application must exist before the object is
// built.
QTEST_MAIN(TestAccessibilityCheck)
#include "tst_accessibilitycheck.moc"
