/*
 * Sets onboarding answers on a view model and compares what it derives from them: offsets, dates,
 * texts, age and plan. Tests of the view model build a new OnboardingFixture, so no answer carries
 * over from one data row to the next; the plain text and age functions are called directly. The
 * weight carries the unit, and offsets and weekly rates are read in it, so the order of setters
 * matters: usually the weight, then the goal type, which brings a preset offset, then an offset or
 * rate of the test's own. The plan is calculated after the answers are in.
 */
#include <QtTest>

#include "OnboardingFixture.h"
#include "model/Age.h"

// The answers and what follows from them: the goal offset, the unit switch, the clamps,
// the texts of the pages and the plan computed from the answers.
class TestOnboardingAnswers : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this first and then goalOffset() once per row. The _data suffix is all that
    // pairs the two, so they have to be renamed together.
    void goalOffset_data()
    {
        QTest::addColumn<bool>("metric");
        QTest::addColumn<int>("weight");
        // The rows stream plain literals into this column; Qt Test turns them into QString, which
        // is the type QFETCH has to name.
        QTest::addColumn<QString>("goal");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("goalWeight");
        // The preset follows the unit: 5 in kilograms here (80 - 5 = 75), 10 in pounds in the next
        // row (150 + 10 = 160).
        QTest::newRow("lose, kg") << true << 80 << "Lose weight" << -5 << 75;
        QTest::newRow("gain, lb") << false << 150 << "Gain weight" << 10 << 160;
        QTest::newRow("maintain") << false << 150 << "Maintain" << 0 << 150;
        // The preset of -10 lb would give 45, under the lowest pound row of 50. The offset itself
        // is cut to -5, so weight plus offset still equals the goal weight.
        QTest::newRow("a loss below the lowest row stops there") << false << 55 << "Lose weight" << -5 << 50;
        // The kilogram wheel ends at 360, so only 2 of the gain is left: 358 + 2 = 360.
        QTest::newRow("a gain above the highest row stops there") << true << 358 << "Gain weight" << 2 << 360;
    }

    void goalOffset()
    {
        QFETCH(bool, metric);
        QFETCH(int, weight);
        QFETCH(QString, goal);
        QFETCH(int, offset);
        QFETCH(int, goalWeight);
        OnboardingFixture f;
        // The weight goes in before the goal type because the preset is chosen in the weight's
        // unit.
        f.vm.setWeight({ metric, weight });
        f.vm.setGoalTypeText(goal);
        QCOMPARE(f.vm.goalOffset(), offset);
        QCOMPARE(f.vm.goalWeight(), goalWeight);
    }

    // Picking the goal that is already chosen still has an effect: the ruler's -10 gives 80 - 10 =
    // 70, and the second pick puts the preset -5 back. A setter that returned early on an
    // unchanged text would fail here.
    void choosingTheGoalAgainResetsTheOffset()
    {
        OnboardingFixture f;
        f.vm.setWeight({ true, 80 });
        f.vm.setGoalTypeText("Lose weight");
        f.vm.setGoalOffset(-10);
        QCOMPARE(f.vm.goalWeight(), 70);
        f.vm.setGoalTypeText("Lose weight");
        QCOMPARE(f.vm.goalOffset(), -5);
    }

    // The limit applies to the goal weight, not to the offset alone: 120 - 500 ends at 50 and 120
    // + 900 at 700, the two ends of the pound wheel.
    void theRulerCannotLeaveTheWheelRange()
    {
        OnboardingFixture f;
        f.vm.setWeight({ false, 120 });
        f.vm.setGoalOffset(-500);
        QCOMPARE(f.vm.goalWeight(), 50);
        f.vm.setGoalOffset(900);
        QCOMPARE(f.vm.goalWeight(), 700);
    }

    // Switching the unit shows the offset and the rate converted instead of reading
    // pounds as kilograms, and switching back shows the values the user did not touch
    // exactly as they were; a value changed in the other unit is converted back.
    void unitSwitchKeepsUntouchedValues_data()
    {
        QTest::addColumn<bool>("toMetric");
        QTest::addColumn<int>("offset");
        QTest::addColumn<double>("rate");
        QTest::addColumn<int>("newOffset");
        QTest::addColumn<double>("newRate");
        // An offset and a rate set in the other unit; none (0) keeps what was shown.
        QTest::addColumn<int>("changedOffset");
        QTest::addColumn<double>("changedRate");
        QTest::addColumn<int>("backOffset");
        QTest::addColumn<double>("backRate");
        // -10 lb is 4.54 kg, shown as -5, and 2.0 lb is 0.907 kg, shown as 0.9. Converting the
        // shown -5 kg back would give -11 lb, so the -10 can only return if the original value is
        // remembered.
        QTest::newRow("lb to kg and back") << true << -10 << 2.0 << -5 << 0.9 << 0 << 0.0 << -10 << 2.0;
        // 5 kg is 11.02 lb and 0.7 kg is 1.54 lb, shown as 11 and 1.5.
        QTest::newRow("kg to lb and back") << false << 5 << 0.7 << 11 << 1.5 << 0 << 0.0 << 5 << 0.7;
        // The new values are converted from what was entered in kilograms: -4 kg is -8.8 lb, so
        // -9, and 0.7 kg is 1.54 lb, so 1.5. The old -10 and 1.2 must not come back once they were
        // replaced.
        QTest::newRow("changed in kg, back in lb")
            << true << -10 << 1.2 << -5 << 0.5 << -4 << 0.7 << -9 << 1.5;
    }

    void unitSwitchKeepsUntouchedValues()
    {
        QFETCH(bool, toMetric);
        QFETCH(int, offset);
        QFETCH(double, rate);
        QFETCH(int, newOffset);
        QFETCH(double, newRate);
        QFETCH(int, changedOffset);
        QFETCH(double, changedRate);
        QFETCH(int, backOffset);
        QFETCH(double, backRate);
        OnboardingFixture f;
        // The starting unit is the opposite of the one switched to. The weights are matching
        // pairs, 150 lb with 68 kg and 70 kg with 154 lb, so the body weight stays about the same
        // across a switch.
        const OnboardingViewModel::Weight before { !toMetric, toMetric ? 150 : 70 };
        f.vm.setWeight(before);
        f.vm.setGoalOffset(offset);
        f.vm.setLossPerWeek(rate);
        // Several rounds make a rounding error add up if one is made. A rate of 1.2 lb shows as
        // 0.5 kg, and converting that back would give 1.1 lb after the first round.
        for (int round = 0; round < 3; ++round) {
            f.vm.setWeight({ toMetric, toMetric ? 68 : 154 });
            QCOMPARE(f.vm.goalOffset(), newOffset);
            QCOMPARE(f.vm.lossPerWeek(), newRate);
            // What the pages write back unchanged when they show again.
            f.vm.setGoalOffset(f.vm.goalOffset());
            // Setting a value equal to the one shown must not count as a change by the user, or
            // the switch back would convert the rounded number.
            f.vm.setLossPerWeek(f.vm.lossPerWeek());
            f.vm.setWeight(before);
        }
        QCOMPARE(f.vm.goalOffset(), offset);
        QCOMPARE(f.vm.lossPerWeek(), rate);

        f.vm.setWeight({ toMetric, toMetric ? 68 : 154 });
        // A changed offset of 0 marks the rows without an edit, and the rate is then left alone as
        // well.
        if (changedOffset != 0) {
            f.vm.setGoalOffset(changedOffset);
            f.vm.setLossPerWeek(changedRate);
        }
        f.vm.setWeight(before);
        QCOMPARE(f.vm.goalOffset(), backOffset);
        QCOMPARE(f.vm.lossPerWeek(), backRate);
    }

    // The goal type's presets come back unchanged too.
    void presetsSurviveUnitSwitches()
    {
        OnboardingFixture f;
        f.vm.setWeight({ false, 150 });
        f.vm.setGoalTypeText("Lose weight");
        f.vm.setWeight({ true, 68 });
        // The preset of -10 lb shows as -5 kg, so the goal is 68 - 5 = 63. Back in pounds it has
        // to be 150 - 10 = 140; a reconverted -5 kg would make it 139.
        QCOMPARE(f.vm.goalWeight(), 63);
        f.vm.setWeight({ false, 150 });
        QCOMPARE(f.vm.goalOffset(), -10);
        QCOMPARE(f.vm.goalWeight(), 140);
        QCOMPARE(f.vm.lossPerWeek(), 1.0);
    }

    // The weekly rate nobody has set starts at 1.0 a week in the unit of the weight,
    // whichever unit that is and however often it was switched before.
    void rateStartsAtOneInEitherUnit_data()
    {
        QTest::addColumn<bool>("metric");
        QTest::addColumn<int>("weight");
        QTest::addColumn<int>("switchesBefore");
        QTest::newRow("pounds") << false << 150 << 0;
        QTest::newRow("kilograms") << true << 68 << 0;
        QTest::newRow("kilograms after pounds") << true << 68 << 1;
        QTest::newRow("pounds after kilograms and back") << false << 150 << 2;
    }

    void rateStartsAtOneInEitherUnit()
    {
        QFETCH(bool, metric);
        QFETCH(int, weight);
        QFETCH(int, switchesBefore);
        OnboardingFixture f(Segment::original);
        f.vm.setGoalTypeText("Lose weight");
        for (int i = 0; i < switchesBefore; ++i) {
            // Counts down so that the last switch before the final weight is in the other unit.
            // With two switches to end in pounds, the weights go pounds, kilograms, and then
            // pounds below.
            const bool inMetric = (switchesBefore - i) % 2 == 1 ? !metric : metric;
            f.vm.setWeight({ inMetric, inMetric ? 68 : 150 });
        }
        f.vm.setWeight({ metric, weight });
        f.goTo("lossPerWeek");
        QCOMPARE(f.vm.lossPerWeek(), 1.0);
        // A rate of 1.0 lies in the middle band of both units, which covers 0.4 to 1.1 in
        // kilograms and 0.8 to 2.2 in pounds.
        QCOMPARE(f.vm.speedBandText(), QStringLiteral("Recommended"));
    }

    void theRateFitsItsSliderWhenShown()
    {
        OnboardingFixture f(Segment::original);
        f.vm.setGoalTypeText("Lose weight");
        f.vm.setLossPerWeek(2.5);
        f.vm.setWeight({ true, 70 }); // 2.5 lb a week is 1.1 kg
        f.vm.setLossPerWeek(2.5); // as if the slider had been left beyond the kg range
        // The rate is fitted when its page is shown, so the check has to come after this step: 2.5
        // becomes 1.5, the end of the kilogram range.
        f.goTo("lossPerWeek");
        QCOMPARE(f.vm.lossPerWeek(), 1.5);
    }

    void theDayFollowsTheMonth_data()
    {
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("day");
        QTest::addColumn<int>("days");
        // Months are counted from 0, as on the wheel, so 1 is February and 3 is April.
        QTest::newRow("February of a leap year") << 1 << 2024 << 29 << 29;
        QTest::newRow("February") << 1 << 2023 << 28 << 28;
        QTest::newRow("April") << 3 << 2023 << 30 << 30;
        QTest::newRow("March keeps 31") << 2 << 2023 << 31 << 31;
    }

    void theDayFollowsTheMonth()
    {
        QFETCH(int, month);
        QFETCH(int, year);
        QFETCH(int, day);
        QFETCH(int, days);
        OnboardingFixture f;
        // Starts from the longest day so that a shorter month has to pull it back. The year is set
        // last and decides the length of February: 29 days in 2024, 28 in 2023.
        f.vm.setDay(31);
        f.vm.setMonth(month);
        f.vm.setYear(year);
        QCOMPARE(f.vm.day(), day);
        QCOMPARE(f.vm.daysInMonth(), days);
        QCOMPARE(f.vm.birthDate()->date(), QDate(year, month + 1, day));
    }

    void promoCodeIsUpperCase()
    {
        OnboardingFixture f;
        // Spaces are kept, and the upper case of ß is two letters, so the code grows from 7 to 8
        // characters. A length check made before the conversion would not hold after it.
        f.vm.setPromoCode(" ab12 ß");
        QCOMPARE(f.vm.promoCode(), QStringLiteral(" AB12 SS"));
    }

    void texts_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<bool>("metric");
        QTest::addColumn<int>("weight");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("direction");
        QTest::addColumn<QString>("word");
        // With no offset the amount is the current weight, without a date, and lossOrGain() falls
        // on the loss side.
        QTest::newRow("keep") << 0 << false << 150 << "You should maintain:"
                              << "150 lbs"
                              << "Maintain weight"
                              << "Loss";
        // The amount drops the sign of the offset, since the heading already gives the direction.
        QTest::newRow("lose") << -5 << true << 80 << "You should lose:"
                              << "5 kg by D"
                              << "Lose weight"
                              << "Loss";
        QTest::newRow("gain") << 10 << false << 150 << "You should gain:"
                              << "10 lbs by D"
                              << "Gain weight"
                              << "Gain";
    }

    void texts()
    {
        QFETCH(int, offset);
        QFETCH(bool, metric);
        QFETCH(int, weight);
        QFETCH(QString, heading);
        QFETCH(QString, amount);
        QFETCH(QString, direction);
        QFETCH(QString, word);
        const MeasurementType unit = metric ? MeasurementType::metric : MeasurementType::imperial;
        QCOMPARE(OnboardingTexts::goalHeading(offset), heading);
        QCOMPARE(OnboardingTexts::goalAmount(offset, weight, unit, "D"), amount);
        QCOMPARE(OnboardingTexts::directionLine(offset), direction);
        QCOMPARE(OnboardingTexts::lossOrGain(offset), word);
    }

    void dateAndAge_data()
    {
        QTest::addColumn<QDate>("goal");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("birth");
        QTest::addColumn<int>("age");
        // The year is left out of the text when the goal falls in the current one. The birthday is
        // one day after the fixed 10 March 2026, so the 36th year is not complete yet.
        QTest::newRow("this year, birthday tomorrow")
            << QDate(2026, 5, 19) << "May 19" << QDate(1990, 3, 11) << 35;
        QTest::newRow("next year, birthday today")
            << QDate(2027, 1, 2) << "January 2, 2027" << QDate(1990, 3, 10) << 36;
    }

    void dateAndAge()
    {
        QFETCH(QDate, goal);
        QFETCH(QString, text);
        QFETCH(QDate, birth);
        QFETCH(int, age);
        // A fixed moment, with UTC and the English locale named below, keeps the results
        // independent of the machine's clock, time zone and language.
        const QDateTime now(QDate(2026, 3, 10), QTime(9, 0), Qt::UTC);
        QCOMPARE(OnboardingTexts::goalDateText(
                     QDateTime(goal, QTime(9, 0), Qt::UTC), now, QLocale(QLocale::English)),
            text);
        QCOMPARE(Age::inWholeYears(QDateTime(birth, QTime(0, 0), Qt::UTC), now, QTimeZone::utc()), age);
    }

    // The age the plan is worked out with, from the birthday wheels, on days around the
    // birthday: a year counts from its anniversary on, and one born on 29 February has it
    // on 28 February in other years (neither a day later, on 1 March, nor a day sooner).
    void ageFromTheBirthdayWheels_data()
    {
        QTest::addColumn<QDate>("birth");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("age");
        const QDate leapDay(1992, 2, 29);
        QTest::newRow("29 February, on 27 February of a common year") << leapDay << QDate(2026, 2, 27) << 33;
        QTest::newRow("29 February, on 28 February of a common year") << leapDay << QDate(2026, 2, 28) << 34;
        QTest::newRow("29 February, on 1 March of a common year") << leapDay << QDate(2026, 3, 1) << 34;
        // In a leap year the real anniversary exists, so 28 February is still a day early: 2028 -
        // 1992 is 36, less one.
        QTest::newRow("29 February, on 28 February of a leap year") << leapDay << QDate(2028, 2, 28) << 35;
        QTest::newRow("29 February, on 29 February of a leap year") << leapDay << QDate(2028, 2, 29) << 36;
        // Only 365 days lie between the two dates, so dividing days by 365.25 would give 0 instead
        // of 1.
        QTest::newRow("29 February, on the first 28 February") << leapDay << QDate(1993, 2, 28) << 1;
        QTest::newRow("15 April, the day before") << QDate(1990, 4, 15) << QDate(2026, 4, 14) << 35;
        QTest::newRow("15 April, on the day") << QDate(1990, 4, 15) << QDate(2026, 4, 15) << 36;
    }
    void ageFromTheBirthdayWheels()
    {
        QFETCH(QDate, birth);
        QFETCH(QDate, today);
        QFETCH(int, age);
        OnboardingFixture f;
        f.clock.setNow(QDateTime(today, QTime(9, 30), Qt::UTC));
        // Year and month go in before the day, so that 29 is set while the wheels already stand on
        // a February that has it. Set earlier, it could be cut to the length of another month.
        f.vm.setYear(birth.year());
        f.vm.setMonth(birth.month() - 1);
        f.vm.setDay(birth.day());
        QCOMPARE(f.vm.birthDate()->date(), birth);
        QCOMPARE(f.vm.age(), age);
    }

    void speedBands_data()
    {
        QTest::addColumn<bool>("metric");
        QTest::addColumn<double>("rate");
        QTest::addColumn<QString>("goal");
        QTest::addColumn<QString>("text");
        QTest::newRow("kg 0.3 slow") << true << 0.3 << "Lose weight"
                                     << "Slow and Steady";
        // Together with the row above, this pins the lower edge of the band to the 0.1 step
        // between 0.3 and 0.4; the upper edge lies between 1.1 and 1.2.
        QTest::newRow("kg 0.4 medium") << true << 0.4 << "Lose weight"
                                       << "Recommended";
        QTest::newRow("kg 1.1 medium") << true << 1.1 << "Lose weight"
                                       << "Recommended";
        QTest::newRow("kg 1.2 fast, losing") << true << 1.2 << "Lose weight"
                                             << "You may feel very tired and develop loose skin";
        // The warning for a fast rate depends on the goal: tiredness is mentioned only for losing.
        QTest::newRow("kg 1.5 fast, gaining") << true << 1.5 << "Gain weight"
                                              << "You may develop loose skin";
        QTest::newRow("lb 0.7 slow") << false << 0.7 << "Lose weight"
                                     << "Slow and Steady";
        // The pound edges are limits of their own, not exact conversions: 0.8 lb is 0.36 kg, which
        // would be below the 0.4 that starts the band in kilograms.
        QTest::newRow("lb 0.8 medium") << false << 0.8 << "Lose weight"
                                       << "Recommended";
        QTest::newRow("lb 2.2 medium") << false << 2.2 << "Lose weight"
                                       << "Recommended";
        QTest::newRow("lb 2.3 fast") << false << 2.3 << "Gain weight"
                                     << "You may develop loose skin";
    }

    void speedBands()
    {
        QFETCH(bool, metric);
        QFETCH(double, rate);
        QFETCH(QString, goal);
        QFETCH(QString, text);
        OnboardingFixture f;
        // The unit is settled before the rate is set, so the rate is taken as given and not
        // converted by a later switch.
        f.vm.setWeight({ metric, metric ? 70 : 150 });
        f.vm.setGoalTypeText(goal);
        f.vm.setLossPerWeek(rate);
        QCOMPARE(f.vm.speedBandText(), text);
    }

    void rulerValueRoundsHalvesAwayFromZero()
    {
        QCOMPARE(OnboardingTexts::rulerValue(-15), 2);
        // Ten units of travel make one step, with the sign turned round. 15 gives -1.5 and must
        // become -2, where rounding halves upwards would give -1.
        QCOMPARE(OnboardingTexts::rulerValue(15), -2);
        QCOMPARE(OnboardingTexts::rulerValue(-14.9), 1);
        // 2.5 becomes 3; rounding halves to the even number would give 2.
        QCOMPARE(OnboardingTexts::rulerValue(-25), 3);
    }

    // The height and weight page's picks: converted, not clamped, read back unchanged.
    void heightWeightPicks()
    {
        OnboardingFixture f;
        QVariantMap picks = f.vm.heightWeightPicks();
        QCOMPARE(picks.value("cm").toInt(), 167);
        QCOMPARE(picks.value("kg").toInt(), 54);
        // The arguments are the metric flag, feet, inches, cm, kg and lb. With the flag set, only
        // the cm and kg values count.
        f.vm.applyHeightWeight(true, 5, 6, 167, 54, 120);
        QCOMPARE(f.vm.height().cm, 167);
        QCOMPARE(f.vm.weight(), 54);
        picks = f.vm.heightWeightPicks();
        QCOMPARE(picks.value("feet").toInt(), 5);
        // 167 cm is 65.7 inches, and the part of an inch is dropped, giving 5 ft 5 in and not the
        // 6 inches passed above. 54 kg is 119.05 lb, hence 119 and not 120.
        QCOMPARE(picks.value("inch").toInt(), 5);
        QCOMPARE(picks.value("lb").toInt(), 119);
    }

    void planFromTheAnswers_data()
    {
        QTest::addColumn<bool>("metric");
        QTest::addColumn<int>("weight");
        QTest::addColumn<QString>("goal");
        QTest::addColumn<double>("rate");
        // The rows have to wrap their numbers in qint64(), because Qt Test checks the streamed
        // type against the column and a plain int would not match.
        QTest::addColumn<qint64>("days");
        QTest::newRow("metric, 80 kg losing 0.5 kg a week")
            << true << 80 << "Lose weight" << 0.5 << qint64(69);
        // The pound preset is 10, and at 1 lb a week that takes ten weeks, or 70 days.
        QTest::newRow("imperial, 180 lb losing 1 lb a week")
            << false << 180 << "Lose weight" << 1.0 << qint64(70);
        QTest::newRow("keeping the weight") << false << 180 << "Maintain" << 1.0 << qint64(0);
    }

    void planFromTheAnswers()
    {
        QFETCH(bool, metric);
        QFETCH(int, weight);
        QFETCH(QString, goal);
        QFETCH(double, rate);
        QFETCH(qint64, days);
        OnboardingFixture f;
        f.vm.setGenderText("Male");
        f.vm.setWorkoutAmountText("3-5");
        f.vm.setYear(1990);
        f.vm.setWeight({ metric, weight });
        f.vm.setGoalTypeText(goal);
        f.vm.setLossPerWeek(rate);
        f.vm.calculatePlan();
        QCOMPARE(f.clock.now().daysTo(f.vm.dateToGoal()), days);
        // Zero days marks the row that keeps the weight: there the plan eats exactly what the body
        // uses, while both loss rows must stay below it.
        if (days == 0)
            QCOMPARE(f.vm.plan().calories, f.vm.plan().maintenanceCals);
        else
            QVERIFY(f.vm.plan().calories < f.vm.plan().maintenanceCals);
    }

    // A plan the calorie floor holds says so on the plan page, and what it means for the
    // goal: above what the body uses, a loss plan does not lose at all and a maintenance
    // plan gains; below it, the loss is slower. A woman of 90 who works out little.
    void floorTexts_data()
    {
        QTest::addColumn<QString>("goal");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("cm");
        QTest::addColumn<int>("kg");
        QTest::addColumn<int>("typedCalories"); // 0: the computed plan as it is
        QTest::addColumn<QString>("amount"); // "…" at the end: followed by a date
        QTest::addColumn<QString>("note");
        // The sentence shared by the notes of held plans; each row adds what the minimum means for
        // its goal.
        const QString held = "This plan holds the daily minimum of 1000 kcal, the lowest any plan goes.";
        // 140 cm and 35 kg (55 in, 77 lb): a maintenance of 813 kcal.
        QTest::newRow("lose, the floor above maintenance") << "Lose weight" << -5 << 140 << 35 << 0 << "5 kg"
                                                           << held
                + " Your body uses about 813 kcal a day, so following this plan will not bring your "
                  "weight down: it will not reach this goal.";
        // The surplus is the floor less the maintenance: 1000 - 813 = 187 kcal.
        QTest::newRow("maintain, the floor above maintenance") << "Maintain" << 0 << 140 << 35 << 0 << "35 kg"
                                                               << held
                + " That is about 187 kcal a day more than your body uses, so your weight may rise slowly.";
        // 150 cm and 60 kg (59 in, 132 lb): a maintenance of 1075 kcal, 75 kcal over the floor.
        QTest::newRow("lose, the floor below maintenance")
            << "Lose weight" << -5 << 150 << 60 << 0 << "5 kg by …"
            << held + " You lose weight more slowly than the rate you chose, and reach your goal later.";
        // Calories typed by the user replace the held value, so the note goes away. The amount
        // still has no date, because 1200 kcal is more than the 813 the body uses.
        QTest::newRow("calories typed on the plan page")
            << "Lose weight" << -5 << 140 << 35 << 1200 << "5 kg" << QString();
        QTest::newRow("a plan above the floor")
            << "Gain weight" << 5 << 170 << 90 << 0 << "5 kg by …" << QString();
    }
    void floorTexts()
    {
        QFETCH(QString, goal);
        QFETCH(int, offset);
        QFETCH(int, cm);
        QFETCH(int, kg);
        QFETCH(int, typedCalories);
        QFETCH(QString, amount);
        QFETCH(QString, note);
        OnboardingFixture f;
        f.vm.setGenderText("Female");
        f.vm.setWorkoutAmountText("0-2");
        f.vm.setYear(1936);
        f.vm.setMonth(0);
        f.vm.setDay(1);
        f.vm.applyHeightWeight(true, 5, 6, cm, kg, 150);
        f.vm.setGoalTypeText(goal);
        // Comes after the goal type, which would otherwise overwrite the offset with its preset.
        f.vm.setGoalOffset(offset);
        f.vm.setLossPerWeek(1.0);
        f.vm.calculatePlan();
        // Typed calories go over a computed plan, so they are set after calculatePlan(). The note
        // and the amount then have to follow the new number.
        if (typedCalories)
            f.vm.setCalories(typedCalories);
        if (amount.endsWith(QStringLiteral("…"))) {
            // Without this check an empty date would pass, since both sides of the comparison
            // below would end in "by ". The ellipsis is a single QChar, so chopped(1) removes just
            // that mark.
            QVERIFY(!f.vm.goalDateText().isEmpty());
            QCOMPARE(f.vm.goalAmount(), amount.chopped(1) + f.vm.goalDateText());
        } else {
            QCOMPARE(f.vm.goalAmount(), amount);
        }
        // A null QString in the row equals an empty note, so the rows without a note need no case
        // of their own.
        QCOMPARE(f.vm.planNote(), note);
    }
};

// Supplies main() for the test program. The class is declared in a .cpp file with Q_OBJECT, so the
// moc output has to be included below it or the program would not link.
QTEST_MAIN(TestOnboardingAnswers)
#include "tst_onboardinganswers.moc"
