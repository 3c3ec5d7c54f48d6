#include "ReaderBus.h"
#include "TestSupport.h"
#include "app/AppContext.h"
#include "model/SavedFood.h"
#include "model/WeightLog.h"
#include "platform/Sandbox.h"
#include "services/AppConfig.h"
#include "services/Preferences.h"
#include "store/Persistence.h"
#include "store/SavedFoodActions.h"
#include "store/WeightLogActions.h"

#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

// What a screen reader hears of the real app through the desktop's accessibility bus
// (AT-SPI), on a display of its own with the app's clock set by the test: a weigh-in the
// store refuses is said as refused, never as saved; midnight is said once, as a notice; a
// card of the log-food popup reaches its page with one focus event.
class TestNoticesHeard : public QObject
{
    Q_OBJECT

    // The app's clock at its start: mid-morning unless a test sets it.
    QDateTime m_start;

    // Onboarded and signed in on this device, in the data root the app starts on.
    void prepare(const std::function<void(AppContext &)> &more = {}) { ReaderBus::signedIn(m_start, more); }

    // Runs the app under the listener with the steps given ({line heard, action}) until the
    // lines of `until` are heard after the last step (or `seconds` pass); the lines heard,
    // every step acted.
    QStringList hear(const QString &root, const QList<QPair<QString, QString>> &steps,
        const QStringList &until, int seconds)
    {
        const QStringList lines
            = ReaderBus::hear(QStringLiteral(BRIVO_APP_PATH), root, m_start, steps, until, seconds);
        m_said = lines.join(QLatin1Char('\n'));
        return lines;
    }
    QString m_said;

private slots:
    void init()
    {
        m_said.clear();
        m_start = QDateTime(QDate(2026, 5, 12), QTime(10, 0), QTimeZone::utc());
    }
    void cleanup()
    {
        if (QTest::currentTestFailed())
            qInfo().noquote() << "Heard:\n" << m_said;
    }

    // A weigh-in on Analytics saved by the keyboard: the store refusing it is heard in its
    // own words, and no "saved"; kept, it is heard as saved, in pounds.
    void aWeighInIsHeardAsItWent_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("said");
        QTest::newRow("refused by the store") << true << "Not saved: the disk is full";
        QTest::newRow("kept") << false << "Weight saved, 150 lbs";
    }
    void aWeighInIsHeardAsItWent()
    {
        QFETCH(bool, refused);
        QFETCH(QString, said);
        if (const QString lack = ReaderBus::lacking(true, true); !lack.isEmpty())
            QSKIP(qPrintable(lack));
        ScopedDataRoot root;
        prepare([&](AppContext &context) {
            context.preferences().setWeight(150);
            QVERIFY(!WeightLogActions::insert(context.store(),
                WeightLog { QUuid::createUuid(), m_start.addDays(-3), 150, MeasurementType::imperial }));
            // SQLite's words for a full disk, for every write of a weight entry.
            for (const char *event : { "INSERT", "UPDATE" }) {
                if (refused)
                    QVERIFY(
                        QSqlQuery(context.store().viewContext().database())
                            .exec(QStringLiteral("CREATE TRIGGER refuse%1 BEFORE %1 ON WeightLogEntity BEGIN "
                                                 "SELECT RAISE(ABORT, 'database or disk is full'); END")
                                      .arg(QLatin1String(event))));
            }
        });
        if (QTest::currentTestFailed())
            return;
        // Analytics by the reader's Press, "Update your weight" by the keyboard, "Save
        // changes" likewise.
        const QList<QPair<QString, QString>> steps {
            { QStringLiteral("focus:|panel|Home page|0"), QStringLiteral("Press:page tab|Analytics") },
            { QString(), QStringLiteral("SetFocus:push button|Update your weight") },
            { QStringLiteral("focus:|push button|Update your weight|0"), QStringLiteral("keys:Return") },
            { QStringLiteral("focus:|panel|Set Weight|0"),
                QStringLiteral("SetFocus:push button|Save changes") },
            { QStringLiteral("focus:|push button|Save changes|0"), QStringLiteral("keys:Return") },
        };
        const QString notice = QStringLiteral("object:state-changed:showing|notification|%1|1").arg(said);
        const QStringList lines = hear(root.path(), steps, { notice }, 90);
        const QList<qsizetype> at = ReaderBus::acted(lines, steps);
        QVERIFY2(ReaderBus::unacted(lines, steps).isEmpty(), qPrintable(ReaderBus::unacted(lines, steps)));
        QVERIFY2(lines.indexOf(notice, at.last()) > at.last(), qPrintable(notice));
        QCOMPARE(lines.count(notice), 1);
        // Never "saved" for what was not kept.
        for (const QString &line : lines)
            QVERIFY2(
                !refused || !line.contains(QStringLiteral("|notification|Weight saved")), qPrintable(line));
        // What the store holds agrees.
        PersistenceController store(AppConfig::appGroupIdentifier(), false);
        QSqlQuery count(store.viewContext().database());
        QVERIFY(count.exec(QStringLiteral("SELECT count(*) FROM WeightLogEntity")) && count.next());
        QCOMPARE(count.value(0).toInt(), refused ? 1 : 2);
    }

    // The app left open over midnight: a reader is told the new day once, as a notice, and
    // nothing takes the keyboard from where it was.
    void midnightIsHeardOnce()
    {
        if (const QString lack = ReaderBus::lacking(true, true); !lack.isEmpty())
            QSKIP(qPrintable(lack));
        const QString notice
            = QStringLiteral("object:state-changed:showing|notification|Today is now Wednesday 13 May|1");
        const QString logFood = QStringLiteral("focus:|push button|Log food|0");
        // The keyboard on "Log food" before midnight; once the day is told, the reader moves
        // it on to the streak's chip (Tab), so the run ends with something heard after it.
        const QList<QPair<QString, QString>> steps {
            { QStringLiteral("focus:|panel|Home page|0"), QStringLiteral("SetFocus:push button|Log food") },
            { notice, QStringLiteral("keys:Tab") },
        };
        // The app's clock starts some seconds before midnight, and the keyboard must be on
        // "Log food" before the day turns: where the app took longer than that to show its
        // home page (a busy machine), what the run heard says nothing of the app, and it is
        // run again with twice the time before midnight.
        QStringList lines;
        for (int lead = 10; lead <= 80; lead *= 2) {
            ScopedDataRoot root;
            m_start = QDateTime(QDate(2026, 5, 12), QTime(0, 0), QTimeZone::utc()).addSecs(24 * 3600 - lead);
            prepare();
            if (QTest::currentTestFailed())
                return;
            lines = hear(
                root.path(), steps, { QStringLiteral("focus:|push button|Day streak 0|0") }, 90 + lead);
            const qsizetype focused = lines.indexOf(logFood);
            const qsizetype told = lines.indexOf(notice);
            if (told < 0 || (focused >= 0 && focused < told))
                break;
            qInfo(
                "The day turned before the keyboard reached \"Log food\" (%d s): again with more time", lead);
        }
        QVERIFY2(ReaderBus::unacted(lines, steps).isEmpty(), qPrintable(ReaderBus::unacted(lines, steps)));
        QCOMPARE(lines.filter(QStringLiteral("|notification|")).size(), 1);
        // Nothing moved the keyboard between "Log food" and the notice.
        const qsizetype told = lines.indexOf(notice);
        QVERIFY(told > lines.indexOf(logFood));
        for (qsizetype i = lines.indexOf(logFood) + 1; i < told; ++i)
            QVERIFY2(!lines.at(i).startsWith(QStringLiteral("focus:")), qPrintable(lines.at(i)));
    }

    // A card of the log-food popup chosen by the keyboard: the one focus event after it is
    // on the page or sheet the card opens (the scanning tips a new user's camera opens
    // with, over it), never on "Log food"; Esc brings the keyboard back to "Log food" (from
    // the tips, to the camera first).
    void aPopupCardReachesItsPageInOneMove_data()
    {
        QTest::addColumn<QString>("tabs"); // the Tab presses from the first card to the card
        QTest::addColumn<QString>("page"); // the focus event of what the card opens
        QTest::addColumn<QString>("under"); // the focus event of what the first Esc uncovers
        QTest::newRow("Log exercise") << ""
                                      << "focus:|panel|Log Exercise|0" << QString();
        QTest::newRow("Saved foods") << "Tab "
                                     << "focus:|panel|Select from Saved|0" << QString();
        QTest::newRow("Describe food") << "Tab Tab "
                                       << "focus:|text|Describe what you ate|0" << QString();
        QTest::newRow("Scan food") << "Tab Tab Tab "
                                   << "focus:|dialog|Best scanning practices|0"
                                   << "focus:|dialog|Camera|0";
    }
    void aPopupCardReachesItsPageInOneMove()
    {
        QFETCH(QString, tabs);
        QFETCH(QString, page);
        QFETCH(QString, under);
        if (const QString lack = ReaderBus::lacking(true, true); !lack.isEmpty())
            QSKIP(qPrintable(lack));
        ScopedDataRoot root;
        prepare();
        if (QTest::currentTestFailed())
            return;
        const QString logFood = QStringLiteral("focus:|push button|Log food|0");
        QList<QPair<QString, QString>> steps {
            { QStringLiteral("focus:|panel|Home page|0"), QStringLiteral("SetFocus:push button|Log food") },
            { logFood, QStringLiteral("keys:Return") },
            { QStringLiteral("focus:|push button|Log exercise|0"),
                QStringLiteral("keys:%1Return").arg(tabs) },
            { page, QStringLiteral("keys:Escape") },
        };
        if (!under.isEmpty())
            steps.append({ under, QStringLiteral("keys:Escape") });
        const QStringList lines = hear(root.path(), steps, { logFood }, 90);
        const QList<qsizetype> at = ReaderBus::acted(lines, steps);
        QVERIFY2(ReaderBus::unacted(lines, steps).isEmpty(), qPrintable(ReaderBus::unacted(lines, steps)));
        const auto moves = [&](qsizetype from, qsizetype to) {
            QStringList found;
            for (qsizetype i = from + 1; i < to; ++i) {
                if (lines.at(i).startsWith(QStringLiteral("focus:")))
                    found << lines.at(i);
            }
            return found;
        };
        // Between the card's key and Esc: the cards passed by Tab, then one move, to the page.
        const QStringList chosen = moves(at.at(2), at.at(3));
        QVERIFY2(!chosen.isEmpty() && chosen.constLast() == page, qPrintable(chosen.join(QLatin1Char('\n'))));
        QVERIFY2(chosen.size() == 1 + tabs.count(QStringLiteral("Tab")),
            qPrintable(chosen.join(QLatin1Char('\n'))));
        QVERIFY(!chosen.contains(logFood));
        // Each Esc moves the keyboard once: to what the tips covered, then to "Log food".
        if (!under.isEmpty())
            QCOMPARE(moves(at.at(3), at.at(4)), QStringList { under });
        QCOMPARE(moves(at.last(), lines.size()), QStringList { logFood });
    }
};

QTEST_MAIN(TestNoticesHeard)
#include "tst_noticesheard.moc"
