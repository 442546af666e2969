/*
 * Runs apsetup's exchanges on one engine. CSession owns the TFormUDP engine, routes its messages
 * to whichever exchange is running, and spins the event loop until that exchange ends or its time
 * limit abandons it. Connect discovers devices, picks one by --device or as the sole answer,
 * resets the global settings and logs in, which reads the configuration. Adapter problems and WPS
 * status go to stderr through Complain.
 */
#include "session.h"

#include "core/debug.h"
#include "core/globalvar.h"
#include "core/utility.h"
#include "platform/system.h"
#include "protocol/iphelp.h"
#include "protocol/validate.h"
#include "protocol/wpsstatus.h"

#include <QCoreApplication>
#include <QTimer>
#include <cstdio>
#include <cstring>

void Complain(const QString &text)
{
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

CSession::CSession(const Options &options) : m_options(options)
{
    // The restriction on the global adapter list is only set when --interface was given.
    if (!options.interfaces.isEmpty())
        AdapterList.SetRestriction(options.interfaces);
    m_engine = std::make_unique<TFormUDP>(this);
    // Routes the engine's adapter errors through ShowAdapterError, which adds the reasons it can
    // find.
    m_engine->ShowInterfaceError = [this](const QString &text) { ShowAdapterError(text); };
}

// The engine logs out of the device as it goes.
CSession::~CSession() = default;

bool CSession::event(QEvent *e)
{
    // Engine messages arrive as posted events; any event that DispatchMessageEvent does not take
    // falls back to QObject's own handling.
    return DispatchMessageEvent(e, this) || QObject::event(e);
}

void CSession::WndProc(TMessage &msg)
{
    // Only one exchange runs at a time. A message arriving between exchanges is logged and
    // dropped.
    if (m_current != nullptr)
        m_current->HandleMessage(msg);
    else
        LogPrintf("apsetup: message 0x%X %d, %d outside an exchange", msg.Msg, int(msg.WParam),
                  int(msg.LParam));
}

void CSession::WpsStatus(long code)
{
    // Kept off stderr with --json.
    if (!m_options.json)
        Complain(
            QStringLiteral("WPS status %1: %2").arg(code).arg(QLatin1String(WPSStatusText(code))));
}

// The profile's text, and why no adapter could be used where that is known:
// a cable without DHCP leaves the adapter up but without an address.
void CSession::ShowAdapterError(const QString &text)
{
    QStringList why;
    for (const QString &name : m_engine->AdaptersWithoutIPv4())
        why << QStringLiteral("%1 has no IPv4 address").arg(name);
    QStringList present;
    for (const AdapterInfo &a : AdapterList.GetAdapters())
        present << a.Name;
    for (const QString &name : AdapterList.Restriction())
        if (!present.contains(name))
            why << QStringLiteral("%1 is not up").arg(name);
    Complain(why.isEmpty() ? text
                           : QStringLiteral("%1 %2.").arg(text, why.join(QStringLiteral("; "))));
}

int CSession::Run(CExchange &x, int limitMs)
{
    // Makes `x` the target of the engine's messages and starts it. The single-shot timer abandons
    // the exchange if the limit passes before it ends. Returns 1 on success and 2 otherwise, and
    // callers compare the result against 1.
    m_current = &x;
    x.SetObserver(this);
    x.SetWaitOverride(m_options.timeout);
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, [&x] { x.Abandon(); });
    limit.start(ScaledMs(limitMs));
    x.Start();
    while (!x.Ended())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // Detaches the exchange before returning, since `x` and the timer do not outlive this call.
    x.SetObserver(nullptr);
    m_current = nullptr;
    return x.Succeeded() ? 1 : 2;
}

int CSession::Discover(std::vector<DeviceInfo> &devices)
{
    CDiscoverExchange search(*m_engine);
    search.SetWaitOverride(m_options.timeout);
    if (Run(search, search.LimitMs()) != 1)
        return EXIT_DEVICE; // no usable adapter: the engine has said so
    m_engine->CopyDeviceList(devices);
    return EXIT_OK;
}

int CSession::Connect()
{
    std::vector<DeviceInfo> devices;
    if (const int code = Discover(devices); code != EXIT_OK)
        return code;
    uint8_t wanted[6] = {};
    const bool byMac = ParseMACAddress(m_options.device, wanted);
    const DeviceInfo *chosen = nullptr;
    // With --device, the MAC address must match. Without it, a device is chosen only when it is
    // the only one that answered.
    for (const DeviceInfo &d : devices)
        if (byMac ? std::memcmp(d.MacAddr, wanted, 6) == 0 : devices.size() == 1)
            chosen = &d;
    if (!byMac && devices.size() > 1) {
        Complain(QStringLiteral("Several devices answered; choose one with --device:"));
        for (const DeviceInfo &d : devices)
            Complain(
                QStringLiteral("  %1  %2").arg(FormatMAC(d.MacAddr), QString::fromUtf8(d.DevName)));
        return EXIT_USAGE;
    }
    if (chosen == nullptr) {
        Complain(byMac ? QStringLiteral("Device %1 did not answer.").arg(FormatMAC(wanted))
                       : QStringLiteral("No device answered."));
        return EXIT_DEVICE;
    }
    // Clears the current and new settings before the login, which fills them from the
    // configuration it reads.
    g_Var.Device = *chosen;
    g_Var.ResetIPSetting(g_Var.CurIP);
    g_Var.ResetIPSetting(g_Var.NewIP);
    g_Var.ResetAPProfile(g_Var.CurProfile);
    g_Var.ResetAPProfile(g_Var.NewProfile);
    g_Var.Password = m_options.password;
    CLoginExchange login(Device());
    if (Run(login) != 1) {
        Complain(g_Var.MessageText(Msg::ER_LOGIN));
        return EXIT_DEVICE;
    }
    return EXIT_OK;
}
