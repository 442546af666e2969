/*
 * Wraps a precise QTimer. It calls OnTimer only while enabled and passes the interval through
 * ScaledMs on each restart. SetEnabled and SetInterval return early when nothing changes.
 */
#include "ttimer.h"

#include "system.h"

TTimer::TTimer(QObject *parent, int interval, bool enabled) : QObject(parent), m_interval(interval)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (m_enabled && OnTimer)
            OnTimer();
    });
    SetEnabled(enabled);
}

void TTimer::SetEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    if (enabled)
        restart();
    else
        m_timer.stop();
}

void TTimer::SetInterval(int ms)
{
    if (ms == m_interval)
        return;
    m_interval = ms;
    if (m_enabled)
        restart();
}

void TTimer::restart()
{
    // An interval of zero or less stops the timer even while it is enabled.
    if (m_interval <= 0) {
        m_timer.stop();
        return;
    }
    m_timer.start(ScaledMs(m_interval));
}
