/*
 * Defines the exchanges a session runs with the device: Step sends a request through the engine,
 * OnMessage handles the engine's reply, timeout and event messages, and Finish ends the run with 1
 * for success or 2 for failure. CReloginExchange grants one login per exchange, used when the
 * engine is not logged in or, in the setting and WPS exchanges, when a request times out.
 * Successful setting and WPS exchanges read the configuration back before finishing. WscStartTick
 * is file-wide and shared by every WPS attempt.
 */
#include "exchanges.h"

#include "core/debug.h"
#include "core/globalvar.h"
#include "platform/system.h"
#include "protocol/wpsstatus.h"

#include <algorithm>

namespace {

// Tick of the last "Start WSC Process" of any attempt; never reset.
uint32_t WscStartTick = 0;
// An "Idle" this soon after the start counts as a finished pairing.
constexpr uint32_t kIdleAfterStartMs = 100000;
constexpr unsigned kLogoutGapMs = 100;

bool IsReply(const TMessage &m, WPARAM state)
{
    return m.Msg == UM_UDP_REPLY && m.WParam == state;
}

bool IsTimeout(const TMessage &m, WPARAM state)
{
    return m.Msg == UM_UDP_TIMEOUT && m.WParam == state;
}

} // namespace

CExchange::CExchange(CSession &session) : S(session), E(session.Engine()) {}

// ---- discovery ----

CDiscoverExchange::CDiscoverExchange(CSession &s) : CExchange(s)
{
    // The device list page's own fallback, should the engine's end not come.
    LimitMs = std::max(10000, S.Wait(4000) + 6000);
}

void CDiscoverExchange::Step()
{
    // A send that fails ends at once with 2. Otherwise the engine's timeout, which closes the
    // discovery window, counts as success.
    if (!E.SendDiscover(S.Wait(4000), true))
        Finish(2);
}

void CDiscoverExchange::OnMessage(const TMessage &msg)
{
    if (msg.Msg == UM_UDP_TIMEOUT)
        Finish(1);
}

// ---- login ----

void CLoginExchange::Step()
{
    E.SendLogin(S.Wait(5000));
}

void CLoginExchange::OnMessage(const TMessage &msg)
{
    // A successful login moves straight on to reading the configuration, and the exchange succeeds
    // only when that read is answered.
    if (IsReply(msg, WAIT_LOGIN)) {
        if (msg.LParam != 0)
            E.SendGetConfig(S.Wait(15000));
        else
            Finish(2);
    } else if (IsReply(msg, WAIT_GET_CONFIG)) {
        Finish(1);
    } else if (IsTimeout(msg, WAIT_LOGIN) || IsTimeout(msg, WAIT_GET_CONFIG)) {
        Finish(2);
    }
}

// ---- exchanges with a re-login ----

void CReloginExchange::StepWith(const std::function<void()> &request)
{
    // The allowance covers a single login per exchange, whether it is used here or by RetryOrFail
    // after a timeout; a second need ends with 2.
    if (E.LoggedIn()) {
        request();
    } else if (m_allowance) {
        m_allowance = false;
        E.SendLogin(S.Wait(5000));
    } else {
        Finish(2);
    }
}

void CReloginExchange::LoginReplied(LPARAM result)
{
    // After a successful login the step runs again, this time finding the engine logged in.
    if (result != 0)
        Step();
    else
        Finish(2);
}

void CReloginExchange::RetryOrFail(bool logoutFirst)
{
    if (!m_allowance) {
        Finish(2);
        return;
    }
    m_allowance = false;
    if (logoutFirst) {
        // The logout goes to the session's port, the login to 5432: sent
        // back to back, a device that serves the two ports apart may take
        // the login first and then log the new session out.
        E.SendLogout(0);
        WaitRealTime(kLogoutGapMs);
    }
    E.SendLogin(S.Wait(5000)); // its reply runs the step again
}

// ---- guarded setting exchange ----

CGuardedExchange::CGuardedExchange(CSession &s, GuardedRequest request)
    : CReloginExchange(s), m_request(std::move(request))
{
}

bool CGuardedExchange::Awaits(WPARAM state) const
{
    return std::find(m_request.states.begin(), m_request.states.end(), int(state)) !=
           m_request.states.end();
}

void CGuardedExchange::Step()
{
    StepWith(m_request.send);
}

void CGuardedExchange::OnMessage(const TMessage &msg)
{
    if (msg.Msg == UM_UDP_REPLY) {
        if (Awaits(msg.WParam)) {
            // The device's answer is kept even when it is 0, so Report can print the refusal.
            SetResult = int(msg.LParam);
            if (msg.LParam == 0) {
                Finish(2);
                return;
            }
            if (m_request.pauseBeforeReadBack > 0)
                WaitWithMessages(unsigned(S.Wait(m_request.pauseBeforeReadBack)));
            // The read-back is sent only while Result() is still 0 after the pause.
            if (Result() == 0)
                E.SendGetConfig(S.Wait(15000));
        } else if (msg.WParam == WAIT_LOGIN) {
            LoginReplied(msg.LParam);
        } else if (msg.WParam == WAIT_GET_CONFIG) {
            if (m_request.pauseAfterReadBack > 0)
                WaitWithMessages(unsigned(S.Wait(m_request.pauseAfterReadBack)));
            Finish(1);
        }
    } else if (msg.Msg == UM_UDP_TIMEOUT) {
        // A timeout of an awaited request uses the one retry; a timeout of the login or the
        // read-back ends the exchange.
        if (Awaits(msg.WParam))
            RetryOrFail(m_request.logoutBeforeRelogin);
        else if (msg.WParam == WAIT_LOGIN || msg.WParam == WAIT_GET_CONFIG)
            Finish(2);
    }
}

// ---- WPS ----

CWPSExchange::CWPSExchange(CSession &s, std::function<void()> request)
    : CReloginExchange(s), m_request(std::move(request))
{
    m_limit.setSingleShot(true);
    // Once the device has accepted, the timer caps how long pairing may run; on expiry it stops
    // event handling and fails the exchange.
    QObject::connect(&m_limit, &QTimer::timeout, [this] {
        LogPrintf("CWPSExchange::TimerTimeroutTimer");
        m_waitStatus = false;
        Finish(2);
    });
}

void CWPSExchange::Step()
{
    StepWith(m_request);
}

void CWPSExchange::OnMessage(const TMessage &msg)
{
    const bool request = msg.WParam == WAIT_WPS_PBC || msg.WParam == WAIT_WPS_PIN;
    if (msg.Msg == UM_UDP_REPLY) {
        if (request) {
            SetResult = int(msg.LParam);
            if (msg.LParam == 0) {
                Finish(2);
                return;
            }
            // The device has started pairing; its progress comes as events.
            m_waitStatus = true;
            m_limit.start(ScaledMs(180000)); // a limit, not a wait: --timeout leaves it
        } else if (msg.WParam == WAIT_LOGIN) {
            LoginReplied(msg.LParam);
        } else if (msg.WParam == WAIT_GET_CONFIG) {
            Finish(1);
        }
    } else if (msg.Msg == UM_UDP_TIMEOUT) {
        if (request)
            RetryOrFail(true);
        else if (msg.WParam == WAIT_LOGIN || msg.WParam == WAIT_GET_CONFIG)
            Finish(2);
    } else if (msg.Msg == UM_UDP_EVENT) {
        // Events that arrive before the device accepts, or after StopListening, are only logged.
        if (!m_waitStatus)
            LogPrintf("CWPSExchange::OnMessage ignore UM_UDP_EVENT %d, %d", int(msg.WParam),
                      int(msg.LParam));
        else if (msg.WParam == WPS_STATUS_EVENT)
            RecvWPSStatus(long(msg.LParam));
        else
            LogPrintf("CWPSExchange::OnMessage UM_UDP_EVENT, %d, %d", int(msg.WParam),
                      int(msg.LParam));
    }
}

void CWPSExchange::StopListening()
{
    m_waitStatus = false;
    m_limit.stop();
}

void CWPSExchange::ReadBackAfter(int ms)
{
    WaitWithMessages(unsigned(S.Wait(ms)));
    // The read-back is skipped when the run already ended during the wait.
    if (Result() == 0)
        E.SendGetConfig(S.Wait(15000));
}

void CWPSExchange::RecvWPSStatus(long code)
{
    LogPrintf("CWPSExchange::RecvWPSStatus %ld=%s", code, WPSStatusText(code));
    LastStatus = code;
    if (!S.Opt().json)
        Complain(
            QStringLiteral("WPS status %1: %2").arg(code).arg(QLatin1String(WPSStatusText(code))));
    switch (code) {
    case WPS_IDLE:
        StopListening();
        // Unsigned subtraction keeps the elapsed time right across tick wrap-around. Example: a
        // start at tick 1000 and an Idle at 31000 give 30000, within 100000, so the configuration
        // is read back after 25 s; a later Idle fails.
        if (uint32_t(GetTickCount() - WscStartTick) <= kIdleAfterStartMs)
            ReadBackAfter(25000);
        else
            Finish(2);
        break;
    case WPS_FAIL:
        StopListening();
        Finish(2);
        break;
    case WPS_START:
        WscStartTick = GetTickCount();
        break;
    case WPS_CONFIGURED:
        StopListening();
        // In access-point mode the configuration is read back after 10 s; in any other mode the
        // exchange ends with 1 at once.
        if (g_Var.DeviceMode == DEVICE_AP)
            ReadBackAfter(10000);
        else
            Finish(1);
        break;
    default:
        break;
    }
}

// ---- single requests ----

CRequestExchange::CRequestExchange(CSession &s, std::function<void()> request, int state)
    : CExchange(s), m_request(std::move(request)), m_state(state)
{
}

void CRequestExchange::Step()
{
    // Unlike CReloginExchange there is no allowance here: the login is sent whenever the engine is
    // not logged in.
    if (E.LoggedIn())
        m_request();
    else
        E.SendLogin(S.Wait(5000));
}

void CRequestExchange::OnMessage(const TMessage &msg)
{
    // Any timeout, or a refused login, ends the exchange with 2.
    if (IsReply(msg, WPARAM(m_state)))
        Finish(1);
    else if (IsReply(msg, WAIT_LOGIN) && msg.LParam != 0)
        Step();
    else if (IsReply(msg, WAIT_LOGIN) || msg.Msg == UM_UDP_TIMEOUT)
        Finish(2);
}
