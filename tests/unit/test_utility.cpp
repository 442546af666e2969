/*
 * Tests the small text helpers the pages rely on: ParseIntList's tolerant number parsing into a
 * fixed-size array, Utf8Prefix cutting UTF-8 only at character boundaries, PadCaption's spaces
 * around captions, and the MAC, hex and IPv4 formatting and checks. ParseIntList is checked
 * through a table whose output array starts out filled with -99, so slots written by mistake show
 * up.
 */
#include "core/utility.h"

#include <gtest/gtest.h>

TEST(ParseIntList, Table)
{
    struct C {
        const char *text;
        int count;
        std::vector<int> stored;
    } cases[] = {
        {"20,288,85,21", 4, {20, 288, 85, 21}},
        {"10, word, 30", 2, {10, 30}},
        {"10 20\t30", 3, {10, 20, 30}},
        {"\"40\",\"5 0\",60", 2, {40, 60}},
        {"$10,$ff,-$1", 3, {16, 255, -1}},
        {"$000000064,$FFFFFFFF,$100000000", 2, {100, -1}}, // leading zeros do not count
        {"-5,+7", 2, {-5, 7}},
        {"1,2,3,4,5", 5, {1, 2, 3, 4}}, // capacity 4 below: the count goes on
        {"2147483647,2147483648,-2147483648", 2, {2147483647, -2147483648}},
        {"0x10,1e3,,", 0, {}},
        {"", 0, {}},
    };
    for (const C &c : cases) {
        // -99 marks the slots that must remain unwritten.
        int out[4] = {-99, -99, -99, -99};
        const int n = ParseIntList(QString::fromUtf8(c.text), out, 4);
        EXPECT_EQ(n, c.count) << c.text;
        for (size_t i = 0; i < c.stored.size(); ++i)
            EXPECT_EQ(out[i], c.stored[i]) << c.text << " item " << i;
        // The first slot after the stored ones must still hold -99.
        if (c.stored.size() < 4) {
            EXPECT_EQ(out[c.stored.size()], -99) << c.text;
        }
    }
}

TEST(Utility, Utf8PrefixNeverSplitsACharacter)
{
    // UTF-8 takes 11 bytes: 9 for the three characters and 2 for "ab".
    const QString ssid = QString::fromUtf8("\u65e5\u672c\u8a9e") + "ab"; // 3 x 3 bytes, then 2
    EXPECT_EQ(Utf8Prefix(ssid, 100), ssid.toUtf8());
    EXPECT_EQ(Utf8Prefix(ssid, 11), ssid.toUtf8());
    EXPECT_EQ(Utf8Prefix(ssid, 10), ssid.toUtf8().left(10));
    // A limit of 8 holds two whole characters (6 bytes); the third would end at byte 9, so it is
    // left out.
    EXPECT_EQ(Utf8Prefix(ssid, 8), ssid.toUtf8().left(6));
    // 2 bytes cannot hold the first 3-byte character, so the result is empty.
    EXPECT_EQ(Utf8Prefix(ssid, 2), QByteArray());
}

TEST(Utility, PadCaption)
{
    // One space is added on each side that lacks one; an empty caption stays empty and a single
    // space stays as it is.
    const std::pair<QString, QString> cases[] = {
        {"", ""},       {"License Agreement", " License Agreement "},
        {" A", " A "},  {"A ", " A "},
        {" A ", " A "}, {" ", " "},
    };
    // The pair is taken by value, so PadCaption changes only the local copy.
    for (auto [in, out] : cases) {
        PadCaption(in);
        EXPECT_EQ(in, out);
    }
}

TEST(Utility, FormatMACAndIsHexAndFormatIP)
{
    const uint8_t mac[6] = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};
    EXPECT_EQ(FormatMAC(mac), QStringLiteral("00:1A:2B:3C:4D:5E"));
    EXPECT_TRUE(IsHexString("12ab"));
    EXPECT_TRUE(IsHexString("0123456789ABCDEFabcdef"));
    EXPECT_TRUE(IsHexString(""));
    EXPECT_FALSE(IsHexString("12ag"));
    // Full-width digits are digits in Unicode but not 0-9, so they are refused.
    EXPECT_FALSE(IsHexString(QString::fromUtf8("１２"))); // full-width digits
    // The highest byte is printed first: 0xC0A80101 gives 192.168.1.1.
    EXPECT_EQ(FormatIP(0xC0A80101u), QStringLiteral("192.168.1.1"));
    EXPECT_EQ(FormatIP(0), QStringLiteral("0.0.0.0"));
}
