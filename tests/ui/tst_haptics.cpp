/*
 * Checks that Haptics keeps a record of the feedback it gives, first through direct calls and then
 * through QML. For the second case the test puts its own object into Shared<Haptics>, lets a small
 * QML object call the Haptics singleton, and reads the record afterwards.
 */
#include "platform/Haptics.h"
#include "platform/Shared.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

class TestHaptics : public QObject
{
    Q_OBJECT

private slots:
    void recordsEachFeedback();
    void qmlReachesTheSharedInstance();
};

void TestHaptics::recordsEachFeedback()
{
    Haptics haptics;
    QSignalSpy given(&haptics, &Haptics::feedbackGiven);
    haptics.tap();
    haptics.impact(Haptics::Medium);
    haptics.impact(Haptics::Heavy);
    haptics.notify(Haptics::Success);
    haptics.notify(Haptics::Warning);
    haptics.notify(Haptics::Error);
    // The record keeps the order of the calls, and tap() counts as a light impact.
    const QList<Haptics::Feedback> expected { Haptics::LightImpact, Haptics::MediumImpact,
        Haptics::HeavyImpact, Haptics::SuccessNotification, Haptics::WarningNotification,
        Haptics::ErrorNotification };
    QCOMPARE(haptics.feedbacks(), expected);
    QCOMPARE(given.count(), 6);
    QCOMPARE(given.at(5).at(0).value<Haptics::Feedback>(), Haptics::ErrorNotification);
    QCOMPARE(haptics.countOf(Haptics::LightImpact), 1);
    haptics.clear();
    QCOMPARE(haptics.count(), 0);
}

void TestHaptics::qmlReachesTheSharedInstance()
{
    // Declared outside the engine's block, so it outlives the engine and can still be read below.
    Haptics recorder;
    Shared<Haptics>::set(&recorder);
    {
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData("import QtQml\nimport Brivo.Platform\n"
                          "QtObject { Component.onCompleted: { Haptics.impact(Haptics.Light);"
                          " Haptics.notify(Haptics.Error) } }",
            QUrl());
        // Creating the object runs Component.onCompleted, so both calls are done once create()
        // returns.
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
    }
    // The engine is gone by now, and the shared pointer is emptied before recorder goes out of
    // scope.
    Shared<Haptics>::set(nullptr);
    QCOMPARE(recorder.feedbacks(),
        (QList<Haptics::Feedback> { Haptics::LightImpact, Haptics::ErrorNotification }));
}

QTEST_GUILESS_MAIN(TestHaptics)
#include "tst_haptics.moc"
