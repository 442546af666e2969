// The adapter sockets on real interfaces, inside a network namespace of
// this test process's own (never on the machine's interfaces): skipped
// unless the process may create one.
#include "devicepackets.h"
#include "logrecorder.h"
#include "messagerecorder.h"
#include "waituntil.h"

#include "core/globalvar.h"
#include "platform/system.h"
#include "protocol/formudp.h"
#include "protocol/iphelp.h"
#include "protocol/packet.h"
#include "protocol/rc4encry.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cstring>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

bool Shell(const std::string &command)
{
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

// A device-side socket on `ifName`, port 5432.
int DeviceSocket(const char *ifName)
{
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    setsockopt(fd, SOL_SOCKET, SO_BINDTODEVICE, ifName, socklen_t(std::strlen(ifName)));
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(DEVICE_PORT);
    if (bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

void SendTo(int fd, const std::vector<uint8_t> &d, uint32_t hostOrderAddr)
{
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(LOCAL_PORT);
    to.sin_addr.s_addr = htonl(hostOrderAddr);
    sendto(fd, d.data(), d.size(), 0, reinterpret_cast<sockaddr *>(&to), sizeof to);
}

// Waits for one request on `fd`; returns its bytes (empty on time-out) and
// the sender's address.
std::vector<uint8_t> Receive(int fd, int ms, uint32_t *from = nullptr)
{
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, ms) <= 0)
        return {};
    uint8_t buf[2048];
    sockaddr_in src{};
    socklen_t len = sizeof src;
    const ssize_t n = recvfrom(fd, buf, sizeof buf, 0, reinterpret_cast<sockaddr *>(&src), &len);
    if (from != nullptr)
        *from = ntohl(src.sin_addr.s_addr);
    return n > 0 ? std::vector<uint8_t>(buf, buf + n) : std::vector<uint8_t>{};
}

class EngineSockets : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Root only; from here on this process sees only its own namespace.
        s_isolated = unshare(CLONE_NEWNET) == 0 && Shell("ip link set lo up");
    }
    void SetUp() override
    {
        if (!s_isolated)
            GTEST_SKIP() << "needs a network namespace of its own (root)";
        EnsureApp();
        g_Var.Password.clear();
        SetTestTimeScale(0.1);
    }
    void TearDown() override
    {
        SetTestTimeScale(1.0);
        AdapterList.SetRestriction({});
    }
    // Runs a discovery to its end and returns what it found.
    std::vector<DeviceInfo> Discover(TFormUDP &engine, CMessageRecorder &target)
    {
        EXPECT_TRUE(engine.SendDiscover(4000, true));
        EXPECT_TRUE(WaitUntil([&] { return !target.Pending().empty(); }, 3000));
        std::vector<DeviceInfo> list;
        engine.CopyDeviceList(list);
        return list;
    }

    static bool s_isolated;
};

bool EngineSockets::s_isolated = false;

const uint8_t kDev1[6] = {0x02, 0xD0, 0, 0, 0, 1};
const uint8_t kDev2[6] = {0x02, 0xD0, 0, 0, 0, 2};

} // namespace

TEST_F(EngineSockets, LoopbackRepliesByUnicastAndBroadcastArriveOnce)
{
    AdapterList.SetRestriction({QStringLiteral("lo")});
    const int device = DeviceSocket("lo");
    ASSERT_GE(device, 0);
    CLogRecorder log;
    CMessageRecorder target;
    TFormUDP engine(&target);
    ASSERT_TRUE(engine.SendDiscover(4000, true));
    ASSERT_EQ(engine.SocketCount(), 1u);

    uint32_t from = 0;
    const std::vector<uint8_t> request = Receive(device, 1000, &from);
    ASSERT_EQ(request.size(), HEADER_SIZE);
    EXPECT_EQ(from, 0x7F000001u); // the adapter's address as source
    const std::vector<uint8_t> reply =
        Datagram(CMD_DISCOVER, kDev1, Tlvs({{TLV::DEV_NAME, Text("loop-ap")}}));
    SendTo(device, reply, 0x7F000001u);
    SendTo(device, reply, 0xFFFFFFFFu);
    // A burst from many devices is read to the end in one go.
    for (uint8_t i = 0; i < 50; ++i) {
        uint8_t mac[6] = {0x02, 0xB0, 0, 0, 0, i};
        SendTo(device, Datagram(CMD_DISCOVER, mac, Tlvs({{TLV::DEV_NAME, Text("b")}})),
               0x7F000001u);
    }
    ASSERT_TRUE(WaitUntil([&] { return !target.Pending().empty(); }, 3000));
    EXPECT_EQ(log.Count("TFormUDP::RecvDiscover()"), 52u);
    EXPECT_EQ(log.Count("  already exist"), 1u);
    // one "Local IP" line a datagram, none for the read that finds the queue empty
    const QStringList lines = log.Lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const QString &l) { return l.startsWith("Local IP:"); }),
              52);
    std::vector<DeviceInfo> list;
    engine.CopyDeviceList(list);
    ASSERT_EQ(list.size(), 51u);
    EXPECT_STREQ(list[0].DevName, "loop-ap");
    EXPECT_EQ(list[0].LocalIP, 0x7F000001u);
    EXPECT_EQ(list[0].LocalMask, 0xFF000000u);
    EXPECT_EQ(engine.LocalIP(), QStringLiteral("127.0.0.1"));
    close(device);
}

// Two adapters on two subnets, a device behind each in a namespace of its
// own: the second sits on a foreign subnet and can only answer by broadcast.
TEST_F(EngineSockets, TwoAdaptersEachHearOnlyTheirDevice)
{
    int ready[2], go[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(go), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The devices: plain POSIX only from here on.
        char b = 0;
        if (unshare(CLONE_NEWNET) != 0 || write(ready[1], "n", 1) != 1 || read(go[0], &b, 1) != 1)
            _exit(1);
        if (!Shell("ip link set lo up && ip addr add 10.9.1.2/24 dev d1 && ip link set d1 up && "
                   "ip addr add 192.168.77.2/24 dev d2 && ip link set d2 up"))
            _exit(2);
        const int fds[2] = {DeviceSocket("d1"), DeviceSocket("d2")};
        if (fds[0] < 0 || fds[1] < 0 || write(ready[1], "r", 1) != 1)
            _exit(3);
        for (int k = 0; k < 2; ++k) {
            uint32_t from = 0;
            const std::vector<uint8_t> request = Receive(fds[k], 5000, &from);
            if (request.size() != HEADER_SIZE || write(ready[1], request.data() + OFF_MAC, 6) != 6)
                _exit(4);
            const auto reply = Datagram(CMD_DISCOVER, k == 0 ? kDev1 : kDev2,
                                        Tlvs({{TLV::DEV_NAME, Text(k == 0 ? "near" : "far")}}));
            if (k == 0)
                SendTo(fds[k], reply, from);
            SendTo(fds[k], reply, 0xFFFFFFFFu);
        }
        _exit(0);
    }
    char b = 0;
    ASSERT_EQ(read(ready[0], &b, 1), 1);
    const std::string pid = std::to_string(child);
    ASSERT_TRUE(Shell("ip link add a1 type veth peer name d1 netns " + pid));
    ASSERT_TRUE(Shell("ip link add a2 type veth peer name d2 netns " + pid));
    ASSERT_TRUE(Shell("ip addr add 10.9.1.1/24 dev a1 && ip link set a1 up && "
                      "ip addr add 10.9.2.1/24 dev a2 && ip link set a2 up"));
    ASSERT_EQ(write(go[1], "g", 1), 1);
    ASSERT_EQ(read(ready[0], &b, 1), 1);
    ASSERT_TRUE(WaitUntil(
        [] { return (if_nametoindex("a1") != 0) && AdapterList.GetAdapters().size() == 2; }, 2000));

    AdapterList.SetRestriction({QStringLiteral("a1"), QStringLiteral("a2")});
    std::vector<AdapterInfo> adapters = AdapterList.GetAdapters();
    CLogRecorder log;
    CMessageRecorder target;
    TFormUDP engine(&target);
    const std::vector<DeviceInfo> list = Discover(engine, target);

    uint8_t seen[12] = {};
    ASSERT_EQ(read(ready[0], seen, 6), 6);
    ASSERT_EQ(read(ready[0], seen + 6, 6), 6);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // Each request left through its own adapter with that adapter's address.
    EXPECT_EQ(Hex(seen, 6), Hex(adapters[0].MacAddr, 6));
    EXPECT_EQ(Hex(seen + 6, 6), Hex(adapters[1].MacAddr, 6));
    // Three replies, each on exactly one socket.
    EXPECT_EQ(log.Count("TFormUDP::RecvDiscover()"), 3u);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_STREQ(list[0].DevName, "near");
    EXPECT_EQ(list[0].LocalIP, 0x0A090101u);
    EXPECT_EQ(list[0].DeviceIP, 0x0A090102u);
    EXPECT_STREQ(list[1].DevName, "far");
    EXPECT_EQ(list[1].LocalIP, 0x0A090201u);
    EXPECT_EQ(list[1].LocalMask, 0xFFFFFF00u);
    EXPECT_EQ(list[1].DeviceIP, 0xC0A84D02u);
    for (int fd : {ready[0], ready[1], go[0], go[1]})
        close(fd);
}
