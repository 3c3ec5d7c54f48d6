/*
 * Pins the texts that stand for enum cases when they are stored or sent, along with the choice of
 * app group per build environment. A shared template walks each list of cases and checks both
 * directions, rawValue() and fromRaw(). The environment tests use data tables that carry enum
 * values as int. Renaming a text or reordering a list of cases makes these tests fail.
 */
#include <QtTest>

#include "services/AppConfig.h"
#include "services/OnboardingAnswers.h"

namespace {

// Raw texts of every case, in declaration order, and the way back.
template<class E> void checkCases(const QList<E> &cases, const QStringList &texts)
{
    // Checking the sizes first keeps texts.at(i) in range, since a failed QCOMPARE returns from
    // this function.
    QCOMPARE(cases.size(), texts.size());
    for (int i = 0; i < cases.size(); ++i) {
        QCOMPARE(rawValue(cases.at(i)), texts.at(i));
        QCOMPARE(fromRaw<E>(texts.at(i)), std::optional<E>(cases.at(i)));
        // Parsing is exact, with no trimming or case folding: "Male" turned into "male " must give
        // no value. For texts without letters, such as "0-2", the trailing space alone makes the
        // difference.
        QCOMPARE(fromRaw<E>(texts.at(i).toLower() + QLatin1Char(' ')), std::nullopt);
    }
    // A null string is no case at all and does not fall back to the first one.
    QCOMPARE(fromRaw<E>(QString()), std::nullopt);
}

} // namespace

// Raw texts of the onboarding answers, the segment and the build environment, and the
// app-group identifier each environment uses.
class TestPreferencesRawValues : public QObject
{
    Q_OBJECT
private slots:
    void answerTexts()
    {
        checkCases(allGenders(), { "Male", "Female", "Other" });
        checkCases(allWorkoutAmounts(), { "0-2", "3-5", "6+" });
        checkCases(allOtherAppOptions(), { "No", "Yes" });
        checkCases(allTargetsWantToAchieve(),
            { "Eat and live healthier", "Boost my energy and mood", "Stay motivated and consistent",
                "Feel better about my body" });
        checkCases(allSpecificDiets(), { "Classic", "Pescatarian", "Vegetarian", "Vegan" });
        checkCases(allReasonsNotToReachGoal(),
            { "Lack of consistency", "Unhealthy eating habits", "Lack of support", "Busy schedule",
                "Lack of meal inspiration" });
        checkCases(allSegments(), { "original", "testLonger" });
        // Checks the enum constants themselves, because the text comparisons above would not
        // notice which constant sits at which place.
        QCOMPARE(allGenders().first(), Gender::male);
        QCOMPARE(allSegments().last(), Segment::testLonger);
    }

    void environmentFromText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("environment"); // -1: none
        QTest::newRow("production") << "production" << int(EnvironmentType::production);
        QTest::newRow("development") << "development" << int(EnvironmentType::development);
        QTest::newRow("demo") << "demo" << int(EnvironmentType::demo);
        QTest::newRow("creator") << "creator" << int(EnvironmentType::creator);
        QTest::newRow("capitalised") << "Production" << -1;
        QTest::newRow("empty") << "" << -1;
    }
    void environmentFromText()
    {
        QFETCH(QString, text);
        QFETCH(int, environment);
        const std::optional<EnvironmentType> parsed = fromRaw<EnvironmentType>(text);
        // Folds a failed parse into -1 so that one int column covers both outcomes.
        QCOMPARE(parsed ? int(*parsed) : -1, environment);
        if (parsed)
            QCOMPARE(rawValue(*parsed), text);
    }

    // Three environments share one identifier, and only development has its own, which keeps its
    // group apart from the others.
    void appGroupIdentifierFollowsTheEnvironment_data()
    {
        QTest::addColumn<int>("environment");
        QTest::addColumn<QString>("identifier");
        QTest::newRow("production") << int(EnvironmentType::production) << "group.com.ostrel.Brivo";
        QTest::newRow("creator") << int(EnvironmentType::creator) << "group.com.ostrel.Brivo";
        QTest::newRow("demo") << int(EnvironmentType::demo) << "group.com.ostrel.Brivo";
        QTest::newRow("development") << int(EnvironmentType::development) << "group.com.ostrel.BrivoDev";
    }
    void appGroupIdentifierFollowsTheEnvironment()
    {
        QFETCH(int, environment);
        QFETCH(QString, identifier);
        // The column holds an int, so it is cast back to the enum here.
        QCOMPARE(AppConfig::appGroupIdentifier(EnvironmentType(environment)), identifier);
    }

    void buildEnvironmentIsTheBuildOption()
    {
        // The expected text is the macro set for the build, so this holds for whichever
        // environment is configured. The overload without an argument must agree with the one
        // given that environment.
        QCOMPARE(rawValue(AppConfig::environment()), QStringLiteral(BRIVO_ENVIRONMENT));
        QCOMPARE(AppConfig::appGroupIdentifier(), AppConfig::appGroupIdentifier(AppConfig::environment()));
    }
};

QTEST_GUILESS_MAIN(TestPreferencesRawValues)
#include "tst_preferences_rawvalues.moc"
