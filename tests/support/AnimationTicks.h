#pragma once

#include <QAbstractAnimation>
#include <QBasicTimer>
#include <QElapsedTimer>
#include <QTimerEvent>
#include <QtGlobal>

// Drives the thread's animations (Qt Quick's fades, slides and behaviours among them) from
// a timer of its own, as Qt's default driver does, and counts its steps, so a test can
// tell whether anything animates at all and wait for the next step of what does, instead
// of waiting a fixed time for a fade to be over. Installed for its lifetime.
class AnimationTicks : public QAnimationDriver
{
public:
    AnimationTicks() { install(); }
    ~AnimationTicks() override { uninstall(); }
    AnimationTicks(const AnimationTicks &) = delete;
    AnimationTicks &operator=(const AnimationTicks &) = delete;

    // The steps taken since it was installed.
    qint64 ticks() const { return m_ticks; }

    // The animations' clock runs this many times faster than the wall clock. Every
    // animation still starts, steps and ends as it does for a user, in the same order and
    // through the same states; only the wall time a test spends watching it shrinks.
    static int speed()
    {
        static const int value = [] {
            bool ok = false;
            const int given = qEnvironmentVariableIntValue("BRIVO_TEST_ANIMATION_SPEED", &ok);
            return ok && given >= 1 ? given : 4;
        }();
        return value;
    }
    qint64 elapsed() const override { return isRunning() ? m_clock.elapsed() * speed() : 0; }

protected:
    void start() override
    {
        m_clock.start();
        QAnimationDriver::start();
        m_timer.start(16, Qt::PreciseTimer, this);
    }
    void stop() override
    {
        m_timer.stop();
        QAnimationDriver::stop();
    }
    void timerEvent(QTimerEvent *event) override
    {
        if (event->timerId() != m_timer.timerId())
            return QAnimationDriver::timerEvent(event);
        advance();
        ++m_ticks;
    }

private:
    QBasicTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_ticks = 0;
};
