// One simulated device: its configuration, its login session and its
// answers to requests. Sockets and fault injection belong to CSimServer; the
// device only says what to send and when.
#pragma once

#include "simconfig.h"

#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <QTimer>
#include <functional>

class CPacketBuilder;

struct Endpoint {
    uint32_t addr = 0; // host order
    uint16_t port = 0;
};

// A datagram that passed the header checks.
struct Request {
    uint8_t command = 0;
    uint8_t mac[6] = {}; // header address: the PC adapter that sent it
    Endpoint from;
    uint16_t toPort = 0;
    QByteArray header;  // the 18 header bytes as received
    QByteArray payload; // as received
};

// What a device made of a request.
struct Handled {
    bool concerned = true; // false: meant for another device, not logged
    QString command;       // one of kCommandNames, or "unknown"
    QByteArray payload;    // deciphered with the device's password
    QString outcome;       // answered, refused, invalid, silent, not-logged-in, ...
    QString note;
    QByteArray reply; // whole packet, enciphered; empty: nothing to send
    int delayMs = 0;
    uint32_t source = 0; // reply's source address; 0: the kernel's choice
};

class CSimDevice : public QObject {
    Q_OBJECT
public:
    CSimDevice(const DeviceConfig &config, const Behaviour &behaviour, const QString &iface,
               QObject *parent = nullptr);
    ~CSimDevice() override;

    const DeviceConfig &Config() const { return m_config; }
    // Source address of replies and events; 0 when the kernel picks it.
    uint32_t Source() const { return m_source; }
    // Brings the device's address up (when asked to) and picks the source
    // address of its replies. Returns a warning, empty when all is well.
    QString StartAddress();
    // Removes the addresses this device added to the interface.
    void ReleaseAddresses();

    // True when this device's password makes the login token readable.
    bool ReadsLogin(const QByteArray &payload) const;
    // `readElsewhere`: another device here read the login, so an unreadable
    // one is not refused by this device.
    Handled Handle(const Request &r, bool readElsewhere);

    // Control: unsolicited events and a forgotten login.
    void SendConnectTimeout();
    void SendWpsStatus(int code);
    void DropLogin();

    QJsonObject StateJson() const;

    // Installed by the server.
    std::function<void(const QByteArray &packet, const Endpoint &to)> SendEvent;
    std::function<void()> Changed;

private:
    QByteArray Decipher(QByteArray payload) const;
    QByteArray Seal(CPacketBuilder &packet) const;
    QByteArray ResultReply(uint8_t command, bool ok) const;
    QByteArray ConfigReply(bool modeOnly) const;
    const WirelessProfile &ActiveProfile() const;

    Handled HandleLogin(const Request &r, Handled h, bool readElsewhere);
    void HandleSet(const Request &r, Handled &h);
    bool SetIP(const QByteArray &payload, QString &why);
    bool SetMode(const QByteArray &payload, QString &why);
    bool SetProfile(const QByteArray &payload, bool station, QString &why);
    bool StartWps(const QByteArray &payload, bool pbc, const Endpoint &client, int delayMs,
                  QString &why);
    void NextWpsEvent();
    void FinishWps(int code);
    void MoveAddress();
    void StartSession(const Request &r);
    void EndSession();
    void Touch();
    Endpoint EventTarget(const Endpoint &preferred) const;
    void NotifyChanged();

    DeviceConfig m_config;
    const Behaviour &m_behaviour;
    QString m_iface;
    QSet<QString> m_dropLoginPending;

    bool m_loggedIn = false;
    Endpoint m_client;
    uint8_t m_clientMac[6] = {};
    QTimer m_idleTimer;
    int m_requests = 0;

    uint32_t m_source = 0;
    QString m_addressNote;
    QVector<QPair<uint32_t, int>> m_added; // addresses we put on the interface

    struct Wps {
        QString state = QStringLiteral("idle"); // idle, running, configured, failed, stopped
        QString method;
        QByteArray pin;
        QByteArray ssid;
        Endpoint client;
        QVector<int> pending;
        QVector<int> sent;
    } m_wps;
    QTimer m_wpsTimer;
};
