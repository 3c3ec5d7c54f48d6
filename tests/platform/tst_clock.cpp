#include "platform/Clock.h"

#include <QTest>
#include <QTimeZone>

#include <ctime>

// The system clock's zone follows the system: one that changes while the app runs (a
// new TZ, a machine moved to another zone) is the zone the next reading uses.
class TestClock : public QObject
{
    Q_OBJECT

private:
    static void setZone(const QByteArray &id)
    {
        qputenv("TZ", id);
        tzset();
    }

private slots:
    void cleanup()
    {
        qunsetenv("TZ");
        tzset();
    }

    void zoneFollowsTheSystem()
    {
        const Clock &clock = Clock::system();
        for (const QByteArray id :
            { QByteArray("Asia/Tokyo"), QByteArray("America/New_York"), QByteArray("Asia/Tokyo") }) {
            setZone(id);
            QCOMPARE(clock.timeZone().id(), id);
            // The day follows the zone too.
            QCOMPARE(clock.date(), QDateTime::currentDateTime().toTimeZone(QTimeZone(id)).date());
        }
    }
};

QTEST_GUILESS_MAIN(TestClock)
#include "tst_clock.moc"
