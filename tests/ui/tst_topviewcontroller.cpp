/*
 * Checks the search for the item the user currently sees on top. A small scene with a page stack
 * and two popups is shown in a real window; the tests push pages, open sheets, empty the stack or
 * hide the window, and compare what find() returns. The search goes down through plain items,
 * enters the current page of a stack and prefers an open popup over the page below it. Each test
 * gets its own window from init().
 */
#include "ui/TopViewController.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickView>
#include <QtTest>

namespace {

// The stack sits inside a plain item beside a rectangle, so the search has to get past items that
// are not stacks. One sheet holds a stack and the other a plain item, which gives the search two
// different ways to end.
const char *const scene = R"(
import QtQuick
import QtQuick.Controls

Item {
    width: 300
    height: 400
    property alias stack: stack
    property alias sheet: sheet
    property alias innerSheet: innerSheet

    Rectangle { anchors.fill: parent; color: "white" }
    Item {
        anchors.fill: parent
        StackView {
            id: stack
            objectName: "stack"
            anchors.fill: parent
            initialItem: Item { objectName: "home" }
        }
    }
    Component { id: page; Item {} }
    function pushPage(name) { return stack.push(page, {objectName: name}, StackView.Immediate) }

    Popup {
        id: sheet
        width: 300; height: 200
        contentItem: StackView {
            id: sheetStack
            initialItem: Item { objectName: "sheetPage" }
        }
    }
    Popup {
        id: innerSheet
        width: 200; height: 100
        contentItem: Item { objectName: "innerSheetContent" }
    }
}
)";

} // namespace

class TestTopViewController : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void findsTheTopPage();
    void followsOpenSheets();
    void emptyStackEndsTheWalk();
    void noWindowFindsNothing();

private:
    QQuickItem *root() const { return m_view->rootObject(); }
    QString topName() const
    {
        QQuickItem *top = TopViewController::find();
        return top ? top->objectName() : QStringLiteral("<none>");
    }

    QQuickView *m_view = nullptr;
};

void TestTopViewController::init()
{
    m_view = new QQuickView;
    m_view->engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(m_view->engine());
    component.setData(scene, QUrl(QStringLiteral("file:///scene.qml")));
    // Tested before create(), so a mistake in the scene shows its error text instead of failing
    // later on a null root.
    QVERIFY2(component.isReady(), qPrintable(component.errorString()));
    m_view->setContent(QUrl(), &component, component.create());
    m_view->show();
    // find() takes no window argument, so the scene must be on screen before a test calls it.
    QVERIFY(QTest::qWaitForWindowExposed(m_view, Deadline::ms(5000)));
}

void TestTopViewController::cleanup()
{
    delete m_view;
    m_view = nullptr;
}

void TestTopViewController::findsTheTopPage()
{
    QCOMPARE(topName(), QStringLiteral("home"));
    // An untyped QML parameter is a QVariant to the meta-object system, so the name must be passed
    // as one. The push is immediate, so the next line can compare without waiting.
    QMetaObject::invokeMethod(root(), "pushPage", Q_ARG(QVariant, QStringLiteral("detail")));
    QCOMPARE(topName(), QStringLiteral("detail"));
    QMetaObject::invokeMethod(root(), "pushPage", Q_ARG(QVariant, QStringLiteral("edit")));
    QCOMPARE(topName(), QStringLiteral("edit"));
    // Starting from a given item walks from there.
    QCOMPARE(TopViewController::find(root())->objectName(), QStringLiteral("edit"));
}

void TestTopViewController::followsOpenSheets()
{
    QObject *sheet = root()->property("sheet").value<QObject *>();
    QObject *innerSheet = root()->property("innerSheet").value<QObject *>();
    QMetaObject::invokeMethod(sheet, "open");
    // Opening may run a transition, and "opened" turns true only when it has finished.
    QTRY_COMPARE(sheet->property("opened").toBool(), true);
    QCOMPARE(topName(), QStringLiteral("sheetPage"));

    // A sheet over a sheet: the upper one.
    QMetaObject::invokeMethod(innerSheet, "open");
    QTRY_COMPARE(innerSheet->property("opened").toBool(), true);
    auto *innerContent = innerSheet->property("contentItem").value<QQuickItem *>();
    // This sheet has no stack to enter, so the search ends at the popup's own item, the parent of
    // its content, and not at the content.
    QCOMPARE(TopViewController::find(), innerContent->parentItem());

    QMetaObject::invokeMethod(innerSheet, "close");
    QMetaObject::invokeMethod(sheet, "close");
    // A closing popup stays visible until its exit transition ends, so both must be gone before
    // the page below counts as the top again.
    QTRY_COMPARE(sheet->property("visible").toBool(), false);
    QTRY_COMPARE(innerSheet->property("visible").toBool(), false);
    QCOMPARE(topName(), QStringLiteral("home"));
}

void TestTopViewController::emptyStackEndsTheWalk()
{
    QObject *stack = root()->property("stack").value<QObject *>();
    QMetaObject::invokeMethod(stack, "clear");
    // With no current page to enter, the stack itself is the result, not null.
    QCOMPARE(topName(), QStringLiteral("stack"));
}

void TestTopViewController::noWindowFindsNothing()
{
    m_view->hide();
    QCOMPARE(TopViewController::find(), nullptr);
}

QTEST_MAIN(TestTopViewController)
#include "tst_topviewcontroller.moc"
