// Shared pieces of the wireless page tests: a main window stand-in that
// records navigation requests, and survey entries made to measure.
#pragma once

#include "core/globalvar.h"
#include "core/records.h"
#include "platform/messages.h"

#include <QCoreApplication>
#include <QList>
#include <QObject>
#include <cstring>

// Stands for the launcher window: pages post UM_NAVIGATE to it.
class CNavCatcher : public QObject, public IMessageHandler {
public:
    QList<WPARAM> requests;
    void WndProc(TMessage &m) override
    {
        if (m.Msg == UM_NAVIGATE)
            requests << m.WParam;
    }
    bool event(QEvent *e) override { return DispatchMessageEvent(e, this) || QObject::event(e); }
    // The requests posted so far (posted messages delivered first).
    QList<WPARAM> take()
    {
        QCoreApplication::sendPostedEvents(this);
        QList<WPARAM> out = requests;
        requests.clear();
        return out;
    }
};

// A new profile and address with every field the summary shows set.
inline void SetTestProfile(int mode, int wlMethod, int security)
{
    g_Var.DeviceMode = mode;
    g_Var.WlMethod = wlMethod;
    g_Var.NewIP = IPSetting{};
    g_Var.NewIP.LAN_IP = 0xC0A80102;      // 192.168.1.2
    g_Var.NewIP.LAN_NETMASK = 0xFFFFFF00; // gateway stays 0
    _tag_AP_ROFIILE &p = g_Var.NewProfile;
    p = _tag_AP_ROFIILE{};
    std::strcpy(p.WL_SSID, "Home & Garden");
    p.WL_MODE = 9;
    p.WL_SECURITY_MODE = uint32_t(security);
    p.WL_WEPKEY_LEN = 1;
    p.WL_WEPKEY_INDEX = 1;
    p.WL_AUTH_MODE = 2;
    std::strcpy(p.WL_WEPKEY, "ABCDEF0123456789ABCDEF0123");
    p.WL_WPA_MODE = 1;
    p.WL_WPA_CIPHER = 1;
    std::strcpy(p.WL_WPA_PSK, "office fifty");
}

inline SurveyEntry Entry(const char *ssid, int signal, int channel, int cipher = 0, int auth = 0,
                         uint8_t macLast = 1, bool wps = false, int iconFlag = 0,
                         bool highlighted = false)
{
    SurveyEntry e;
    CopyField(e.SSID, ssid, std::strlen(ssid));
    const uint8_t mac[6] = {0x00, 0x11, 0x22, 0x33, 0x44, macLast};
    std::memcpy(e.BSSID, mac, 6);
    e.Signal = signal;
    e.Channel = channel;
    e.Cipher = uint8_t(cipher);
    e.Auth = uint8_t(auth);
    e.IconFlag = uint8_t(iconFlag);
    e.WPS = wps;
    e.Highlighted = highlighted;
    return e;
}
