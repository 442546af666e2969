// The simulator's network side: the sockets bound to one interface, the
// header checks, dispatch to the devices, reply style and injected faults,
// the request log, the state file and the control lines on standard input.
#pragma once

#include "simconfig.h"
#include "simdevice.h"

#include <QElapsedTimer>
#include <QFile>
#include <QObject>
#include <QRandomGenerator>
#include <QVector>
#include <memory>

class QSocketNotifier;
struct sockaddr_in;

class CSimServer : public QObject {
    Q_OBJECT
public:
    explicit CSimServer(const SimOptions &options, QObject *parent = nullptr);
    ~CSimServer() override;

    // Binds the sockets and writes the first state; false with `error` set
    // when that fails.
    bool Start(QString &error);
    // Executes one control line; returns the answer ("ok" or "error: ...").
    QString Control(const QString &line);
    void WriteState();

private:
    struct Socket {
        int fd = -1;
        uint16_t port = 0;
        std::unique_ptr<QSocketNotifier> notifier;
        QVector<CSimDevice *> devices;
    };

    bool OpenSocket(Socket &s, QString &error);
    void ReadSocket(Socket &s);
    void Dispatch(Socket &s, const QByteArray &datagram, const sockaddr_in &from);
    void Deliver(CSimDevice *device, const Socket &s, const Request &r, Handled h);
    void Transmit(int fd, const QByteArray &packet, Endpoint to, uint32_t source, int delayMs,
                  int copies, int garbage);
    void SendNow(int fd, const QByteArray &packet, const Endpoint &to, uint32_t source);
    QByteArray Garbage(const QByteArray &reply);
    void LogRequest(const CSimDevice &device, const Request &r, const Handled &h, bool lost);
    QVector<CSimDevice *> Named(const QString &name) const;
    int SocketFor(const CSimDevice *device) const;

    SimOptions m_options;
    QVector<CSimDevice *> m_devices;
    QVector<std::shared_ptr<Socket>> m_sockets; // the first one is port 5432
    QFile m_requestLog;
    QElapsedTimer m_clock;
    QRandomGenerator m_random;
    int m_garbageKind = 0;
    bool m_warnedSource = false;
};
