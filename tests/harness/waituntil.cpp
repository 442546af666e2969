/*
 * Runs the event loop in slices of at most 5 ms until the condition holds or the deadline passes,
 * checking it once more at expiry. PumpEvents always waits the full time.
 */
#include "waituntil.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

bool WaitUntil(const std::function<bool()> &done, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return done();
        QEventLoop loop;
        QTimer::singleShot(std::min<qint64>(5, deadline.remainingTime()), &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

void PumpEvents(int ms)
{
    WaitUntil([] { return false; }, ms);
}
