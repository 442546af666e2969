// The engine's receive path on arbitrary datagrams, in every request state,
// logged in or not. Input: a state byte, a flags byte, then datagrams, each
// a big-endian 16-bit length and its bytes. Flags: 1 log in first, 2 the
// datagram payloads are clear text (the target enciphers them, so the TLV
// handlers see what the fuzzer wrote), 4 a password is set.
#include "core/debug.h"
#include "core/globalvar.h"
#include "protocol/cudpsocket.h"
#include "protocol/formudp.h"
#include "protocol/packet.h"
#include "protocol/rc4encry.h"

#include <QCoreApplication>
#include <cstring>
#include <memory>
#include <vector>

namespace {

const uint8_t kDevice[6] = {0x02, 0x53, 0x49, 0x4D, 0x00, 0x01};
const uint8_t kAdapter[6] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55};

// Formats every log line (so the formats run) and drops it.
class NullLog : public CDebug {
public:
    NullLog() : CDebug(std::string()) {}
    void Log(const char *) override {}
};

void Request(TFormUDP &e, uint8_t state)
{
    const int wait = 600000; // never expires during one input
    switch (state % 13) {
    case WAIT_DISCOVER:
        e.SendDiscover(wait, false);
        break;
    case WAIT_LOGIN:
        e.SendLogin(wait);
        break;
    case WAIT_LOGOUT:
        e.SendLogout(wait);
        break;
    case WAIT_IP_SETTING:
        e.SendIPSetting(g_Var.NewIP, wait);
        break;
    case WAIT_WL_SETTING:
        e.SendWlSetting(g_Var.NewProfile, wait);
        break;
    case WAIT_GET_CONFIG:
        e.SendGetConfig(wait);
        break;
    case WAIT_WPS_PBC:
        e.SendWPSPBC(wait);
        break;
    case WAIT_WPS_PIN:
        e.SendWPSPIN(g_Var.NewProfile.EnrolleePIN, wait);
        break;
    case WAIT_SITE_SURVEY:
        e.SendSiteSurvey(wait);
        break;
    case WAIT_SET_MODE:
        e.SendSetMode(wait, 2);
        break;
    case WAIT_STATION_SETTING:
        e.SendWlStationSetting(g_Var.NewProfile, wait);
        break;
    case WAIT_STATION_GET_CONFIG:
        e.SendStationGetConfig(wait);
        break;
    default:
        break;
    }
}

void Encipher(std::vector<uint8_t> &d)
{
    if (d.size() <= HEADER_SIZE || d[OFF_COMMAND] == CMD_DISCOVER)
        return;
    const QByteArray key = g_Var.Password.toUtf8();
    Crypt(reinterpret_cast<const uint8_t *>(key.constData()), int(key.size()),
          d.data() + HEADER_SIZE, d.size() - HEADER_SIZE);
}

void Feed(TFormUDP &e, std::vector<uint8_t> d, CUDPSocket *socket)
{
    e.ProcRecvData(d.data(), int(d.size()), QStringLiteral("192.168.1.20"), 5432, socket);
}

void LogIn(TFormUDP &e, CUDPSocket *socket)
{
    e.SendLogin(600000);
    CPacketBuilder reply(CMD_LOGIN, kDevice);
    reply.AddU8(TLV::RESULT, 1);
    reply.AddU16(TLV::PORT, 6000);
    std::vector<uint8_t> d = reply.bytes();
    Encipher(d);
    Feed(e, d, socket);
}

template <std::size_t N> void ExpectTerminated(const char (&field)[N])
{
    if (strnlen(field, N) >= N)
        __builtin_trap();
}

void CheckInvariants(const TFormUDP &e)
{
    ExpectTerminated(g_Var.CurProfile.WL_SSID);
    ExpectTerminated(g_Var.APClientPIN);
    if (strnlen(reinterpret_cast<const char *>(g_Var.CurProfile.WL_CH_LIST), 256) >= 256)
        __builtin_trap();
    std::vector<DeviceInfo> devices;
    e.CopyDeviceList(devices);
    for (const DeviceInfo &d : devices)
        ExpectTerminated(d.DevName);
    std::vector<SurveyEntry> survey;
    e.CopySurveyList(survey);
    for (const SurveyEntry &s : survey)
        ExpectTerminated(s.SSID);
    if (e.RequestState() < WAIT_NONE || e.RequestState() > WAIT_STATION_GET_CONFIG)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    static int argc = 1;
    static char name[] = "fuzz_engine";
    static char *argv[] = {name, nullptr};
    new QCoreApplication(argc, argv);
    static NullLog log;
    SetDebugTarget(&log);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const uint8_t state = data[0];
    const uint8_t flags = data[1];
    g_Var.Password = (flags & 4) ? QStringLiteral("pw") : QString();
    std::memcpy(g_Var.Device.MacAddr, kDevice, 6);

    QObject sink; // receives the posted messages, which are then discarded
    auto engine = std::make_unique<TFormUDP>(&sink);
    auto adapter = std::make_unique<CUDPSocket>(); // never opened
    std::memcpy(adapter->MacAddr, kAdapter, 6);
    adapter->LocalIP = QStringLiteral("192.168.1.100");
    adapter->NetMask = QStringLiteral("255.255.255.0");
    CUDPSocket *socket = adapter.get();
    engine->AttachSocket(std::move(adapter));
    if (flags & 1)
        LogIn(*engine, socket);
    Request(*engine, state);

    for (size_t off = 2; off + 2 <= size;) {
        const size_t n = std::min<size_t>(ReadU16BE(data + off), size - off - 2);
        std::vector<uint8_t> d(data + off + 2, data + off + 2 + n);
        off += 2 + n;
        if (flags & 2)
            Encipher(d);
        Feed(*engine, d, socket);
        CheckInvariants(*engine);
    }
    QCoreApplication::removePostedEvents(&sink);
    return 0;
}
