/*
 * Checks the wizard's input fields and turns a failed check into message text. An address is held
 * as four text boxes: OctetValue reads one box, AddressValue packs all four into a host-order
 * number, and AddressText normalises them to dotted form. ValidateIPSettings runs numbered rules
 * in a fixed order and stops at the first failure. CheckMessage then looks up the failure's
 * message in g_Var.
 */
#include "validate.h"

#include "core/globalvar.h"
#include "core/utility.h"

#include <QRegularExpression>
#include <QStringList>
#include <cstring>

namespace {

CheckResult Fail(int rule, const MsgText &message)
{
    CheckResult r;
    r.Rule = rule;
    r.Key = message.Key;
    r.Text = message.Default;
    if (message.Fallback != nullptr)
        r.FallbackKey = message.Fallback;
    return r;
}

bool IsContiguousMask(uint32_t mask)
{
    // For a contiguous mask the negation has a single set bit: 0xFFFFFF00 gives 0x100, while
    // 0xFF00FF00 gives 0x00FF0100 and is refused.
    const uint32_t lowest = ~mask + 1; // two's complement negation
    return mask != 0 && mask != 0xFFFFFFFFu && (lowest & (lowest - 1)) == 0;
}

bool AllDigits(const QString &s)
{
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace

AddressBoxes SplitAddress(const QString &dotted)
{
    AddressBoxes a;
    const QStringList parts = dotted.split(QLatin1Char('.'));
    for (int i = 0; i < 4 && i < parts.size(); ++i)
        a.Box[i] = parts[i];
    return a;
}

int OctetValue(const QString &box)
{
    int value = 0;
    for (QChar c : box) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        // Stops at the first non-digit and caps the running value at 1000 so long input cannot
        // overflow: "300" gives 255, "12a" gives 12, and "" gives 0.
        value = std::min(value * 10 + (c.unicode() - '0'), 1000);
    }
    return std::min(value, 255);
}

QString AddressText(const AddressBoxes &a)
{
    bool allEmpty = true;
    for (const QString &b : a.Box)
        allEmpty = allEmpty && b.isEmpty();
    if (allEmpty)
        return {};
    return QStringLiteral("%1.%2.%3.%4")
        .arg(OctetValue(a.Box[0]))
        .arg(OctetValue(a.Box[1]))
        .arg(OctetValue(a.Box[2]))
        .arg(OctetValue(a.Box[3]));
}

uint32_t AddressValue(const AddressBoxes &a)
{
    uint32_t v = 0;
    for (const QString &b : a.Box)
        v = (v << 8) | uint32_t(OctetValue(b));
    return v;
}

bool AnyBoxEmpty(const AddressBoxes &a)
{
    for (const QString &b : a.Box)
        if (b.trimmed().isEmpty())
            return true;
    return false;
}

bool FixBroadcastAddress(AddressBoxes &ip)
{
    const QString text = AddressText(ip);
    if (text.isEmpty() || OctetValue(ip.Box[3]) != 255)
        return false;
    ip = SplitAddress(text.left(text.lastIndexOf(QLatin1Char('.'))) + QStringLiteral(".254"));
    return true;
}

CheckResult IPRuleResult(int rule)
{
    switch (rule) {
    case 1:
    case 2:
    case 5:
        return Fail(rule, Msg::ErIPAddr);
    case 3:
    case 4:
        return Fail(rule, Msg::ErSubnetMask);
    case 6:
        return Fail(rule, Msg::ErIPSameAsLocahost);
    case 8:
    case 9:
    case 10:
        return Fail(rule, Msg::ErDefaultGateway);
    default:
        return {};
    }
}

CheckResult ValidateIPSettings(const AddressBoxes &ip, const AddressBoxes &mask,
                               const AddressBoxes &gateway, const QString &localIP)
{
    if (AnyBoxEmpty(ip))
        return IPRuleResult(1);
    const uint32_t addr = AddressValue(ip);
    if (addr == 0 || addr >= 0xE0000000u || (addr >> 24) == 127)
        return IPRuleResult(2);
    if (AnyBoxEmpty(mask))
        return IPRuleResult(3);
    const uint32_t m = AddressValue(mask);
    if (!IsContiguousMask(m))
        return IPRuleResult(4);
    const uint32_t host = addr & ~m;
    if (host == 0 || host == ~m)
        return IPRuleResult(5);
    // Compared as normalised text, so a box holding "010" matches a local address with "10".
    if (AddressText(ip) == localIP)
        return IPRuleResult(6);
    // Only an all-empty gateway skips the gateway rules; a partly filled one fails rule 8.
    if (AddressText(gateway).isEmpty())
        return {}; // rule 7: the gateway is optional
    if (AnyBoxEmpty(gateway))
        return IPRuleResult(8);
    const uint32_t gw = AddressValue(gateway);
    if ((gw & m) != (addr & m))
        return IPRuleResult(9);
    if ((gw & ~m) == 0 || (gw | m) == 0xFFFFFFFFu)
        return IPRuleResult(10);
    return {};
}

CheckResult ValidateWEPKey(const QString &key, int keyLength, bool *hex)
{
    // keyLength 0 means 64-bit WEP, which takes 5 characters or 10 hex digits; otherwise 13
    // characters or 26 hex digits are needed. A key of hex length that is not hex gets the hex
    // message.
    const bool wide = keyLength != 0;
    const int limit = wide ? 26 : 10;
    const int n = int(key.size());
    if (hex != nullptr)
        *hex = false;
    if (n == limit / 2)
        return {};
    if (n == limit && IsHexString(key)) {
        if (hex != nullptr)
            *hex = true;
        return {};
    }
    if (wide)
        return Fail(1, n == limit ? Msg::ER_WEP128Hex : Msg::ER_WEP128);
    return Fail(1, n == limit ? Msg::ER_WEP64Hex : Msg::ER_WEP64);
}

CheckResult ValidatePassphrase(const QString &text)
{
    const int n = int(text.size());
    // 64 characters must all be hex; 8 to 63 characters are accepted as they are; any other length
    // fails.
    if (n == 64)
        return IsHexString(text) ? CheckResult{} : Fail(1, Msg::ER_PSKKeyHex);
    if (n >= 8 && n <= 63)
        return {};
    return Fail(1, Msg::ER_PSKKey);
}

CheckResult ValidateSSID(const QString &ssid)
{
    return ssid.isEmpty() ? Fail(1, Msg::ER_Empty_SSID) : CheckResult{};
}

CheckResult ValidateWPSPIN(const QString &pin)
{
    return pin.size() == 8 && AllDigits(pin) ? CheckResult{} : Fail(1, Msg::ER_PIN_Code);
}

CheckResult ValidateStationSSID(const QString &ssid)
{
    return ssid.isEmpty() ? Fail(1, Msg::ER_SSID) : CheckResult{};
}

bool ParseMACAddress(const QString &text, uint8_t mac[6])
{
    // ':' and '-' both separate, even mixed; mac is written only when all six parts are two hex
    // digits.
    const QStringList parts = text.trimmed().split(QRegularExpression(QStringLiteral("[:-]")));
    if (parts.size() != 6)
        return false;
    uint8_t out[6];
    for (int i = 0; i < 6; ++i) {
        if (parts[i].size() != 2 || !IsHexString(parts[i]))
            return false;
        out[i] = uint8_t(parts[i].toUInt(nullptr, 16));
    }
    std::memcpy(mac, out, 6);
    return true;
}

QString CheckMessage(const CheckResult &r)
{
    if (r.ok())
        return {};
    QString text = QString::fromUtf8(r.Text);
    // The text found under the fallback key becomes the default passed with the primary key.
    if (*r.FallbackKey != '\0')
        text = g_Var.MessageText(QString::fromLatin1(r.FallbackKey), text);
    return g_Var.MessageText(QString::fromLatin1(r.Key), text);
}
