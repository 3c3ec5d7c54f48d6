#pragma once

#include <QAbstractAnimation>
#include <QBasicTimer>
#include <QTimerEvent>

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

protected:
    void start() override
    {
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
    qint64 m_ticks = 0;
};
