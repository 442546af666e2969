// One apsetup run: the engine, the object it reports to, and the runner of
// exchanges. An exchange plays the part of a wizard page while its progress
// window is open: it receives the engine's messages and ends with 1
// (success) or 2 (failure).
#pragma once

#include "options.h"
#include "platform/messages.h"
#include "protocol/formudp.h"

#include <QObject>
#include <memory>
#include <vector>

class CSession;

class CExchange {
public:
    explicit CExchange(CSession &session);
    virtual ~CExchange() = default;

    // Called once when the exchange starts.
    virtual void Step() = 0;
    virtual void OnMessage(const TMessage &msg) = 0;

    void Finish(int result)
    {
        if (m_result == 0)
            m_result = result;
    }
    int Result() const { return m_result; }
    // The progress window's limit (1500 ticks of 200 ms).
    int LimitMs = 300000;

protected:
    CSession &S;
    TFormUDP &E;

private:
    int m_result = 0;
};

class CSession : public QObject, public IMessageHandler {
public:
    explicit CSession(const Options &options);
    ~CSession() override;

    const Options &Opt() const { return m_options; }
    TFormUDP &Engine() { return *m_engine; }
    // A wait of the program: `ms`, unless --timeout replaces it.
    int Wait(int ms) const { return m_options.timeout > 0 ? m_options.timeout : ms; }

    // Runs `x` to its end; returns 1 (success) or 2 (failure or the limit).
    int Run(CExchange &x);
    // Discovery, the choice of the device (--device) and the login with the
    // configuration read. Returns an exit code; messages on standard error.
    int Discover(std::vector<DeviceInfo> &devices);
    int Connect();

    void WndProc(TMessage &msg) override;

protected:
    bool event(QEvent *e) override;

private:
    const Options &m_options;
    std::unique_ptr<TFormUDP> m_engine;
    CExchange *m_current = nullptr;
    bool m_adapterError = false;
};

// Standard-error line.
void Complain(const QString &text);
// The profile's text of a message key.
QString Message(const char *key, const char *text);
