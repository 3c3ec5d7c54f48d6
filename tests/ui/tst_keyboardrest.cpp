#include "ui/KeyboardRest.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickView>
#include <QtTest>

#include <memory>

namespace {

// A page with a shortcut of its own (as every page's Alt+Left) and a control that takes
// keys, the two things a rest that holds every key must keep from the user's keys.
const char *const scene = R"(
import QtQuick

Item {
    width: 300
    height: 200
    property int shortcuts: 0
    property int keysBelow: 0
    property alias field: field

    Shortcut { sequence: "Alt+Left"; onActivated: shortcuts++ }
    Item {
        id: field
        width: 100; height: 30
        activeFocusOnTab: true
        Keys.onPressed: keysBelow++
    }
    Item { y: 40; width: 100; height: 30; activeFocusOnTab: true }
}
)";

} // namespace

// The rest that holds every key (work nothing may interrupt is shown) keeps the pages'
// shortcuts, Tab and every other key from below while its holder stands, and only then:
// after the holder goes, after an ordinary rest, after the keyboard moved on and came back
// held anew, the same window answers as it should, the second time as the first.
class TestKeyboardRest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_view = std::make_unique<QQuickView>();
        m_view->setResizeMode(QQuickView::SizeRootObjectToView);
        QQmlComponent component(m_view->engine());
        component.setData(scene, QUrl());
        QQuickItem *root = qobject_cast<QQuickItem *>(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        m_view->setContent(QUrl(), &component, root);
        m_view->show();
        m_view->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(m_view.get()));
        m_root = root;
        field()->forceActiveFocus(Qt::TabFocusReason);
        QVERIFY(field()->hasActiveFocus());
    }
    void cleanup()
    {
        m_view.reset();
        m_root = nullptr;
    }

    void everyKeyIsHeldOnlyWhileItsHolderStands_data()
    {
        QTest::addColumn<QString>("then");
        QTest::addColumn<bool>("held");
        QTest::newRow("held") << "" << true;
        QTest::newRow("its holder gone") << "holder gone" << false;
        QTest::newRow("an ordinary rest after it") << "ordinary rest" << false;
        QTest::newRow("held again after the keyboard moved on") << "held again" << true;
        QTest::newRow("an ordinary rest after it moved on and came back") << "moved, ordinary rest" << false;
    }
    void everyKeyIsHeldOnlyWhileItsHolderStands()
    {
        QFETCH(QString, then);
        QFETCH(bool, held);
        auto holder = std::make_unique<QQuickItem>(m_root);
        KeyboardRest::holdEveryKey(holder.get());
        QVERIFY(KeyboardRest::isRest(m_view->activeFocusItem()));
        // While it holds, nothing below hears a key.
        pressAll();
        QCOMPARE(m_root->property("shortcuts").toInt(), 0);
        QCOMPARE(m_root->property("keysBelow").toInt(), 0);
        QVERIFY(KeyboardRest::isRest(m_view->activeFocusItem()));

        std::unique_ptr<QQuickItem> other;
        if (then == QLatin1String("holder gone")) {
            holder.reset();
        } else if (then == QLatin1String("ordinary rest")) {
            other = std::make_unique<QQuickItem>(m_root);
            KeyboardRest::hold(m_view.get(), other.get(), field());
        } else if (then == QLatin1String("held again")) {
            field()->forceActiveFocus(Qt::TabFocusReason);
            KeyboardRest::holdEveryKey(holder.get());
        } else if (then == QLatin1String("moved, ordinary rest")) {
            field()->forceActiveFocus(Qt::TabFocusReason);
            other = std::make_unique<QQuickItem>(m_root);
            KeyboardRest::hold(m_view.get(), other.get(), field());
        }
        if (!then.isEmpty())
            QVERIFY(KeyboardRest::isRest(m_view->activeFocusItem()));
        pressAll();
        QCOMPARE(m_root->property("shortcuts").toInt(), held ? 0 : 1);
        // Tab moves the keyboard on from an ordinary rest; a held one keeps it.
        QCOMPARE(KeyboardRest::isRest(m_view->activeFocusItem()), held);
    }

private:
    QQuickItem *field() const { return m_root->property("field").value<QQuickItem *>(); }
    void pressAll()
    {
        QTest::keyClick(m_view.get(), Qt::Key_Left, Qt::AltModifier);
        QTest::keyClick(m_view.get(), Qt::Key_Return);
        QTest::keyClick(m_view.get(), Qt::Key_Tab);
    }

    std::unique_ptr<QQuickView> m_view;
    QQuickItem *m_root = nullptr;
};

QTEST_MAIN(TestKeyboardRest)
#include "tst_keyboardrest.moc"
