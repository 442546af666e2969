#include "formudp.h"

#include "core/debug.h"
#include "core/globalvar.h"
#include "core/utility.h"
#include "platform/ttimer.h"
#include "protocol/cudpsocket.h"
#include "protocol/formudp_p.h"
#include "protocol/iphelp.h"
#include "protocol/packet.h"
#include "protocol/rc4encry.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <arpa/inet.h>
#include <cstring>

TFormUDP *FormUDP = nullptr;

using namespace engine;

namespace {

const uint8_t kNoDevice[6] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
const char kBroadcast[] = "255.255.255.255";

// The bytes in hex, 16 to a line, after the title line.
void DumpBytes(const uint8_t *bytes, size_t length)
{
    static const char digits[] = "0123456789ABCDEF";
    char line[16 * 3 + 1];
    for (size_t off = 0; off < length; off += 16) {
        const size_t n = std::min<size_t>(16, length - off);
        for (size_t i = 0; i < n; ++i) {
            line[i * 3] = digits[bytes[off + i] >> 4];
            line[i * 3 + 1] = digits[bytes[off + i] & 0xF];
            line[i * 3 + 2] = ' ';
        }
        line[n * 3] = '\0';
        LogPrintf("%s", line);
    }
}

// Received: after deciphering, so the log shows the clear payload.
void DumpPacket(const char *fromAddr, uint16_t fromPort, const uint8_t *bytes, size_t length)
{
    LogPrintf("[Rx] %s:%d size=%d", fromAddr, fromPort, int(length));
    DumpBytes(bytes, length);
}

} // namespace

TFormUDP::TFormUDP(QObject *target, QObject *parent)
    : QObject(parent), m_target(target), m_waitTimer(std::make_unique<TTimer>()),
      m_recvBuffer(std::make_unique<uint8_t[]>(RECEIVE_BUFFER_SIZE))
{
    m_waitTimer->OnTimer = [this] { TimerWaitTimer(); };
    if (!AdapterList.GetFirstAdapterAddress(m_ownMac)) {
        QRandomGenerator rng{uint32_t(QDateTime::currentMSecsSinceEpoch())};
        for (uint8_t &b : m_ownMac)
            b = uint8_t(rng.bounded(256));
    }
    if (FormUDP == nullptr)
        FormUDP = this;
}

TFormUDP::~TFormUDP()
{
    CloseAdapterSockets();
    if (FormUDP == this)
        FormUDP = nullptr;
}

bool TFormUDP::event(QEvent *e)
{
    if (DispatchMessageEvent(e, this))
        return true;
    return QObject::event(e);
}

void TFormUDP::WndProc(TMessage &msg)
{
    if (msg.Msg == UM_UDP_READ && msg.WParam == 1)
        UDPSocketRead(reinterpret_cast<CUDPSocket *>(msg.LParam));
}

void TFormUDP::AttachSocket(std::unique_ptr<CUDPSocket> socket)
{
    if (socket)
        m_sockets.push_back(std::move(socket));
}

bool TFormUDP::WaitRunning() const
{
    return m_waitTimer->Enabled();
}

// ---- transport ----

bool TFormUDP::OpenAdapterSockets()
{
    for (const AdapterInfo &adapter : AdapterList.GetAdapters()) {
        const int rpFilter = ReversePathFilter(adapter.Name);
        if (rpFilter == 1)
            LogPrintf("  rp_filter=1 (strict) on %s: replies of a device on another subnet "
                      "are dropped unless the default route uses this adapter",
                      qPrintable(adapter.Name));
        for (const AdapterAddress &addr : adapter.Addresses) {
            if (addr.IP == 0)
                continue;
            LogPrintf("Addr=%s, IP=%s, Iface=%s", qPrintable(FormatMAC(adapter.MacAddr)),
                      qPrintable(FormatIP(addr.IP)), qPrintable(adapter.Description));
            auto socket = std::make_unique<CUDPSocket>();
            std::memcpy(socket->MacAddr, adapter.MacAddr, 6);
            socket->LocalIP = FormatIP(addr.IP);
            socket->NetMask = FormatIP(addr.Mask);
            socket->LocalPort = LOCAL_PORT;
            socket->IfName = adapter.Name;
            if (socket->Start(this, UM_UDP_READ)) {
                m_sockets.push_back(std::move(socket));
                break;
            }
        }
    }
    return !m_sockets.empty();
}

void TFormUDP::CloseAdapterSockets()
{
    if (m_loggedIn)
        SendLogout(0);
    m_requestState = WAIT_NONE;
    m_loggedIn = false;
    m_sockets.clear();
}

void TFormUDP::ClearDeviceList()
{
    m_deviceList.clear();
}

void TFormUDP::UDPSocketRead(CUDPSocket *socket)
{
    if (socket == nullptr)
        return;
    m_localIP = socket->LocalIP;
    uint16_t port = 0;
    QString address;
    const int n = socket->Recv(m_recvBuffer.get(), RECEIVE_BUFFER_SIZE, port, address);
    // The socket reads until its queue is empty; the last, empty read is
    // not a datagram and leaves no trace in the log.
    if (n < 0 && socket->WouldBlock())
        return;
    LogPrintf("Local IP:%s", socket->LocalIPText());
    if (n > 0)
        ProcRecvData(m_recvBuffer.get(), n, address, port, socket);
    else
        LogPrintf("TFormUDP::UDPSocketRead() %d", n);
}

const CRc4Key &TFormUDP::Cipher()
{
    if (!m_cipher || g_Var.Password != m_cipherPassword) {
        m_cipherPassword = g_Var.Password;
        const QByteArray key = m_cipherPassword.toUtf8();
        m_cipher = std::make_unique<CRc4Key>(reinterpret_cast<const uint8_t *>(key.constData()),
                                             int(key.size()));
    }
    return *m_cipher;
}

void TFormUDP::SendPacket(uint8_t *packet, size_t length)
{
    LogPrintf("[Tx] size=%d", int(length));
    DumpBytes(packet, length);
    Cipher().Apply(packet + HEADER_SIZE, length - HEADER_SIZE);
    if (m_sockets.empty() && PacketSent)
        PacketSent(packet, length, nullptr);
    for (const auto &socket : m_sockets) {
        std::memcpy(packet + OFF_MAC, socket->MacAddr, 6);
        socket->SendTo(packet, length, m_devicePort, QString::fromLatin1(kBroadcast));
        if (PacketSent)
            PacketSent(packet, length, socket.get());
    }
}

bool TFormUDP::SendRequest(CPacketBuilder &packet, int state, int timeout)
{
    m_requestState = state;
    SendPacket(packet.data(), packet.size());
    if (timeout > 0) {
        m_waitTimer->SetInterval(timeout);
        m_waitTimer->SetEnabled(true);
    } else {
        m_requestState = WAIT_NONE;
    }
    return true;
}

void TFormUDP::TimerWaitTimer()
{
    m_waitTimer->SetEnabled(false);
    LogPrintf("TFormUDP::TimerWaitTimer() %d", m_requestState);
    Post(UM_UDP_TIMEOUT, WPARAM(m_requestState), 0);
    m_requestState = WAIT_NONE;
}

void TFormUDP::StopWait()
{
    m_waitTimer->SetEnabled(false);
    m_requestState = WAIT_NONE;
}

void TFormUDP::Post(unsigned msg, WPARAM wParam, LPARAM lParam)
{
    PostMessage(m_target, msg, wParam, lParam);
}

// ---- discovery, login, logout ----

bool TFormUDP::SendDiscover(int timeout, bool reinitialise)
{
    LogPrintf("TFormUDP::SendDiscover()");
    if (reinitialise) {
        CloseAdapterSockets();
        ClearDeviceList();
        // No neighbour-table flush here: it needs root and touches the whole
        // system, and every request is a broadcast anyway.
        LogPrintf("  ARP cache left alone");
        if (!OpenAdapterSockets()) {
            LogPrintf("TFormUDP::SendDiscover() FAIL init interface");
            const QString text =
                g_Var.MessageText(QStringLiteral("ER_Ethr_Interface"),
                                  QStringLiteral("Unable to initialize adapter interface."));
            if (ShowInterfaceError)
                ShowInterfaceError(text);
            return false;
        }
    }
    std::memcpy(m_deviceMac, kNoDevice, 6);
    m_devicePort = DEVICE_PORT;
    CPacketBuilder packet(CMD_DISCOVER, m_ownMac);
    return SendRequest(packet, WAIT_DISCOVER, timeout);
}

void TFormUDP::CopyDeviceList(std::vector<DeviceInfo> &list) const
{
    list.insert(list.end(), m_deviceList.begin(), m_deviceList.end());
}

bool TFormUDP::SendLogin(int timeout)
{
    LogPrintf("TFormUDP::SendLogin()");
    m_devicePort = DEVICE_PORT;
    // Only the device logged in to may answer. Left at the address of an
    // earlier device (after a logout the wizard may pick another one), the
    // address check would drop the new device's reply and take the old
    // device's refusal of a login it cannot read for the answer.
    std::memcpy(m_deviceMac, g_Var.Device.MacAddr, 6);
    CPacketBuilder packet(CMD_LOGIN, m_ownMac);
    packet.AddTLV(TLV::DEV_MAC, g_Var.Device.MacAddr, 6);
    packet.AddText(TLV::AUTH_TOKEN, kAuthToken);
    return SendRequest(packet, WAIT_LOGIN, timeout);
}

bool TFormUDP::SendLogout(int timeout)
{
    LogPrintf("TFormUDP::SendLogout()");
    CPacketBuilder packet(CMD_LOGOUT, m_ownMac);
    SendRequest(packet, WAIT_LOGOUT, timeout);
    if (timeout <= 0)
        m_loggedIn = false;
    return true;
}

// ---- receiving ----

bool TFormUDP::IsAdapterAddress(const uint8_t *mac) const
{
    for (const auto &socket : m_sockets)
        if (std::memcmp(socket->MacAddr, mac, 6) == 0)
            return true;
    return false;
}

bool TFormUDP::CheckDatagram(const uint8_t *data, int length) const
{
    const char *fail = nullptr;
    if (data == nullptr || length < int(HEADER_SIZE))
        fail = "length";
    else if (std::memcmp(data + OFF_MAGIC, kMagic, sizeof kMagic) != 0)
        fail = "magic word";
    else if (data[OFF_VERSION] != kVersion)
        fail = "version";
    else if (IsAdapterAddress(data + OFF_MAC) || std::memcmp(data + OFF_MAC, m_ownMac, 6) == 0)
        fail = "received a request";
    else if (std::memcmp(m_deviceMac, kNoDevice, 6) != 0 &&
             std::memcmp(data + OFF_MAC, m_deviceMac, 6) != 0)
        fail = "destination address doesn't match";
    else if (HEADER_SIZE + ReadU16BE(data + OFF_LENGTH) != size_t(length))
        fail = "total length";
    if (fail == nullptr)
        return true;
    LogPrintf("TFormUDP::ProcRecvData() FAIL %s", fail);
    return false;
}

void TFormUDP::ProcRecvData(uint8_t *data, int length, const QString &fromAddr, uint16_t fromPort,
                            CUDPSocket *socket)
{
    if (!CheckDatagram(data, length))
        return;
    uint8_t *payload = data + HEADER_SIZE;
    const size_t n = size_t(length) - HEADER_SIZE;
    if (data[OFF_COMMAND] != CMD_DISCOVER)
        Cipher().Apply(payload, n);
    if (fromAddr != m_dumpAddr) {
        m_dumpAddr = fromAddr;
        m_dumpAddrText = fromAddr.toLatin1();
    }
    DumpPacket(m_dumpAddrText.constData(), fromPort, data, size_t(length));
    Dispatch(data, payload, n, fromAddr, socket);
}

void TFormUDP::Dispatch(const uint8_t *header, const uint8_t *payload, size_t length,
                        const QString &fromAddr, CUDPSocket *socket)
{
    switch (header[OFF_COMMAND]) {
    case CMD_DISCOVER:
        RecvDiscover(header, payload, length, fromAddr, socket);
        break;
    case CMD_LOGIN:
        RecvLogin(header, payload, length);
        break;
    case CMD_LOGOUT:
        RecvLogout(payload, length);
        break;
    case CMD_GET_CONFIG:
        RecvGetConfig(payload, length);
        break;
    case CMD_SET_CONFIG:
    case CMD_STATION_SET_CONFIG:
        RecvSetConfig(payload, length);
        break;
    case CMD_EVENT:
        RecvEvent(payload, length);
        break;
    case CMD_SITE_SURVEY:
        RecvSiteSurvey(payload, length);
        break;
    case CMD_STATION_GET_CONFIG:
        RecvStationGetConfig(payload, length);
        break;
    default:
        break; // 5 and anything above 9: checked, logged, dropped
    }
}

bool TFormUDP::Awaiting(int state) const
{
    if (m_requestState == state)
        return true;
    LogPrintf("  ignore data");
    return false;
}

void TFormUDP::RecvDiscover(const uint8_t *header, const uint8_t *payload, size_t length,
                            const QString &fromAddr, const CUDPSocket *socket)
{
    LogPrintf("TFormUDP::RecvDiscover()");
    if (!Awaiting(WAIT_DISCOVER))
        return;
    const uint8_t *mac = header + OFF_MAC;
    for (const DeviceInfo &d : m_deviceList) {
        if (std::memcmp(d.MacAddr, mac, 6) == 0) {
            LogPrintf("  already exist");
            return;
        }
    }
    DeviceInfo info;
    const bool any = WalkTLVs(payload, length, [&](uint8_t type, const uint8_t *v, uint8_t n) {
        if (type == TLV::DEV_NAME) {
            CopyField(info.DevName, reinterpret_cast<const char *>(v), n);
            LogPrintf("  DevName=%s", info.DevName);
        }
    });
    if (!any)
        return;
    if (socket != nullptr) {
        info.LocalIP = HostOrder(socket->LocalIP);
        info.LocalMask = HostOrder(socket->NetMask);
    }
    info.DeviceIP = HostOrder(fromAddr);
    std::memcpy(info.MacAddr, mac, 6);
    m_deviceList.push_back(info);
}

void TFormUDP::RecvLogin(const uint8_t *header, const uint8_t *payload, size_t length)
{
    LogPrintf("TFormUDP::RecvLogin()");
    if (!Awaiting(WAIT_LOGIN))
        return;
    StopWait();
    int result = 0;
    WalkTLVs(payload, length, [&](uint8_t type, const uint8_t *v, uint8_t n) {
        if (type == TLV::RESULT && HasWidth(type, n, 1)) {
            result = v[0];
            LogPrintf("  Result=%d", result);
        } else if (type == TLV::PORT && HasWidth(type, n, 2)) {
            const uint16_t port = ReadU16BE(v);
            LogPrintf("  Port=%d", port);
            // Nothing can be sent to port 0: keep the one in use.
            if (port == 0)
                LogPrintf("  port 0 ignored, requests stay on %d", m_devicePort);
            else
                m_devicePort = port;
        }
    });
    m_loggedIn = result != 0;
    if (m_loggedIn)
        std::memcpy(m_deviceMac, header + OFF_MAC, 6);
    Post(UM_UDP_REPLY, WAIT_LOGIN, result);
}

void TFormUDP::RecvLogout(const uint8_t *payload, size_t length)
{
    LogPrintf("TFormUDP::RecvLogout()");
    if (!Awaiting(WAIT_LOGOUT))
        return;
    StopWait();
    int result = 0;
    WalkTLVs(payload, length, [&](uint8_t type, const uint8_t *v, uint8_t n) {
        if (type == TLV::RESULT && HasWidth(type, n, 1)) {
            result = v[0];
            LogPrintf("  Result=%d", result);
        }
    });
    m_loggedIn = result == 0;
    Post(UM_UDP_REPLY, WAIT_LOGOUT, result);
}

void TFormUDP::RecvEvent(const uint8_t *payload, size_t length)
{
    LogPrintf("TFormUDP::RecvEvent()");
    WalkTLVs(payload, length, [&](uint8_t type, const uint8_t *v, uint8_t n) {
        if (type == TLV::TLVTYPE_OTHER_CONNECTTIMEOUT) {
            m_loggedIn = false;
            LogPrintf("  TLVTYPE_OTHER_CONNECTTIMEOUT");
        } else if (type == TLV::TLVTYPE_OTHER_WPS_STATUS) {
            if (!HasWidth(type, n, 4))
                return;
            const uint32_t code = ReadU32BE(v);
            LogPrintf("  TLVTYPE_OTHER_WPS_STATUS %d", int(code));
            Post(UM_UDP_EVENT, WPS_STATUS_EVENT, LPARAM(code));
        } else {
            LogPrintf("  TLV=0x%X", type);
        }
    });
}
