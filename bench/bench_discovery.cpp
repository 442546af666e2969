// A discovery answered by 1000 devices at once: how long until the engine
// has listed every one, against the 4000 ms the search waits. The devices
// are a sender thread on loopback; scripts/run-benchmarks.sh runs this in a
// network namespace of its own.
#include "protocol/formudp.h"
#include "protocol/iphelp.h"
#include "protocol/packet.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr int kDevices = 1000;
constexpr int kWaitMs = 4000;

// The devices' side: waits for the request on lo:5432, then every device
// answers it by unicast to the sender.
void Devices(int fd)
{
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, kWaitMs) <= 0)
        return;
    uint8_t request[2048];
    sockaddr_in from{};
    socklen_t len = sizeof from;
    if (recvfrom(fd, request, sizeof request, 0, reinterpret_cast<sockaddr *>(&from), &len) <= 0)
        return;
    for (int i = 0; i < kDevices; ++i) {
        const uint8_t mac[6] = {0x02, 0xDE, 0x00, 0x00, uint8_t(i >> 8), uint8_t(i)};
        CPacketBuilder reply(CMD_DISCOVER, mac);
        const std::string name = "Wireless-AP-" + std::to_string(i);
        reply.AddText(TLV::DEV_NAME, name);
        sendto(fd, reply.data(), reply.size(), 0, reinterpret_cast<sockaddr *>(&from), len);
    }
}

int DeviceSocket()
{
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    setsockopt(fd, SOL_SOCKET, SO_BINDTODEVICE, "lo", 2);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(DEVICE_PORT);
    if (bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

void BM_Discover1000(benchmark::State &state)
{
    static int argc = 1;
    static char name[] = "bench_discovery";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    AdapterList.SetRestriction({QStringLiteral("lo")}); // never another interface
    QObject sink;
    TFormUDP engine(&sink);
    size_t found = 0;
    for (auto _ : state) {
        const int fd = DeviceSocket();
        if (fd < 0) {
            state.SkipWithError("cannot bind lo:5432");
            return;
        }
        std::thread devices(Devices, fd);
        QElapsedTimer t;
        t.start();
        if (!engine.SendDiscover(kWaitMs, true)) {
            devices.join();
            close(fd);
            state.SkipWithError("no socket on lo");
            return;
        }
        std::vector<DeviceInfo> list;
        while (list.size() < kDevices && t.elapsed() < kWaitMs) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
            list.clear();
            engine.CopyDeviceList(list);
        }
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
        found = list.size();
        devices.join();
        close(fd);
        QCoreApplication::removePostedEvents(&sink);
    }
    state.counters["devices"] = double(found);
    state.counters["wait_ms"] = kWaitMs;
}

} // namespace

BENCHMARK(BM_Discover1000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

BENCHMARK_MAIN();
