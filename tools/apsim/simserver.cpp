/*
 * Serves the simulated devices on UDP sockets and carries out what they decide. Start builds one
 * socket on DEVICE_PORT that hears for every device, plus one socket per other login port, shared
 * by the devices that name it. Each socket's notifier leads to ReadSocket, which drains it and
 * hands each datagram to Dispatch. Dispatch checks the header and lets every device on that socket
 * Handle the request; Deliver then logs the result and passes any reply to Transmit, which adds
 * garbage, copies, delay and broadcast before SendNow. Devices call back through SendEvent and
 * Changed, which Start installs; Changed rewrites the state file.
 */
#include "simserver.h"

#include "core/utility.h"
#include "netutil.h"
#include "protocol/cudpsocket.h"
#include "protocol/packet.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <QSocketNotifier>
#include <QTimer>

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Gives lowercase hex text of the bytes, the form used in the request log.
QString Hex(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex());
}

} // namespace

// A nonzero seed gives the same loss and garbage sequence on every run; 0 seeds from the system's
// secure source.
CSimServer::CSimServer(const SimOptions &options, QObject *parent)
    : QObject(parent), m_options(options)
{
    const uint32_t seed = options.behaviour.seed;
    m_random = seed ? QRandomGenerator(seed) : QRandomGenerator::securelySeeded();
}

// Each notifier is destroyed before its descriptor is closed, so it never watches a closed fd.
// Then the addresses the devices added to the interface are removed.
CSimServer::~CSimServer()
{
    for (const auto &s : m_sockets)
        if (s->fd >= 0) {
            s->notifier.reset();
            close(s->fd);
        }
    for (CSimDevice *d : m_devices)
        d->ReleaseAddresses();
}

bool CSimServer::Start(QString &error)
{
    // The clock starts here, so the "t" field of the request log counts milliseconds since Start.
    m_clock.start();
    if (!m_options.requestLog.isEmpty()) {
        m_requestLog.setFileName(m_options.requestLog);
        // Truncate gives each run a fresh log.
        if (!m_requestLog.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
            error = QStringLiteral("cannot write %1: %2")
                        .arg(m_options.requestLog, m_requestLog.errorString());
            return false;
        }
    }
    // The first socket listens on DEVICE_PORT and holds every device; SocketFor falls back to it.
    auto main = std::make_shared<Socket>();
    main->port = DEVICE_PORT;
    m_sockets.push_back(main);
    for (const DeviceConfig &config : m_options.devices) {
        // Devices are owned through their QObject parent, so the destructor only releases their
        // addresses.
        auto *d = new CSimDevice(config, m_options.behaviour, m_options.iface, this);
        m_devices.push_back(d);
        main->devices.push_back(d);
        d->Changed = [this] { WriteState(); };
        // Events roll for loss on every call, even at 0 percent, and go out once, with no delay,
        // duplicates or garbage. Capturing `d` lets each device send from its own socket and
        // source address.
        d->SendEvent = [this, d](const QByteArray &packet, const Endpoint &to) {
            if (int(m_random.bounded(100)) >= m_options.behaviour.lossPercent)
                Transmit(SocketFor(d), packet, to, d->Source(), 0, 1, 0);
        };
        // Port 0 keeps the client on the discovery port, and DEVICE_PORT is that port already, so
        // both are served by the main socket alone.
        if (config.port == DEVICE_PORT || config.port == 0)
            continue; // served on the discovery socket
        // Devices naming the same port share one socket, created the first time that port appears.
        auto it = std::find_if(m_sockets.begin(), m_sockets.end(),
                               [&](const auto &s) { return s->port == config.port; });
        if (it == m_sockets.end()) {
            m_sockets.push_back(std::make_shared<Socket>());
            m_sockets.back()->port = config.port;
            it = m_sockets.end() - 1;
        }
        (*it)->devices.push_back(d);
    }
    // Sockets open only after every device is attached, and the first failure aborts Start.
    for (const auto &s : m_sockets)
        if (!OpenSocket(*s, error))
            return false;
    // Addresses come up after the sockets are bound; the warning StartAddress returns is not used
    // here.
    for (CSimDevice *d : m_devices)
        d->StartAddress();
    WriteState();
    return true;
}

// Opens one nonblocking UDP socket for `s.port`, limited to the configured interface, and connects
// its notifier to ReadSocket. `fail` reports the failed step with errno's text. A descriptor
// already created stays in `s.fd`, and the destructor closes it.
bool CSimServer::OpenSocket(Socket &s, QString &error)
{
    const auto fail = [&](const char *what) {
        error = QStringLiteral("%1 (port %2 on %3): %4")
                    .arg(QString::fromLatin1(what))
                    .arg(s.port)
                    .arg(m_options.iface, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    };
    s.fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_UDP);
    if (s.fd < 0)
        return fail("socket");
    const int one = 1;
    // Requests are broadcasts, so several simulators on one interface may
    // share the ports and each hears every request.
    if (setsockopt(s.fd, SOL_SOCKET, SO_BROADCAST, &one, sizeof one) < 0 ||
        setsockopt(s.fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one) < 0)
        return fail("setsockopt");
    const QByteArray name = m_options.iface.toLocal8Bit();
    // SO_BINDTODEVICE limits the socket to the interface, so it hears nothing from other
    // interfaces even though it binds INADDR_ANY.
    if (setsockopt(s.fd, SOL_SOCKET, SO_BINDTODEVICE, name.constData(), socklen_t(name.size())) < 0)
        return fail("cannot bind to the interface");
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(s.port);
    sa.sin_addr.s_addr = htonl(INADDR_ANY);
    if (bind(s.fd, reinterpret_cast<sockaddr *>(&sa), sizeof sa) < 0)
        return fail("bind");
    s.notifier = std::make_unique<QSocketNotifier>(s.fd, QSocketNotifier::Read);
    // The lambda keeps a reference to `s`. The reference stays valid because each Socket lives in
    // its own shared_ptr in m_sockets and does not move when the vector grows.
    connect(s.notifier.get(), &QSocketNotifier::activated, this, [this, &s] { ReadSocket(s); });
    return true;
}

// Reads until the nonblocking socket is empty, since one notifier activation may stand for several
// datagrams. One buffer of RECEIVE_BUFFER_SIZE is reused, and `buffer.left(n)` hands Dispatch only
// the bytes received.
void CSimServer::ReadSocket(Socket &s)
{
    QByteArray buffer(int(RECEIVE_BUFFER_SIZE), Qt::Uninitialized);
    for (;;) {
        sockaddr_in from{};
        socklen_t fromLength = sizeof from;
        const ssize_t n = recvfrom(s.fd, buffer.data(), size_t(buffer.size()), 0,
                                   reinterpret_cast<sockaddr *>(&from), &fromLength);
        // An interrupted call is retried; any other error ends the loop.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return; // EAGAIN: drained
        Dispatch(s, buffer.left(int(n)), from);
    }
}

// Drops a datagram unless it is at least HEADER_SIZE bytes long, carries kMagic and kVersion, and
// its length field plus HEADER_SIZE equals its size exactly. With the 18-byte header and a length
// field of 6, only a 24-byte datagram passes.
void CSimServer::Dispatch(Socket &s, const QByteArray &datagram, const sockaddr_in &from)
{
    const auto *bytes = reinterpret_cast<const uint8_t *>(datagram.constData());
    const size_t n = size_t(datagram.size());
    if (n < HEADER_SIZE || std::memcmp(bytes + OFF_MAGIC, kMagic, sizeof kMagic) != 0 ||
        bytes[OFF_VERSION] != kVersion || HEADER_SIZE + ReadU16BE(bytes + OFF_LENGTH) != n) {
        if (m_options.verbose)
            std::fprintf(stderr, "apsim: dropped a malformed datagram of %zu bytes from %s\n", n,
                         qPrintable(FormatIP(ntohl(from.sin_addr.s_addr))));
        return;
    }
    Request r;
    r.command = bytes[OFF_COMMAND];
    std::memcpy(r.mac, bytes + OFF_MAC, 6);
    r.from = Endpoint{ntohl(from.sin_addr.s_addr), ntohs(from.sin_port)};
    r.toPort = s.port;
    r.header = datagram.left(int(HEADER_SIZE));
    r.payload = datagram.mid(int(HEADER_SIZE));

    // A device never handles a request whose header address is its own MAC.
    QVector<CSimDevice *> targets;
    for (CSimDevice *d : s.devices)
        if (std::memcmp(d->Config().mac, r.mac, 6) != 0) // our own packet heard back
            targets.push_back(d);
    // For a login, every device on the socket first checks whether its password reads the token.
    // Each device then gets the combined answer, so one device that can read the login keeps the
    // others from refusing it.
    bool readElsewhere = false;
    if (r.command == CMD_LOGIN)
        for (CSimDevice *d : targets)
            readElsewhere = readElsewhere || d->ReadsLogin(r.payload);
    // Devices that are not concerned are neither logged nor answered.
    for (CSimDevice *d : targets) {
        Handled h = d->Handle(r, readElsewhere);
        if (h.concerned)
            Deliver(d, s, r, std::move(h));
    }
}

void CSimServer::Deliver(CSimDevice *device, const Socket &s, const Request &r, Handled h)
{
    const Behaviour &b = m_options.behaviour;
    // The loss roll happens only when there is a reply and loss is enabled, so requests with
    // nothing to send use no random number.
    const bool lost =
        !h.reply.isEmpty() && b.lossPercent > 0 && int(m_random.bounded(100)) < b.lossPercent;
    // Logged before the reply leaves, so that whoever has the reply finds
    // the request in the log.
    LogRequest(*device, r, h, lost);
    // Replies go out on the socket the request arrived on, to the request's source, with the
    // configured extra copies and garbage.
    if (!h.reply.isEmpty() && !lost)
        Transmit(s.fd, h.reply, r.from, h.source, h.delayMs, 1 + b.duplicates, b.garbage);
    if (m_options.verbose)
        std::fprintf(stderr, "apsim: %s: %s from %s:%u -> %s%s%s\n",
                     qPrintable(device->Config().name), qPrintable(h.command),
                     qPrintable(FormatIP(r.from.addr)), r.from.port, qPrintable(h.outcome),
                     lost ? " (reply lost)" : "",
                     h.note.isEmpty() ? "" : qPrintable(QStringLiteral(": ") + h.note));
}

// Builds the whole batch up front: `garbage` malformed datagrams first, then `copies` of the
// packet. With garbage 2 and copies 3, five datagrams leave in that order, either now or together
// after `delayMs`. The timer takes `this` as context, so a batch still waiting when the server is
// destroyed is never sent.
void CSimServer::Transmit(int fd, const QByteArray &packet, Endpoint to, uint32_t source,
                          int delayMs, int copies, int garbage)
{
    // A sender without an address can only be reached by broadcast.
    if (m_options.behaviour.reply == ReplyStyle::Broadcast || to.addr == 0)
        to = Endpoint{0xFFFFFFFFu, LOCAL_PORT};
    QVector<QByteArray> datagrams;
    for (int i = 0; i < garbage; ++i)
        datagrams.push_back(Garbage(packet));
    for (int i = 0; i < copies; ++i)
        datagrams.push_back(packet);
    const auto send = [this, fd, datagrams, to, source] {
        for (const QByteArray &d : datagrams)
            SendNow(fd, d, to, source);
    };
    if (delayMs > 0)
        QTimer::singleShot(delayMs, this, send);
    else
        send();
}

// When the kernel rejects a chosen source address with EINVAL or EADDRNOTAVAIL, prints one warning
// for the whole run and sends again with source 0. The retry cannot recurse further because its
// source is 0. Other failures are only printed.
void CSimServer::SendNow(int fd, const QByteArray &packet, const Endpoint &to, uint32_t source)
{
    if (SendDatagramFrom(fd, packet.constData(), size_t(packet.size()), to.addr, to.port, source) >=
        0)
        return;
    if (source != 0 && (errno == EINVAL || errno == EADDRNOTAVAIL)) {
        if (!m_warnedSource)
            std::fprintf(stderr, "apsim: cannot send from %s, letting the kernel choose\n",
                         qPrintable(FormatIP(source)));
        m_warnedSource = true;
        SendNow(fd, packet, to, 0);
        return;
    }
    std::fprintf(stderr, "apsim: send to %s:%u failed: %s\n", qPrintable(FormatIP(to.addr)),
                 to.port, std::strerror(errno));
}

// Datagrams the PC must drop, each failing another of its checks.
QByteArray CSimServer::Garbage(const QByteArray &reply)
{
    // Picks the kind round-robin through m_garbageKind: a 10-byte cut, a different magic, the
    // version plus one, one extra trailing byte so the length field no longer matches, and random
    // bytes of HEADER_SIZE to HEADER_SIZE + 99 length. With garbage 2 per reply, the first reply
    // is preceded by kinds 0 and 1, the next by 2 and 3.
    QByteArray g = reply;
    switch (m_garbageKind++ % 5) {
    case 0:
        return reply.left(10);
    case 1:
        g.replace(int(OFF_MAGIC), 8, "SWP54321");
        return g;
    case 2:
        g[int(OFF_VERSION)] = char(kVersion + 1);
        return g;
    case 3:
        return g.append('\0');
    default:
        g.resize(int(HEADER_SIZE) + int(m_random.bounded(100)));
        for (char &c : g)
            c = char(m_random.bounded(256));
        return g;
    }
}

// Writes one compact JSON line per request and flushes it at once, so a reader following the file
// sees the line before the reply goes out. "command" is the raw command byte and "name" the
// device's name for it. "payload" is the deciphered payload from Handled, not the received bytes.
void CSimServer::LogRequest(const CSimDevice &device, const Request &r, const Handled &h, bool lost)
{
    if (!m_requestLog.isOpen())
        return;
    QJsonObject line{{QStringLiteral("t"), m_clock.elapsed()},
                     {QStringLiteral("device"), device.Config().name},
                     {QStringLiteral("command"), r.command},
                     {QStringLiteral("name"), h.command},
                     {QStringLiteral("mac"), FormatMAC(r.mac)},
                     {QStringLiteral("from"), FormatIP(r.from.addr)},
                     {QStringLiteral("from_port"), r.from.port},
                     {QStringLiteral("to_port"), r.toPort},
                     {QStringLiteral("header"), Hex(r.header)},
                     {QStringLiteral("payload"), Hex(h.payload)},
                     {QStringLiteral("outcome"), h.outcome}};
    if (!h.note.isEmpty())
        line.insert(QStringLiteral("note"), h.note);
    if (lost)
        line.insert(QStringLiteral("lost"), true);
    m_requestLog.write(QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n');
    m_requestLog.flush();
}

// QSaveFile writes to a temporary file and replaces the target only on commit, so readers never
// see a half-written state. A failure is printed and the run continues.
void CSimServer::WriteState()
{
    if (m_options.stateFile.isEmpty())
        return;
    QJsonArray devices;
    for (const CSimDevice *d : m_devices)
        devices.append(d->StateJson());
    const QJsonObject state{
        {QStringLiteral("interface"), m_options.iface},
        {QStringLiteral("reply"), m_options.behaviour.reply == ReplyStyle::Unicast
                                      ? QStringLiteral("unicast")
                                      : QStringLiteral("broadcast")},
        {QStringLiteral("devices"), devices}};
    QSaveFile f(m_options.stateFile);
    if (!f.open(QIODevice::WriteOnly) || f.write(QJsonDocument(state).toJson()) < 0 || !f.commit())
        std::fprintf(stderr, "apsim: cannot write %s: %s\n", qPrintable(m_options.stateFile),
                     qPrintable(f.errorString()));
}

// An empty name selects every device. Otherwise only the devices with exactly that name are
// returned, which is at most one once the names have passed CheckDevices.
QVector<CSimDevice *> CSimServer::Named(const QString &name) const
{
    if (name.isEmpty())
        return m_devices;
    QVector<CSimDevice *> out;
    for (CSimDevice *d : m_devices)
        if (d->Config().name == name)
            out.push_back(d);
    return out;
}

// The device's own socket is the one that lists it and has the device's port. Devices on port 0
// fall back to the first socket, which is the discovery socket.
int CSimServer::SocketFor(const CSimDevice *device) const
{
    for (const auto &s : m_sockets)
        if (s->devices.contains(const_cast<CSimDevice *>(device)) &&
            s->port == device->Config().port)
            return s->fd;
    return m_sockets.front()->fd;
}

// Takes "verb [CODE] [NAME]": the name is word 2 for event-wps and word 1 otherwise. A missing
// name comes back from words.value as empty and selects every device. "event-wps 34 Lobby-AP"
// sends status 34 to that device only; "drop-login" acts on all.
QString CSimServer::Control(const QString &line)
{
    const QStringList words = line.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return QStringLiteral("error: empty line");
    const QString &verb = words[0];
    if (verb == QLatin1String("quit")) {
        QCoreApplication::quit();
        return QStringLiteral("ok");
    }
    const int nameAt = verb == QLatin1String("event-wps") ? 2 : 1;
    if (verb == QLatin1String("event-wps") && words.size() < 2)
        return QStringLiteral("error: event-wps needs a status code");
    if (words.size() > nameAt + 1)
        return QStringLiteral("error: too many words");
    const QVector<CSimDevice *> devices = Named(words.value(nameAt));
    if (devices.isEmpty())
        return QStringLiteral("error: no device named '%1'").arg(words.value(nameAt));
    bool ok = true;
    // The code is parsed from word 1 for every verb but used only by event-wps.
    const int code = words.value(1).toInt(&ok);
    // An unknown verb returns its error on the first device, before any device has acted.
    for (CSimDevice *d : devices) {
        if (verb == QLatin1String("event-timeout"))
            d->SendConnectTimeout();
        else if (verb == QLatin1String("drop-login"))
            d->DropLogin();
        else if (verb == QLatin1String("event-wps") && ok)
            d->SendWpsStatus(code);
        else
            return QStringLiteral("error: unknown control '%1'").arg(line.simplified());
    }
    return QStringLiteral("ok");
}
