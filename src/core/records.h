// Records shared by the protocol engine, g_Var and the pages. Plain data,
// fixed-size fields, so they can be zeroed and copied whole.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int DEVICE_AP = 1;
constexpr int DEVICE_WBRIDGE = 2;

// One device found by a discovery.
struct DeviceInfo {
    uint32_t LocalIP = 0;   // address of the adapter that received the reply
    uint32_t LocalMask = 0; // that address's mask
    uint32_t DeviceIP = 0;  // source address of the reply
    uint8_t MacAddr[6] = {};
    char DevName[34] = {}; // at most 33 characters, zero-terminated
};

// IP settings: addresses in host byte order.
struct IPSetting {
    uint32_t IP_MODE = 1; // 1 DHCP, 0 static
    uint32_t LAN_IP = 0;
    uint32_t LAN_NETMASK = 0;
    uint32_t LAN_GATEWAY = 0;
    uint32_t DNS1 = 0; // kept by the IP page only, never sent
    uint32_t DNS2 = 0;
};

// Wireless profile.
struct _tag_AP_ROFIILE {
    char WL_SSID[33] = {};
    uint8_t WL_STD_CH = 0;
    uint8_t WL_EXT_CH = 0;
    uint8_t WL_CH_LIST[256] = {};
    uint32_t WL_MODE = 0;
    uint32_t WL_SECURITY_MODE = 0;
    uint32_t WL_AUTH_MODE = 0;
    uint32_t WL_WEPKEY_LEN = 0;
    uint32_t WL_WEPKEY_INDEX = 0;
    char WL_WEPKEY[128] = {};
    uint32_t WL_WPA_MODE = 0;
    uint32_t WL_WPA_CIPHER = 0;
    char WL_WPA_PSK[128] = {};
    uint32_t WL_WPS_PIN = 0;
    uint32_t EnrolleePIN = 0;
};

// One network of a site survey.
struct SurveyEntry {
    bool Highlighted = false;
    char SSID[33] = {};
    uint8_t BSSID[6] = {};
    int32_t Signal = 0;
    int32_t Channel = 0;
    uint8_t Cipher = 0;
    uint8_t Auth = 0;
    uint8_t IconFlag = 0;
    bool WPS = false;
};

// Copies `text` into a fixed field, cut to fit and always zero-terminated.
template <std::size_t N> void CopyField(char (&field)[N], const char *text, std::size_t length)
{
    std::size_t n = 0;
    while (n < length && n < N - 1 && text[n] != '\0') {
        field[n] = text[n];
        ++n;
    }
    for (std::size_t i = n; i < N; ++i)
        field[i] = '\0';
}
