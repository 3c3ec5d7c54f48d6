#include <QQmlComponent>
#include <QQmlEngine>
#include <QtTest>

#include "platform/Haptics.h"
#include "platform/Shared.h"
#include "services/Preferences.h"

// QML must reach the app's own single instances, not copies of its own: a write from a
// page has to be seen by C++ (and the reverse), or the root view never switches.
class TestQmlSingletons : public QObject
{
    Q_OBJECT
private slots:
    void qmlSeesTheSharedInstances()
    {
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQuick
            import Brivo.Services
            import Brivo.Platform
            QtObject {
                property var prefs: Preferences
                property var haptics: Haptics
                function markOnboarded() { Preferences.onboarded = true }
            })",
            QUrl());
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));

        QCOMPARE(root->property("prefs").value<QObject *>(), &Preferences::shared());
        QCOMPARE(root->property("haptics").value<QObject *>(), &Haptics::shared());

        QVERIFY(!Preferences::shared().onboarded());
        QMetaObject::invokeMethod(root.get(), "markOnboarded");
        QVERIFY(Preferences::shared().onboarded());
    }
};

QTEST_MAIN(TestQmlSingletons)
#include "tst_qmlsingletons.moc"
