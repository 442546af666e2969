// One UDP socket per network adapter. It listens on the local port of the
// protocol on that adapter only and sends its broadcasts out of that adapter
// only, with the adapter's address as source; readiness comes from a
// QSocketNotifier on the event loop and is reported to the engine through
// its read callback, synchronously.
#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class QSocketNotifier;

// Sends one datagram to host-order address:port with `source` (host order,
// 0: the kernel's choice) as its source address. The interface stays the
// one the socket is bound to. Returns sendmsg's result (retried on EINTR).
long SendDatagramFrom(int fd, const void *data, size_t length, uint32_t address, uint16_t port,
                      uint32_t source);

class CUDPSocket : public QObject {
    Q_OBJECT
public:
    CUDPSocket();
    ~CUDPSocket() override;

    // Called for each datagram waiting, until the queue is empty (the
    // callee reads it with Recv).
    using ReadCallback = std::function<void(CUDPSocket &socket)>;
    // Stores where arrivals are reported and opens the socket.
    bool Start(ReadCallback onRead);
    bool Open();
    void Close();
    bool IsOpen() const { return Sock >= 0; }

    // Sends to `address` (dotted) and `port`, with LocalIP as source address.
    // A failure leaves its errno in LastError.
    bool SendTo(const uint8_t *data, size_t length, uint16_t port, const QString &address);
    // One datagram: its length, 0 when the socket is closed, -1 on failure
    // (including an empty queue: see WouldBlock). Sender's address and port
    // are filled on success.
    int Recv(uint8_t *buffer, size_t size, uint16_t &port, QString &address);
    // The last Recv found the queue empty; not a failure.
    bool WouldBlock() const { return m_wouldBlock; }
    int LastError() const { return m_lastError; }

    // LocalIP as the socket was opened with, for the log.
    const char *LocalIPText() const { return m_localIPText.constData(); }

    // Readiness of the socket (the notifier's handler); public for tests.
    void OnUMSocket(int socket, int event);

    int Sock = -1;
    ReadCallback OnRead;
    uint8_t MacAddr[6] = {};
    QString LocalIP; // the adapter's address, dotted; also the source of every send
    QString NetMask;
    uint16_t LocalPort = 0;
    // Linux: the interface the socket is bound to (empty: none).
    QString IfName;

private:
    std::unique_ptr<QSocketNotifier> m_notifier;
    uint32_t m_sourceAddr = 0; // network order, from LocalIP
    QByteArray m_localIPText;
    // The last sender and its dotted text: replies come from few addresses.
    uint32_t m_lastFrom = 0;
    QString m_lastFromText;
    bool m_wouldBlock = false;
    int m_lastError = 0;
    bool m_recvCalled = false;
};
