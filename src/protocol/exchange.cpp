/*
 * Drives request-and-reply exchanges with a device over its session. Each exchange sends through
 * the session, then reacts to the UM_UDP_REPLY, UM_UDP_TIMEOUT and UM_UDP_EVENT messages the front
 * end passes to HandleMessage. In those messages WParam names the request state and LParam carries
 * the reply's result. CExchange holds the end flag they share, so Finish reports to the observer
 * at most once, and a Pause can let the event loop end the exchange under its caller.
 * CGuardedExchange wraps a Plan's request in one relogin and a configuration read-back, and
 * CWpsAttempt adds the device's WPS status events and a limit timer.
 */
#include "exchange.h"

#include "core/debug.h"
#include "platform/system.h"
#include "platform/ttimer.h"
#include "protocol/formudp.h"
#include "protocol/wpsstatus.h"

#include <algorithm>

// Shared by every attempt and never reset, so a start seen by one attempt still counts when a
// later attempt receives an idle status.
uint32_t WscStartTick = 0;

namespace {

// A reply counts only when its WParam matches the state the request waited in; replies to other
// requests pass by.
bool IsReply(const TMessage &m, WPARAM state)
{
    return m.Msg == UM_UDP_REPLY && m.WParam == state;
}

bool IsTimeout(const TMessage &m, WPARAM state)
{
    return m.Msg == UM_UDP_TIMEOUT && m.WParam == state;
}

} // namespace

// ---- every exchange ----

void CExchange::Finish(bool succeeded)
{
    // Abandon sets this flag too, so a reply that arrives after the front end gave up reports
    // nothing to the observer.
    if (m_ended)
        return;
    m_ended = true;
    m_succeeded = succeeded;
    if (m_observer)
        m_observer->ExchangeEnded(succeeded);
}

bool CExchange::Pause(int ms)
{
    // Messages are processed during the wait, so a reply, a timeout or Abandon can end the
    // exchange before the pause returns; the wait override replaces the pause length as well.
    WaitWithMessages(unsigned(Wait(ms)));
    return !m_ended;
}

// ---- discovery ----

CDiscoverExchange::CDiscoverExchange(TFormUDP &engine)
    : CExchange(engine.Session()), m_engine(engine)
{
}

void CDiscoverExchange::Start()
{
    // True reopens the adapter sockets and clears the device list first; if that fails, the
    // exchange ends at once, since no discovery timeout would ever arrive.
    if (!m_engine.SendDiscover(Wait(kDiscoverWaitMs), true))
        Finish(false);
}

bool CDiscoverExchange::HandleMessage(const TMessage &msg)
{
    // The engine collects the answers to the search; for this exchange, the end of the discovery
    // wait is the success.
    if (Ended() || !IsTimeout(msg, WAIT_DISCOVER))
        return false;
    Finish(true);
    return true;
}

int CDiscoverExchange::LimitMs() const
{
    // With the program's wait, 4000 + 6000 gives exactly 10000; an override of 8000 gives 14000,
    // while one of 1000 still gives 10000.
    return std::max(10000, Wait(kDiscoverWaitMs) + 6000);
}

// ---- login ----

void CLoginExchange::Start()
{
    m_session.SendLogin(Wait(kLoginWaitMs));
}

bool CLoginExchange::HandleMessage(const TMessage &msg)
{
    if (Ended())
        return false;
    if (IsReply(msg, WAIT_LOGIN)) {
        // A nonzero LParam means the device accepted the login; the configuration read follows,
        // and only its reply makes the exchange succeed.
        if (msg.LParam != 0)
            ReadBack();
        else
            Finish(false);
    } else if (IsReply(msg, WAIT_GET_CONFIG)) {
        Finish(true);
    } else if (IsTimeout(msg, WAIT_LOGIN) || IsTimeout(msg, WAIT_GET_CONFIG)) {
        Finish(false);
    } else {
        // Left unclaimed, so the front end may hand the message elsewhere.
        return false;
    }
    return true;
}

// ---- a request behind a login ----

CRequestExchange::CRequestExchange(CDeviceSession &session, std::function<void(int)> request,
                                   int requestWait, int state)
    : CExchange(session), m_request(std::move(request)), m_requestWait(requestWait), m_state(state)
{
}

void CRequestExchange::Start()
{
    // Start runs again after a successful login; the session is then logged in, so the request
    // goes out that second time.
    if (m_session.LoggedIn())
        m_request(Wait(m_requestWait));
    else
        m_session.SendLogin(Wait(kLoginWaitMs));
}

bool CRequestExchange::HandleMessage(const TMessage &msg)
{
    if (Ended())
        return false;
    // The request's own reply succeeds whatever its LParam, while a refused login or a timeout of
    // any state fails the exchange.
    if (IsReply(msg, WPARAM(m_state)))
        Finish(true);
    else if (IsReply(msg, WAIT_LOGIN) && msg.LParam != 0)
        Start();
    else if (IsReply(msg, WAIT_LOGIN) || msg.Msg == UM_UDP_TIMEOUT)
        Finish(false);
    else
        return false;
    return true;
}

// ---- guarded setting exchange ----

CGuardedExchange::CGuardedExchange(CDeviceSession &session, Plan plan)
    : CExchange(session), m_plan(std::move(plan))
{
}

bool CGuardedExchange::IsRequestState(WPARAM state) const
{
    return std::find(m_plan.requestStates.begin(), m_plan.requestStates.end(), int(state)) !=
           m_plan.requestStates.end();
}

void CGuardedExchange::Step()
{
    // The single relogin is shared with the time-out retry: if the start already had to log in, a
    // later time-out of the request fails without a retry.
    if (m_session.LoggedIn()) {
        m_plan.send(m_session, Wait(m_plan.requestWait));
    } else if (m_reloginAllowed) {
        m_reloginAllowed = false;
        m_session.SendLogin(Wait(kLoginWaitMs));
    } else {
        Finish(false);
    }
}

void CGuardedExchange::Accepted()
{
    // With a pause of zero the read-back is sent at once; if the exchange ended during the pause,
    // it is not sent at all.
    if (m_plan.pauseBeforeReadBack > 0 && !Pause(m_plan.pauseBeforeReadBack))
        return;
    ReadBack();
}

bool CGuardedExchange::HandleMessage(const TMessage &msg)
{
    if (Ended() || (msg.Msg != UM_UDP_REPLY && msg.Msg != UM_UDP_TIMEOUT))
        return false;
    // Decides both whether a reply is the request's result and whether a timeout may trigger the
    // relogin.
    const bool own = IsRequestState(msg.WParam);
    if (msg.Msg == UM_UDP_REPLY) {
        if (own) {
            // Stored before the check, so SetResult also reports a refusal (0).
            m_setResult = int(msg.LParam);
            if (msg.LParam != 0)
                Accepted();
            else
                Finish(false);
        } else if (msg.WParam == WAIT_LOGIN) {
            if (msg.LParam != 0)
                Step();
            else
                Finish(false);
        } else if (msg.WParam == WAIT_GET_CONFIG) {
            // The pause's result is not checked, so afterReadBack runs even if the exchange ended
            // meanwhile; Finish then changes nothing.
            if (m_plan.pauseAfterReadBack > 0)
                Pause(m_plan.pauseAfterReadBack);
            if (m_plan.afterReadBack)
                m_plan.afterReadBack();
            Finish(true);
        }
        // Replies of unrelated states are claimed here without any action.
        return true;
    }
    if (own && m_reloginAllowed) {
        m_reloginAllowed = false;
        if (m_plan.logoutBeforeRelogin) {
            m_session.SendLogout(0);
            WaitRealTime(kLogoutGapMs);
        }
        // Sending the login right after the logout is avoided: the real-time gap keeps the device
        // from reading them out of order.
        m_session.SendLogin(Wait(kLoginWaitMs)); // its reply runs the step again
    } else if (own || msg.WParam == WAIT_LOGIN || msg.WParam == WAIT_GET_CONFIG) {
        // A second time-out of the request, or a time-out of the login or read-back, is a failure;
        // time-outs of other states are claimed and ignored.
        Finish(false);
    }
    return true;
}

CGuardedExchange::Plan IPApplyPlan(const IPSetting &ip)
{
    CGuardedExchange::Plan plan;
    // The lambda holds a reference, so ip is read each time the request is sent, including the
    // resend after a relogin.
    plan.send = [&ip](CDeviceSession &s, int wait) { s.SendIPSetting(ip, wait); };
    plan.requestStates = {WAIT_IP_SETTING};
    return plan;
}

CGuardedExchange::Plan WirelessPlan(const _tag_AP_ROFIILE &profile, bool station)
{
    CGuardedExchange::Plan plan;
    plan.send = [&profile, station](CDeviceSession &s, int wait) {
        if (!station) {
            LogPrintf("DEVICE_AP");
            s.SendWlSetting(profile, wait);
        } else {
            LogPrintf("not DEVICE_AP");
            s.SendWlStationSetting(profile, wait);
        }
    };
    plan.requestStates = {WAIT_WL_SETTING, WAIT_STATION_SETTING};
    return plan;
}

CGuardedExchange::Plan SetModePlan(int mode, std::function<void()> afterSettled)
{
    CGuardedExchange::Plan plan;
    // Unlike the other plans, there is no pause before the read-back, a settle pause after it, and
    // no logout before a relogin.
    plan.send = [mode](CDeviceSession &s, int wait) { s.SendSetMode(wait, mode); };
    plan.requestWait = kSetModeWaitMs;
    plan.requestStates = {WAIT_SET_MODE};
    plan.pauseBeforeReadBack = 0;
    plan.pauseAfterReadBack = kModeSettleMs;
    plan.afterReadBack = std::move(afterSettled);
    plan.logoutBeforeRelogin = false;
    return plan;
}

// ---- WPS ----

namespace {

CGuardedExchange::Plan WpsPlan(int method, const _tag_AP_ROFIILE &profile)
{
    CGuardedExchange::Plan plan;
    plan.send = [method, &profile](CDeviceSession &s, int wait) {
        // The mode is read when the request is sent: in AP mode only the enrollee PIN goes out,
        // otherwise the whole profile.
        if (method == CWpsAttempt::PBC)
            s.SendWPSPBC(wait);
        else if (s.Records().DeviceMode == DEVICE_AP)
            s.SendWPSPIN(profile.EnrolleePIN, wait);
        else
            s.SendStationWPSPIN(profile, wait);
    };
    // The pause before read-back is never used here, because CWpsAttempt overrides Accepted and
    // reads back only after status events.
    plan.requestWait = kWpsRequestWaitMs;
    plan.requestStates = {WAIT_WPS_PBC, WAIT_WPS_PIN};
    return plan;
}

} // namespace

CWpsAttempt::CWpsAttempt(CDeviceSession &session, int method, const _tag_AP_ROFIILE &profile,
                         const char *logScope, TTimer *limit)
    : CGuardedExchange(session, WpsPlan(method, profile)), m_scope(logScope), m_limit(limit)
{
    // Without a page's timer the attempt owns one, which is released together with the attempt.
    if (m_limit == nullptr) {
        m_ownLimit = std::make_unique<TTimer>(nullptr, kWpsStatusLimitMs, false);
        m_limit = m_ownLimit.get();
    }
    // The callback captures this, which is why the destructor disables the timer and clears the
    // callback: a page's timer can outlive the attempt.
    m_limit->OnTimer = [this] { LimitReached(); };
}

CWpsAttempt::~CWpsAttempt()
{
    m_limit->SetEnabled(false);
    m_limit->OnTimer = nullptr;
}

void CWpsAttempt::Accepted()
{
    // The device has started pairing; its progress comes as events.
    m_waitStatus = true;
    // The status limit runs only from the device's acceptance onward; StopListening and
    // LimitReached disable it again.
    m_limit->SetEnabled(true);
}

bool CWpsAttempt::HandleMessage(const TMessage &msg)
{
    // Replies and timeouts still go through the guarded handling, including the read-back reply
    // that finishes a pairing.
    if (msg.Msg != UM_UDP_EVENT)
        return CGuardedExchange::HandleMessage(msg);
    // Every event is claimed, but only a status event received while listening changes the
    // attempt.
    if (!m_waitStatus)
        LogPrintf("%s::WndProc ignore UM_UDP_EVENT %d, %d", m_scope, int(msg.WParam),
                  int(msg.LParam));
    else if (msg.WParam == WPS_STATUS_EVENT)
        RecvWPSStatus(long(msg.LParam));
    else
        LogPrintf("%s::WndProc UM_UDP_EVENT, %d, %d", m_scope, int(msg.WParam), int(msg.LParam));
    return true;
}

void CWpsAttempt::StopListening()
{
    m_waitStatus = false;
    m_limit->SetEnabled(false);
}

void CWpsAttempt::ReadBackAfter(int ms)
{
    // The front end may have given up meanwhile.
    if (Pause(ms))
        ReadBack();
}

void CWpsAttempt::RecvWPSStatus(long code)
{
    LogPrintf("%s::RecvWPSStatus %d=%s", m_scope, int(code), WPSStatusText(code));
    // Recorded and passed to the observer before the switch, so codes the switch ignores are
    // reported too.
    m_lastStatus = code;
    if (Observer())
        Observer()->WpsStatus(code);
    switch (code) {
    case WPS_IDLE: {
        StopListening();
        // The window is a duration of the program like its waits, so the
        // test time scale applies to it as well.
        const uint32_t since = GetTickCount() - WscStartTick;
        // Unsigned subtraction stays correct across a tick wrap. For example, a start at tick
        // 1000000 and an idle at 1060000 give 60000, which is within an unscaled 100000, so the
        // configuration is read after the idle pause; 150000 would fail instead.
        if (since <= uint32_t(ScaledMs(int(kWpsIdleWindowMs))))
            ReadBackAfter(kWpsIdleReadBackPauseMs);
        else
            Finish(false);
        break;
    }
    case WPS_FAIL:
        StopListening();
        Finish(false);
        break;
    case WPS_START:
        // Only marks the tick that a later idle is measured from; the attempt keeps listening.
        WscStartTick = GetTickCount();
        break;
    case WPS_CONFIGURED:
        StopListening();
        // Only in AP mode is the device's configuration read back; a client's pairing succeeds at
        // once.
        if (m_session.Records().DeviceMode == DEVICE_AP)
            ReadBackAfter(kWpsConfiguredReadBackPauseMs);
        else
            Finish(true);
        break;
    default:
        break;
    }
}

void CWpsAttempt::LimitReached()
{
    LogPrintf("%s::TimerTimeroutTimer", m_scope);
    // Stops listening like StopListening does, so later status events are only logged.
    m_waitStatus = false;
    m_limit->SetEnabled(false);
    Finish(false);
}
