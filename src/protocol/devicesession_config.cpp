// A session's configuration, WPS and survey exchanges.
#include "devicesession.h"

#include "core/debug.h"
#include "protocol/formudp.h"
#include "protocol/formudp_p.h"
#include "protocol/packet.h"

#include <cstdio>
#include <cstring>
#include <string_view>

using namespace engine;

namespace {

// Text of a fixed field, up to its terminator (or its end when a caller left
// none).
template <std::size_t N> std::string_view FieldText(const char (&field)[N])
{
    // strnlen stops at N-1, so a field with no terminator gives N-1 characters and its last byte
    // is never sent; a full char[33] yields 32.
    return std::string_view(field, strnlen(field, N - 1));
}

// The security part shared by the access-point and station profiles.
void AddSecurity(CPacketBuilder &packet, const _tag_AP_ROFIILE &p)
{
    // Security mode 1 adds the WEP TLVs and 2 adds the WPA TLVs; any other mode adds none.
    if (p.WL_SECURITY_MODE == 1) {
        packet.AddU8(TLV::WL_AUTH_MODE, uint8_t(p.WL_AUTH_MODE));
        packet.AddText(TLV::WL_WEPKEY, FieldText(p.WL_WEPKEY));
        packet.AddU8(TLV::WL_WEPKEY_INDEX, 0); // always the first key
    } else if (p.WL_SECURITY_MODE == 2) {
        packet.AddU8(TLV::WL_WPA_MODE, uint8_t(p.WL_WPA_MODE));
        packet.AddU8(TLV::WL_WPA_CIPHER, uint8_t(p.WL_WPA_CIPHER));
        packet.AddText(TLV::WL_WPA_PSK, FieldText(p.WL_WPA_PSK));
    }
}

// These states are the ones answered by a set-config reply; RecvSetConfig accepts that reply while
// any one of them is pending.
bool IsSettingState(int state)
{
    switch (state) {
    case WAIT_IP_SETTING:
    case WAIT_WL_SETTING:
    case WAIT_WPS_PBC:
    case WAIT_WPS_PIN:
    case WAIT_SET_MODE:
    case WAIT_STATION_SETTING:
        return true;
    default:
        return false;
    }
}

} // namespace

bool CDeviceSession::SendGetConfig(int timeout)
{
    LogPrintf("TFormUDP::SendGetConfig()");
    CPacketBuilder packet(CMD_GET_CONFIG, m_engine.OwnMac());
    // SendGetConfig and SendGetMode use the same command and both await WAIT_GET_CONFIG, so either
    // reply is stored by StoreConfig.
    packet.AddU8(TLV::GET_CONFIG, 0);
    return SendRequest(packet, WAIT_GET_CONFIG, timeout);
}

bool CDeviceSession::SendGetMode(int timeout)
{
    LogPrintf("TFormUDP::SendGetMode()");
    CPacketBuilder packet(CMD_GET_CONFIG, m_engine.OwnMac());
    packet.AddU8(TLV::DEVICE_MODE, 0);
    return SendRequest(packet, WAIT_GET_CONFIG, timeout);
}

bool CDeviceSession::SendIPSetting(const IPSetting &ip, int timeout)
{
    LogPrintf("TFormUDP::SendIPSetting()");
    CPacketBuilder packet(CMD_SET_CONFIG, m_engine.OwnMac());
    // A nonzero IP_MODE sends 1 alone, without addresses; 0 sends the static address, mask and
    // gateway.
    if (ip.IP_MODE != 0) {
        packet.AddU8(TLV::IP_MODE, 1);
    } else {
        packet.AddU8(TLV::IP_MODE, 0);
        packet.AddU32(TLV::LAN_IP, ip.LAN_IP);
        packet.AddU32(TLV::LAN_NETMASK, ip.LAN_NETMASK);
        packet.AddU32(TLV::LAN_GATEWAY, ip.LAN_GATEWAY);
    }
    return SendRequest(packet, WAIT_IP_SETTING, timeout);
}

bool CDeviceSession::SendWlSetting(const _tag_AP_ROFIILE &p, int timeout)
{
    LogPrintf("TFormUDP::SendWlSetting()");
    CPacketBuilder packet(CMD_SET_CONFIG, m_engine.OwnMac());
    packet.AddText(TLV::WL_SSID, FieldText(p.WL_SSID));
    packet.AddU8(TLV::WL_STD_CH, p.WL_STD_CH);
    // The extension channel is sent only when the standard channel is nonzero.
    if (p.WL_STD_CH != 0)
        packet.AddU8(TLV::WL_EXT_CH, p.WL_EXT_CH);
    packet.AddU8(TLV::WL_MODE, uint8_t(p.WL_MODE));
    packet.AddU8(TLV::WL_SECURITY_MODE, uint8_t(p.WL_SECURITY_MODE));
    AddSecurity(packet, p);
    return SendRequest(packet, WAIT_WL_SETTING, timeout);
}

bool CDeviceSession::SendWlStationSetting(const _tag_AP_ROFIILE &p, int timeout)
{
    LogPrintf("TFormUDP::SendWlStationSetting()");
    CPacketBuilder packet(CMD_STATION_SET_CONFIG, m_engine.OwnMac());
    packet.AddText(TLV::WL_SSID, FieldText(p.WL_SSID));
    // The station request sets WL_STATION to 1 and sends no channel TLVs.
    packet.AddU8(TLV::WL_STATION, 1);
    packet.AddU8(TLV::WL_MODE, uint8_t(p.WL_MODE));
    packet.AddU8(TLV::WL_SECURITY_MODE, uint8_t(p.WL_SECURITY_MODE));
    AddSecurity(packet, p);
    return SendRequest(packet, WAIT_STATION_SETTING, timeout);
}

bool CDeviceSession::SendSetMode(int timeout, int mode)
{
    LogPrintf("TFormUDP::SendSetMode()");
    CPacketBuilder packet(CMD_SET_CONFIG, m_engine.OwnMac());
    packet.AddU8(TLV::DEVICE_MODE, uint8_t(mode));
    return SendRequest(packet, WAIT_SET_MODE, timeout);
}

bool CDeviceSession::SendWPSPBC(int timeout)
{
    LogPrintf("TFormUDP::SendWPSPBC()");
    CPacketBuilder packet(CMD_SET_CONFIG, m_engine.OwnMac());
    packet.AddTLV(TLV::WL_WPS_PBC, nullptr, 0);
    return SendRequest(packet, WAIT_WPS_PBC, timeout);
}

bool CDeviceSession::SendWPSPIN(uint32_t enrolleePIN, int timeout)
{
    LogPrintf("TFormUDP::SendWPSPIN()");
    char pin[16];
    // The PIN is zero-padded to eight digits: 1234567 becomes "01234567" with n equal to 8. Larger
    // values give up to ten digits, which fit the 16-byte buffer. The terminator is not sent.
    const int n = std::snprintf(pin, sizeof pin, "%08u", enrolleePIN);
    CPacketBuilder packet(CMD_SET_CONFIG, m_engine.OwnMac());
    packet.AddTLV(TLV::WL_WPS_PIN, pin, size_t(n));
    return SendRequest(packet, WAIT_WPS_PIN, timeout);
}

bool CDeviceSession::SendStationWPSPIN(const _tag_AP_ROFIILE &profile, int timeout)
{
    LogPrintf("TFormUDP::SendWPSPIN()");
    CPacketBuilder packet(CMD_SET_CONFIG, m_engine.OwnMac());
    // The SSID text travels in the WL_WPS_PIN TLV and awaits WAIT_WPS_PIN, just as SendWPSPIN
    // does.
    packet.AddText(TLV::WL_WPS_PIN, FieldText(profile.WL_SSID));
    return SendRequest(packet, WAIT_WPS_PIN, timeout);
}

bool CDeviceSession::SendSiteSurvey(int timeout)
{
    LogPrintf("TFormUDP::SendSiteSurvey()");
    CPacketBuilder packet(CMD_SITE_SURVEY, m_engine.OwnMac());
    return SendRequest(packet, WAIT_SITE_SURVEY, timeout);
}

bool CDeviceSession::SendStationGetConfig(int timeout)
{
    LogPrintf("TFormUDP::SendStationGetConfig()");
    CPacketBuilder packet(CMD_STATION_GET_CONFIG, m_engine.OwnMac());
    return SendRequest(packet, WAIT_STATION_GET_CONFIG, timeout);
}

void CDeviceSession::CopySurveyList(std::vector<SurveyEntry> &list) const
{
    // Entries are appended to the caller's list rather than replacing it.
    list.insert(list.end(), m_surveyList.begin(), m_surveyList.end());
}

void CDeviceSession::CopyWPSSurveyList(std::vector<SurveyEntry> &list) const
{
    for (const SurveyEntry &e : m_surveyList)
        if (e.WPS)
            list.push_back(e);
}

void CDeviceSession::RecvGetConfig(const uint8_t *payload, size_t length)
{
    LogPrintf("TFormUDP::RecvGetConfig()");
    if (!Awaiting(WAIT_GET_CONFIG))
        return;
    StopWait();
    // Every TLV goes through StoreConfig, and the reply is then posted with lParam 1 whatever the
    // TLVs held.
    WalkTLVs(payload, length,
             [this](uint8_t type, const uint8_t *v, uint8_t n) { StoreConfig(type, v, n); });
    Post(UM_UDP_REPLY, WAIT_GET_CONFIG, 1);
}

// Writes each known TLV into Records().CurIP, CurProfile or DeviceMode. A value of the wrong width
// fails HasWidth and leaves its field at the previous value. Unknown types are only logged. The
// byte helper takes one-byte values and the address helper takes four big-endian bytes.
void CDeviceSession::StoreConfig(uint8_t type, const uint8_t *v, uint8_t n)
{
    IPSetting &ip = m_records.CurIP;
    _tag_AP_ROFIILE &p = m_records.CurProfile;
    const auto *text = reinterpret_cast<const char *>(v);
    auto byte = [&](uint32_t &field, const char *format) {
        if (HasWidth(type, n, 1)) {
            field = v[0];
            LogPrintf(format, int(field));
        }
    };
    auto address = [&](uint32_t &field, const char *format) {
        if (HasWidth(type, n, 4)) {
            field = ReadU32BE(v);
            LogPrintf(format, field);
        }
    };
    uint32_t value = 0;
    switch (type) {
    case TLV::DEVICE_MODE:
        if (HasWidth(type, n, 1)) {
            m_records.DeviceMode = v[0];
            LogPrintf("  DEVICE_MODE=0x%02X", v[0]);
        }
        break;
    case TLV::IP_MODE:
        if (HasWidth(type, n, 1)) {
            // Any nonzero mode is stored as 1.
            ip.IP_MODE = v[0] != 0 ? 1 : 0;
            LogPrintf("  IP_MODE=%d", int(ip.IP_MODE));
        }
        break;
    case TLV::LAN_IP:
        address(ip.LAN_IP, "  LAN_IP=%X");
        break;
    case TLV::LAN_NETMASK:
        address(ip.LAN_NETMASK, "  LAN_NETMASK=%X");
        break;
    case TLV::LAN_GATEWAY:
        address(ip.LAN_GATEWAY, "  LAN_GATEWAY=%X");
        break;
    case TLV::WL_SSID:
        CopyField(p.WL_SSID, text, n);
        LogPrintf("  WL_SSID=%s", p.WL_SSID);
        break;
    case TLV::WL_CH_LIST: {
        // The channel bytes are copied through a reference cast to a char array of the field's
        // size, then logged in decimal: bytes 1, 6 and 11 give " 1 6 11".
        CopyField(reinterpret_cast<char(&)[sizeof p.WL_CH_LIST]>(p.WL_CH_LIST), text, n);
        QByteArray channels;
        for (uint8_t i = 0; i < n; ++i)
            channels += ' ' + QByteArray::number(v[i]);
        LogPrintf("  WL_CH_LIST=(%d) %s", n, channels.constData());
        break;
    }
    case TLV::WL_EXT_CH:
        if (HasWidth(type, n, 1)) {
            p.WL_EXT_CH = v[0];
            LogPrintf("  WL_EXT_CH=%d", p.WL_EXT_CH);
        }
        break;
    case TLV::WL_STD_CH:
        if (HasWidth(type, n, 1)) {
            p.WL_STD_CH = v[0];
            LogPrintf("  WL_STD_CH=%d", p.WL_STD_CH);
        }
        break;
    case TLV::WL_SECURITY_MODE:
        byte(p.WL_SECURITY_MODE, "  WL_SECURITY_MODE=%d");
        break;
    case TLV::WL_AUTH_MODE:
        byte(p.WL_AUTH_MODE, "  WL_AUTH_MODE=%d");
        break;
    case TLV::WL_WEPKEY_LEN:
        byte(p.WL_WEPKEY_LEN, "  WL_WEPKEY_LEN=%d");
        break;
    case TLV::WL_WEPKEY_INDEX:
        // The index is read into a local and discarded.
        byte(value, "  WL_WEPKEY_INDEX=%d"); // logged, not stored
        break;
    case TLV::WL_WPA_MODE:
        byte(p.WL_WPA_MODE, "  WL_WPA_MODE=%d");
        break;
    case TLV::WL_WPA_CIPHER:
        byte(p.WL_WPA_CIPHER, "  WL_WPA_CIPHER=%d");
        break;
    case TLV::WL_WPS_PIN:
        address(p.WL_WPS_PIN, "  WL_WPS_PIN=0x%08X");
        break;
    default:
        LogPrintf("  TLV=0x%X", type);
        break;
    }
}

void CDeviceSession::RecvSetConfig(const uint8_t *payload, size_t length)
{
    LogPrintf("TFormUDP::RecvSetConfig()");
    // The set-config reply does not say which setting it answers, so any setting state is accepted
    // and posted as wParam. Post comes before StopWait because StopWait sets the state to
    // WAIT_NONE.
    if (!IsSettingState(m_requestState)) {
        LogPrintf("  ignore data");
        return;
    }
    int result = 0;
    WalkTLVs(payload, length, [&](uint8_t type, const uint8_t *v, uint8_t n) {
        if (type == TLV::RESULT && HasWidth(type, n, 1)) {
            result = v[0];
            LogPrintf("  Result=%d", result);
        }
    });
    Post(UM_UDP_REPLY, WPARAM(m_requestState), result);
    StopWait();
}

void CDeviceSession::RecvSiteSurvey(const uint8_t *payload, size_t length)
{
    LogPrintf("TFormUDP::RecvSiteSurvey()");
    if (!Awaiting(WAIT_SITE_SURVEY))
        return;
    StopWait();
    // The new survey replaces the previous list entirely.
    m_surveyList = DecodeSurvey(payload, length);
    Post(UM_UDP_REPLY, WAIT_SITE_SURVEY, 0);
}

void CDeviceSession::RecvStationGetConfig(const uint8_t *payload, size_t length)
{
    LogPrintf("TFormUDP::RecvStationGetConfig()");
    if (!Awaiting(WAIT_STATION_GET_CONFIG))
        return;
    StopWait();
    WalkTLVs(payload, length, [&](uint8_t type, const uint8_t *v, uint8_t n) {
        if (type == TLV::WL_WPS_PIN) {
            // The PIN text is stored in APClientPIN; all other TLVs are only logged.
            CopyField(m_records.APClientPIN, reinterpret_cast<const char *>(v), n);
            LogPrintf("  AP Client PIN Code = %s", m_records.APClientPIN);
        } else {
            LogPrintf("  TLV=0x%X", type);
        }
    });
    Post(UM_UDP_REPLY, WAIT_STATION_GET_CONFIG, 1);
}
