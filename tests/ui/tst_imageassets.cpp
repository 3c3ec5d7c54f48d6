/*
 * Checks which module's picture ImageAssets picks for a name. ImageAssets.url() is handed nothing
 * but the name, so the asking module has to come from the QML context of the call. probe()
 * therefore builds an object under a chosen file URL, if wanted inside the context of another
 * object, and moduleOfPicture() calls its picture() function and reads the module from the URL it
 * returns. The last test calls find() directly, without an engine.
 */
#include "ui/ImageAssets.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtTest>

// Several modules ship a picture under the same name, each drawn for its own pages. A
// page must get its own module's picture, a shared component the picture of the module
// that uses it, and a name only another module has must still be found.
class TestImageAssets : public QObject
{
    Q_OBJECT

    // Builds a QML object as if it were written in the file at url, created from the
    // object outer (none: at the top), and asks it for the picture called name.
    static std::unique_ptr<QObject> probe(QQmlEngine &engine, const QString &url, QObject *outer = nullptr)
    {
        QQmlComponent component(&engine);
        // The source text is given here, so no file has to exist at url; the URL only sets where
        // the object appears to come from.
        component.setData(R"(
            import QtQuick
            import Brivo.Ui
            Item { function picture(name) { return ImageAssets.url(name) } })",
            QUrl(url));
        // With an outer object, its context becomes the parent of the new one, so the chain leads
        // from the shared component to the page that uses it. Without one, the engine's root
        // context is the parent.
        std::unique_ptr<QObject> object(outer ? component.create(qmlContext(outer)) : component.create());
        if (!object)
            qWarning() << component.errorString();
        return object;
    }

    static QString moduleOfPicture(QObject *object, const QString &name)
    {
        QVariant url;
        // A QML function without type annotations takes and returns QVariant, so the string is
        // passed as one as well.
        QMetaObject::invokeMethod(object, "picture", Q_RETURN_ARG(QVariant, url), Q_ARG(QVariant, name));
        const QString path = url.toUrl().path();
        // /qt/qml/Brivo/<Module>/assets/<name>.svg
        const QStringList parts = path.split(QLatin1Char('/'));
        // The leading slash makes part 0 empty: "/qt/qml/Brivo/Food/assets/BookmarkIcon.svg" gives
        // "", "qt", "qml", "Brivo", "Food", "assets" and the file name, so the module is part 4.
        return parts.size() > 4 && parts.at(5) == QLatin1String("assets") ? parts.at(4) : path;
    }

private slots:
    void pictureOfTheAskingModule_data()
    {
        // The page that uses the file, or empty when the file itself is the page.
        QTest::addColumn<QString>("outer");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("module");
        const QString brivo = QStringLiteral("qrc:/qt/qml/Brivo/");
        QTest::newRow("the food page's filled bookmark") << QString() << brivo + "Food/SetLogPage.qml"
                                                         << "BookmarkIcon"
                                                         << "Food";
        // Same name as in the row above but another module, so the name alone cannot decide.
        QTest::newRow("the popup's bookmark outline") << QString() << brivo + "Capture/LogFoodPopup.qml"
                                                      << "BookmarkIcon"
                                                      << "Capture";
        QTest::newRow("home's calorie icon") << QString() << brivo + "Home/FoodLogView.qml"
                                             << "Calorie"
                                             << "Home";
        QTest::newRow("settings' calorie icon") << QString() << brivo + "Settings/AdjustGoalsPage.qml"
                                                << "Calorie"
                                                << "Settings";
        QTest::newRow("the health page's heart") << QString() << brivo + "Activity/HealthTab.qml"
                                                 << "Heart"
                                                 << "Activity";
        QTest::newRow("a name only another module has") << QString() << brivo + "Progress/InfoPage.qml"
                                                        << "WifiError"
                                                        << "Ui";
        // The asking file lies in Ui, yet Home is expected: the search goes on to the module of
        // the outer page.
        QTest::newRow("a shared component used by home")
            << brivo + "Home/CaloriesTab.qml" << brivo + "Ui/NutritionDetailView.qml"
            << "Protein"
            << "Home";
        QTest::newRow("a shared component used by settings")
            << brivo + "Settings/ProfilePage.qml" << brivo + "Ui/NutritionDetailView.qml"
            << "Protein"
            << "Settings";
        // Same two files as in the first shared row, but for this name Ui comes before Home: the
        // component's own module is tried first.
        QTest::newRow("a shared component's own picture wins")
            << brivo + "Home/CaloriesTab.qml" << brivo + "Ui/NutritionDetailView.qml"
            << "Carbs"
            << "Ui";
    }

    void pictureOfTheAskingModule()
    {
        QFETCH(QString, outer);
        QFETCH(QString, file);
        QFETCH(QString, name);
        QFETCH(QString, module);
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        // Declared after the engine and before object, so destruction runs from the inner object
        // to the outer one and then to the engine.
        std::unique_ptr<QObject> parent;
        if (!outer.isEmpty()) {
            parent = probe(engine, outer);
            QVERIFY(parent);
        }
        std::unique_ptr<QObject> object = probe(engine, file, parent.get());
        QVERIFY(object);
        QCOMPARE(moduleOfPicture(object.get(), name), module);
    }

    void unknownAndUnsafeNamesFindNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("unknown") << "NoSuchPicture";
        QTest::newRow("empty") << "";
        // Food does have a BookmarkIcon, as the first table shows, but a name holding a path must
        // not lead to it.
        QTest::newRow("a path") << "../Food/assets/BookmarkIcon";
        QTest::newRow("a hidden name") << ".BookmarkIcon";
    }

    void unknownAndUnsafeNamesFindNothing()
    {
        QFETCH(QString, name);
        // An empty result is the answer for a name that is not found; no other picture takes its
        // place.
        QVERIFY(ImageAssets::find(name, QStringList { QStringLiteral("Food") }).isEmpty());
    }
};

QTEST_MAIN(TestImageAssets)
#include "tst_imageassets.moc"
