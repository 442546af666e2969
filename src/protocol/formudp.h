// The protocol engine: owns the adapter sockets, checks every datagram that
// arrives and hands it to the session of the device it comes from (see
// devicesession.h). The wizard talks to one device: the engine's own session,
// whose records are g_Var's and whose requests the Send* operations below
// make. Other front ends add sessions of their own.
#pragma once

#include "protocol/devicesession.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class CUDPSocket;
struct AdapterInfo;

class TFormUDP : public QObject {
    Q_OBJECT
public:
    // `target` receives the wizard session's UM_UDP_REPLY, UM_UDP_TIMEOUT
    // and UM_UDP_EVENT (the launcher window in the program, a handler in
    // apsetup, a recorder in tests); its records are `records` (g_Var when
    // none is given). The first engine created becomes FormUDP.
    explicit TFormUDP(QObject *target, QObject *parent = nullptr,
                      CDeviceRecords *records = nullptr);
    ~TFormUDP() override;

    // The wizard's session, created with the engine.
    CDeviceSession &Session() { return *m_session; }
    const CDeviceSession &Session() const { return *m_session; }
    void SetTarget(QObject *target) { m_session->SetTarget(target); }
    QObject *Target() const { return m_session->Target(); }

    // Discovery with the wizard's session; `reinitialise` opens the adapter
    // sockets afresh (logging every session out first).
    bool SendDiscover(int timeout, bool reinitialise);
    void CopyDeviceList(std::vector<DeviceInfo> &list) const;
    // The interface on which a discovered device answered; empty if none.
    QString DeviceAdapter(const uint8_t mac[6]) const;

    // The wizard session's requests.
    bool SendLogin(int timeout) { return m_session->SendLogin(timeout); }
    bool SendLogout(int timeout) { return m_session->SendLogout(timeout); }
    bool SendGetConfig(int timeout) { return m_session->SendGetConfig(timeout); }
    bool SendGetMode(int timeout) { return m_session->SendGetMode(timeout); }
    bool SendIPSetting(const IPSetting &ip, int timeout)
    {
        return m_session->SendIPSetting(ip, timeout);
    }
    bool SendWlSetting(const _tag_AP_ROFIILE &p, int timeout)
    {
        return m_session->SendWlSetting(p, timeout);
    }
    bool SendWlStationSetting(const _tag_AP_ROFIILE &p, int timeout)
    {
        return m_session->SendWlStationSetting(p, timeout);
    }
    bool SendSetMode(int timeout, int mode) { return m_session->SendSetMode(timeout, mode); }
    bool SendWPSPBC(int timeout) { return m_session->SendWPSPBC(timeout); }
    bool SendWPSPIN(uint32_t enrolleePIN, int timeout)
    {
        return m_session->SendWPSPIN(enrolleePIN, timeout);
    }
    bool SendStationWPSPIN(const _tag_AP_ROFIILE &p, int timeout)
    {
        return m_session->SendStationWPSPIN(p, timeout);
    }
    bool SendSiteSurvey(int timeout) { return m_session->SendSiteSurvey(timeout); }
    bool SendStationGetConfig(int timeout) { return m_session->SendStationGetConfig(timeout); }
    void CopySurveyList(std::vector<SurveyEntry> &list) const { m_session->CopySurveyList(list); }
    void CopyWPSSurveyList(std::vector<SurveyEntry> &list) const
    {
        m_session->CopyWPSSurveyList(list);
    }
    bool LoggedIn() const { return m_session->LoggedIn(); }
    int RequestState() const { return m_session->RequestState(); }
    bool WaitRunning() const { return m_session->WaitRunning(); }
    const uint8_t *DeviceMac() const { return m_session->DeviceMac(); }
    uint16_t DevicePort() const { return m_session->DevicePort(); }

    // Local address of the adapter socket that delivered the last datagram.
    const QString &LocalIP() const { return m_localIP; }
    const uint8_t *OwnMac() const { return m_ownMac; }
    size_t SocketCount() const { return m_sockets.size(); }
    // Adapters left without a socket by the last opening for having no IPv4
    // address.
    const QStringList &AdaptersWithoutIPv4() const { return m_withoutIPv4; }

    // Shows the no-adapter message (the program installs a message box; the
    // command-line tool prints it). Receives the profile text.
    std::function<void(const QString &text)> ShowInterfaceError;

    // The receive path: checks, deciphers, logs and dispatches one datagram
    // that arrived on `socket` (null in tests and fuzzing: adapter-less).
    void ProcRecvData(uint8_t *data, int length, const QString &fromAddr, uint16_t fromPort,
                      CUDPSocket *socket);
    // A socket has datagrams waiting: reads one and passes it on.
    void UDPSocketRead(CUDPSocket *socket);

    // Observer of every packet as it leaves, once per adapter socket (the
    // socket is null when there is none): the header carries that adapter's
    // address and the payload is enciphered. For tests and tools; the
    // engine does not depend on it.
    std::function<void(const uint8_t *packet, size_t length, const CUDPSocket *socket)> PacketSent;
    // Adds an adapter socket that the caller has prepared (tests; an
    // unopened socket still counts for the own-address check).
    void AttachSocket(std::unique_ptr<CUDPSocket> socket);

private:
    friend class CDeviceSession;
    void AddSession(CDeviceSession *session);
    void RemoveSession(CDeviceSession *session);
    // The session a datagram from `mac` belongs to; null when none takes it.
    CDeviceSession *SessionFor(const uint8_t *mac) const;
    void AddDevice(const DeviceInfo &info, const CUDPSocket *socket);
    bool HasDevice(const uint8_t *mac) const;

    // Transport.
    bool OpenAdapterSockets();
    void CloseAdapterSockets();
    std::unique_ptr<CUDPSocket> OpenSocket(const AdapterInfo &adapter);
    void SendPacket(CDeviceSession &session, uint8_t *packet, size_t length);
    void SendThrough(CUDPSocket &socket, const uint8_t *packet, size_t length, uint16_t port);
    bool ReopenWithCurrentAddress(CUDPSocket &socket);
    bool CheckDatagram(const uint8_t *data, int length, CDeviceSession *&session) const;
    bool IsAdapterAddress(const uint8_t *mac) const;

    uint8_t m_ownMac[6] = {};
    std::vector<std::unique_ptr<CUDPSocket>> m_sockets;
    QStringList m_withoutIPv4;
    std::vector<DeviceInfo> m_deviceList;
    std::vector<QString> m_deviceAdapters;    // beside m_deviceList
    std::vector<CDeviceSession *> m_sessions; // the wizard's first
    std::unique_ptr<CDeviceSession> m_session;
    QString m_localIP;
    std::unique_ptr<uint8_t[]> m_recvBuffer;
    QString m_dumpAddr; // the sender of the last dump, and its text
    QByteArray m_dumpAddrText;
};

// The program's engine (the first one created), reachable by every page.
extern TFormUDP *FormUDP;
