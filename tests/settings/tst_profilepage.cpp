/*
 * Checks what ProfileViewModel derives from the preferences, a day's summary, environment
 * variables and the app's version information. Most tests prepare a SettingsFixture, pass its
 * environment and services to the view model and then read texts, figures or link results. The
 * support address, the privacy address and the version override belong to the whole process rather
 * than to a fixture, so cleanup resets them between rows.
 */
#include "SettingsFixture.h"
#include "model/DayFigures.h"
#include "model/SummaryData.h"
#include "progress/ring/DetailInfoCaloriesModel.h"
#include "services/AppVersion.h"
#include "settings/ImportantDocuments.h"
#include "settings/ProfileTexts.h"
#include "settings/ProfileViewModel.h"

#include <QtTest>

// The settings tab: the profile summary, the burned-calories switch, the widget preview
// figures, the legal links and the version footer.
class TestProfilePage : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after every test row, also after a failed one. Without it an address or
    // version set by one row would leak into the next, and the default privacy address could no
    // longer be tested.
    void cleanup()
    {
        AppVersion::resetInfo();
        qunsetenv("BRIVO_SUPPORT_EMAIL");
        qunsetenv("BRIVO_PRIVACY_POLICY_URL");
    }

    void summaryTexts_data()
    {
        QTest::addColumn<bool>("fresh");
        QTest::addColumn<bool>("metric");
        QTest::addColumn<qint64>("height");
        QTest::addColumn<qint64>("weight");
        QTest::addColumn<QString>("heightText");
        QTest::addColumn<QString>("weightText");
        // The zeros are placeholders: a fresh profile skips setProfile, so the expected texts come
        // from the preferences' own defaults.
        QTest::newRow("fresh profile") << true << false << qint64(0) << qint64(0) << "5 ft 6 in"
                                       << "120 lbs";
        QTest::newRow("metric") << false << true << qint64(170) << qint64(72) << "170 cm"
                                << "72 kg";
        QTest::newRow("imperial 71") << false << false << qint64(71) << qint64(160) << "5 ft 11 in"
                                     << "160 lbs";
    }

    void summaryTexts()
    {
        QFETCH(bool, fresh);
        QFETCH(bool, metric);
        QFETCH(qint64, height);
        QFETCH(qint64, weight);
        QFETCH(QString, heightText);
        QFETCH(QString, weightText);
        SettingsFixture f;
        if (!fresh)
            f.setProfile(
                metric ? MeasurementType::metric : MeasurementType::imperial, height, weight, weight);
        ProfileViewModel vm;
        vm.setEnvironment(&f.environment);
        vm.setServices(&f.services);
        QCOMPARE(vm.heightText(), heightText);
        QCOMPARE(vm.weightText(), weightText);
        // No birthday has been set on a fresh profile, and its age must read as 0.
        if (fresh)
            QCOMPARE(vm.ageText(), QStringLiteral("0"));
    }

    void age_data()
    {
        QTest::addColumn<QDateTime>("birthday");
        QTest::addColumn<QString>("age");
        // Must agree with the fixture's clock to the second, since one row expects 1 for exactly a
        // year and another expects 0 for one second less.
        const QDateTime now(QDate(2026, 6, 15), QTime(12, 0), QTimeZone::utc());
        QTest::newRow("11 months") << now.addMonths(-11) << "0";
        QTest::newRow("exactly a year") << now.addYears(-1) << "1";
        QTest::newRow("a year less a second") << now.addYears(-1).addSecs(1) << "0";
        // The birth date does not exist in 2026, but by 15 June that year's birthday has passed
        // either way: 2026 - 1992 = 34.
        QTest::newRow("29 February, 34 years")
            << QDateTime(QDate(1992, 2, 29), QTime(0, 0), QTimeZone::utc()) << "34";
    }

    void age()
    {
        QFETCH(QDateTime, birthday);
        QFETCH(QString, age);
        SettingsFixture f;
        f.prefs->setBirthday(birthday);
        ProfileViewModel vm;
        vm.setEnvironment(&f.environment);
        vm.setServices(&f.services);
        QCOMPARE(vm.ageText(), age);
    }

    // Burned calories always count in the previews, whatever the switch says; a goal of 0
    // leaves the ring empty instead of dividing by zero.
    void previewFigures_data()
    {
        QTest::addColumn<qint64>("goal");
        QTest::addColumn<bool>("switchOn");
        QTest::addColumn<bool>("withSummary");
        QTest::addColumn<qint64>("left");
        QTest::addColumn<double>("progress");
        // 900 eaten less 300 burned is 600 net: 2000 - 600 = 1400 left, and 600 / 2000 = 0.3.
        QTest::newRow("switch off") << qint64(2000) << false << true << qint64(1400) << 0.3;
        QTest::newRow("switch on") << qint64(2000) << true << true << qint64(1400) << 0.3;
        // Without a summary nothing counts as eaten, so the whole goal is left and the ring is at
        // 0.
        QTest::newRow("no summary") << qint64(2000) << false << false << qint64(2000) << 0.0;
        // Neither figure is clamped: 500 - 600 = -100 left, and 600 / 500 = 1.2.
        QTest::newRow("over the goal") << qint64(500) << false << true << qint64(-100) << 1.2;
        // Nothing to measure against: the ring is full once anything was eaten.
        QTest::newRow("goal of 0") << qint64(0) << false << true << qint64(-600) << 1.0;
    }

    void previewFigures()
    {
        QFETCH(qint64, goal);
        QFETCH(bool, switchOn);
        QFETCH(bool, withSummary);
        QFETCH(qint64, left);
        QFETCH(double, progress);
        SettingsFixture f;
        f.prefs->setCalorieGoal(goal);
        ProfileViewModel vm;
        vm.setEnvironment(&f.environment);
        vm.setServices(&f.services);
        // Set to both values across the rows to show that it has no influence on the figures; the
        // first two rows differ in nothing else.
        vm.setIsBurnedCalories(switchOn);
        SummaryData day;
        day.totalCalories = 900;
        day.burnedCalories = 300;
        day.totalProtein = 40;
        vm.setSummary(withSummary ? std::optional(day) : std::nullopt);
        const DayFigures card = vm.figures();
        QCOMPARE(card.totalCaloriesGoal, goal);
        QCOMPARE(card.caloriesLeft, left);
        QCOMPARE(card.proteinConsumed, withSummary ? 40 : 0);
        // The test sets no protein goal, so this is the one a fresh profile leads to.
        QCOMPARE(card.proteinGoal, qint64(60));
        QVERIFY(card.burnedCaloriesAdded);
        // The ring gets only the goal and what is left, and works back to the share used: (2000 -
        // 1400) / 2000 = 0.3. The tolerance allows for floating-point rounding.
        QVERIFY(qAbs(DetailInfoCaloriesModel::progress(card.totalCaloriesGoal, card.caloriesLeft) - progress)
            < 1e-9);
        // What QML reads, by name: the figure as decimal text.
        const DayFigures shown = vm.property("figures").value<DayFigures>();
        // Looked up by name as QML does. A renamed or missing property gives index -1 and an
        // invalid property, whose text is empty, so the comparison fails instead of passing
        // unnoticed.
        const QMetaProperty leftForQml = DayFigures::staticMetaObject.property(
            DayFigures::staticMetaObject.indexOfProperty("caloriesLeft"));
        QCOMPARE(leftForQml.readOnGadget(&shown).toString(), QString::number(left));
        // A goal of 0 gives a share of 0 here, unlike the calorie ring, which is full in that
        // case.
        QCOMPARE(ProfileTexts::shareOf(40, 0), 0.0);
    }

    void screenViewEachTimeTheTabShows()
    {
        SettingsFixture f;
        ProfileViewModel vm;
        vm.setEnvironment(&f.environment);
        vm.setServices(&f.services);
        vm.appeared();
        vm.appeared();
        // Repeated visits are not merged, and they are recorded as screens, not as events.
        QCOMPARE(f.analytics.screens, (QStringList { "ProfilePage", "ProfilePage" }));
        QVERIFY(f.analytics.events.isEmpty());
    }

    void burnedSwitchWritesThePreference()
    {
        SettingsFixture f;
        ProfileViewModel vm;
        vm.setEnvironment(&f.environment);
        vm.setServices(&f.services);
        QSignalSpy changed(&vm, &ProfileViewModel::profileChanged);
        vm.setIsBurnedCalories(true);
        QVERIFY(f.prefs->isBurnedCalories());
        // Writing the preference must notify once, not once for the setter and again for the
        // changed preference.
        QCOMPARE(changed.count(), 1);
        // Another writer's change shows here too.
        f.prefs->setIsBurnedCalories(false);
        // The getter has to follow the preference itself; a copy kept from the setter above would
        // still say true.
        QVERIFY(!vm.isBurnedCalories());
    }

    void links_data()
    {
        QTest::addColumn<QString>("support");
        // What the fixture's opener answers when asked to open an address. The next column is what
        // openLink must return.
        QTest::addColumn<bool>("handled");
        QTest::addColumn<bool>("opened");
        QTest::newRow("configured address") << "help@example.org" << true << true;
        QTest::newRow("no address") << "" << true << false;
        // A query could add recipients or other mail fields, so the whole address is refused
        // rather than cut at the question mark.
        QTest::newRow("address with a query refused") << "help@example.org?cc=x@y.z" << true << false;
        QTest::newRow("no mail program") << "help@example.org" << false << false;
    }

    void links()
    {
        QFETCH(QString, support);
        QFETCH(bool, handled);
        QFETCH(bool, opened);
        // Set before the view model is asked for its support address, which is built from this
        // variable.
        qputenv("BRIVO_SUPPORT_EMAIL", support.toUtf8());
        SettingsFixture f;
        f.opener.setHandled(handled);
        ProfileViewModel vm;
        vm.setEnvironment(&f.environment);
        vm.setServices(&f.services);
        QCOMPARE(vm.openLink(vm.supportUrl(), QStringLiteral("Support Email")), opened);
        // Result and message go together: an error text is present exactly when the link did not
        // open.
        QCOMPARE(vm.linkError().isEmpty(), opened);
        if (opened)
            QCOMPARE(f.opener.requestedUrls(), QList<QUrl> { QUrl("mailto:help@example.org") });
    }

    void legalAddresses_data()
    {
        QTest::addColumn<QString>("privacy");
        QTest::addColumn<QString>("expected");
        QTest::newRow("default") << "" << ImportantDocuments::defaultPrivacyPolicy();
        QTest::newRow("configured") << "https://example.org/privacy"
                                    << "https://example.org/privacy";
        // A refused address gives an empty one and does not fall back to the default, so a wrong
        // setting stays visible.
        QTest::newRow("plain http refused") << "http://example.org/privacy"
                                            << "";
        QTest::newRow("script refused") << "javascript:alert(1)"
                                        << "";
    }

    void legalAddresses()
    {
        QFETCH(QString, privacy);
        QFETCH(QString, expected);
        // The default row leaves the variable unset, relying on cleanup to have removed any
        // earlier value.
        if (!privacy.isEmpty())
            qputenv("BRIVO_PRIVACY_POLICY_URL", privacy.toUtf8());
        QCOMPARE(ImportantDocuments::privacyPolicy().toString(), expected);
        QVERIFY(ImportantDocuments::termsAndConditions().scheme() == QLatin1String("https"));
    }

    void versionFooter_data()
    {
        // A QVariant column, because an invalid value can then stand for having no dictionary at
        // all.
        QTest::addColumn<QVariant>("info");
        QTest::addColumn<QString>("footer");
        QTest::newRow("version") << QVariant(QVariantMap { { "CFBundleShortVersionString", "1.1.6" } })
                                 << "VERSION 1.1.6";
        QTest::newRow("no dictionary") << QVariant() << "VERSION ";
        // The number 3 is not turned into text; a value that is not a string counts as no version,
        // and only the prefix with its trailing space remains.
        QTest::newRow("not text") << QVariant(QVariantMap { { "CFBundleShortVersionString", 3 } })
                                  << "VERSION ";
    }

    void versionFooter()
    {
        QFETCH(QVariant, info);
        QFETCH(QString, footer);
        // An empty optional overrides the information with none, which differs from the reset in
        // cleanup that removes the override.
        AppVersion::overrideInfo(info.isValid() ? std::optional<QVariantMap>(info.toMap()) : std::nullopt);
        // The footer needs neither environment nor services, so it must work on a bare view model.
        ProfileViewModel vm;
        QCOMPARE(vm.versionText(), footer);
    }
};

QTEST_MAIN(TestProfilePage)
#include "tst_profilepage.moc"
