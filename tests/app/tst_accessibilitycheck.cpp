#include "app/AccessibilityCheck.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

// The walk that fails the page check on a control a screen reader could not name.
class TestAccessibilityCheck : public QObject
{
    Q_OBJECT

private slots:
    void findsUnnamedControls_data()
    {
        QTest::addColumn<QByteArray>("qml");
        QTest::addColumn<QStringList>("found");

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
        QQuickWindow window;
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData(qml, QUrl(QStringLiteral("qrc:/Fixture.qml")));
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        auto *root = qobject_cast<QQuickItem *>(object.get());
        root->setParentItem(window.contentItem());
        const QStringList actual = AccessibilityCheck::unnamedControls(root);
        QCOMPARE(actual.size(), found.size());
        for (int i = 0; i < found.size(); ++i)
            QVERIFY2(actual.at(i).contains(found.at(i)), qPrintable(actual.at(i)));
    }
};

QTEST_MAIN(TestAccessibilityCheck)
#include "tst_accessibilitycheck.moc"
