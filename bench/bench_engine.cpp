// Cost per datagram of the engine's receive path (readiness notification,
// receive, the seven checks, deciphering, dispatch and the TLV walk) against
// a bare loop of recvfrom and a header comparison, on the same kind of
// socket and the same datagrams. Loopback only; scripts/run-benchmarks.sh
// runs it in a network namespace of its own.
#include "protocol/cudpsocket.h"
#include "protocol/formudp.h"
#include "protocol/iphelp.h"
#include "protocol/packet.h"
#include "protocol/rc4encry.h"

#include <QCoreApplication>
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <cstring>
#include <memory>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

// Each timed iteration sends this many datagrams, and the items-processed figure at the end is
// iterations times this number.
constexpr int kBatch = 256;
// Its own port, apart from the engine's LOCAL_PORT, so the bare socket never competes with the
// engine's socket for the same datagrams.
constexpr uint16_t kBarePort = 5434;

// A device's event datagram: the connect-timeout TLV and one unknown TLV,
// enciphered with the built-in key.
std::vector<uint8_t> EventDatagram()
{
    const uint8_t mac[6] = {0x02, 0x53, 0x49, 0x4D, 0x00, 0x01};
    CPacketBuilder p(CMD_EVENT, mac);
    p.AddTLV(TLV::TLVTYPE_OTHER_CONNECTTIMEOUT, nullptr, 0);
    p.AddU8(0x40, 1);
    std::vector<uint8_t> d = p.bytes();
    // Only the bytes after HEADER_SIZE are enciphered, in place; the header stays readable so the
    // receiver's header comparisons can match it.
    Crypt(nullptr, 0, d.data() + HEADER_SIZE, d.size() - HEADER_SIZE);
    return d;
}

// Sending socket limited to lo and left unbound, so the kernel gives it an ephemeral port on the
// first sendto.
int Sender()
{
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    setsockopt(fd, SOL_SOCKET, SO_BINDTODEVICE, "lo", 2);
    return fd;
}

void SendBatch(int fd, uint16_t port, const std::vector<uint8_t> &d)
{
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    for (int i = 0; i < kBatch; ++i)
        sendto(fd, d.data(), d.size(), 0, reinterpret_cast<sockaddr *>(&to), sizeof to);
}

// Bytes queued on the socket; 0 once every datagram has been read, and also when the ioctl fails,
// since `bytes` starts at 0.
int Pending(int fd)
{
    int bytes = 0;
    ioctl(fd, FIONREAD, &bytes);
    return bytes;
}

// Built on the first call and kept for the process; argc and argv are static because
// QCoreApplication keeps references to them while it lives.
QCoreApplication &App()
{
    static int argc = 1;
    static char name[] = "bench_engine";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

void BM_EngineReceive(benchmark::State &state)
{
    App();
    QObject sink;
    TFormUDP engine(&sink);
    auto socket = std::make_unique<CUDPSocket>();
    socket->LocalIP = QStringLiteral("127.0.0.1");
    socket->NetMask = QStringLiteral("255.0.0.0");
    socket->LocalPort = LOCAL_PORT;
    socket->IfName = QStringLiteral("lo");
    // Each readiness notification on the socket is handed to the engine's receive path.
    if (!socket->Start([&engine](CUDPSocket &s) { engine.UDPSocketRead(&s); })) {
        state.SkipWithError("cannot bind lo:5433");
        return;
    }
    // Read before the move below, which leaves `socket` empty; the descriptor is still needed to
    // poll the queue length.
    const int fd = socket->Sock;
    engine.AttachSocket(std::move(socket));
    const int sender = Sender();
    const std::vector<uint8_t> d = EventDatagram();
    for (auto _ : state) {
        // Sending stays outside the timing, so only the draining of the batch is measured.
        state.PauseTiming();
        SendBatch(sender, LOCAL_PORT, d);
        state.ResumeTiming();
        // Each pass lets the readiness notifier fire and the engine read; the loop ends only when
        // the queue is empty.
        while (Pending(fd) > 0)
            QCoreApplication::processEvents();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kBatch);
    close(sender);
}

void BM_BareRecvfrom(benchmark::State &state)
{
    // Non-blocking, so recvfrom returns -1 once the batch is drained, which ends the inner loop.
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    const int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    setsockopt(fd, SOL_SOCKET, SO_BINDTODEVICE, "lo", 2);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(kBarePort);
    if (bind(fd, reinterpret_cast<sockaddr *>(&local), sizeof local) != 0) {
        state.SkipWithError("cannot bind lo:5434");
        return;
    }
    const int sender = Sender();
    const std::vector<uint8_t> d = EventDatagram();
    std::vector<uint8_t> buf(RECEIVE_BUFFER_SIZE);
    int64_t good = 0;
    for (auto _ : state) {
        state.PauseTiming();
        SendBatch(sender, kBarePort, d);
        state.ResumeTiming();
        for (;;) {
            sockaddr_in from{};
            socklen_t len = sizeof from;
            const ssize_t n =
                recvfrom(fd, buf.data(), buf.size(), 0, reinterpret_cast<sockaddr *>(&from), &len);
            if (n < 0)
                break;
            // Adds 1 for a datagram at least a header long whose first 8 bytes match kMagic and
            // whose version byte matches, otherwise 0.
            good += n >= ssize_t(HEADER_SIZE) && std::memcmp(buf.data(), kMagic, 8) == 0 &&
                    buf[OFF_VERSION] == kVersion;
        }
    }
    // Keeps the count, and so the comparisons that make it, from being optimised away.
    benchmark::DoNotOptimize(good);
    state.SetItemsProcessed(int64_t(state.iterations()) * kBatch);
    close(sender);
    close(fd);
}

} // namespace

BENCHMARK(BM_EngineReceive);
BENCHMARK(BM_BareRecvfrom);

BENCHMARK_MAIN();
