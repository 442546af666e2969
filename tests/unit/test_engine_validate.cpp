// The pages' input rules as apsetup and the pages share them.
#include "protocol/validate.h"

#include <gtest/gtest.h>

namespace {

int IPRule(QString ip, const QString &mask, const QString &gateway,
           const QString &local = QStringLiteral("192.168.1.100"))
{
    AddressBoxes boxes = SplitAddress(ip);
    FixBroadcastAddress(boxes);
    return ValidateIPSettings(boxes, SplitAddress(mask), SplitAddress(gateway), local).Rule;
}

} // namespace

// Each case expects the number of the rule that refuses it. Inputs are chosen so that every
// earlier check passes: "192.168..10" stops at rule 1 before its mask is looked at, and a gateway
// fault (8 to 10) shows only with a valid address and mask.
TEST(Validate, IPRulesInOrder)
{
    struct C {
        const char *ip, *mask, *gateway;
        int rule;
    } cases[] = {
        {"192.168.1.10", "255.255.255.0", "", 0},
        {"192.168.1.10", "255.255.255.0", "192.168.1.1", 0},
        {"10.0.0.255", "255.0.0.0", "", 0}, // fixed to .254 first
        {"192.168.1.255", "255.255.255.0", "", 0},
        {"192.168..10", "255.255.255.0", "", 1},
        {"192.168.1", "255.255.255.0", "", 1},
        {"", "255.255.255.0", "", 1},
        {"127.0.0.1", "255.0.0.0", "", 2},
        {"224.0.0.1", "255.255.255.0", "", 2},
        {"0.0.0.0", "255.255.255.0", "", 2},
        {"192.168.1.10", "255.255.255", "", 3},
        {"192.168.1.10", "255.255.0.255", "", 4},
        {"192.168.1.10", "0.0.0.0", "", 4},
        {"192.168.1.10", "255.255.255.255", "", 4},
        {"192.168.1.1", "255.255.255.252", "", 0},
        {"192.168.1.0", "255.255.255.0", "", 5},
        {"192.168.1.3", "255.255.255.252", "", 5}, // .255 of a /30 is all ones too
        {"192.168.1.100", "255.255.255.0", "", 6},
        {"192.168.1.10", "255.255.255.0", "192.168..1", 8},
        {"192.168.1.10", "255.255.255.0", "192.168.2.1", 9},
        {"192.168.1.10", "255.255.255.0", "192.168.1.255", 10},
        {"192.168.1.10", "255.255.255.0", "192.168.1.0", 10},
    };
    // The streamed address, mask and gateway name the failing case in the test output.
    for (const C &c : cases)
        EXPECT_EQ(IPRule(c.ip, c.mask, c.gateway), c.rule)
            << c.ip << " " << c.mask << " " << c.gateway;
}

TEST(Validate, BroadcastFixUpAndAddressText)
{
    // A leading zero is read as a plain number, and 300 counts as 255 for the fix.
    AddressBoxes a = SplitAddress(QStringLiteral("010.0.0.300"));
    EXPECT_TRUE(FixBroadcastAddress(a)); // 300 reads as 255
    EXPECT_EQ(AddressText(a), QStringLiteral("10.0.0.254"));
    AddressBoxes b = SplitAddress(QStringLiteral("10.0.0.25"));
    // The fix leaves other last octets alone and reports false.
    EXPECT_FALSE(FixBroadcastAddress(b));
    EXPECT_EQ(AddressText(SplitAddress(QString())), QString());
    // Missing boxes read as 0 in the joined text, while an empty address gives an empty text.
    EXPECT_EQ(AddressText(SplitAddress(QStringLiteral("1.2"))), QStringLiteral("1.2.0.0"));
    // Only the leading digits count, so "12a" reads as 12.
    EXPECT_EQ(OctetValue(QStringLiteral("12a")), 12);
}

TEST(Validate, MessagesOfTheIPRules)
{
    const AddressBoxes mask = SplitAddress(QStringLiteral("255.255.255.0"));
    // The address equals the local host, so the result carries that rule's key, and CheckMessage
    // turns the key into its text.
    const CheckResult same = ValidateIPSettings(SplitAddress(QStringLiteral("192.168.1.100")), mask,
                                                {}, QStringLiteral("192.168.1.100"));
    EXPECT_STREQ(same.Key, "ErIPSameAsLocahost");
    EXPECT_EQ(CheckMessage(same), QStringLiteral("The IP Address is the same as local host IP."));
    const CheckResult gw =
        ValidateIPSettings(SplitAddress(QStringLiteral("192.168.1.10")), mask,
                           SplitAddress(QStringLiteral("192.168.2.1")), QString());
    EXPECT_EQ(CheckMessage(gw), QStringLiteral("The Default Gateway entered is invalid."));
}

TEST(Validate, WEPKeys)
{
    // The length selects the key size: 0 wants 10 hex digits or 5 characters, 1 wants 26 hex
    // digits or 13 characters, as the cases show.
    struct C {
        const char *key;
        int length;
        const char *failKey; // empty: accepted
        bool hex;
    } cases[] = {
        {"ab#de", 0, "", false},
        {"0123456789", 0, "", true},
        {"012345678g", 0, "ER_WEP64Hex", false},
        {"1234567", 0, "ER_WEP64", false},
        {"", 0, "ER_WEP64", false},
        {"thirteen char", 1, "", false},
        {"0123456789abcdef0123456789", 1, "", true},
        {"0123456789abcdef012345678g", 1, "ER_WEP128Hex", false},
        {"0123456789", 1, "ER_WEP128", false},
    };
    for (const C &c : cases) {
        // The flag starts as the opposite of the expected value, so a check after success proves
        // the validator wrote it.
        bool hex = !c.hex;
        const CheckResult r = ValidateWEPKey(QString::fromLatin1(c.key), c.length, &hex);
        EXPECT_STREQ(r.Key, c.failKey) << c.key;
        // The hex flag is only compared for accepted keys.
        if (r.ok()) {
            EXPECT_EQ(hex, c.hex) << c.key;
        }
    }
    // Without its own text the key's message is the general WEP text.
    EXPECT_EQ(CheckMessage(ValidateWEPKey(QStringLiteral("g"), 0)),
              QStringLiteral("You have entered an incorrect WEP key. Please try again."));
}

TEST(Validate, PassphrasesSSIDAndPIN)
{
    // Any 8 to 63 characters pass, exactly 64 must all be hex digits, and both 7 and 65 fail the
    // length rule.
    EXPECT_STREQ(ValidatePassphrase(QString(7, QLatin1Char('a'))).Key, "ER_PSKKey");
    EXPECT_TRUE(ValidatePassphrase(QString(8, QLatin1Char('a'))).ok());
    EXPECT_TRUE(ValidatePassphrase(QString(63, QLatin1Char('!'))).ok());
    EXPECT_STREQ(ValidatePassphrase(QString(64, QLatin1Char('z'))).Key, "ER_PSKKeyHex");
    EXPECT_TRUE(ValidatePassphrase(QString(64, QLatin1Char('F'))).ok());
    EXPECT_STREQ(ValidatePassphrase(QString(65, QLatin1Char('a'))).Key, "ER_PSKKey");
    EXPECT_EQ(CheckMessage(ValidatePassphrase(QStringLiteral("short"))),
              QStringLiteral("Passphrase should be between 8 to 63 charachers in ASCII format."));

    EXPECT_EQ(CheckMessage(ValidateSSID(QString())), QStringLiteral("No SSID"));
    EXPECT_TRUE(ValidateWPSPIN(QStringLiteral("00001234")).ok());
    for (const char *pin : {"", "1234567", "123456789", "1234567a"})
        EXPECT_EQ(CheckMessage(ValidateWPSPIN(QString::fromLatin1(pin))),
                  QStringLiteral("Invaild PIN Code"))
            << pin;
    EXPECT_EQ(CheckMessage(ValidateStationSSID(QString())), QStringLiteral("Invaild SSID"));
}

TEST(Validate, HardwareAddresses)
{
    uint8_t mac[6] = {};
    // Hex digits may be in either case, and ':' or '-' separate them.
    EXPECT_TRUE(ParseMACAddress(QStringLiteral("02:aB:00:10:ff:09"), mac));
    EXPECT_EQ(mac[1], 0xAB);
    EXPECT_EQ(mac[5], 0x09);
    EXPECT_TRUE(ParseMACAddress(QStringLiteral("02-AB-00-10-FF-0A"), mac));
    EXPECT_EQ(mac[5], 0x0A);
    // Each of the six fields needs exactly two hex digits, so a short or signed field or a seventh
    // field is refused.
    for (const char *bad : {"", "02:AB:00:10:FF", "02:AB:00:10:FF:0G", "2:AB:00:10:FF:09",
                            "02:AB:00:10:FF:09:01", "+2:AB:00:10:FF:09"})
        EXPECT_FALSE(ParseMACAddress(QString::fromLatin1(bad), mac)) << bad;
    // mac still holds the 0x0A from the last accepted text.
    EXPECT_EQ(mac[5], 0x0A); // untouched by a refused text
}
