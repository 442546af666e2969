/*
 * Stores every message event posted to this object twice: in m_all for counting, and in m_pending
 * for Take, which removes what it returns. Take runs the event loop through WaitUntil, so posted
 * messages arrive while it waits.
 */
#include "messagerecorder.h"

#include "waituntil.h"

#include <QCoreApplication>

namespace {

bool Matches(const TMessage &m, unsigned msg, long long wParam)
{
    return m.Msg == msg && (wParam < 0 || m.WParam == WPARAM(wParam));
}

} // namespace

bool CMessageRecorder::event(QEvent *e)
{
    if (const TMessage *m = MessageEvent::from(e)) {
        m_all.push_back(*m);
        m_pending.push_back(*m);
        // Accepted here, so message events never reach QObject::event.
        return true;
    }
    return QObject::event(e);
}

int CMessageRecorder::Count(unsigned msg, long long wParam) const
{
    return int(std::count_if(m_all.begin(), m_all.end(),
                             [&](const TMessage &m) { return Matches(m, msg, wParam); }));
}

std::optional<TMessage> CMessageRecorder::Take(unsigned msg, long long wParam, int timeoutMs)
{
    return Take([&](const TMessage &m) { return Matches(m, msg, wParam); }, timeoutMs);
}

std::optional<TMessage> CMessageRecorder::Take(const std::function<bool(const TMessage &)> &match,
                                               int timeoutMs)
{
    std::optional<TMessage> found;
    WaitUntil(
        [&] {
            // Scans oldest first, so the earliest matching message is taken and the others stay
            // pending.
            for (int i = 0; i < m_pending.size(); ++i)
                if (match(m_pending[i])) {
                    found = m_pending.takeAt(i);
                    return true;
                }
            return false;
        },
        timeoutMs);
    return found;
}

std::vector<TMessage> CMessageRecorder::TakeAll()
{
    // Delivers events already posted to this object without waiting for more.
    QCoreApplication::sendPostedEvents(this);
    std::vector<TMessage> out(m_pending.begin(), m_pending.end());
    m_pending.clear();
    return out;
}

void CMessageRecorder::Clear()
{
    m_all.clear();
    m_pending.clear();
}
