#include "FakeBackend.h"
#include "FocusStops.h"
#include "MainWindowFixture.h"
#include "NoCameraHere.h"

#include <QAccessible>
#include <QQuickItem>
#include <QTest>

// A page a screen reader's Press opened from home, or a chain of them (a card of the
// log-food popup, then a card of the page it opened), gives the keyboard back, once it is
// closed, to the control the reader pressed first, as it would to a control that opened it
// by the keyboard: never to where the keyboard was before the reader acted. Each way back
// (the reader's Press on the page's Back, Esc, the page's own save), the second time too.
class TestReaderOpeners : public QObject, protected MainWindowFixture
{
    Q_OBJECT

    NoCameraHere m_noCamera;
    // Understands every workout described.
    FakeBackend m_backend;

    QQuickItem *focused() const { return m_window->activeFocusItem(); }
    QString focusName() const { return FocusStops::nameOf(focused()); }

    // The control on show of that accessible name that Tab reaches, on the page on top, or
    // anywhere in the window (the popups) while home is on show; a name ending in "*"
    // stands for the names that begin with the rest.
    QQuickItem *control(const QString &name) const
    {
        const bool prefix = name.endsWith(QLatin1Char('*'));
        const QString wanted = prefix ? name.chopped(1) : name;
        std::function<QQuickItem *(QQuickItem *)> find = [&](QQuickItem *item) -> QQuickItem * {
            if (!item->isVisible() || item->opacity() <= 0)
                return nullptr;
            const QString itemName = accessibleName(item);
            if (item->activeFocusOnTab() && (prefix ? itemName.startsWith(wanted) : itemName == wanted))
                return item;
            for (QQuickItem *child : item->childItems())
                if (QQuickItem *found = find(child))
                    return found;
            return nullptr;
        };
        return find(depth() > 1 ? topPage() : m_window->contentItem());
    }
    // The reader's Press on the control of that name, once the screen has come to rest.
    void press(const QString &name)
    {
        QVERIFY(waitForRest());
        QQuickItem *item = nullptr;
        QTRY_VERIFY2((item = control(name)) && item->isEnabled(), qPrintable(name));
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(item);
        QVERIFY(iface && iface->actionInterface());
        QVERIFY2(iface->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()),
            qPrintable(name));
        iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    }

private slots:
    void initTestCase() { QVERIFY(m_backend.start()); }
    void init()
    {
        qputenv("BRIVO_BACKEND_BASE_URL", m_backend.baseUrl().toUtf8());
        qputenv("BRIVO_BACKEND_API_KEY", "test-key");
        m_backend.setReply("/v2/customExercise",
            FakeBackend::success({ { "name", "Running" }, { "metRate", 8 }, { "intensity", 0.7 },
                { "category", "cardio" }, { "duration", 30 } }));
        openMainWindow(true);
    }
    void cleanup()
    {
        closeMainWindow();
        qunsetenv("BRIVO_BACKEND_BASE_URL");
        qunsetenv("BRIVO_BACKEND_API_KEY");
    }

    // `steps` are the reader's Presses in order, from home with the keyboard on the Fat
    // card (a step "type:" types its text into the field that has the keyboard); the pages
    // they opened are closed `back` (the reader's Press on each page's Back, Esc on each, or
    // the reader's Press on the last page's own button of that name that saves and closes
    // them all).
    void aPageOpenedByTheReaderGivesTheKeyboardBackToItsOpener_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QString>("back");
        QTest::addColumn<QString>("opener");
        const QString logFood = QStringLiteral("Log food");
        const struct
        {
            const char *name;
            QStringList steps;
            int pages;
            QString opener;
        } chains[] = {
            { "Log food, Log exercise", { logFood, QStringLiteral("Log exercise") }, 1, logFood },
            { "Log food, Saved foods", { logFood, QStringLiteral("Saved foods") }, 1, logFood },
            { "Log food, Describe food", { logFood, QStringLiteral("Describe food") }, 1, logFood },
            { "Log food, Log exercise, Run",
                { logFood, QStringLiteral("Log exercise"), QStringLiteral("Run*") }, 2, logFood },
            { "Log food, Log exercise, Weight lifting",
                { logFood, QStringLiteral("Log exercise"), QStringLiteral("Weight lifting*") }, 2, logFood },
            { "Log food, Log exercise, Describe",
                { logFood, QStringLiteral("Log exercise"), QStringLiteral("Describe*") }, 2, logFood },
            { "the protein card", { QStringLiteral("Protein*") }, 1, QStringLiteral("Protein*") },
        };
        for (const auto &chain : chains) {
            for (const char *back : { "Back", "Esc" })
                QTest::addRow("%s, %s", chain.name, back)
                    << chain.steps << chain.pages << back << chain.opener;
        }
        QTest::newRow("Log food, Log exercise, Run, Add")
            << QStringList { logFood, QStringLiteral("Log exercise"), QStringLiteral("Run*") } << 2 << "Add"
            << logFood;
        QTest::newRow("Log food, Log exercise, Weight lifting, Add")
            << QStringList { logFood, QStringLiteral("Log exercise"), QStringLiteral("Weight lifting*") } << 2
            << "Add" << logFood;
        QTest::newRow("Log food, Log exercise, Describe, typed, Add Exercise") << QStringList { logFood,
            QStringLiteral("Log exercise"), QStringLiteral("Describe*"),
            QStringLiteral("type:ran for 30 minutes") } << 2 << "Add Exercise" << logFood;
    }
    void aPageOpenedByTheReaderGivesTheKeyboardBackToItsOpener()
    {
        QFETCH(QStringList, steps);
        QFETCH(int, pages);
        QFETCH(QString, back);
        QFETCH(QString, opener);
        for (int use = 1; use <= 2; ++use) {
            const QString when = QStringLiteral(" (use %1)").arg(use);
            QTRY_COMPARE(depth(), 1);
            QQuickItem *fat = nullptr;
            QTRY_VERIFY((fat = control(QStringLiteral("Fat*"))));
            fat->forceActiveFocus(Qt::TabFocusReason);
            QTRY_VERIFY(fat->hasActiveFocus());
            QVERIFY(waitForRest());
            QQuickItem *expected = control(opener);
            QVERIFY(expected);
            for (const QString &step : steps) {
                if (step.startsWith(QLatin1String("type:"))) {
                    QVERIFY(waitForRest());
                    QTRY_VERIFY(focused()
                        && (focused()->inherits("QQuickTextInput") || focused()->inherits("QQuickTextEdit")));
                    typeText(step.mid(5));
                    continue;
                }
                press(step);
                if (QTest::currentTestFailed())
                    return;
            }
            QTRY_VERIFY2(depth() == 1 + pages,
                qPrintable(QStringLiteral("%1 pages open, not %2").arg(depth() - 1).arg(pages) + when
                    + focusName()));
            QVERIFY(waitForRest());
            if (back != QLatin1String("Back") && back != QLatin1String("Esc")) {
                press(back);
            } else {
                // Each page's way back (a described workout's Back goes home at once).
                for (int page = 0; page < pages && depth() > 1; ++page) {
                    const int before = depth();
                    if (back == QLatin1String("Esc")) {
                        QTest::keyClick(m_window, Qt::Key_Escape);
                    } else {
                        press(QStringLiteral("Back"));
                    }
                    QTRY_VERIFY(depth() < before);
                    QVERIFY(waitForRest());
                }
            }
            QTRY_COMPARE(depth(), 1);
            QVERIFY(waitForRest());
            QVERIFY2(focused() == expected,
                qPrintable(focusName() + QStringLiteral(", not ") + FocusStops::nameOf(expected) + when));
        }
    }
};

QTEST_MAIN(TestReaderOpeners)
#include "tst_readeropeners.moc"
