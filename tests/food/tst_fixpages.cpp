#include "DrainEvents.h"
#include "FoodPageFixture.h"

#include "ManualScheduler.h"
#include "food/AddContextViewModel.h"
#include "food/FixFoodViewModel.h"
#include "food/FixMacroViewModel.h"
#include "food/FoodRoutes.h"
#include "platform/AsyncWork.h"
#include "services/AppEnvironment.h"
#include "ui/PathModel.h"

#include <QSignalSpy>
#include <QTest>

// The pages that edit or correct the food open on the detail page: the single-nutrient
// edit page, the fix-results page and the add-context page.
class TestFixPages : public QObject
{
    Q_OBJECT

private:
    struct Correction
    {
        bool hasPhoto;
        QUuid foodId;
        QString issue;
    };
    Haptics m_haptics;
    ManualScheduler m_scheduler;
    AsyncWork m_work;
    AppEnvironment m_environment;

    std::unique_ptr<FixFoodViewModel> fixPage(const Food &food, PathModel &path, QList<Correction> &sent)
    {
        auto vm = std::make_unique<FixFoodViewModel>();
        vm->setEnvironment(&m_environment);
        vm->setExistingFood(QVariant::fromValue(food));
        vm->setProperty("pathModel", QVariant::fromValue(&path));
        vm->setCorrectionSink([&sent](const QImage &photo, const Food &f, const QString &issue) {
            sent.append({ !photo.isNull(), f.id, issue });
        });
        vm->appear();
        return vm;
    }

private slots:
    void init()
    {
        m_haptics.clear();
        m_environment.haptics = &m_haptics;
        m_environment.scheduler = &m_scheduler;
        m_environment.work = &m_work;
    }

    // Done writes the field through the binding; bad text writes nothing and says why.
    void macroDone_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<qint64>("written"); // -1: nothing written
        QTest::newRow("a new value") << QStringLiteral("180") << qint64(180);
        QTest::newRow("unchanged still writes") << QStringLiteral("55") << qint64(55);
        QTest::newRow("zero") << QStringLiteral("0") << qint64(0);
        QTest::newRow("negative refused") << QStringLiteral("-3") << qint64(-1);
        QTest::newRow("text refused") << QStringLiteral("lots") << qint64(-1);
        QTest::newRow("empty refused") << QString() << qint64(-1);
        QTest::newRow("beyond the store refused") << QStringLiteral("3000000000") << qint64(-1);
    }
    void macroDone()
    {
        QFETCH(QString, typed);
        QFETCH(qint64, written);
        qint64 value = 55;
        int writes = 0;
        FixMacroViewModel vm;
        vm.setEnvironment(&m_environment);
        vm.setMacroVal(IntBinding { [&] { return value; },
            [&](qint64 v) {
                value = v;
                ++writes;
            } });
        vm.appear();
        QCOMPARE(vm.text(), QStringLiteral("55"));
        vm.setText(typed);
        QCOMPARE(vm.done(), written >= 0);
        QCOMPARE(writes, written >= 0 ? 1 : 0);
        QCOMPARE(value, written >= 0 ? written : 55);
        QCOMPARE(vm.errorText().isEmpty(), written >= 0);
        QCOMPARE(m_haptics.countOf(Haptics::LightImpact), 1);
    }

    void macroRevertAndTexts()
    {
        qint64 value = 42;
        FixMacroViewModel vm;
        vm.setEnvironment(&m_environment);
        vm.setMacroVal(IntBinding { [&] { return value; }, [&](qint64 v) { value = v; } });
        vm.setProperty("macroLabel", QStringLiteral("Carbs"));
        vm.setProperty("outOf", qint64(-1250));
        vm.appear();
        vm.setText(QStringLiteral("90"));
        QCOMPARE(vm.valueLine(), QStringLiteral("42g")); // the card shows the bound value
        vm.revert();
        QCOMPARE(vm.text(), QStringLiteral("42"));
        QCOMPARE(value, 42);
        QCOMPARE(vm.outOfLine(), QStringLiteral("Out of -1250 left today"));
        QCOMPARE(vm.title(), QStringLiteral("Edit Carbs"));
        vm.setProperty("macroLabel", QStringLiteral("Calories"));
        QCOMPARE(vm.valueLine(), QStringLiteral("42"));
    }

    // A blank description closes the page and queues nothing; anything else is queued as
    // typed, the food leaves the day's list and the path goes back to the root.
    void fixSubmit_data()
    {
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<bool>("queued");
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("spaces and line breaks") << QStringLiteral("  \n\t ") << false;
        QTest::newRow("text with spaces kept") << QStringLiteral("  It was diet soda ") << true;
    }
    void fixSubmit()
    {
        QFETCH(QString, prompt);
        QFETCH(bool, queued);
        PathModel path;
        path.append(NilFood {});
        path.append(NilFood {});
        QList<Correction> sent;
        Food food = loggedFood();
        food.image = QStringLiteral("no-such-photo.png"); // a missing photo does not stop it
        const auto vm = fixPage(food, path, sent);
        QSignalSpy dismissed(vm.get(), &FixFoodViewModel::dismissRequested);
        QSignalSpy leftDay(vm.get(), &FixFoodViewModel::removeFromDayRequested);
        vm->setPrompt(prompt);
        vm->submit();
        if (!queued) {
            QCOMPARE(dismissed.count(), 1);
            // Whatever the page set going has run its course: the owner's work has settled
            // and every call posted before now has come.
            QVERIFY(m_work.settle(QDeadlineTimer(Deadline::ms(10000))));
            QVERIFY(deliverPosted());
            QVERIFY(sent.isEmpty());
            QCOMPARE(path.count(), 2);
            QCOMPARE(leftDay.count(), 0);
            return;
        }
        QTRY_COMPARE(sent.size(), 1);
        QCOMPARE(sent.first().issue, prompt);
        QCOMPARE(sent.first().foodId, food.id);
        QVERIFY(!sent.first().hasPhoto);
        QCOMPARE(leftDay.count(), 1);
        QCOMPARE(leftDay.first().first().toUuid(), food.id);
        QCOMPARE(path.count(), 0);
        QCOMPARE(dismissed.count(), 0);
    }

    // A second Update while the first is being handled queues nothing more.
    void fixSubmitOnce()
    {
        PathModel path;
        QList<Correction> sent;
        const auto vm = fixPage(loggedFood(), path, sent);
        vm->setPrompt(QStringLiteral("The pizza is missing pepperoni"));
        vm->submit();
        QVERIFY(vm->loading());
        vm->submit();
        QTRY_COMPARE(sent.size(), 1);
        // The second Update's work, had it started any, has run its course too.
        QVERIFY(m_work.settle(QDeadlineTimer(Deadline::ms(10000))));
        QVERIFY(deliverPosted());
        QCOMPARE(sent.size(), 1);
        QCOMPARE(m_haptics.countOf(Haptics::LightImpact), 2);
    }

    void fixExamples()
    {
        PathModel path;
        QList<Correction> sent;
        const auto vm = fixPage(loggedFood(), path, sent);
        QCOMPARE(FixFoodViewModel::examples().size(), 7);
        for (int i = 0; i < 20; ++i) {
            vm->appear();
            QVERIFY(FixFoodViewModel::examples().contains(vm->example()));
        }
    }

    void addContextConfirm_data()
    {
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<bool>("closes");
        QTest::newRow("blank closes") << QStringLiteral(" \n ") << true;
        QTest::newRow("text stays") << QStringLiteral("homemade, no sugar") << false;
    }
    void addContextConfirm()
    {
        QFETCH(QString, prompt);
        QFETCH(bool, closes);
        ManualScheduler &scheduler = m_scheduler;
        AddContextViewModel vm;
        vm.setEnvironment(&m_environment);
        QSignalSpy dismissed(&vm, &AddContextViewModel::dismissRequested);
        vm.setProperty("prompt", prompt);
        vm.confirm();
        QCOMPARE(dismissed.count(), closes ? 1 : 0);
        QVERIFY(vm.loading());
        vm.confirm(); // during the spinner: a haptic, nothing else
        QCOMPARE(scheduler.pendingCount(), 1);
        QCOMPARE(m_haptics.countOf(Haptics::LightImpact), 2);
        scheduler.advance(std::chrono::milliseconds(4999));
        QVERIFY(vm.loading());
        scheduler.advance(std::chrono::milliseconds(1));
        QVERIFY(!vm.loading());
        QCOMPARE(vm.property("prompt").toString(), prompt); // the text stays
        vm.confirm();
        QVERIFY(vm.loading());
    }

    // A page closed while its spinner shows leaves no reset behind; a page handed no
    // environment still takes the text and shows the spinner.
    void addContextClosedDuringTheSpinner()
    {
        auto vm = std::make_unique<AddContextViewModel>();
        vm->setEnvironment(&m_environment);
        vm->setProperty("prompt", QStringLiteral("homemade"));
        vm->confirm();
        QCOMPARE(m_scheduler.pendingCount(), 1);
        vm.reset();
        QCOMPARE(m_scheduler.pendingCount(), 0);

        AddContextViewModel bare;
        bare.setProperty("prompt", QStringLiteral("homemade"));
        bare.confirm();
        QVERIFY(bare.loading());
        QCOMPARE(m_haptics.count(), 1); // only the first page's
    }

    void addContextRouteIgnoresItsAction()
    {
        const Food food = loggedFood();
        const RouteValue a = AddContextForConfidenceLink { .existingFood = food };
        const RouteValue b = AddContextForConfidenceLink { .existingFood = food,
            .onContextProvided = [](AnalysisResponse) {} };
        QVERIFY(a == b);
        QCOMPARE(qHash(a, 5), qHash(b, 5));
    }
};

QTEST_MAIN(TestFixPages)
#include "tst_fixpages.moc"
