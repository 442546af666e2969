// The device protocol's wire format: an 18-byte header followed by a payload
// of TLVs (or of 49-byte survey entries). Multi-byte integers are big-endian.
#pragma once

#include "core/records.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

constexpr uint8_t kMagic[8] = {'S', 'W', 'P', '1', '2', '3', '4', '5'};
constexpr uint8_t kVersion = 2;
constexpr size_t HEADER_SIZE = 18;
constexpr size_t REQUEST_BUFFER_SIZE = 1024;
constexpr size_t MAX_REQUEST_PAYLOAD = REQUEST_BUFFER_SIZE - HEADER_SIZE;
constexpr size_t SURVEY_ENTRY_SIZE = 49;

constexpr uint16_t DEVICE_PORT = 5432; // discovery and login
constexpr uint16_t LOCAL_PORT = 5433;  // every adapter socket
constexpr size_t RECEIVE_BUFFER_SIZE = 65536;

// Header offsets.
constexpr size_t OFF_MAGIC = 0;
constexpr size_t OFF_VERSION = 8;
constexpr size_t OFF_MAC = 9;
constexpr size_t OFF_COMMAND = 15;
constexpr size_t OFF_LENGTH = 16;

enum Command : uint8_t {
    CMD_DISCOVER = 0,
    CMD_LOGIN = 1,
    CMD_LOGOUT = 2,
    CMD_GET_CONFIG = 3,
    CMD_SET_CONFIG = 4,
    CMD_EVENT = 6,
    CMD_SITE_SURVEY = 7,
    CMD_STATION_GET_CONFIG = 8,
    CMD_STATION_SET_CONFIG = 9,
};

// TLV types. In a namespace because the records use the same names for the
// fields they fill.
namespace TLV {
constexpr uint8_t DEVICE_MODE = 0x00;
constexpr uint8_t DEV_NAME = 0x01;
constexpr uint8_t DEV_MAC = 0x02;
constexpr uint8_t IP_MODE = 0x30;
constexpr uint8_t LAN_IP = 0x31;
constexpr uint8_t LAN_NETMASK = 0x32;
constexpr uint8_t LAN_GATEWAY = 0x33;
constexpr uint8_t WL_SSID = 0x50;
constexpr uint8_t WL_CH_LIST = 0x51;
constexpr uint8_t WL_EXT_CH = 0x52;
constexpr uint8_t WL_STD_CH = 0x53;
constexpr uint8_t WL_MODE = 0x54;
constexpr uint8_t WL_STATION = 0x59;
constexpr uint8_t WL_SECURITY_MODE = 0x60;
constexpr uint8_t WL_AUTH_MODE = 0x61;
constexpr uint8_t WL_WEPKEY_LEN = 0x62;
constexpr uint8_t WL_WEPKEY = 0x63;
constexpr uint8_t WL_WEPKEY_INDEX = 0x67;
constexpr uint8_t WL_WPA_MODE = 0x68;
constexpr uint8_t WL_WPA_CIPHER = 0x69;
constexpr uint8_t WL_WPA_PSK = 0x6a;
constexpr uint8_t WL_WPS_PBC = 0x6b;
constexpr uint8_t WL_WPS_PIN = 0x6c;
constexpr uint8_t AUTH_TOKEN = 0x90;
constexpr uint8_t RESULT = 0x91;
constexpr uint8_t PORT = 0x92;
constexpr uint8_t GET_CONFIG = 0x93;
constexpr uint8_t TLVTYPE_OTHER_CONNECTTIMEOUT = 0x95;
constexpr uint8_t TLVTYPE_OTHER_WPS_STATUS = 0x96;
} // namespace TLV

// The authentication token sentence of the login request (91 characters).
constexpr std::string_view kAuthToken =
    "Setup peer token: this client may configure the unit. For provisioning tools only, no sale.";
static_assert(kAuthToken.size() == 91);

inline uint16_t ReadU16BE(const uint8_t *p)
{
    return uint16_t((p[0] << 8) | p[1]);
}
inline uint32_t ReadU32BE(const uint8_t *p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}
inline void WriteU16BE(uint8_t *p, uint16_t v)
{
    p[0] = uint8_t(v >> 8);
    p[1] = uint8_t(v);
}
inline void WriteU32BE(uint8_t *p, uint32_t v)
{
    p[0] = uint8_t(v >> 24);
    p[1] = uint8_t(v >> 16);
    p[2] = uint8_t(v >> 8);
    p[3] = uint8_t(v);
}

// Builds one packet: header first, then TLVs appended one by one. The buffer
// holds 1024 bytes like the program's request buffers; a TLV that would not
// fit is refused (Add* returns false) and leaves the packet unchanged.
class CPacketBuilder {
public:
    CPacketBuilder(uint8_t command, const uint8_t mac[6], size_t capacity = REQUEST_BUFFER_SIZE);

    bool AddTLV(uint8_t type, const void *value, size_t length);
    bool AddU8(uint8_t type, uint8_t value) { return AddTLV(type, &value, 1); }
    bool AddU16(uint8_t type, uint16_t value);
    bool AddU32(uint8_t type, uint32_t value);
    bool AddText(uint8_t type, std::string_view text)
    {
        return AddTLV(type, text.data(), text.size());
    }
    // Raw payload bytes (survey entries).
    bool AddRaw(const void *bytes, size_t length);

    uint8_t *data() { return m_buf.data(); }
    const uint8_t *data() const { return m_buf.data(); }
    size_t size() const { return m_buf.size(); }
    size_t payloadLength() const { return m_buf.size() - HEADER_SIZE; }
    std::vector<uint8_t> bytes() const { return m_buf; }

private:
    void updateLength();

    std::vector<uint8_t> m_buf;
    size_t m_capacity;
};

// Walks a TLV payload: while at least two bytes remain, reads type and
// length; a TLV running past the end stops the walk (truncated() then says
// so); a single trailing byte is ignored.
class CTlvReader {
public:
    CTlvReader(const uint8_t *payload, size_t length) : m_p(payload), m_n(length) {}

    bool Next(uint8_t &type, const uint8_t *&value, uint8_t &length)
    {
        if (m_n - m_off < 2)
            return false;
        const uint8_t t = m_p[m_off];
        const uint8_t l = m_p[m_off + 1];
        if (m_off + 2 + l > m_n) {
            m_truncated = true;
            m_off = m_n;
            return false;
        }
        type = t;
        length = l;
        value = m_p + m_off + 2;
        m_off += 2 + size_t(l);
        return true;
    }
    bool truncated() const { return m_truncated; }

private:
    const uint8_t *m_p;
    size_t m_n;
    size_t m_off = 0;
    bool m_truncated = false;
};

// Decimal number of a fixed-width ASCII field without terminator: leading
// white space, an optional sign, digits up to the first non-digit.
int32_t ReadDecimalField(const uint8_t *p, size_t width);
// Decodes one 49-byte survey entry.
SurveyEntry DecodeSurveyEntry(const uint8_t *p);
// Decodes consecutive entries; a remainder shorter than one entry is ignored.
std::vector<SurveyEntry> DecodeSurvey(const uint8_t *payload, size_t length);
// Encodes one entry (for the simulated device and tests).
void EncodeSurveyEntry(const SurveyEntry &e, uint8_t *out);
