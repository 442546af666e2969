// The exchanges apsetup runs, each the sequence of the wizard page that does
// the same: the search of the device list, the login of the password page,
// the guarded setting exchanges, the WPS attempt, and single requests.
#pragma once

#include "session.h"

#include <QTimer>
#include <functional>

// Discovery: ends when the engine's wait expires.
class CDiscoverExchange : public CExchange {
public:
    explicit CDiscoverExchange(CSession &s);
    void Step() override;
    void OnMessage(const TMessage &msg) override;
};

// Login, then the whole configuration read.
class CLoginExchange : public CExchange {
public:
    using CExchange::CExchange;
    void Step() override;
    void OnMessage(const TMessage &msg) override;
};

// An exchange under a login that may be renewed once: the pages' re-login
// allowance.
class CReloginExchange : public CExchange {
protected:
    using CExchange::CExchange;
    // Sends `request` when logged in; otherwise logs in once, or fails.
    void StepWith(const std::function<void()> &request);
    // A login's reply: the step again, or failure.
    void LoginReplied(LPARAM result);
    // The request went unanswered: logs in once more, or fails.
    void RetryOrFail(bool logoutFirst);

private:
    bool m_allowance = true;
};

// A setting request under a login: one fresh login when the engine is logged
// out or the request goes unanswered, then the configuration read back.
struct GuardedRequest {
    std::function<void()> send;  // sends the request with its wait
    std::vector<int> states;     // the request states its reply ends
    bool logoutBeforeRelogin;    // after a time-out of the request
    int pauseBeforeReadBack = 0; // ms after the accepted reply
    int pauseAfterReadBack = 0;  // ms after the read-back
};

class CGuardedExchange : public CReloginExchange {
public:
    CGuardedExchange(CSession &s, GuardedRequest request);
    void Step() override;
    void OnMessage(const TMessage &msg) override;
    // The setting reply's result, -1 when none came.
    int SetResult = -1;

private:
    bool Awaits(WPARAM state) const;

    GuardedRequest m_request;
};

// One WPS attempt: the request, the device's status events, the read-back.
class CWPSExchange : public CReloginExchange {
public:
    CWPSExchange(CSession &s, std::function<void()> request);
    void Step() override;
    void OnMessage(const TMessage &msg) override;
    int SetResult = -1;
    long LastStatus = -1;

private:
    void RecvWPSStatus(long code);
    void StopListening();
    void ReadBackAfter(int ms);

    std::function<void()> m_request;
    bool m_waitStatus = false;
    QTimer m_limit; // from the device's acceptance to the end of pairing
};

// A single request that needs a login (site survey, the client's PIN): logs
// in first when the engine is not logged in.
class CRequestExchange : public CExchange {
public:
    CRequestExchange(CSession &s, std::function<void()> request, int state);
    void Step() override;
    void OnMessage(const TMessage &msg) override;

private:
    std::function<void()> m_request;
    int m_state;
};
