/*
 * Drives DaySelectBarModel, a strip of seven-day pages running from 26 days ago on page 0 to
 * tomorrow on page 3. The tests that need a bar join it to a SelectedDayModel and, where dates
 * matter, to an AppEnvironment with a fixed clock. Picking a cell writes the day offset into the
 * shared SelectedDayModel, and isSelected is then read back from the bar. The link also runs the
 * other way, as a change of day made outside can turn the bar's page.
 */
#include "home/DaySelectBarModel.h"

#include "platform/Clock.h"
#include "platform/Haptics.h"
#include "services/AppEnvironment.h"
#include "ui/SelectedDayModel.h"

#include <QSignalSpy>
#include <QTest>

// The week-day selector: cell offsets, weekday letters, tomorrow not selectable, exactly
// one selected cell around a month boundary, and the return to today's page.
class TestDaySelectBar : public QObject
{
    Q_OBJECT

private slots:
    // The rows fit offset = page * 7 + index - 26. Page 3, index 5 gives 21 + 5 - 26 = 0, so today
    // is the last cell but one of page 3 and tomorrow closes it.
    void offsets_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("offset");
        QTest::newRow("first cell") << 0 << 0 << -26;
        QTest::newRow("fourth cell of page 0") << 0 << 3 << -23;
        QTest::newRow("last of page 2") << 2 << 6 << -6;
        QTest::newRow("first of page 3") << 3 << 0 << -5;
        QTest::newRow("today") << 3 << 5 << 0;
        QTest::newRow("tomorrow") << 3 << 6 << 1;
    }

    void offsets()
    {
        QFETCH(int, page);
        QFETCH(int, index);
        QFETCH(int, offset);
        QCOMPARE(DaySelectBarModel::offset(page, index), offset);
        QCOMPARE(DaySelectBarModel::isToday(page, index), offset == 0);
        QCOMPARE(DaySelectBarModel::isFuture(page, index), offset == 1);
    }

    void selectingACell()
    {
        // Locals are destroyed in reverse order, so the bar goes before the day, environment and
        // clock whose addresses it was given. Keep it declared last.
        FixedClock clock(QDateTime(QDate(2026, 12, 16), QTime(9, 0), QTimeZone::utc()), QTimeZone::utc());
        Haptics haptics;
        AppEnvironment environment;
        environment.clock = &clock;
        environment.haptics = &haptics;
        SelectedDayModel day;
        DaySelectBarModel bar;
        bar.setSelectedDay(&day);
        bar.setEnvironment(&environment);

        // A Wednesday: page 3 reads F, S, S, M, T, W, T.
        QStringList letters;
        for (int i = 0; i < 7; ++i)
            letters.append(bar.letter(3, i));
        QCOMPARE(letters.join(QString()), QStringLiteral("FSSMTWT"));

        // 0 + 3 - 26 = -23, and 16 December less 23 days is 23 November, so the pick also has to
        // carry the day number of another month.
        bar.select(0, 3);
        QCOMPARE(day.dayOffset(), -23);
        QCOMPARE(day.dayNumber(), QDate(2026, 11, 23).day());
        QCOMPARE(haptics.count(), 1);

        // Tomorrow cannot be picked.
        bar.select(3, 6);
        // The refused pick must leave the earlier one standing, not clear it or clamp it to today.
        QCOMPARE(day.dayOffset(), -23);
        QVERIFY(!bar.isSelected(3, 6));
    }

    void oneSelectedCellAcrossAMonthBoundary_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("index");
        // Index 3 is 21 + 3 - 26 = -2 days from 2 March, which is 28 February because 2026 is not
        // a leap year.
        QTest::newRow("2 March, pick 28 February") << QDate(2026, 3, 2) << 3 << 3;
        QTest::newRow("2 March, pick 1 March") << QDate(2026, 3, 2) << 3 << 4;
        QTest::newRow("1 January, pick 31 December") << QDate(2027, 1, 1) << 3 << 4;
        QTest::newRow("2 March, pick the first cell") << QDate(2026, 3, 2) << 0 << 0;
    }

    void oneSelectedCellAcrossAMonthBoundary()
    {
        QFETCH(QDate, today);
        QFETCH(int, page);
        QFETCH(int, index);
        FixedClock clock(QDateTime(today, QTime(12, 0), QTimeZone::utc()), QTimeZone::utc());
        AppEnvironment environment;
        environment.clock = &clock;
        SelectedDayModel day;
        DaySelectBarModel bar;
        bar.setSelectedDay(&day);
        bar.setEnvironment(&environment);
        bar.select(page, index);

        // Walks the whole strip, because a wrong match could mark a cell in the neighbouring month
        // as well. The compares inside the loop end the test at the first stray cell, and the
        // final count catches the case where no cell is marked.
        int selected = 0;
        for (int p = 0; p < DaySelectBarModel::pageCount; ++p)
            for (int i = 0; i < DaySelectBarModel::daysPerPage; ++i)
                if (bar.isSelected(p, i)) {
                    ++selected;
                    QCOMPARE(p, page);
                    QCOMPARE(i, index);
                }
        QCOMPARE(selected, 1);
    }

    void todayFromOutsideShowsItsPage()
    {
        SelectedDayModel day;
        DaySelectBarModel bar;
        bar.setSelectedDay(&day);
        bar.setCurrentPage(1);
        // Yesterday is on page 3 too, yet the bar stays where the user left it. Going through -1
        // first also makes the later 0 a real change of value.
        day.setDayOffset(-1);
        QCOMPARE(bar.currentPage(), 1);
        day.setDayOffset(0);
        QCOMPARE(bar.currentPage(), 3);
    }

    // Without a clock no day is known: the cells are blank and none is selected.
    void noClockNoDays()
    {
        SelectedDayModel day;
        DaySelectBarModel bar;
        bar.setSelectedDay(&day);
        // Page 3, index 5 is today by arithmetic alone, which needs no clock, so this is the cell
        // where a missing check for the clock would show.
        QCOMPARE(bar.letter(3, 5), QString());
        QCOMPARE(bar.accessibleName(3, 5), QString());
        QVERIFY(!bar.isSelected(3, 5));
    }
};

QTEST_MAIN(TestDaySelectBar)
#include "tst_dayselectbar.moc"
