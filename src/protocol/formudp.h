// The protocol engine: sends one request at a time as a broadcast on every
// adapter, waits for its reply under one timer, checks and dispatches every
// datagram, stores what replies carry (in g_Var or its own lists) and tells
// its target object the outcome with posted messages.
#pragma once

#include "core/records.h"
#include "platform/messages.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class CPacketBuilder;
class CRc4Key;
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

    // Observer of every packet as it leaves, once per adapter socket (the
    // socket is null when there is none): the header carries that adapter's
    // address and the payload is enciphered. For tests and tools; the
    // engine does not depend on it.
    std::function<void(const uint8_t *packet, size_t length, const CUDPSocket *socket)> PacketSent;
    // Adds an adapter socket that the caller has prepared (tests; an
    // unopened socket still counts for the own-address check).
    void AttachSocket(std::unique_ptr<CUDPSocket> socket);
    bool WaitRunning() const;

protected:
    bool event(QEvent *e) override;

private:
    // Transport.
    bool OpenAdapterSockets();
    void CloseAdapterSockets();
    void ClearDeviceList();
    void UDPSocketRead(CUDPSocket *socket);
    void SendPacket(uint8_t *packet, size_t length);
    bool SendRequest(CPacketBuilder &packet, int state, int timeout);
    void TimerWaitTimer();
    void StopWait();
    void Post(unsigned msg, WPARAM wParam, LPARAM lParam);
    // The password's key schedule, made again only when the password changes.
    const CRc4Key &Cipher();

    // Receiving.
    bool CheckDatagram(const uint8_t *data, int length) const;
    bool IsAdapterAddress(const uint8_t *mac) const;
    bool Awaiting(int state) const;
    void Dispatch(const uint8_t *header, const uint8_t *payload, size_t length,
                  const QString &fromAddr, CUDPSocket *socket);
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

    QPointer<QObject> m_target;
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
    std::unique_ptr<uint8_t[]> m_recvBuffer;
    std::unique_ptr<CRc4Key> m_cipher;
    QString m_cipherPassword;
    QString m_dumpAddr; // the sender of the last dump, and its text
    QByteArray m_dumpAddrText;
};

// The program's engine (the first one created), reachable by every page.
extern TFormUDP *FormUDP;
