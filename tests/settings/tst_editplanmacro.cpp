/*
 * Tests the page that edits a single plan value it does not own. The value is reached through an
 * IntBinding, a getter and a setter over a local variable, so a test can see exactly when the page
 * writes back. Typing changes only the page's own number; done() writes it through the binding, or
 * refuses and leaves the variable as it was.
 */
#include "SettingsFixture.h"
#include "settings/EditPlanMacroViewModel.h"
#include "settings/ProfileTexts.h"
#include "settings/SettingsRoutes.h"

#include <QtTest>

// The plan-value edit page: the unit rule, "Revert" and "Done" through the binding.
class TestEditPlanMacro : public QObject
{
    Q_OBJECT

private slots:
    // Reading "1,180" as 1180 needs a locale that groups with commas.
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void unitRule_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("calories") << "Calories" << qint64(2000) << "2000";
        QTest::newRow("protein") << "Protein" << qint64(150) << "150g";
        // Only the exact label "Calories" goes without a unit; any other spelling falls through to
        // grams. The number is not grouped, so 2000 does not become "2,000".
        QTest::newRow("case matters") << "calories" << qint64(2000) << "2000g";
    }

    void unitRule()
    {
        QFETCH(QString, label);
        QFETCH(qint64, value);
        QFETCH(QString, text);
        QCOMPARE(ProfileTexts::planValueText(label, value), text);
    }

    void editsThroughTheBinding()
    {
        SettingsFixture f;
        qint64 figure = 150;
        IntBinding binding { [&] { return figure; }, [&](qint64 v) { figure = v; } };
        EditPlanMacroViewModel vm;
        // Set by property name instead of through the setters, which also checks that the
        // properties exist under these names: with a wrong name, Qt would only attach a dynamic
        // property and the page would stay unwired.
        vm.setProperty("environment", QVariant::fromValue(&f.environment));
        vm.setProperty("services", QVariant::fromValue(&f.services));
        // The link takes the colour before the two texts, while setBinding() below takes it
        // between them.
        vm.setLink(QVariant::fromValue(EditPlanMacroPageLink {
            binding, QColor(Qt::red), QStringLiteral("Protein"), QStringLiteral("Protein") }));
        QCOMPARE(vm.title(), QStringLiteral("Edit Protein Goal"));
        QCOMPARE(vm.valueText(), QStringLiteral("150g"));
        QCOMPARE(vm.currentVal(), 150);

        vm.setCurrentText(QStringLiteral("180"));
        vm.revert();
        QCOMPARE(vm.currentVal(), 150);
        // The typed 180 never reached the variable, and revert() brings the page back to 150.
        QCOMPARE(figure, 150);

        vm.setCurrentText(QStringLiteral("1,180"));
        // The text stays as typed, comma included, even though the number behind it is 1180.
        QCOMPARE(vm.currentText(), QStringLiteral("1,180"));
        QVERIFY(vm.done());
        QCOMPARE(figure, 1180);
        QCOMPARE(vm.valueText(), QStringLiteral("1180g"));
        QCOMPARE(f.haptics.countOf(Haptics::LightImpact), 2);
    }

    void refusesZero()
    {
        qint64 figure = 2000;
        IntBinding binding { [&] { return figure; }, [&](qint64 v) { figure = v; } };
        EditPlanMacroViewModel vm;
        // This page gets no environment or services, so done() has to be able to refuse without
        // them.
        vm.setBinding(binding, QStringLiteral("Calories"), Qt::black, QStringLiteral("Calorie"));
        vm.setCurrentVal(0);
        QVERIFY(!vm.done());
        QVERIFY(!vm.errorMessage().isEmpty());
        QCOMPARE(figure, 2000);
        vm.setCurrentText(QString());
        QCOMPARE(vm.currentVal(), 0);
    }
};

QTEST_MAIN(TestEditPlanMacro)
#include "tst_editplanmacro.moc"
