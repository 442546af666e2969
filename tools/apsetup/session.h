// One apsetup run: the engine, the object its session reports to, and the
// loop that runs an exchange of the shared core (protocol/exchange.h) to its
// end, as the wizard's progress window does.
#pragma once

#include "options.h"
#include "platform/messages.h"
#include "protocol/exchange.h"
#include "protocol/formudp.h"

#include <QObject>
#include <memory>
#include <vector>

class CSession : public QObject, public IMessageHandler, public IExchangeObserver {
public:
    explicit CSession(const Options &options);
    ~CSession() override;

    const Options &Opt() const { return m_options; }
    TFormUDP &Engine() { return *m_engine; }
    // The device session (the engine's one).
    CDeviceSession &Device() { return m_engine->Session(); }

    // Runs `x` to its end or to `limitMs`; returns 1 (success) or 2.
    int Run(CExchange &x, int limitMs = kExchangeLimitMs);
    // Discovery, the choice of the device (--device) and the login with the
    // configuration read. Returns an exit code; messages on standard error.
    int Discover(std::vector<DeviceInfo> &devices);
    int Connect();

    void WndProc(TMessage &msg) override;
    void ExchangeEnded(bool) override {}
    void WpsStatus(long code) override;

protected:
    bool event(QEvent *e) override;

private:
    void ShowAdapterError(const QString &text);

    const Options &m_options;
    std::unique_ptr<TFormUDP> m_engine;
    CExchange *m_current = nullptr;
};

// Standard-error line.
void Complain(const QString &text);
