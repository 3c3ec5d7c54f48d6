#include "model/Age.h"

#include <QTest>

// A person's age in whole calendar years, as the plan, the profile and the analytics copy
// count it: a year counts from its anniversary on, in the zone given.
class TestAge : public QObject
{
    Q_OBJECT

private slots:
    void wholeYears_data()
    {
        const QTimeZone utc = QTimeZone::utc();
        const QDateTime noon(QDate(2026, 3, 10), QTime(12, 0), utc);
        QTest::addColumn<QDateTime>("birth");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QTimeZone>("zone");
        QTest::addColumn<qint64>("years");

        QTest::newRow("11 months") << noon.addMonths(-11) << noon << utc << 0LL;
        QTest::newRow("exactly a year") << noon.addYears(-1) << noon << utc << 1LL;
        QTest::newRow("a year less a second") << noon.addYears(-1).addSecs(1) << noon << utc << 0LL;
        QTest::newRow("birthday tomorrow")
            << QDateTime(QDate(1990, 3, 11), QTime(0, 0), utc) << noon << utc << 35LL;
        QTest::newRow("birthday today")
            << QDateTime(QDate(1990, 3, 10), QTime(0, 0), utc) << noon << utc << 36LL;
        // Born on 29 February: the anniversary falls on 28 February in other years.
        const QDateTime leapDay(QDate(1992, 2, 29), QTime(0, 0), utc);
        QTest::newRow("29 February, on 28 February")
            << leapDay << QDateTime(QDate(2026, 2, 28), QTime(9, 0), utc) << utc << 34LL;
        QTest::newRow("29 February, on 27 February")
            << leapDay << QDateTime(QDate(2026, 2, 27), QTime(9, 0), utc) << utc << 33LL;
        QTest::newRow("29 February, in a leap year")
            << leapDay << QDateTime(QDate(2028, 2, 29), QTime(9, 0), utc) << utc << 36LL;
        QTest::newRow("a later birth counts back") << noon.addYears(2) << noon << utc << -2LL;
        QTest::newRow("no birthday") << QDateTime() << noon << utc << 0LL;
    }
    void wholeYears()
    {
        QFETCH(QDateTime, birth);
        QFETCH(QDateTime, now);
        QFETCH(QTimeZone, zone);
        QFETCH(qint64, years);
        QCOMPARE(Age::inWholeYears(birth, now, zone), years);
    }
};

QTEST_GUILESS_MAIN(TestAge)
#include "tst_age.moc"
