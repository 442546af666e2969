/*
 * Builds raw device datagrams for tests of the engine's receive path, and makes the
 * QCoreApplication those tests need. Datagram writes the header fields at the protocol offsets,
 * appends the payload and enciphers only the payload with Crypt. Tlvs and Text build payloads, and
 * Hex prints bytes.
 */
#include "devicepackets.h"

#include "protocol/packet.h"
#include "protocol/rc4encry.h"

#include <QCoreApplication>
#include <cstring>

void EnsureApp()
{
    // Static because QCoreApplication keeps using argc and argv after construction.
    static int argc = 1;
    static char name[] = "unit_tests";
    static char *argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr)
        new QCoreApplication(argc, argv); // lives for the whole test run
}

std::vector<uint8_t> Text(const std::string &s)
{
    return std::vector<uint8_t>(s.begin(), s.end());
}

std::vector<uint8_t> Datagram(uint8_t command, const uint8_t mac[6],
                              const std::vector<uint8_t> &payload, const QByteArray &password)
{
    std::vector<uint8_t> d(HEADER_SIZE + payload.size());
    std::memcpy(d.data() + OFF_MAGIC, kMagic, sizeof kMagic);
    d[OFF_VERSION] = kVersion;
    std::memcpy(d.data() + OFF_MAC, mac, 6);
    d[OFF_COMMAND] = command;
    // The length field holds only the payload size, big-endian, in 16 bits.
    WriteU16BE(d.data() + OFF_LENGTH, uint16_t(payload.size()));
    if (!payload.empty())
        std::memcpy(d.data() + HEADER_SIZE, payload.data(), payload.size());
    if (command != CMD_DISCOVER)
        Crypt(reinterpret_cast<const uint8_t *>(password.constData()), int(password.size()),
              d.data() + HEADER_SIZE, payload.size());
    return d;
}

std::vector<uint8_t> Tlvs(const std::vector<Tlv> &tlvs)
{
    std::vector<uint8_t> p;
    for (const Tlv &t : tlvs) {
        // Each entry is a type byte, one length byte, then the value: {0x01, {'a','b'}} gives 01
        // 02 61 62, and values over 255 bytes get a truncated length.
        p.push_back(t.first);
        p.push_back(uint8_t(t.second.size()));
        p.insert(p.end(), t.second.begin(), t.second.end());
    }
    return p;
}

std::string Hex(const uint8_t *p, size_t n)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string s;
    for (size_t i = 0; i < n; ++i) {
        s += digits[p[i] >> 4];
        s += digits[p[i] & 0xF];
    }
    return s;
}
