#include "platform/DayTurnWatch.h"

#include "platform/Clock.h"

#include <QPointer>
#include <QSocketNotifier>

#ifdef Q_OS_LINUX
#include <sys/timerfd.h>
#include <unistd.h>

#include <cstdint>
#endif

DayTurnWatch::DayTurnWatch(const Clock &clock, Scheduler &scheduler, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
    , m_scheduler(scheduler)
    , m_today(clock.date())
{
    watchClockSets();
    arm();
}

DayTurnWatch::~DayTurnWatch()
{
    if (m_pending)
        m_scheduler.cancel(m_pending);
    m_clockSetNotifier.reset();
#ifdef Q_OS_LINUX
    if (m_clockSetFd >= 0)
        ::close(m_clockSetFd);
#endif
}

bool DayTurnWatch::compare()
{
    const QDate now = m_clock.date();
    const QDate from = m_today;
    m_today = now;
    if (!from.isValid() || !now.isValid() || now == from)
        return false;
    emit dayTurned(from, now);
    return true;
}

void DayTurnWatch::check()
{
    if (compare())
        arm();
}

void DayTurnWatch::arm()
{
    if (m_pending)
        m_scheduler.cancel(m_pending);
    const QDateTime now = m_clock.now();
    auto wait = kLongestWait;
    // A clock that does not move (a test's, or a clock read before it was set) is only
    // looked at now and then: its midnight would otherwise be due again at once.
    if (!m_lastNow.isValid() || now > m_lastNow) {
        const qint64 toMidnight = now.msecsTo(m_clock.dayStart(m_clock.date().addDays(1)));
        // Just past midnight, so the date read then is the new one.
        wait = std::min(kLongestWait, std::chrono::milliseconds(std::max<qint64>(toMidnight, 0) + 1));
    }
    m_lastNow = now;
    QPointer<DayTurnWatch> self(this);
    m_pending = m_scheduler.schedule(wait, [self] {
        if (!self)
            return;
        self->m_pending = 0;
        self->compare();
        if (self)
            self->arm();
    });
}

// Linux tells a timer that is cancelled when the wall clock is set (by hand, by time
// synchronisation, or on resume from suspend): it is armed for the far future only to be
// told so.
void DayTurnWatch::watchClockSets()
{
#ifdef Q_OS_LINUX
    m_clockSetFd = ::timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (m_clockSetFd < 0)
        return;
    const auto armFd = [fd = m_clockSetFd] {
        itimerspec far {};
        far.it_value.tv_sec = time_t(1) << 33; // some two centuries on
        return ::timerfd_settime(fd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &far, nullptr) == 0;
    };
    if (!armFd()) {
        ::close(m_clockSetFd);
        m_clockSetFd = -1;
        return;
    }
    m_clockSetNotifier = std::make_unique<QSocketNotifier>(m_clockSetFd, QSocketNotifier::Read);
    connect(m_clockSetNotifier.get(), &QSocketNotifier::activated, this, [this, armFd] {
        std::uint64_t expirations = 0;
        // A set clock makes the read fail with ECANCELED; the timer is armed again after it.
        while (::read(m_clockSetFd, &expirations, sizeof expirations) > 0) { }
        armFd();
        compare();
        arm();
    });
#endif
}
