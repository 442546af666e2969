// The protocol engine: sends one request at a time as a broadcast on every
// adapter, waits for its reply under one timer, checks and dispatches every
// datagram, stores what replies carry (in g_Var or its own lists) and tells
// its target object the outcome with posted messages.
#pragma once

#include "platform/messages.h"
#include "protocol/records.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class CUDPSocket;
class TTimer;

// Request states; the number is also the wParam of UM_UDP_REPLY/UM_UDP_TIMEOUT.
enum RequestState {
    WAIT_NONE = 0,
    WAIT_DISCOVER = 1,
    WAIT_LOGIN = 2,
    WAIT_LOGOUT = 3,
    WAIT_IP_SETTING = 4,
    WAIT_WL_SETTING = 5,
    WAIT_GET_CONFIG = 6,
    WAIT_WPS_PBC = 7,
    WAIT_WPS_PIN = 8,
    WAIT_SITE_SURVEY = 9,
    WAIT_SET_MODE = 10,
    WAIT_STATION_SETTING = 11,
    WAIT_STATION_GET_CONFIG = 12,
};

// wParam of UM_UDP_EVENT: the TLV type of the WPS status.
constexpr WPARAM WPS_STATUS_EVENT = 150;

class TFormUDP : public QObject, public IMessageHandler {
    Q_OBJECT
public:
    // `target` receives UM_UDP_REPLY, UM_UDP_TIMEOUT and UM_UDP_EVENT (the
    // launcher window in the program, a handler in apsetup, a recorder in
    // tests). The first engine created becomes FormUDP.
    explicit TFormUDP(QObject *target, QObject *parent = nullptr);
    ~TFormUDP() override;

    void SetTarget(QObject *target) { m_target = target; }
    QObject *Target() const { return m_target; }

    // Discovery, login and logout.
    bool SendDiscover(int timeout, bool reinitialise);
    void CopyDeviceList(std::vector<DeviceInfo> &list) const;
    bool SendLogin(int timeout);
    bool SendLogout(int timeout);

    // Configuration, WPS and survey exchanges.
    bool SendGetConfig(int timeout);
    bool SendGetMode(int timeout);
    bool SendIPSetting(int timeout);
    bool SendWlSetting(int timeout);
    bool SendWlStationSetting(int timeout);
    bool SendSetMode(int timeout, int mode);
    bool SendWPSPBC(int timeout);
    bool SendWPSPIN(int timeout);
    bool SendStationWPSPIN(int timeout);
    bool SendSiteSurvey(int timeout);
    bool SendStationGetConfig(int timeout);
    void CopySurveyList(std::vector<SurveyEntry> &list) const;
    void CopyWPSSurveyList(std::vector<SurveyEntry> &list) const;

    bool LoggedIn() const { return m_loggedIn; }
    // Local address of the adapter socket that delivered the last datagram.
    const QString &LocalIP() const { return m_localIP; }
    int RequestState() const { return m_requestState; }
    const uint8_t *OwnMac() const { return m_ownMac; }
    const uint8_t *DeviceMac() const { return m_deviceMac; }
    uint16_t DevicePort() const { return m_devicePort; }
    size_t SocketCount() const { return m_sockets.size(); }

    // Shows the no-adapter message (the program installs a message box; the
    // command-line tool prints it). Receives the profile text.
    std::function<void(const QString &text)> ShowInterfaceError;

    // The receive path: checks, deciphers, logs and dispatches one datagram
    // that arrived on `socket` (null in tests and fuzzing: adapter-less).
    void ProcRecvData(uint8_t *data, int length, const QString &fromAddr, uint16_t fromPort,
                      CUDPSocket *socket);

    void WndProc(TMessage &msg) override;

protected:
    bool event(QEvent *e) override;

private:
    // Implementation details are the engine's own; see formudp.cpp.
    QObject *m_target = nullptr;
    int m_requestState = WAIT_NONE;
    std::unique_ptr<TTimer> m_waitTimer;
    uint8_t m_ownMac[6] = {};
    uint8_t m_deviceMac[6] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    uint16_t m_devicePort = 5432;
    std::vector<std::unique_ptr<CUDPSocket>> m_sockets;
    std::vector<DeviceInfo> m_deviceList;
    std::vector<SurveyEntry> m_surveyList;
    bool m_loggedIn = false;
    QString m_localIP;
};

// The program's engine (the first one created), reachable by every page.
extern TFormUDP *FormUDP;
