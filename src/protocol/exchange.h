// The exchanges every front end runs with a device session: the login with
// the configuration read, a single request behind a login, the guarded
// setting exchange and the WPS attempt. Each is driven by the session's
// UM_UDP_REPLY, UM_UDP_TIMEOUT and UM_UDP_EVENT, which the front end hands to
// HandleMessage, and reports its end (and WPS statuses) to an observer. The
// wizard shows a running exchange under its progress window; apsetup runs
// it to its end in its own loop.
#pragma once

#include "platform/messages.h"
#include "protocol/devicesession.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TFormUDP;
class TTimer;

// The program's waits (ms). The test time scale shortens them, as every
// wait of the program; apsetup's --timeout replaces the request waits and
// pauses (see CExchange::SetWaitOverride), never the limits.
constexpr int kDiscoverWaitMs = 4000;
constexpr int kLoginWaitMs = 5000;
constexpr int kReadBackWaitMs = 15000;
constexpr int kGetModeWaitMs = 3000;
constexpr int kSettingWaitMs = 32000; // IP and wireless settings
constexpr int kSetModeWaitMs = 28000;
constexpr int kSurveyWaitMs = 7000;
constexpr int kClientPinWaitMs = 3000;
constexpr int kWpsRequestWaitMs = 10000;
// The device applies a setting before it answers a read.
constexpr int kPauseBeforeReadBackMs = 3000;
// The radio restarts in its new mode.
constexpr int kModeSettleMs = 3000;
constexpr int kWpsIdleReadBackPauseMs = 25000;
constexpr int kWpsConfiguredReadBackPauseMs = 10000;
// A front end gives up on any exchange after this long (the progress
// window's 1500 ticks of 200 ms).
constexpr int kExchangeLimitMs = 300000;
// An "Idle" this soon after a "Start WSC Process" is a finished pairing.
constexpr uint32_t kWpsIdleWindowMs = 100000;
// From the device's acceptance of a WPS request to the end of pairing.
constexpr int kWpsStatusLimitMs = 180000;
// The logout goes to the session's port, the login to 5432: sent back to
// back, a device that serves the two ports apart may read the login first
// and then end the new session with the old logout. Real time, not scaled.
constexpr unsigned kLogoutGapMs = 100;

// Tick count of the last "Start WSC Process" any attempt saw (0: none since
// the program started).
extern uint32_t WscStartTick;

class IExchangeObserver {
public:
    virtual ~IExchangeObserver() = default;
    // Called once, when the exchange has ended.
    virtual void ExchangeEnded(bool succeeded) = 0;
    // A WPS status event the attempt acted on.
    virtual void WpsStatus(long code) { (void)code; }
};

class CExchange {
public:
    explicit CExchange(CDeviceSession &session) : m_session(session) {}
    virtual ~CExchange() = default;
    CExchange(const CExchange &) = delete;
    CExchange &operator=(const CExchange &) = delete;

    void SetObserver(IExchangeObserver *observer) { m_observer = observer; }
    // Every request wait and pause becomes `ms` (0: the program's own).
    void SetWaitOverride(int ms) { m_waitOverride = ms; }

    // The first step.
    virtual void Start() = 0;
    // One of the session's messages; true when the exchange acted on it.
    virtual bool HandleMessage(const TMessage &msg) = 0;

    // The front end gave up (its own limit): nothing more is sent.
    void Abandon() { m_ended = true; }
    bool Ended() const { return m_ended; }
    bool Succeeded() const { return m_succeeded; }
    CDeviceSession &Session() { return m_session; }

protected:
    // Ends the exchange; only the first end counts.
    void Finish(bool succeeded);
    int Wait(int ms) const { return m_waitOverride > 0 ? m_waitOverride : ms; }
    // A pause with the event loop running; false when the exchange ended
    // meanwhile.
    bool Pause(int ms);
    void ReadBack() { m_session.SendGetConfig(Wait(kReadBackWaitMs)); }
    IExchangeObserver *Observer() const { return m_observer; }

    CDeviceSession &m_session;

private:
    IExchangeObserver *m_observer = nullptr;
    int m_waitOverride = 0;
    bool m_ended = false;
    bool m_succeeded = false;
};

// A search on freshly opened adapter sockets; it ends when the engine's
// wait does.
class CDiscoverExchange : public CExchange {
public:
    explicit CDiscoverExchange(TFormUDP &engine);
    void Start() override;
    bool HandleMessage(const TMessage &msg) override;
    // A front end's fallback, should the engine's end not come.
    int LimitMs() const;

private:
    TFormUDP &m_engine;
};

// Login, then the whole configuration read.
class CLoginExchange : public CExchange {
public:
    using CExchange::CExchange;
    void Start() override;
    bool HandleMessage(const TMessage &msg) override;
};

// One request behind a login: logs in first when the session is not logged
// in, and sends the request on the login's success.
class CRequestExchange : public CExchange {
public:
    // `request` sends with the wait it is given; `state` is its reply's.
    CRequestExchange(CDeviceSession &session, std::function<void(int wait)> request,
                     int requestWait, int state);
    void Start() override;
    bool HandleMessage(const TMessage &msg) override;

private:
    std::function<void(int)> m_request;
    int m_requestWait;
    int m_state;
};

// A setting made safe: log in first when needed; on a time-out of the
// request log in once more and resend; after the device accepted it, read
// the configuration back.
class CGuardedExchange : public CExchange {
public:
    struct Plan {
        // Sends the request with the wait it is given.
        std::function<void(CDeviceSession &session, int wait)> send;
        int requestWait = kSettingWaitMs;
        // The request states whose replies and time-outs are the request's.
        std::vector<int> requestStates;
        int pauseBeforeReadBack = kPauseBeforeReadBackMs;
        int pauseAfterReadBack = 0;
        // After the read-back (and its pause), before the exchange ends.
        std::function<void()> afterReadBack;
        // Log out (without waiting) before logging in again after a time-out.
        bool logoutBeforeRelogin = true;
    };

    CGuardedExchange(CDeviceSession &session, Plan plan);
    void Start() override { Step(); }
    bool HandleMessage(const TMessage &msg) override;
    // The setting reply's result; -1 while none came.
    int SetResult() const { return m_setResult; }

protected:
    // The device accepted the request.
    virtual void Accepted();
    void Step();

private:
    bool IsRequestState(WPARAM state) const;

    Plan m_plan;
    bool m_reloginAllowed = true;
    int m_setResult = -1;
};

// The IP settings `ip` (read when sent; the caller keeps it alive).
CGuardedExchange::Plan IPApplyPlan(const IPSetting &ip);
// The wireless profile `profile`, as an access point or as an AP client.
CGuardedExchange::Plan WirelessPlan(const _tag_AP_ROFIILE &profile, bool station);
// The device mode; the radio settles before the exchange ends.
CGuardedExchange::Plan SetModePlan(int mode, std::function<void()> afterSettled = {});

// One WPS attempt: the guarded request, then the device's status events to
// success or failure, with a read-back where the device was changed.
class CWpsAttempt : public CGuardedExchange {
public:
    enum Method { PIN = 0, PBC = 1 };
    // `logScope` names the front end in the log lines. `limit` is the timer
    // of the status limit (a page's control); null: the attempt's own.
    CWpsAttempt(CDeviceSession &session, int method, const _tag_AP_ROFIILE &profile,
                const char *logScope, TTimer *limit = nullptr);
    ~CWpsAttempt() override;

    bool HandleMessage(const TMessage &msg) override;
    bool WaitingForStatus() const { return m_waitStatus; }
    // The last status event; -1 while none came.
    long LastStatus() const { return m_lastStatus; }

protected:
    void Accepted() override;

private:
    void RecvWPSStatus(long code);
    void StopListening();
    void ReadBackAfter(int ms);
    void LimitReached();

    const char *m_scope;
    std::unique_ptr<TTimer> m_ownLimit;
    TTimer *m_limit;
    bool m_waitStatus = false;
    long m_lastStatus = -1;
};
