/*
 * Checks the protocol layer byte for byte: the Crypt cipher against fixed vectors, the exact bytes
 * CPacketBuilder produces for two commands, and how CTlvReader and DecodeSurvey treat payloads
 * that end early or leave bytes over. The TLV and survey cases rely on one rule: a piece counts
 * only when it fits whole inside the given length. Expected bytes are compared as upper-case hex
 * strings through the local hex() helper.
 */
#include "protocol/packet.h"
#include "protocol/rc4encry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// Turns n bytes into two upper-case hex digits each, with no separators, so {0x0A, 0xFF} gives
// "0AFF"; n of zero gives an empty string.
std::string hex(const uint8_t *p, size_t n)
{
    std::string s;
    // Two digits plus the terminating NUL need three bytes, so four leaves one spare.
    char b[4];
    for (size_t i = 0; i < n; ++i) {
        std::snprintf(b, sizeof b, "%02X", p[i]);
        s += b;
    }
    return s;
}
} // namespace

TEST(Rc4, PublishedTestVectors)
{
    struct V {
        const char *key, *plain, *cipher;
    } vectors[] = {
        {"Key", "Plaintext", "BBF316E8D940AF0AD3"},
        {"Wiki", "pedia", "1021BF0420"},
        {"Secret", "Attack at dawn", "459448701A190F4FA514250A38D4"},
    };
    // Each vector is run through Crypt twice on the same buffer: the first pass must give the
    // listed cipher text, and the second, with the same key, must restore the plain text, because
    // the cipher is its own inverse.
    for (const V &v : vectors) {
        std::string data = v.plain;
        auto *p = reinterpret_cast<uint8_t *>(data.data());
        // The key length comes from strlen, so the key's NUL is never part of the key.
        Crypt(reinterpret_cast<const uint8_t *>(v.key), int(strlen(v.key)), p, data.size());
        EXPECT_EQ(hex(p, data.size()), v.cipher) << v.key;
        Crypt(reinterpret_cast<const uint8_t *>(v.key), int(strlen(v.key)), p, data.size());
        EXPECT_EQ(data, v.plain);
    }
}

TEST(Rc4, EmptyKeyUsesBuiltinKeyAndEmptyDataIsUntouched)
{
    uint8_t a[4] = {1, 2, 3, 4}, b[4] = {1, 2, 3, 4};
    // A null key of length zero must behave exactly like the 20-byte kBuiltinKey, which the equal
    // outputs of a and b prove.
    Crypt(nullptr, 0, a, 4);
    Crypt(reinterpret_cast<const uint8_t *>(kBuiltinKey), 20, b, 4);
    EXPECT_EQ(hex(a, 4), hex(b, 4));
    uint8_t c[1] = {9};
    // A length of zero must leave the buffer alone even with a real key, so c keeps its 9.
    Crypt(reinterpret_cast<const uint8_t *>("k"), 1, c, 0);
    EXPECT_EQ(c[0], 9);
}

TEST(Packet, DiscoveryAndGetConfigExampleBytes)
{
    const uint8_t mac[6] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55};
    // The discovery packet carries only the header built from the command and the MAC.
    CPacketBuilder discover(CMD_DISCOVER, mac);
    EXPECT_EQ(hex(discover.data(), discover.size()), "535750313233343502001122334455000000");
    CPacketBuilder get(CMD_GET_CONFIG, mac);
    // The get-config request is the same kind of header followed by one TLV holding the single
    // byte 0.
    get.AddU8(TLV::GET_CONFIG, 0);
    EXPECT_EQ(hex(get.data(), get.size()), "535750313233343502001122334455030003930100");
}

TEST(Packet, TlvWalkStopsAtOverrunAndIgnoresTrailingByte)
{
    // Trace: type 0x01 with length 2 takes 'a','b'; type 0x30 with length 1 takes 0x01; type 0x50
    // claims 9 bytes but only 'x' is left, so the walk stops and reports truncation.
    const uint8_t payload[] = {0x01, 0x02, 'a', 'b', 0x30, 0x01, 0x01, 0x50, 0x09, 'x'};
    CTlvReader r(payload, sizeof payload);
    uint8_t t, l;
    const uint8_t *v;
    ASSERT_TRUE(r.Next(t, v, l));
    EXPECT_EQ(t, 0x01);
    ASSERT_TRUE(r.Next(t, v, l));
    EXPECT_EQ(t, 0x30);
    EXPECT_FALSE(r.Next(t, v, l));
    EXPECT_TRUE(r.truncated());

    // Trace: 0x91 with length 1 takes 0x01, then 0x92 is left without a length byte. That lone
    // byte ends the walk quietly: Next returns false but truncated() stays false.
    const uint8_t trailing[] = {0x91, 0x01, 0x01, 0x92};
    CTlvReader r2(trailing, sizeof trailing);
    ASSERT_TRUE(r2.Next(t, v, l));
    EXPECT_FALSE(r2.Next(t, v, l));
    EXPECT_FALSE(r2.truncated());
}

TEST(Packet, SurveyEntriesRoundTripAndRemainderIgnored)
{
    SurveyEntry e;
    e.Highlighted = true;
    const std::string ssid(32, 'Z');
    // All 32 SSID bytes are used with no NUL among them, to check that the decoder still ends the
    // name after 32 characters.
    std::memcpy(e.SSID, ssid.data(), 32);
    e.Signal = 75;
    e.Channel = 11;
    e.Cipher = 4;
    e.Auth = 7;
    e.WPS = true;
    uint8_t buf[100] = {};
    // Two copies are written 49 bytes apart, so the 100-byte buffer holds two whole entries and 2
    // spare zero bytes that must be ignored.
    EncodeSurveyEntry(e, buf);
    EncodeSurveyEntry(e, buf + 49);
    const auto list = DecodeSurvey(buf, 100);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(std::string(list[0].SSID), ssid);
    EXPECT_EQ(list[0].Signal, 75);
    EXPECT_EQ(list[0].Channel, 11);
    EXPECT_TRUE(list[1].WPS);
    // 48 bytes cannot hold one whole entry, so nothing is decoded.
    EXPECT_TRUE(DecodeSurvey(buf, 48).empty());

    const uint8_t sevenThenZeros[3] = {'7', 0, 0};
    // The field is read as decimal digits and a NUL ends it, so '7',0,0 gives 7 and not 700.
    EXPECT_EQ(ReadDecimalField(sevenThenZeros, 3), 7);
    const uint8_t leadingZero[3] = {'0', '7', '5'};
    // A leading '0' is just a digit, so "075" reads as 75.
    EXPECT_EQ(ReadDecimalField(leadingZero, 3), 75);
}

// Payloads that end exactly where their last piece ends, and one byte short
// of it: the last piece counts only when it fits whole.
TEST(Packet, ExactFitAtTheEndOfThePayload)
{
    struct C {
        const char *name;
        std::vector<uint8_t> payload;
        size_t tlvs;
        bool truncated;
    } cases[] = {
        {"one TLV to the last byte", {0x50, 0x02, 'a', 'b'}, 1, false},
        {"two, the second to the last byte",
         {0x30, 0x01, 0x01, 0x50, 0x03, 'x', 'y', 'z'},
         2,
         false},
        {"the second one byte short", {0x30, 0x01, 0x01, 0x50, 0x03, 'x', 'y'}, 1, true},
        {"an empty value as the last two bytes", {0x30, 0x01, 0x01, 0x8F, 0x00}, 2, false},
    };
    // Each case counts the TLVs the reader yields and checks that no value reaches past the end of
    // the payload.
    for (const C &c : cases) {
        CTlvReader r(c.payload.data(), c.payload.size());
        uint8_t t, l;
        const uint8_t *v;
        size_t n = 0;
        while (r.Next(t, v, l)) {
            ++n;
            // v + l may equal the end pointer when a value ends on the last byte, which is what
            // the exact-fit cases check.
            EXPECT_LE(v + l, c.payload.data() + c.payload.size()) << c.name;
        }
        EXPECT_EQ(n, c.tlvs) << c.name;
        EXPECT_EQ(r.truncated(), c.truncated) << c.name;
    }

    SurveyEntry e;
    e.Signal = 40;
    // For 1, 2 and 5 entries, each entry's Channel is set to its 1-based position, so
    // back().Channel proves the last entry was decoded.
    for (size_t entries : {1u, 2u, 5u}) {
        std::vector<uint8_t> survey(entries * SURVEY_ENTRY_SIZE);
        for (size_t i = 0; i < entries; ++i) {
            e.Channel = int32_t(i + 1);
            EncodeSurveyEntry(e, survey.data() + i * SURVEY_ENTRY_SIZE);
        }
        const auto whole = DecodeSurvey(survey.data(), survey.size());
        ASSERT_EQ(whole.size(), entries);
        EXPECT_EQ(whole.back().Channel, int32_t(entries));
        // One byte short of the whole: the last entry no longer fits and is dropped, so 5 entries
        // give 4.
        EXPECT_EQ(DecodeSurvey(survey.data(), survey.size() - 1).size(), entries - 1);
    }
}
