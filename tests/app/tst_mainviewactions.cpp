#include "ActionWalk.h"

// A screen reader's Press, Toggle, Increase and Decrease on the tabs, every pushed page
// and the onboarding leave what Space, Up and Down leave.
class TestMainViewActions : public QObject, protected ActionWalk
{
    Q_OBJECT

protected:
    void visit(const std::function<void(const QString &, const Opener &)> &screen) override
    {
        switch (m_screens) {
        case Tabs:
            for (const int tab : { 0, 1, 2 })
                screen(QStringList { "Home", "Analytics", "Settings" }.at(tab), [=, this] {
                    viewModel()->setTab(tab);
                    settle();
                    return viewModel()->tab() == tab;
                });
            break;
        case PushedPages:
            for (const RouteValue &route : m_context->routes().samples().mid(m_from, m_count))
                screen(QString::fromLatin1(route.kind()), [=, this] {
                    path()->append(route);
                    settle();
                    return depth() == 2;
                });
            break;
        case Onboarding: {
            OnboardingViewModel *vm = onboarding();
            QTRY_VERIFY_WITH_TIMEOUT((vm = onboarding()) && !vm->loading(), 8000);
            QStringList pages;
            for (int step = 0; step < 40 && onboarding()->pageName() != QLatin1String("signUp"); ++step) {
                const QString page = onboarding()->pageName();
                pages << page;
                if (m_lastPage >= 0 && step > m_lastPage)
                    break;
                if (step < m_firstPage) {
                    // A page another part walks: passed the way the flow goes.
                    onboarding()->nextPage();
                    settle();
                    QCOMPARE_NE(onboarding()->pageName(), page);
                    continue;
                }
                // Back to this page the way the flow goes, from wherever an act took it.
                const Opener open = [=, this] {
                    for (int i = 0; i < 40 && onboarding()->pageName() != page; ++i) {
                        const qsizetype at = pages.indexOf(onboarding()->pageName());
                        if (at >= 0 && at < pages.indexOf(page))
                            onboarding()->nextPage();
                        else
                            onboarding()->previousPage();
                        runDeferred();
                        QCoreApplication::processEvents();
                    }
                    settle();
                    return onboarding()->pageName() == page;
                };
                screen(QStringLiteral("onboarding ") + page, open);
                if (!open())
                    return;
                onboarding()->nextPage();
                settle();
            }
            break;
        }
        default:
            break;
        }
    }

    // The pushed pages walked: m_count of the samples from m_from.
    qsizetype m_from = 0;
    qsizetype m_count = -1;
    static constexpr int kPageParts = 4;
    // The onboarding's pages walked, counted from its first (0): from m_firstPage to
    // m_lastPage (-1: to its end).
    int m_firstPage = 0;
    int m_lastPage = -1;
    // Where the onboarding's walk is cut in two, so that each half runs beside the other:
    // the first eleven pages, the wheels among them, and those after them.
    static constexpr int kOnboardingCut = 11;

private slots:
    void init() { startWalks(); }
    void cleanup() { endWalks(); }

    // Each kind of screen on its own, in the time a test function has; the tabs one by one
    // and the pushed pages in a few parts, each walked in windows of its own, so that each
    // part can run beside the others.
    void onTheTabs_data()
    {
        QTest::addColumn<QStringList>("only");
        QTest::addColumn<QStringList>("except");
        QTest::newRow("Home") << QStringList { "Home" } << QStringList();
        QTest::newRow("Analytics") << QStringList { "Analytics" } << QStringList();
        QTest::newRow("Settings and any other") << QStringList() << QStringList { "Home", "Analytics" };
    }
    void onTheTabs()
    {
        QFETCH(QStringList, only);
        QFETCH(QStringList, except);
        m_only = only;
        m_except = except;
        compareWalks(Tabs);
    }
    void onEveryPushedPage_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("count");
        const auto table = std::make_unique<AppContext>(
            AppContext::Options { .inMemoryStore = true, .startServices = false });
        const auto samples = int(table->routes().samples().size());
        for (int part = 0; part < kPageParts; ++part) {
            const int from = samples * part / kPageParts;
            QTest::addRow("part %d of %d", part + 1, kPageParts)
                << from << samples * (part + 1) / kPageParts - from;
        }
    }
    void onEveryPushedPage()
    {
        QFETCH(int, from);
        QFETCH(int, count);
        QVERIFY(count > 0);
        m_from = from;
        m_count = count;
        compareWalks(PushedPages);
    }
    void onTheOnboarding_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::newRow("first pages") << 0 << kOnboardingCut - 1;
        QTest::newRow("last pages") << kOnboardingCut << -1;
    }
    void onTheOnboarding()
    {
        QFETCH(int, first);
        QFETCH(int, last);
        m_firstPage = first;
        m_lastPage = last;
        compareWalks(Onboarding);
    }
};

QTEST_MAIN(TestMainViewActions)
#include "tst_mainviewactions.moc"
