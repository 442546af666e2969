// What one simulated device is (its configuration) and how the simulator
// behaves on the wire (reply style and the faults it can inject).
#pragma once

#include "core/records.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QVector>
#include <cstdint>

// A wireless profile as the device keeps it; numbers as on the wire.
struct WirelessProfile {
    QByteArray ssid;
    int wirelessMode = 9; // b/g/n
    int security = 0;     // 0 none, 1 WEP, 2 WPA-PSK
    int auth = 0;         // WEP: 0 open, 1 shared, 2 auto
    int wepKeyLen = 0;    // 0 64-bit, 1 128-bit
    int wepKeyIndex = 1;
    QByteArray wepKey;
    int wpaMode = 2;   // 0 WPA, 1 WPA2, 2 auto
    int wpaCipher = 2; // 0 TKIP, 1 AES, 2 auto
    QByteArray passphrase;
};

struct DeviceConfig {
    QString name;
    uint8_t mac[6] = {};
    QByteArray password; // empty: the built-in key
    int mode = DEVICE_AP;
    bool dhcp = false;
    uint32_t ip = 0;
    uint32_t mask = 0xFFFFFF00;
    uint32_t gateway = 0;
    uint16_t port = 0; // named in the login reply
    uint8_t stdChannel = 6;
    uint8_t extChannel = 0;
    QByteArray channels; // one channel number per byte
    WirelessProfile ap;
    WirelessProfile station; // the network joined in client mode
    uint32_t wpsPin = 12345670;
    QByteArray clientPin = "35167498"; // the AP client's own PIN, text
    QByteArray survey;                 // site-survey reply payload
};

enum class ReplyStyle { Unicast, Broadcast };

// Final WPS status codes of the event stream.
constexpr int WPS_END_CONFIGURED = 34;
constexpr int WPS_END_IDLE = 1;
constexpr int WPS_END_FAIL = 2;
constexpr int WPS_END_NONE = -1; // the stream stops without a final code

struct Behaviour {
    ReplyStyle reply = ReplyStyle::Unicast;
    int lossPercent = 0;
    uint32_t seed = 0; // 0: random
    int delayMs = 0;
    QHash<QString, int> delayFor; // command name -> delay
    int duplicates = 0;           // extra copies of every reply
    int garbage = 0;              // malformed datagrams before every reply
    QSet<QString> refuse;         // answered with result 0
    QSet<QString> silent;         // never answered
    QSet<QString> dropLogin;      // the first such request drops the login
    int idleTimeoutMs = 0;        // 0: a login never expires
    int wrongPasswordDelayMs = 200;
    int wpsEnd = WPS_END_CONFIGURED;
    int wpsStepMs = 300;
    bool assignAddresses = false;

    int DelayFor(const QString &command) const { return delayFor.value(command, delayMs); }
};

struct SimOptions {
    QString iface;
    QVector<DeviceConfig> devices;
    Behaviour behaviour;
    QString stateFile;
    QString requestLog;
    bool verbose = false;
};

// Keys the device accepts, as the wizard checks them: WEP 5 or 13
// characters or 10 or 26 hexadecimal digits; a passphrase of 8 to 63
// characters or 64 hexadecimal digits.
inline bool IsHexText(const QByteArray &s)
{
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
            return false;
    return true;
}
// The key length number (0 64-bit, 1 128-bit), or -1 for an invalid key.
inline int WepKeyLength(const QByteArray &key)
{
    const auto n = key.size();
    if (n == 5 || (n == 10 && IsHexText(key)))
        return 0;
    if (n == 13 || (n == 26 && IsHexText(key)))
        return 1;
    return -1;
}
inline bool IsValidPassphrase(const QByteArray &p)
{
    return (p.size() >= 8 && p.size() <= 63) || (p.size() == 64 && IsHexText(p));
}
