#include "cudpsocket.h"

#include "core/debug.h"
#include "core/utility.h"
#include "platform/messages.h"

#include <QPointer>
#include <QSocketNotifier>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int FD_READ = 1;
// Replies of a large discovery arrive in a burst; room for about a thousand.
constexpr int kReceiveBufferBytes = 1 << 20;
// Upper bound of datagrams read per notification, so one busy socket cannot
// hold the event loop; the notifier is level-triggered and fires again.
constexpr int kMaxReadsPerNotification = 4096;

void raiseReceiveBuffer(int fd)
{
    const int bytes = kReceiveBufferBytes;
    // FORCE passes the system limit but needs privilege; the plain option
    // is clamped to the limit and is enough for an ordinary user.
    if (setsockopt(fd, SOL_SOCKET, SO_RCVBUFFORCE, &bytes, sizeof bytes) != 0)
        setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
}

} // namespace

CUDPSocket::CUDPSocket() = default;

CUDPSocket::~CUDPSocket()
{
    Close();
}

bool CUDPSocket::Start(ReadCallback onRead)
{
    OnRead = std::move(onRead);
    return Open();
}

bool CUDPSocket::Open()
{
    Close();
    m_localIPText = LocalIP.toLatin1();
    in_addr source{};
    m_sourceAddr = inet_pton(AF_INET, m_localIPText.constData(), &source) == 1 ? source.s_addr : 0;
    Sock = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_UDP);
    if (Sock < 0)
        return false;
    const int on = 1;
    auto fail = [this](const char *what) {
        LogPrintf("CUDPSocket::Open() FAIL %s: %s", what, std::strerror(errno));
        Close();
        return false;
    };
    // Without SO_BROADCAST a broadcast send fails with EACCES.
    if (setsockopt(Sock, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0)
        return fail("SO_BROADCAST");
    // The device binding must come before bind: it is what lets one socket
    // per adapter share the port and see that adapter's replies only.
    if (!IfName.isEmpty()) {
        const QByteArray name = IfName.toLocal8Bit();
        if (setsockopt(Sock, SOL_SOCKET, SO_BINDTODEVICE, name.constData(),
                       socklen_t(name.size())) != 0)
            return fail("SO_BINDTODEVICE");
    }
    raiseReceiveBuffer(Sock);
    // Bound to the wildcard address: a socket bound to the adapter's own
    // address never receives a broadcast reply.
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(LocalPort);
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    if (::bind(Sock, reinterpret_cast<sockaddr *>(&local), sizeof local) != 0)
        return fail("bind");
    socklen_t len = sizeof local;
    if (getsockname(Sock, reinterpret_cast<sockaddr *>(&local), &len) == 0)
        LocalPort = ntohs(local.sin_port);

    m_notifier = std::make_unique<QSocketNotifier>(Sock, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this,
            [this] { OnUMSocket(Sock, FD_READ); });
    LogPrintf("WSAAsyncSelect() OK");
    return true;
}

void CUDPSocket::Close()
{
    if (Sock < 0)
        return;
    m_notifier.reset();
    ::close(Sock);
    Sock = -1;
}

long SendDatagramFrom(int fd, const void *data, size_t length, uint32_t address, uint16_t port,
                      uint32_t source)
{
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(address);
    iovec iov{const_cast<void *>(data), length};
    msghdr msg{};
    msg.msg_name = &to;
    msg.msg_namelen = sizeof to;
    msg.msg_iov = &iov;
    msg.msg_iovlen = 1;
    // The source address chosen: left alone, the kernel may pick another
    // adapter's. ipi_ifindex stays 0, which keeps the device binding in
    // charge of the outgoing interface.
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(in_pktinfo))] = {};
    if (source != 0) {
        msg.msg_control = control;
        msg.msg_controllen = sizeof control;
        cmsghdr *c = CMSG_FIRSTHDR(&msg);
        c->cmsg_level = IPPROTO_IP;
        c->cmsg_type = IP_PKTINFO;
        c->cmsg_len = CMSG_LEN(sizeof(in_pktinfo));
        in_pktinfo info{};
        info.ipi_spec_dst.s_addr = htonl(source);
        std::memcpy(CMSG_DATA(c), &info, sizeof info);
    }
    ssize_t n;
    do {
        n = ::sendmsg(fd, &msg, 0);
    } while (n < 0 && errno == EINTR);
    return long(n);
}

bool CUDPSocket::SendTo(const uint8_t *data, size_t length, uint16_t port, const QString &address)
{
    m_lastError = 0;
    if (Sock < 0)
        return false;
    in_addr to{};
    if (inet_pton(AF_INET, address.toLatin1().constData(), &to) != 1) {
        m_lastError = EINVAL;
        return false;
    }
    if (SendDatagramFrom(Sock, data, length, ntohl(to.s_addr), port, ntohl(m_sourceAddr)) >= 0)
        return true;
    m_lastError = errno;
    return false;
}

int CUDPSocket::Recv(uint8_t *buffer, size_t size, uint16_t &port, QString &address)
{
    m_recvCalled = true;
    m_wouldBlock = false;
    if (Sock < 0)
        return 0;
    try {
        sockaddr_in from{};
        socklen_t len = sizeof from;
        ssize_t n;
        do {
            n = ::recvfrom(Sock, buffer, size, 0, reinterpret_cast<sockaddr *>(&from), &len);
        } while (n < 0 && errno == EINTR);
        if (n < 0) {
            m_wouldBlock = errno == EAGAIN || errno == EWOULDBLOCK;
            return -1;
        }
        if (m_lastFromText.isEmpty() || from.sin_addr.s_addr != m_lastFrom) {
            char text[INET_ADDRSTRLEN] = {};
            inet_ntop(AF_INET, &from.sin_addr, text, sizeof text);
            m_lastFrom = from.sin_addr.s_addr;
            m_lastFromText = QString::fromLatin1(text);
        }
        address = m_lastFromText;
        port = ntohs(from.sin_port);
        return int(n);
    } catch (...) {
        LogPrintf("CUDPSocket::Recv() exception");
        return -1;
    }
}

void CUDPSocket::OnUMSocket(int socket, int event)
{
    LogPrintf("CUDPSocket::OnUMSocket(%s) %x %x", qPrintable(FormatMAC(MacAddr)), socket, event);
    if (socket != Sock || Sock < 0) {
        LogPrintf("  socket doesn't match");
    } else if ((event & 0xFFFF) == FD_READ) {
        // Read until the queue is empty; the engine may close the socket
        // from inside its handler, so stop when this object goes away.
        QPointer<CUDPSocket> self(this);
        for (int i = 0; i < kMaxReadsPerNotification; ++i) {
            m_recvCalled = false;
            if (OnRead)
                OnRead(*this);
            if (self.isNull() || !m_recvCalled || m_wouldBlock || Sock < 0)
                break;
        }
        if (self.isNull())
            return;
    }
    LogPrintf(
        "CUDPSocket::WndProc()"
        "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa %d, %d, %d, %d",
        0x8001, UM_SOCKET, socket, event);
}
