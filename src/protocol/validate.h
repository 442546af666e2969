// Input rules of the wizard's pages as pure functions, shared by the pages
// and apsetup: the IP address rules, the WEP key, the pre-shared key, the
// SSID and the WPS PIN. A failed check names its message (profile key and
// built-in text); CheckMessage looks it up.
#pragma once

#include <QString>
#include <cstdint>

// The four octet boxes of an address edit, as typed.
struct AddressBoxes {
    QString Box[4];
};

// The edit's "set address text": parts 1 to 4 into boxes 1 to 4, a missing
// part leaving its box empty.
AddressBoxes SplitAddress(const QString &dotted);
// A box's value: its leading digits; 256 or more gives 255, none gives 0.
int OctetValue(const QString &box);
// The edit's text: empty when every box is empty, else the four values
// joined by "." (so an empty box reads 0).
QString AddressText(const AddressBoxes &a);
// Box 1 is the most significant byte.
uint32_t AddressValue(const AddressBoxes &a);
bool AnyBoxEmpty(const AddressBoxes &a);
// A last octet of 255 becomes 254 (the boxes are rewritten with their
// values); true when it changed.
bool FixBroadcastAddress(AddressBoxes &ip);

struct CheckResult {
    int Rule = 0;                 // 0 passed, else the rule that failed
    const char *Key = "";         // message key (profile section "Message")
    const char *Text = "";        // built-in text
    const char *FallbackKey = ""; // when set, its text is the default of Key
    bool ok() const { return Rule == 0; }
};

// The message of IP rule `rule` (1 to 10); rule 7 never fails.
CheckResult IPRuleResult(int rule);
// The ten rules, in order, of a static address, mask and optional gateway;
// `localIP` is the dotted address of the adapter the device answered on.
CheckResult ValidateIPSettings(const AddressBoxes &ip, const AddressBoxes &mask,
                               const AddressBoxes &gateway, const QString &localIP);
// `keyLength` 0 is 64-bit (5 characters or 10 hex digits), otherwise 128-bit
// (13 or 26). `hex` tells a hexadecimal key, which is stored in upper case.
CheckResult ValidateWEPKey(const QString &key, int keyLength, bool *hex = nullptr);
// 8 to 63 characters, or 64 hexadecimal digits.
CheckResult ValidatePassphrase(const QString &text);
CheckResult ValidateSSID(const QString &ssid);
// A client's PIN for PIN pairing: exactly eight digits.
CheckResult ValidateWPSPIN(const QString &pin);
// The SSID of the access point an AP client is to join by PIN.
CheckResult ValidateStationSSID(const QString &ssid);

// A hardware address "XX:XX:XX:XX:XX:XX" (or with '-'); false when `text`
// is not one.
bool ParseMACAddress(const QString &text, uint8_t mac[6]);

// The profile's text for a failed check.
QString CheckMessage(const CheckResult &r);
