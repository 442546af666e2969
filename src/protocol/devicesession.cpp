/*
 * Carries one device session's requests and replies. Each Send builds a packet with the engine's
 * own hardware address and hands it to the engine. With a positive timeout it also records the
 * awaited state and arms the wait timer. Replies come back through Dispatch by command byte. Each
 * Recv handler accepts data only while its state is awaited, stops the wait, reads the TLVs and
 * posts UM_UDP_REPLY to the target; a timeout posts UM_UDP_TIMEOUT with the state that expired.
 * The send and receive halves share m_requestState, m_loggedIn, m_deviceMac and m_devicePort.
 */
#include "devicesession.h"

#include "core/debug.h"
#include "platform/ttimer.h"
#include "protocol/cudpsocket.h"
#include "protocol/formudp.h"
#include "protocol/formudp_p.h"
#include "protocol/packet.h"
#include "protocol/rc4encry.h"

#include <cstring>

using namespace engine;

namespace {
// An all-0xFF address means no device is chosen; AnyDevice compares against it and SendDiscover
// resets to it.
const uint8_t kNoDevice[6] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
} // namespace

CDeviceSession::CDeviceSession(TFormUDP &engine, CDeviceRecords &records, QObject *target)
    : m_engine(engine), m_records(records), m_target(target),
      m_waitTimer(std::make_unique<TTimer>()), m_devicePort(DEVICE_PORT)
{
    // The timer is owned by the session, so the captured this never outlives it.
    m_waitTimer->OnTimer = [this] { TimerWaitTimer(); };
    // Registration comes last, once every member is ready, because the engine may then hand the
    // session datagrams.
    m_engine.AddSession(this);
}

CDeviceSession::~CDeviceSession()
{
    m_engine.RemoveSession(this);
}

bool CDeviceSession::WaitRunning() const
{
    return m_waitTimer->Enabled();
}

bool CDeviceSession::AnyDevice() const
{
    return std::memcmp(m_deviceMac, kNoDevice, 6) == 0;
}

const CRc4Key &CDeviceSession::Cipher()
{
    // The key schedule is built lazily and rebuilt whenever Records().Password differs from the
    // password it was built with, so a password change takes effect on the next Decipher.
    if (!m_cipher || m_records.Password != m_cipherPassword) {
        m_cipherPassword = m_records.Password;
        const QByteArray key = m_cipherPassword.toUtf8();
        m_cipher = std::make_unique<CRc4Key>(reinterpret_cast<const uint8_t *>(key.constData()),
                                             int(key.size()));
    }
    return *m_cipher;
}

void CDeviceSession::Decipher(uint8_t *payload, size_t length)
{
    Cipher().Apply(payload, length);
}

bool CDeviceSession::SendRequest(CPacketBuilder &packet, int state, int timeout)
{
    // The state is recorded before the send; with a timeout of 0 or less it is cleared again, so
    // Awaiting rejects any reply to such a request.
    m_requestState = state;
    m_engine.SendPacket(*this, packet.data(), packet.size());
    if (timeout > 0) {
        m_waitTimer->SetInterval(timeout);
        m_waitTimer->SetEnabled(true);
    } else {
        m_requestState = WAIT_NONE;
    }
    return true;
}

void CDeviceSession::TimerWaitTimer()
{
    // The timer is disabled first so it fires once per request; the expired state, for example 2
    // for a login, is posted before being cleared.
    m_waitTimer->SetEnabled(false);
    LogPrintf("TFormUDP::TimerWaitTimer() %d", m_requestState);
    Post(UM_UDP_TIMEOUT, WPARAM(m_requestState), 0);
    m_requestState = WAIT_NONE;
}

void CDeviceSession::StopWait()
{
    m_waitTimer->SetEnabled(false);
    m_requestState = WAIT_NONE;
}

void CDeviceSession::Post(unsigned msg, WPARAM wParam, LPARAM lParam)
{
    PostMessage(m_target, msg, wParam, lParam);
}

void CDeviceSession::SocketsClosing()
{
    // The logout goes out with timeout 0, which waits for nothing; the state and login are then
    // cleared because no reply can come once the sockets close.
    if (m_loggedIn)
        SendLogout(0);
    m_requestState = WAIT_NONE;
    m_loggedIn = false;
}

// ---- discovery, login, logout ----

bool CDeviceSession::SendDiscover(int timeout)
{
    // The device filter goes back to any device, and the port goes back to the default, so every
    // device's reply is accepted.
    std::memcpy(m_deviceMac, kNoDevice, 6);
    m_devicePort = DEVICE_PORT;
    CPacketBuilder packet(CMD_DISCOVER, m_engine.OwnMac());
    return SendRequest(packet, WAIT_DISCOVER, timeout);
}

bool CDeviceSession::SendLogin(int timeout)
{
    LogPrintf("TFormUDP::SendLogin()");
    m_devicePort = DEVICE_PORT;
    // Only the device logged in to may answer. Left at the address of an
    // earlier device (after a logout the wizard may pick another one), the
    // address check would drop the new device's reply and take the old
    // device's refusal of a login it cannot read for the answer.
    std::memcpy(m_deviceMac, m_records.Device.MacAddr, 6);
    CPacketBuilder packet(CMD_LOGIN, m_engine.OwnMac());
    // The chosen device's address travels in the header filter and also as a TLV in the packet.
    packet.AddTLV(TLV::DEV_MAC, m_records.Device.MacAddr, 6);
    packet.AddText(TLV::AUTH_TOKEN, kAuthToken);
    return SendRequest(packet, WAIT_LOGIN, timeout);
}

bool CDeviceSession::SendLogout(int timeout)
{
    LogPrintf("TFormUDP::SendLogout()");
    CPacketBuilder packet(CMD_LOGOUT, m_engine.OwnMac());
    SendRequest(packet, WAIT_LOGOUT, timeout);
    // With no wait there is no reply to clear the flag, so it is cleared here; with a wait,
    // RecvLogout sets it.
    if (timeout <= 0)
        m_loggedIn = false;
    return true;
}

// ---- receiving ----

void CDeviceSession::Dispatch(const uint8_t *header, const uint8_t *payload, size_t length,
                              const QString &fromAddr, const CUDPSocket *socket)
{
    // Unlisted command bytes are dropped without a reply or a post.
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

bool CDeviceSession::Awaiting(int state) const
{
    if (m_requestState == state)
        return true;
    LogPrintf("  ignore data");
    return false;
}

void CDeviceSession::RecvDiscover(const uint8_t *header, const uint8_t *payload, size_t length,
                                  const QString &fromAddr, const CUDPSocket *socket)
{
    LogPrintf("TFormUDP::RecvDiscover()");
    if (!Awaiting(WAIT_DISCOVER))
        return;
    const uint8_t *mac = header + OFF_MAC;
    // A device the engine already holds is skipped, so repeated replies to one discovery add it
    // once.
    if (m_engine.HasDevice(mac)) {
        LogPrintf("  already exist");
        return;
    }
    DeviceInfo info;
    const bool any = WalkTLVs(payload, length, [&](uint8_t type, const uint8_t *v, uint8_t n) {
        if (type == TLV::DEV_NAME) {
            CopyField(info.DevName, reinterpret_cast<const char *>(v), n);
            LogPrintf("  DevName=%s", info.DevName);
        }
    });
    // WalkTLVs reporting nothing drops the reply; DEV_NAME is the only TLV read.
    if (!any)
        return;
    // A null socket leaves LocalIP and LocalMask at DeviceInfo's defaults.
    if (socket != nullptr) {
        info.LocalIP = HostOrder(socket->LocalIP);
        info.LocalMask = HostOrder(socket->NetMask);
    }
    info.DeviceIP = HostOrder(fromAddr);
    std::memcpy(info.MacAddr, mac, 6);
    m_engine.AddDevice(info, socket);
}

void CDeviceSession::RecvLogin(const uint8_t *header, const uint8_t *payload, size_t length)
{
    LogPrintf("TFormUDP::RecvLogin()");
    if (!Awaiting(WAIT_LOGIN))
        return;
    StopWait();
    // Without a RESULT TLV the result stays 0 and the login counts as refused; any nonzero value
    // counts as logged in.
    int result = 0;
    WalkTLVs(payload, length, [&](uint8_t type, const uint8_t *v, uint8_t n) {
        if (type == TLV::RESULT && HasWidth(type, n, 1)) {
            result = v[0];
            LogPrintf("  Result=%d", result);
        } else if (type == TLV::PORT && HasWidth(type, n, 2)) {
            // The port is big-endian: bytes 0x1F 0x90 give 8080.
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

void CDeviceSession::RecvLogout(const uint8_t *payload, size_t length)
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
    // A RESULT of 0, or none at all, leaves the session marked logged in; any nonzero value marks
    // it logged out.
    m_loggedIn = result == 0;
    Post(UM_UDP_REPLY, WAIT_LOGOUT, result);
}

void CDeviceSession::RecvEvent(const uint8_t *payload, size_t length)
{
    LogPrintf("TFormUDP::RecvEvent()");
    // Events are not gated by Awaiting and may arrive at any time; a connect timeout clears the
    // login without posting anything.
    WalkTLVs(payload, length, [&](uint8_t type, const uint8_t *v, uint8_t n) {
        if (type == TLV::TLVTYPE_OTHER_CONNECTTIMEOUT) {
            m_loggedIn = false;
            LogPrintf("  TLVTYPE_OTHER_CONNECTTIMEOUT");
        } else if (type == TLV::TLVTYPE_OTHER_WPS_STATUS) {
            // A WPS status shorter than four bytes is ignored.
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
