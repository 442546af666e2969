/*
 * Builds and parses the device packets. CPacketBuilder writes the header once, and every append
 * rewrites the big-endian payload length at offset 16, so the packet is complete after any
 * successful Add call. The survey helpers decode and encode the same fixed 49-byte layout.
 */
#include "packet.h"

#include <algorithm>
#include <cstdio>

CPacketBuilder::CPacketBuilder(uint8_t command, const uint8_t mac[6], size_t capacity)
    : m_buf(HEADER_SIZE, 0), m_capacity(capacity)
{
    std::memcpy(m_buf.data() + OFF_MAGIC, kMagic, sizeof kMagic);
    m_buf[OFF_VERSION] = kVersion;
    // A null mac leaves the six address bytes zero from the vector's initial fill.
    if (mac != nullptr)
        std::memcpy(m_buf.data() + OFF_MAC, mac, 6);
    m_buf[OFF_COMMAND] = command;
}

void CPacketBuilder::updateLength()
{
    WriteU16BE(m_buf.data() + OFF_LENGTH, uint16_t(payloadLength()));
}

bool CPacketBuilder::AddTLV(uint8_t type, const void *value, size_t length)
{
    // The length byte holds at most 255, and the 2-byte type/length prefix counts against
    // capacity: a 255-byte value needs 257 bytes.
    if (length > 255 || m_buf.size() + 2 + length > m_capacity)
        return false;
    m_buf.push_back(type);
    m_buf.push_back(uint8_t(length));
    const auto *v = static_cast<const uint8_t *>(value);
    m_buf.insert(m_buf.end(), v, v + length);
    updateLength();
    return true;
}

bool CPacketBuilder::AddU16(uint8_t type, uint16_t value)
{
    uint8_t b[2];
    WriteU16BE(b, value);
    return AddTLV(type, b, 2);
}

bool CPacketBuilder::AddU32(uint8_t type, uint32_t value)
{
    uint8_t b[4];
    WriteU32BE(b, value);
    return AddTLV(type, b, 4);
}

bool CPacketBuilder::AddRaw(const void *bytes, size_t length)
{
    // Raw bytes have no per-item limit, so the 16-bit length field is checked here as well.
    if (m_buf.size() + length > m_capacity || payloadLength() + length > 0xFFFF)
        return false;
    const auto *v = static_cast<const uint8_t *>(bytes);
    m_buf.insert(m_buf.end(), v, v + length);
    updateLength();
    return true;
}

int32_t ReadDecimalField(const uint8_t *p, size_t width)
{
    size_t i = 0;
    // Accepts ' ' and '\t' through '\r'; " 42" gives 42, "-7x" gives -7, and an all-blank field
    // gives 0.
    while (i < width && (p[i] == ' ' || (p[i] >= '\t' && p[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < width && (p[i] == '-' || p[i] == '+')) {
        negative = p[i] == '-';
        ++i;
    }
    int32_t v = 0;
    for (; i < width && p[i] >= '0' && p[i] <= '9'; ++i)
        v = v * 10 + (p[i] - '0');
    return negative ? -v : v;
}

SurveyEntry DecodeSurveyEntry(const uint8_t *p)
{
    SurveyEntry e;
    // Layout: flag at 0, SSID 1–32, BSSID 33–38, signal 39–41 and channel 42–44 as ASCII digits,
    // then cipher, auth, icon flag and WPS at 45–48.
    e.Highlighted = p[0] != 0;
    CopyField(e.SSID, reinterpret_cast<const char *>(p + 1), 32);
    std::memcpy(e.BSSID, p + 33, 6);
    e.Signal = ReadDecimalField(p + 39, 3);
    e.Channel = ReadDecimalField(p + 42, 3);
    e.Cipher = p[45];
    e.Auth = p[46];
    e.IconFlag = p[47];
    e.WPS = p[48] != 0;
    return e;
}

std::vector<SurveyEntry> DecodeSurvey(const uint8_t *payload, size_t length)
{
    std::vector<SurveyEntry> out;
    out.reserve(length / SURVEY_ENTRY_SIZE);
    // A length of 100 gives two entries, with 2 bytes ignored; a length below 49 gives an empty
    // list.
    for (size_t off = 0; length - off >= SURVEY_ENTRY_SIZE; off += SURVEY_ENTRY_SIZE)
        out.push_back(DecodeSurveyEntry(payload + off));
    return out;
}

void EncodeSurveyEntry(const SurveyEntry &e, uint8_t *out)
{
    std::memset(out, 0, SURVEY_ENTRY_SIZE);
    out[0] = e.Highlighted ? 1 : 0;
    std::memcpy(out + 1, e.SSID, std::min<size_t>(std::strlen(e.SSID), 32));
    std::memcpy(out + 33, e.BSSID, 6);
    char digits[8];
    // Clamping to 0..999 keeps three digits: 7 becomes "007" and a negative value "000". Only
    // three bytes are copied, which drops the terminator.
    std::snprintf(digits, sizeof digits, "%03d", std::clamp<int>(e.Signal, 0, 999));
    std::memcpy(out + 39, digits, 3);
    std::snprintf(digits, sizeof digits, "%03d", std::clamp<int>(e.Channel, 0, 999));
    std::memcpy(out + 42, digits, 3);
    out[45] = e.Cipher;
    out[46] = e.Auth;
    out[47] = e.IconFlag;
    out[48] = e.WPS ? 1 : 0;
}
