// One device as the engine talks to it: the device's address and the adapter
// it was found on, the login, the port it named, the key schedule, the
// request awaited and its wait. The engine hands a session every datagram
// that carries its device's hardware address (a session without a device
// takes those of any device nobody else has), and the session tells its own
// target the outcome with posted messages.
#pragma once

#include "core/devicerecords.h"
#include "platform/messages.h"

#include <QPointer>
#include <QString>
#include <memory>
#include <vector>

class CPacketBuilder;
class CRc4Key;
class CUDPSocket;
class TFormUDP;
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

class CDeviceSession {
public:
    // Registers with `engine`, which must outlive the session. Replies are
    // stored into `records`; `target` receives UM_UDP_REPLY, UM_UDP_TIMEOUT
    // and UM_UDP_EVENT.
    CDeviceSession(TFormUDP &engine, CDeviceRecords &records, QObject *target);
    ~CDeviceSession();
    CDeviceSession(const CDeviceSession &) = delete;
    CDeviceSession &operator=(const CDeviceSession &) = delete;

    void SetTarget(QObject *target) { m_target = target; }
    QObject *Target() const { return m_target; }
    CDeviceRecords &Records() { return m_records; }
    TFormUDP &Engine() { return m_engine; }

    // Requests leave only through the adapter of this interface name (empty:
    // through every adapter, as the wizard sends).
    void BindAdapter(const QString &ifName) { m_adapter = ifName; }
    const QString &Adapter() const { return m_adapter; }

    // Discovery: any device's reply is accepted until the wait ends.
    bool SendDiscover(int timeout);
    // Login to Records().Device with Records().Password.
    bool SendLogin(int timeout);
    bool SendLogout(int timeout);
    bool SendGetConfig(int timeout);
    bool SendGetMode(int timeout);
    bool SendIPSetting(const IPSetting &ip, int timeout);
    bool SendWlSetting(const _tag_AP_ROFIILE &profile, int timeout);
    bool SendWlStationSetting(const _tag_AP_ROFIILE &profile, int timeout);
    bool SendSetMode(int timeout, int mode);
    bool SendWPSPBC(int timeout);
    // The enrollee's PIN, as eight digits.
    bool SendWPSPIN(uint32_t enrolleePIN, int timeout);
    // The AP client's pairing names the network to join.
    bool SendStationWPSPIN(const _tag_AP_ROFIILE &profile, int timeout);
    bool SendSiteSurvey(int timeout);
    bool SendStationGetConfig(int timeout);
    void CopySurveyList(std::vector<SurveyEntry> &list) const;
    void CopyWPSSurveyList(std::vector<SurveyEntry> &list) const;

    bool LoggedIn() const { return m_loggedIn; }
    int RequestState() const { return m_requestState; }
    bool WaitRunning() const;
    const uint8_t *DeviceMac() const { return m_deviceMac; }
    // Whether the session takes any device's datagrams (no device chosen).
    bool AnyDevice() const;
    uint16_t DevicePort() const { return m_devicePort; }

    // The engine's receive path: deciphers the payload in place.
    void Decipher(uint8_t *payload, size_t length);
    void Dispatch(const uint8_t *header, const uint8_t *payload, size_t length,
                  const QString &fromAddr, const CUDPSocket *socket);
    // The engine closes its sockets: what a logged-in session does then.
    void SocketsClosing();

private:
    friend class TFormUDP;
    bool SendRequest(CPacketBuilder &packet, int state, int timeout);
    void TimerWaitTimer();
    void StopWait();
    void Post(unsigned msg, WPARAM wParam, LPARAM lParam);
    const CRc4Key &Cipher();
    bool Awaiting(int state) const;

    void RecvDiscover(const uint8_t *header, const uint8_t *payload, size_t length,
                      const QString &fromAddr, const CUDPSocket *socket);
    void RecvLogin(const uint8_t *header, const uint8_t *payload, size_t length);
    void RecvLogout(const uint8_t *payload, size_t length);
    void RecvGetConfig(const uint8_t *payload, size_t length);
    void StoreConfig(uint8_t type, const uint8_t *value, uint8_t length);
    void RecvSetConfig(const uint8_t *payload, size_t length);
    void RecvEvent(const uint8_t *payload, size_t length);
    void RecvSiteSurvey(const uint8_t *payload, size_t length);
    void RecvStationGetConfig(const uint8_t *payload, size_t length);

    TFormUDP &m_engine;
    CDeviceRecords &m_records;
    QPointer<QObject> m_target;
    QString m_adapter;
    int m_requestState = WAIT_NONE;
    std::unique_ptr<TTimer> m_waitTimer;
    uint8_t m_deviceMac[6] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    uint16_t m_devicePort;
    bool m_loggedIn = false;
    std::vector<SurveyEntry> m_surveyList;
    std::unique_ptr<CRc4Key> m_cipher;
    QString m_cipherPassword;
};
