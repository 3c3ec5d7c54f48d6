#include "ReaderBus.h"
#include "TestSupport.h"
#include "app/AppContext.h"
#include "model/Food.h"
#include "platform/Clock.h"
#include "services/AppConfig.h"
#include "services/Preferences.h"
#include "services/UserAuthModel.h"
#include "store/Entities.h"
#include "store/FoodActionsCoreData.h"
#include "store/Persistence.h"

#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTest>

// What a screen reader meets in the food page's "More actions" menu, through the desktop's
// accessibility bus (AT-SPI): the real app on a display of its own with its accessibility
// bridge on, driven by keys on that display and by the reader's own Press.
class TestMenuReader : public QObject
{
    Q_OBJECT

    // The app's clock and zone for the whole run: a food logged an hour before it starts
    // is on the day home opens on, whatever the hour the test runs at.
    static QDateTime startTime() { return QDateTime(QDate(2026, 5, 12), QTime(10, 0), QTimeZone::utc()); }

private slots:
    // The menu opens on no entry, heard as the menu itself under its title, whichever way it
    // is opened (Return or Space on its button, the reader's Press), the second time too:
    // the key pressed again right after the opening one runs nothing, Esc gives the keyboard
    // back to the button and the food is still there. Only Down reaches "Delete Food".
    void menuOpensOnNoEntryWithTheBridgeOn_data()
    {
        QTest::addColumn<QString>("opening"); // the step that opens the menu
        QTest::addColumn<QString>("again"); // the key pressed again once it is open
        QTest::newRow("Return") << "keys:Return"
                                << "Return";
        QTest::newRow("Space") << "keys:space"
                               << "space";
        QTest::newRow("reader's Press") << "Press:push button|More actions"
                                        << "Return";
    }
    void menuOpensOnNoEntryWithTheBridgeOn()
    {
        QFETCH(QString, opening);
        QFETCH(QString, again);
        if (const QString lack = ReaderBus::lacking(true, true); !lack.isEmpty())
            QSKIP(qPrintable(lack));

        // Signed in on this device, one food logged today.
        ScopedDataRoot root;
        Food food;
        food.id = QUuid::createUuid();
        food.name = QStringLiteral("Oat porridge");
        food.date = startTime().addSecs(-3600);
        food.servingCalories = 320;
        food.quantity = 1;
        {
            FixedClock clock(startTime(), QTimeZone::utc());
            ScopedClock installed(&clock);
            AppContext context(AppContext::Options { .startServices = false });
            context.preferences().setOnboarded(true);
            context.auth()->signInWithGoogle();
            QTRY_VERIFY(context.auth()->property("signedIn").toBool());
            FoodActionsCoreData::addFood(context.store(), food);
        }

        // Home, the food's card, its page, the menu's button by Tab. The menu opened, the key
        // pressed again, Down to its entry; the pointer moved onto the entry and Esc. The menu
        // opened again with the pointer resting where the entry comes to lie, the key pressed
        // again, and Esc.
        const QString button = QStringLiteral("focus:|push button|More actions|0");
        const QString menu = QStringLiteral("focus:|popup menu|More actions|0");
        const QList<QPair<QString, QString>> steps {
            { QStringLiteral("focus:|panel|Home page|0"),
                QStringLiteral("SetFocus:push button|Oat porridge*") },
            { QStringLiteral("focus:|push button|Oat porridge*"), QStringLiteral("keys:Return") },
            { QStringLiteral("focus:|panel|Food details: Oat porridge|0"), QStringLiteral("keys:Tab Tab") },
            { button, opening },
            { menu, QStringLiteral("keys:%1 Down").arg(again) },
            { QStringLiteral("focus:|menu item|Delete Food|0"),
                QStringLiteral("pointer:menu item|Delete Food") },
            { QString(), QStringLiteral("keys:Escape") },
            { button, opening },
            { menu, QStringLiteral("keys:%1 Escape").arg(again) },
        };
        QStringList options { QStringLiteral("--activate") };
        for (const auto &[line, action] : steps)
            options << QStringLiteral("--then") << line << action;
        options << QStringLiteral("--until") << button;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("BRIVO_DATA_ROOT"), root.path());
        const ReaderBus::Heard run = ReaderBus::listen(
            80, options, ReaderBus::onClock(startTime(), QStringLiteral(BRIVO_APP_PATH)), env);
        QVERIFY2(run.ended, qPrintable(run.all()));
        const QStringList lines = run.lines();
        const QString said = run.all();

        const auto dump = qScopeGuard([&] {
            if (QTest::currentTestFailed())
                qInfo().noquote() << "Heard:\n" << said;
        });
        // Every step acted, and the keyboard came back to the button at the end.
        QList<qsizetype> acted;
        for (const auto &[line, action] : steps) {
            acted << lines.indexOf(QStringLiteral("step|") + action, acted.isEmpty() ? 0 : acted.last() + 1);
            QVERIFY2(acted.last() >= 0, qPrintable(action + QStringLiteral(" never acted")));
        }
        QVERIFY(lines.indexOf(button, acted.last()) > acted.last());
        // No entry was chosen, neither focused nor selected, while the menu was open before
        // Down, nor any time after it opened the second time.
        const auto chosen = [&](qsizetype from, qsizetype to) {
            for (qsizetype i = from; i < to; ++i) {
                const QStringList fields = lines.at(i).split(QLatin1Char('|'));
                if (fields.size() == 4 && fields.at(1) == QLatin1String("menu item")
                    && (fields.at(0) == QLatin1String("focus:")
                        || (fields.at(0).startsWith(QLatin1String("object:state-changed:"))
                            && !fields.at(0).endsWith(QLatin1String(":showing"))
                            && fields.at(3) == QLatin1String("1"))))
                    return lines.at(i);
            }
            return QString();
        };
        QCOMPARE(chosen(acted.at(3), acted.at(4)), QString());
        QCOMPARE(chosen(acted.at(7), lines.size()), QString());
        // The food is still there.
        PersistenceController store(AppConfig::appGroupIdentifier(), false);
        QVERIFY(FoodActionsCoreData::fetchFoodEntity(store, food.id) != nullptr);
    }

    // The menu is one node to a reader, under its title, and opening it moves the keyboard
    // once, from wherever it was to the menu: a click on its button does not stop on the
    // button first (which a reader would hear under the same name). Esc gives the keyboard
    // to the button, whichever way the menu was opened.
    void theMenuIsOneNodeReachedInOneMove_data()
    {
        QTest::addColumn<QString>("opening");
        QTest::addColumn<bool>("fromButton"); // the keyboard is on the button before
        QTest::newRow("Return") << "keys:Return" << true;
        QTest::newRow("reader's Press") << "Press:push button|More actions" << true;
        QTest::newRow("a click") << "click:push button|More actions" << false;
    }
    void theMenuIsOneNodeReachedInOneMove()
    {
        QFETCH(QString, opening);
        QFETCH(bool, fromButton);
        if (const QString lack = ReaderBus::lacking(true, true); !lack.isEmpty())
            QSKIP(qPrintable(lack));

        ScopedDataRoot root;
        Food food;
        food.id = QUuid::createUuid();
        food.name = QStringLiteral("Oat porridge");
        food.date = startTime().addSecs(-3600);
        food.servingCalories = 320;
        food.quantity = 1;
        {
            FixedClock clock(startTime(), QTimeZone::utc());
            ScopedClock installed(&clock);
            AppContext context(AppContext::Options { .startServices = false });
            context.preferences().setOnboarded(true);
            context.auth()->signInWithGoogle();
            QTRY_VERIFY(context.auth()->property("signedIn").toBool());
            FoodActionsCoreData::addFood(context.store(), food);
        }

        const QString page = QStringLiteral("focus:|panel|Food details: Oat porridge|0");
        const QString button = QStringLiteral("focus:|push button|More actions|0");
        const QString menu = QStringLiteral("focus:|popup menu|More actions|0");
        const QList<QPair<QString, QString>> steps {
            { QStringLiteral("focus:|panel|Home page|0"),
                QStringLiteral("SetFocus:push button|Oat porridge*") },
            { QStringLiteral("focus:|push button|Oat porridge*"), QStringLiteral("keys:Return") },
            { page, fromButton ? QStringLiteral("keys:Tab Tab") : opening },
            { fromButton ? button : menu,
                fromButton ? opening : QStringLiteral("count:popup menu|More actions") },
            { fromButton ? menu : QString(),
                fromButton ? QStringLiteral("count:popup menu|More actions")
                           : QStringLiteral("keys:Escape") },
        };
        QList<QPair<QString, QString>> all = steps;
        if (fromButton)
            all.append({ QString(), QStringLiteral("keys:Escape") });
        QStringList options { QStringLiteral("--activate") };
        for (const auto &[line, action] : all)
            options << QStringLiteral("--then") << line << action;
        options << QStringLiteral("--until") << button;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("BRIVO_DATA_ROOT"), root.path());
        const ReaderBus::Heard run = ReaderBus::listen(
            80, options, ReaderBus::onClock(startTime(), QStringLiteral(BRIVO_APP_PATH)), env);
        QVERIFY2(run.ended, qPrintable(run.all()));
        const QStringList lines = run.lines();
        const QString said = run.all();
        const auto dump = qScopeGuard([&] {
            if (QTest::currentTestFailed())
                qInfo().noquote() << "Heard:\n" << said;
        });
        QList<qsizetype> acted;
        for (const auto &[line, action] : all) {
            acted << lines.indexOf(QStringLiteral("step|") + action, acted.isEmpty() ? 0 : acted.last() + 1);
            QVERIFY2(acted.last() >= 0, qPrintable(action + QStringLiteral(" never acted")));
        }
        // From the opening to the menu: one move, to the menu.
        const qsizetype opened = acted.at(fromButton ? 3 : 2);
        const qsizetype counted = lines.indexOf(QStringLiteral("count|popup menu|More actions|1"), opened);
        QVERIFY2(counted > opened, "the menu is not one node on show");
        QStringList moves;
        for (qsizetype i = opened + 1; i < counted; ++i) {
            if (lines.at(i).startsWith(QStringLiteral("focus:")))
                moves << lines.at(i);
        }
        QCOMPARE(moves, QStringList { menu });
        // Esc: back to the button.
        QVERIFY(lines.indexOf(button, acted.last()) > acted.last());
    }
};

QTEST_MAIN(TestMenuReader)
#include "tst_menureader.moc"
