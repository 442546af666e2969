// The protocol engine's logic through its receive path and its packet
// observer. No socket is opened here: the engine's adapter is an unopened
// socket object, so nothing leaves the machine.
#include "devicepackets.h"
#include "logrecorder.h"
#include "messagerecorder.h"
#include "waituntil.h"

#include "core/globalvar.h"
#include "platform/system.h"
#include "protocol/cudpsocket.h"
#include "protocol/formudp.h"
#include "protocol/iphelp.h"
#include "protocol/packet.h"
#include "protocol/rc4encry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// The adapter's address, written into the header of every packet the engine sends.
const uint8_t kAdapter[6] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55};
// The device the records point at; replies built by reply() carry this address unless told
// otherwise.
const uint8_t kDevice[6] = {0x02, 0xAA, 0xBB, 0xCC, 0xDD, 0x01};
// A second device, used where a reply must come from somewhere other than the device logged in to.
const uint8_t kOther[6] = {0x02, 0xAA, 0xBB, 0xCC, 0xDD, 0x02};

// The engine's session stores into records of its own here, not g_Var's;
// what is sent comes from the same object.
struct Records : CDeviceRecords {
    // Settings the tests fill in before sending; the engine reads the outgoing values from this
    // same object.
    IPSetting NewIP;
    _tag_AP_ROFIILE NewProfile;
};
// One instance serves every test, including the case tables whose lambdas capture nothing and
// write to it directly. SetUp resets it each time.
Records rec;

class Engine : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureApp();
        // An empty password makes the engine cipher with its built-in key.
        rec.Password.clear();
        rec.Device = DeviceInfo{};
        std::memcpy(rec.Device.MacAddr, kDevice, 6);
        g_Var.ResetIPSetting(rec.CurIP);
        g_Var.ResetIPSetting(rec.NewIP);
        g_Var.ResetAPProfile(rec.CurProfile);
        g_Var.ResetAPProfile(rec.NewProfile);
        rec.DeviceMode = 0;
        std::memset(rec.APClientPIN, 0, sizeof rec.APClientPIN);

        // The engine posts its replies, timeouts and events to target, which keeps them for the
        // tests to take.
        engine = std::make_unique<TFormUDP>(&target, nullptr, &rec);
        sent.clear();
        // Every datagram the engine hands to a socket is copied here. The socket is never opened,
        // so this copy is all that happens to it.
        engine->PacketSent = [this](const uint8_t *p, size_t n, const CUDPSocket *) {
            sent.emplace_back(p, p + n);
        };
        auto socket = std::make_unique<CUDPSocket>();
        std::memcpy(socket->MacAddr, kAdapter, 6);
        socket->LocalIP = QStringLiteral("192.168.1.100");
        socket->NetMask = QStringLiteral("255.255.255.0");
        adapter = socket.get();
        engine->AttachSocket(std::move(socket));
    }
    void TearDown() override
    {
        // Tests that shorten timers must not leave them shortened for the tests that follow.
        SetTestTimeScale(1.0);
        engine.reset();
        target.TakeAll();
    }

    void feed(std::vector<uint8_t> d, const QString &from = QStringLiteral("192.168.1.20"))
    {
        // Delivered as if it arrived from port 5432 on the one adapter that SetUp attached.
        engine->ProcRecvData(d.data(), int(d.size()), from, 5432, adapter);
    }
    std::vector<uint8_t> reply(uint8_t command, const std::vector<Tlv> &tlvs,
                               const uint8_t *mac = kDevice)
    {
        // Enciphered with whatever password rec holds at the time of the call, as the device would
        // do.
        return Datagram(command, mac, Tlvs(tlvs), rec.Password.toUtf8());
    }
    void login()
    {
        engine->SendLogin(5000);
        // The PORT value 0x17 0x70 is big-endian 6000. The test then clears messages, sent packets
        // and log lines, so each test starts from a quiet, logged-in engine.
        feed(reply(CMD_LOGIN, {{TLV::RESULT, {1}}, {TLV::PORT, {0x17, 0x70}}}));
        ASSERT_TRUE(engine->LoggedIn());
        target.TakeAll();
        sent.clear();
        log.Clear();
    }
    // The last packet sent, payload deciphered.
    std::vector<uint8_t> lastClear() const
    {
        // A copy, so the recorded packet stays enciphered. Running Crypt again with the same key
        // restores the clear payload after the header.
        std::vector<uint8_t> p = sent.back();
        const QByteArray key = rec.Password.toUtf8();
        Crypt(reinterpret_cast<const uint8_t *>(key.constData()), int(key.size()),
              p.data() + HEADER_SIZE, p.size() - HEADER_SIZE);
        return p;
    }

    CLogRecorder log;
    CMessageRecorder target;
    std::unique_ptr<TFormUDP> engine;
    CUDPSocket *adapter = nullptr;
    std::vector<std::vector<uint8_t>> sent;
};

// One expected posted message: its id and both parameters.
struct Msg {
    unsigned msg;
    WPARAM w;
    LPARAM l;
};

void ExpectMessages(const std::vector<TMessage> &got, const std::vector<Msg> &want)
{
    // Sizes are checked first, so the loop below never indexes past the end of got.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].Msg, want[i].msg) << i;
        EXPECT_EQ(got[i].WParam, want[i].w) << i;
        EXPECT_EQ(got[i].LParam, want[i].l) << i;
    }
}

std::string TokenHex()
{
    // The token's bytes as hex; they close the login payload.
    return Hex(reinterpret_cast<const uint8_t *>(kAuthToken.data()), kAuthToken.size());
}

} // namespace

TEST_F(Engine, RequestPayloadsByteForByte)
{
    struct C {
        const char *name;
        std::function<void(TFormUDP &)> send;
        uint8_t command;
        int state;
        std::string payload;
    } cases[] = {
        {"discover", [](TFormUDP &e) { e.SendDiscover(4000, false); }, CMD_DISCOVER, WAIT_DISCOVER,
         ""},
        {"login", [](TFormUDP &e) { e.SendLogin(5000); }, CMD_LOGIN, WAIT_LOGIN,
         "0206" + Hex(kDevice, 6) + "905B" + TokenHex()},
        {"logout", [](TFormUDP &e) { e.SendLogout(1000); }, CMD_LOGOUT, WAIT_LOGOUT, ""},
        {"get config", [](TFormUDP &e) { e.SendGetConfig(15000); }, CMD_GET_CONFIG, WAIT_GET_CONFIG,
         "930100"},
        {"get mode", [](TFormUDP &e) { e.SendGetMode(3000); }, CMD_GET_CONFIG, WAIT_GET_CONFIG,
         "000100"},
        {"ip dhcp",
         [](TFormUDP &e) {
             // Any non-zero mode goes out as value 1. With that value the address TLVs are left
             // out, so 0x01020304 is never sent.
             rec.NewIP.IP_MODE = 7;
             rec.NewIP.LAN_IP = 0x01020304;
             e.SendIPSetting(rec.NewIP, 32000);
         },
         CMD_SET_CONFIG, WAIT_IP_SETTING, "300101"},
        {"ip static",
         [](TFormUDP &e) {
             // Only the mode, address, mask and gateway TLVs (0x30 to 0x33) appear; the last two
             // values here are not sent.
             rec.NewIP = {0, 0xC0A8010A, 0xFFFFFF00, 0xC0A80101, 0x08080808, 0};
             e.SendIPSetting(rec.NewIP, 32000);
         },
         CMD_SET_CONFIG, WAIT_IP_SETTING,
         "300100"
         "3104C0A8010A"
         "3204FFFFFF00"
         "3304C0A80101"},
        {"wireless open, no channel",
         [](TFormUDP &e) {
             std::strcpy(rec.NewProfile.WL_SSID, "home");
             rec.NewProfile.WL_EXT_CH = 3; // not sent without a standard channel
             rec.NewProfile.WL_MODE = 9;
             e.SendWlSetting(rec.NewProfile, 32000);
         },
         CMD_SET_CONFIG, WAIT_WL_SETTING,
         "5004686F6D65"
         "530100"
         "540109"
         "600100"},
        {"wireless WEP on channel 6",
         [](TFormUDP &e) {
             _tag_AP_ROFIILE &p = rec.NewProfile;
             std::strcpy(p.WL_SSID, "ab");
             p.WL_STD_CH = 6;
             p.WL_EXT_CH = 2;
             // Only the low byte is sent, so 0x100 goes out as value 00.
             p.WL_MODE = 0x100; // low byte only
             p.WL_SECURITY_MODE = 1;
             p.WL_AUTH_MODE = 2;
             std::strcpy(p.WL_WEPKEY, "12345");
             p.WL_WEPKEY_INDEX = 1; // requests always carry 0
             e.SendWlSetting(rec.NewProfile, 32000);
         },
         CMD_SET_CONFIG, WAIT_WL_SETTING,
         "50026162"
         "530106"
         "520102"
         "540100"
         "600101"
         "610102"
         "63053132333435"
         "670100"},
        {"wireless WPA-PSK",
         [](TFormUDP &e) {
             _tag_AP_ROFIILE &p = rec.NewProfile;
             std::strcpy(p.WL_SSID, "ab");
             p.WL_MODE = 6;
             p.WL_SECURITY_MODE = 2;
             p.WL_WPA_MODE = 1;
             p.WL_WPA_CIPHER = 1;
             std::strcpy(p.WL_WPA_PSK, "passw0rd");
             e.SendWlSetting(rec.NewProfile, 32000);
         },
         CMD_SET_CONFIG, WAIT_WL_SETTING,
         "50026162"
         "530100"
         "540106"
         "600102"
         "680101"
         "690101"
         "6A087061737377307264"},
        {"station WPA-PSK",
         [](TFormUDP &e) {
             _tag_AP_ROFIILE &p = rec.NewProfile;
             std::strcpy(p.WL_SSID, "ab");
             p.WL_STD_CH = 6; // no channels for a station
             p.WL_MODE = 9;
             p.WL_SECURITY_MODE = 2;
             std::strcpy(p.WL_WPA_PSK, "passw0rd");
             e.SendWlStationSetting(rec.NewProfile, 32000);
         },
         CMD_STATION_SET_CONFIG, WAIT_STATION_SETTING,
         "50026162"
         "590101"
         "540109"
         "600102"
         "680102"
         "690102"
         "6A087061737377307264"},
        {"set mode", [](TFormUDP &e) { e.SendSetMode(28000, 0x102); }, CMD_SET_CONFIG,
         WAIT_SET_MODE, "000102"},
        {"wps pbc", [](TFormUDP &e) { e.SendWPSPBC(10000); }, CMD_SET_CONFIG, WAIT_WPS_PBC, "6B00"},
        {"wps pin padded to eight digits",
         [](TFormUDP &e) {
             // 1234 goes out as the eight ASCII digits 00001234: type 6C, length 08.
             rec.NewProfile.EnrolleePIN = 1234;
             e.SendWPSPIN(rec.NewProfile.EnrolleePIN, 10000);
         },
         CMD_SET_CONFIG, WAIT_WPS_PIN, "6C083030303031323334"},
        {"station wps pin carries the ssid",
         [](TFormUDP &e) {
             std::strcpy(rec.NewProfile.WL_SSID, "Neighbour");
             e.SendStationWPSPIN(rec.NewProfile, 10000);
         },
         CMD_SET_CONFIG, WAIT_WPS_PIN, "6C094E65696768626F7572"},
        {"site survey", [](TFormUDP &e) { e.SendSiteSurvey(7000); }, CMD_SITE_SURVEY,
         WAIT_SITE_SURVEY, ""},
        {"station get config", [](TFormUDP &e) { e.SendStationGetConfig(3000); },
         CMD_STATION_GET_CONFIG, WAIT_STATION_GET_CONFIG, ""},
    };
    for (const C &c : cases) {
        // Each case needs a fresh engine and fresh records, so the fixture's SetUp and TearDown
        // are called by hand around it. The first SetUp call replaces the engine the fixture made.
        SetUp();
        c.send(*engine);
        ASSERT_EQ(sent.size(), 1u) << c.name;
        const std::vector<uint8_t> p = lastClear();
        // The first 15 header bytes are the 8-byte magic, version 02 and the sending adapter's
        // address.
        EXPECT_EQ(Hex(p.data(), 15), Hex(kMagic, 8) + "02" + Hex(kAdapter, 6)) << c.name;
        EXPECT_EQ(p[OFF_COMMAND], c.command) << c.name;
        // The length field is big-endian and counts only the payload bytes that follow the header.
        EXPECT_EQ(ReadU16BE(p.data() + OFF_LENGTH), p.size() - HEADER_SIZE) << c.name;
        EXPECT_EQ(Hex(p.data() + HEADER_SIZE, p.size() - HEADER_SIZE), c.payload) << c.name;
        // Every request arms its own wait state and starts the wait timer.
        EXPECT_EQ(engine->RequestState(), c.state) << c.name;
        EXPECT_TRUE(engine->WaitRunning()) << c.name;
        TearDown();
    }
}

TEST_F(Engine, ExampleBytesAndEnciphering)
{
    engine->SendDiscover(4000, false);
    // Discovery has no payload: the 18 bytes end with the command byte and a length of 0000.
    EXPECT_EQ(Hex(sent[0].data(), sent[0].size()), "535750313233343502001122334455000000");

    engine->SendGetConfig(15000);
    uint8_t clear[] = {0x93, 0x01, 0x00};
    Crypt(nullptr, 0, clear, 3); // empty password: the built-in key
    // Get config carries 3 payload bytes, so the length field reads 0003 and the packet is 21
    // bytes long.
    EXPECT_EQ(Hex(sent[1].data(), sent[1].size()),
              "535750313233343502001122334455030003" + Hex(clear, 3));
    // The log shows the packet as built (own address, clear payload), 16
    // bytes a line.
    EXPECT_TRUE(log.Has("[Tx] size=21"));
    const uint8_t *own = engine->OwnMac();
    EXPECT_TRUE(log.Has(QString::asprintf("53 57 50 31 32 33 34 35 02 %02X %02X %02X %02X %02X "
                                          "%02X 03 ",
                                          own[0], own[1], own[2], own[3], own[4], own[5])
                            .toStdString()));
    EXPECT_TRUE(log.Has("00 03 93 01 00 "));

    rec.Password = QStringLiteral("secret");
    engine->SendGetConfig(15000);
    EXPECT_EQ(Hex(lastClear().data() + HEADER_SIZE, 3), "930100");
    // The same clear payload, enciphered with a different key, gives different bytes on the wire.
    EXPECT_NE(Hex(sent[2].data() + HEADER_SIZE, 3), Hex(sent[1].data() + HEADER_SIZE, 3));
}

TEST_F(Engine, EveryAdapterSendsItsOwnCopy)
{
    auto second = std::make_unique<CUDPSocket>();
    const uint8_t mac2[6] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x66};
    std::memcpy(second->MacAddr, mac2, 6);
    // A second unopened adapter, differing from the first only in the last byte of its address.
    engine->AttachSocket(std::move(second));
    engine->SendGetConfig(15000);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(Hex(sent[0].data() + OFF_MAC, 6), Hex(kAdapter, 6));
    EXPECT_EQ(Hex(sent[1].data() + OFF_MAC, 6), Hex(mac2, 6));
    // Each adapter gets its own packet with its own address in the header, while both carry
    // identical payload bytes.
    EXPECT_EQ(Hex(sent[0].data() + HEADER_SIZE, 3), Hex(sent[1].data() + HEADER_SIZE, 3));
}

TEST_F(Engine, SevenChecksDropWithTheirLogLine)
{
    login();
    // A well-formed event that would end the login; each case below breaks one part of a copy of
    // it.
    const std::vector<uint8_t> good = reply(CMD_EVENT, {{TLV::TLVTYPE_OTHER_CONNECTTIMEOUT, {}}});
    auto with = [&](const std::function<void(std::vector<uint8_t> &)> &change) {
        std::vector<uint8_t> d = good;
        change(d);
        return d;
    };
    struct C {
        const char *name;
        std::vector<uint8_t> datagram;
        std::string line;
    } cases[] = {
        {"empty", {}, "length"},
        {"17 bytes", std::vector<uint8_t>(good.begin(), good.begin() + 17), "length"},
        {"magic", with([](auto &d) { d[3] = 'X'; }), "magic word"},
        {"version", with([](auto &d) { d[OFF_VERSION] = 1; }), "version"},
        {"adapter's address",
         with([](auto &d) { std::copy(kAdapter, kAdapter + 6, d.begin() + OFF_MAC); }),
         "received a request"},
        {"own address", with([&](auto &d) {
             std::copy(engine->OwnMac(), engine->OwnMac() + 6, d.begin() + OFF_MAC);
         }),
         "received a request"},
        {"another device after login",
         with([](auto &d) { std::copy(kOther, kOther + 6, d.begin() + OFF_MAC); }),
         "destination address doesn't match"},
        {"length field one more", with([](auto &d) { d[OFF_LENGTH + 1] += 1; }), "total length"},
        {"one byte too many", with([](auto &d) { d.push_back(0); }), "total length"},
    };
    for (const C &c : cases) {
        log.Clear();
        feed(c.datagram);
        // Exactly one FAIL line per case, and the login survives, so the datagram was dropped
        // before it was handled.
        EXPECT_EQ(log.Lines(),
                  QStringList{QString::fromStdString("TFormUDP::ProcRecvData() FAIL " + c.line)})
            << c.name;
        EXPECT_TRUE(engine->LoggedIn()) << c.name;
    }
    feed(good); // the unchanged event passes and drops the login
    EXPECT_TRUE(log.Has("  TLVTYPE_OTHER_CONNECTTIMEOUT"));
    EXPECT_FALSE(engine->LoggedIn());
    // Ending the login through this event posts no message.
    EXPECT_TRUE(target.TakeAll().empty());
}

TEST_F(Engine, DiscoveryCollectsEachDeviceOnceInClear)
{
    rec.Password = QStringLiteral("secret"); // discovery replies are never enciphered
    // The wait is shortened so the 4000 ms discovery ends well inside the 2000 ms WaitUntil below.
    SetTestTimeScale(0.01);
    engine->SendDiscover(4000, false);
    const std::string longName(40, 'N');
    feed(reply(CMD_DISCOVER, {{TLV::DEV_NAME, Text("AP-One")}}), QStringLiteral("10.0.0.7"));
    // The same device answering twice is listed once and logged once as already existing.
    feed(reply(CMD_DISCOVER, {{TLV::DEV_NAME, Text("AP-One")}}), QStringLiteral("10.0.0.7"));
    feed(reply(CMD_DISCOVER, {{TLV::DEV_NAME, Text(longName)}}, kOther));
    const uint8_t silent[6] = {2, 0, 0, 0, 0, 3}, nameless[6] = {2, 0, 0, 0, 0, 4};
    feed(reply(CMD_DISCOVER, {}, silent));
    feed(reply(CMD_DISCOVER, {{0x7E, {1}}}, nameless));
    EXPECT_EQ(log.Count("  already exist"), 1u);

    std::vector<DeviceInfo> list;
    engine->CopyDeviceList(list);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_STREQ(list[0].DevName, "AP-One");
    EXPECT_EQ(Hex(list[0].MacAddr, 6), Hex(kDevice, 6));
    EXPECT_EQ(list[0].DeviceIP, 0x0A000007u);
    EXPECT_EQ(list[0].LocalIP, 0xC0A80164u);
    EXPECT_EQ(list[0].LocalMask, 0xFFFFFF00u);
    // A 40-character name is kept to its first 33 characters.
    EXPECT_EQ(std::string(list[1].DevName), longName.substr(0, 33));
    EXPECT_STREQ(list[2].DevName, "");
    EXPECT_TRUE(target.TakeAll().empty()); // replies do not end the wait

    ASSERT_TRUE(WaitUntil([&] { return !target.Pending().empty(); }, 2000));
    // Only the wait's timeout ends discovery, posted with WAIT_DISCOVER as its wparam.
    ExpectMessages(target.TakeAll(), {{UM_UDP_TIMEOUT, WAIT_DISCOVER, 0}});
    log.Clear();
    feed(reply(CMD_DISCOVER, {{TLV::DEV_NAME, Text("late")}}, silent));
    // Once the wait is over, further discovery replies are only logged.
    EXPECT_TRUE(log.Has("  ignore data"));
}

TEST_F(Engine, LoginResultPortAndDeviceAddress)
{
    struct C {
        const char *name;
        std::vector<Tlv> tlvs;
        int result;
        uint16_t port;
    } cases[] = {
        {"accepted", {{TLV::RESULT, {1}}, {TLV::PORT, {0x17, 0x70}}}, 1, 6000},
        {"port 0 keeps the device port", {{TLV::PORT, {0, 0}}, {TLV::RESULT, {3}}}, 3, 5432},
        {"refused", {{TLV::RESULT, {0}}, {TLV::PORT, {0x17, 0x70}}}, 0, 6000},
        {"no result", {{TLV::PORT, {0x17, 0x71}}}, 0, 6001},
        {"short port value", {{TLV::RESULT, {1}}, {TLV::PORT, {0x17}}}, 1, 5432},
    };
    for (const C &c : cases) {
        SetUp();
        rec.Password = QStringLiteral("pw");
        engine->SendLogin(5000);
        feed(reply(CMD_LOGIN, c.tlvs));
        ExpectMessages(target.TakeAll(), {{UM_UDP_REPLY, WAIT_LOGIN, c.result}});
        EXPECT_EQ(engine->LoggedIn(), c.result != 0) << c.name;
        EXPECT_EQ(engine->DevicePort(), c.port) << c.name;
        // the device logged in to, whatever it answered
        EXPECT_EQ(Hex(engine->DeviceMac(), 6), Hex(kDevice, 6)) << c.name;
        EXPECT_EQ(engine->RequestState(), WAIT_NONE) << c.name;
        EXPECT_FALSE(engine->WaitRunning()) << c.name;
        TearDown();
    }
    SetUp();
    login();
    EXPECT_EQ(engine->DevicePort(), 6000);
    // The port learned from the last login is dropped when a new login is sent.
    engine->SendLogin(5000); // a new login (or discovery) goes to 5432 again
    EXPECT_EQ(engine->DevicePort(), 5432);
}

TEST_F(Engine, LoginHearsOnlyTheDeviceLoggedInTo)
{
    // Logged in to one device, out again, then in to another: the first
    // device's refusal of a login it cannot read must not count.
    std::memcpy(rec.Device.MacAddr, kOther, 6);
    engine->SendLogin(5000);
    feed(reply(CMD_LOGIN, {{TLV::RESULT, {1}}}, kOther));
    target.TakeAll();
    // A logout with no wait ends the first login without waiting for a reply.
    engine->SendLogout(0);
    std::memcpy(rec.Device.MacAddr, kDevice, 6);
    engine->SendLogin(5000);
    log.Clear();
    // Login now targets kDevice, so a reply from kOther is dropped for its address and posts
    // nothing.
    feed(reply(CMD_LOGIN, {{TLV::RESULT, {0}}}, kOther));
    EXPECT_TRUE(log.Has("TFormUDP::ProcRecvData() FAIL destination address doesn't match"));
    EXPECT_TRUE(target.TakeAll().empty());
    feed(reply(CMD_LOGIN, {{TLV::RESULT, {1}}}, kDevice));
    ExpectMessages(target.TakeAll(), {{UM_UDP_REPLY, WAIT_LOGIN, 1}});
    EXPECT_TRUE(engine->LoggedIn());
}

TEST_F(Engine, LateReplyAfterTimeoutIsIgnored)
{
    // The 5000 ms login wait is shortened so that the timeout fires within the 2000 ms WaitUntil.
    SetTestTimeScale(0.001);
    engine->SendLogin(5000);
    ASSERT_TRUE(WaitUntil([&] { return !target.Pending().empty(); }, 2000));
    ExpectMessages(target.TakeAll(), {{UM_UDP_TIMEOUT, WAIT_LOGIN, 0}});
    EXPECT_TRUE(log.Has("TFormUDP::TimerWaitTimer() 2"));
    EXPECT_FALSE(engine->WaitRunning());
    // After the timeout the wait state is gone, so even an accepting reply neither logs in nor
    // posts anything.
    feed(reply(CMD_LOGIN, {{TLV::RESULT, {1}}}));
    EXPECT_TRUE(log.Has("  ignore data"));
    EXPECT_FALSE(engine->LoggedIn());
    EXPECT_TRUE(target.TakeAll().empty());
}

TEST_F(Engine, LogoutWithoutWaitEndsLoginAtOnce)
{
    login();
    // With a wait of 0 no wait state is armed, so the reply fed below finds nothing to answer.
    engine->SendLogout(0);
    EXPECT_FALSE(engine->LoggedIn());
    EXPECT_EQ(engine->RequestState(), WAIT_NONE);
    feed(reply(CMD_LOGOUT, {{TLV::RESULT, {1}}}));
    EXPECT_TRUE(log.Has("  ignore data"));
    EXPECT_TRUE(target.TakeAll().empty());
    // The device's address still filters: only a new discovery resets it.
    EXPECT_EQ(Hex(engine->DeviceMac(), 6), Hex(kDevice, 6));
}

TEST_F(Engine, EventsInAnyStateLeaveTheWaitAlone)
{
    login();
    engine->SendGetConfig(15000);
    // The bytes 00 00 01 02 read big-endian give 258. The two-byte WPS status posts nothing,
    // CONNECTTIMEOUT ends the login, and 0x40 is only logged.
    feed(reply(CMD_EVENT, {{TLV::TLVTYPE_OTHER_WPS_STATUS, {0, 0, 1, 2}},
                           {TLV::TLVTYPE_OTHER_CONNECTTIMEOUT, {}},
                           {TLV::TLVTYPE_OTHER_WPS_STATUS, {0, 0}},
                           {0x40, {1}}}));
    ExpectMessages(target.TakeAll(), {{UM_UDP_EVENT, WPS_STATUS_EVENT, 258}});
    EXPECT_FALSE(engine->LoggedIn());
    // The pending get config keeps its state and its timer through the event.
    EXPECT_EQ(engine->RequestState(), WAIT_GET_CONFIG);
    EXPECT_TRUE(engine->WaitRunning());
    EXPECT_TRUE(log.Has("  TLVTYPE_OTHER_WPS_STATUS 258"));
    EXPECT_TRUE(log.Has("  TLV=0x40"));
}

TEST_F(Engine, GetConfigStoresAndClipsEveryField)
{
    login();
    engine->SendGetConfig(15000);
    feed(reply(CMD_GET_CONFIG, {
                                   {TLV::DEVICE_MODE, {2}},
                                   {TLV::IP_MODE, {5}},
                                   {TLV::LAN_IP, {192, 168, 1, 10}},
                                   {TLV::LAN_NETMASK, {255, 255, 255, 0}},
                                   {TLV::LAN_GATEWAY, {192, 168, 1, 1}},
                                   {TLV::WL_SSID, Text(std::string(40, 'S'))},
                                   {TLV::WL_CH_LIST, {1, 6, 11}},
                                   {TLV::WL_EXT_CH, {1}},
                                   {TLV::WL_STD_CH, {6}},
                                   {TLV::WL_SECURITY_MODE, {2}},
                                   {TLV::WL_AUTH_MODE, {1}},
                                   {TLV::WL_WEPKEY_LEN, {1}},
                                   {TLV::WL_WEPKEY_INDEX, {3}},
                                   {TLV::WL_WPA_MODE, {2}},
                                   {TLV::WL_WPA_CIPHER, {1}},
                                   {TLV::WL_WPS_PIN, {0x01, 0x2F, 0xD1, 0x4E}},
                                   {0x7F, {}},
                               }));
    ExpectMessages(target.TakeAll(), {{UM_UDP_REPLY, WAIT_GET_CONFIG, 1}});
    const IPSetting &ip = rec.CurIP;
    EXPECT_EQ(rec.DeviceMode, 2);
    // Any non-zero IP mode is stored as 1, so 5 becomes 1.
    EXPECT_EQ(ip.IP_MODE, 1u);
    EXPECT_EQ(ip.LAN_IP, 0xC0A8010Au);
    EXPECT_EQ(ip.LAN_NETMASK, 0xFFFFFF00u);
    EXPECT_EQ(ip.LAN_GATEWAY, 0xC0A80101u);
    const _tag_AP_ROFIILE &p = rec.CurProfile;
    // A 40-byte SSID is clipped to 32 characters.
    EXPECT_EQ(std::string(p.WL_SSID), std::string(32, 'S'));
    // The channel list is stored as its raw bytes with a terminating zero: 1, 6 and 11.
    EXPECT_STREQ(reinterpret_cast<const char *>(p.WL_CH_LIST), "\x01\x06\x0B");
    EXPECT_EQ(p.WL_EXT_CH, 1);
    EXPECT_EQ(p.WL_STD_CH, 6);
    EXPECT_EQ(p.WL_SECURITY_MODE, 2u);
    EXPECT_EQ(p.WL_AUTH_MODE, 1u);
    EXPECT_EQ(p.WL_WEPKEY_LEN, 1u);
    EXPECT_EQ(p.WL_WEPKEY_INDEX, 1u); // logged, never stored
    EXPECT_EQ(p.WL_WPA_MODE, 2u);
    EXPECT_EQ(p.WL_WPA_CIPHER, 1u);
    // The four bytes 01 2F D1 4E read big-endian give 0x012FD14E.
    EXPECT_EQ(p.WL_WPS_PIN, 0x012FD14Eu);
    for (const char *line :
         {"  DEVICE_MODE=0x02", "  IP_MODE=1", "  LAN_IP=C0A8010A", "  WL_CH_LIST=(3)  1 6 11",
          "  WL_WEPKEY_INDEX=3", "  WL_WPS_PIN=0x012FD14E", "  TLV=0x7F"})
        EXPECT_TRUE(log.Has(line)) << line;
    EXPECT_EQ(engine->RequestState(), WAIT_NONE);
    EXPECT_FALSE(engine->WaitRunning());
}

TEST_F(Engine, GetConfigPartialAndMalformedReplies)
{
    login();
    const IPSetting ipBefore = rec.CurIP;
    const _tag_AP_ROFIILE profileBefore = rec.CurProfile;
    engine->SendGetMode(3000);
    // A get-mode reply carrying only DEVICE_MODE changes the mode and leaves the stored IP
    // settings and profile byte-identical.
    feed(reply(CMD_GET_CONFIG, {{TLV::DEVICE_MODE, {1}}}));
    EXPECT_EQ(rec.DeviceMode, 1);
    EXPECT_EQ(std::memcmp(&ipBefore, &rec.CurIP, sizeof ipBefore), 0);
    EXPECT_EQ(std::memcmp(&profileBefore, &rec.CurProfile, sizeof profileBefore), 0);

    // A TLV running past the end stops the walk; what came before is kept,
    // a value shorter than its width is skipped, and the reply still counts.
    engine->SendGetConfig(15000);
    // STD_CH is whole; LAN_IP has 2 of its 4 bytes and EXT_CH has none, so both are skipped. Then
    // the SSID claims 9 bytes where only one follows, which stops the walk.
    std::vector<uint8_t> payload =
        Tlvs({{TLV::WL_STD_CH, {6}}, {TLV::LAN_IP, {10, 0}}, {TLV::WL_EXT_CH, {}}});
    payload.insert(payload.end(), {TLV::WL_SSID, 9, 'x'});
    feed(Datagram(CMD_GET_CONFIG, kDevice, payload));
    EXPECT_EQ(rec.CurProfile.WL_STD_CH, 6);
    EXPECT_EQ(rec.CurIP.LAN_IP, ipBefore.LAN_IP);
    EXPECT_TRUE(log.Has("  not enough bytes in buffer"));
    ExpectMessages(target.TakeAll(),
                   {{UM_UDP_REPLY, WAIT_GET_CONFIG, 1}, {UM_UDP_REPLY, WAIT_GET_CONFIG, 1}});

    feed(reply(CMD_GET_CONFIG, {{TLV::DEVICE_MODE, {2}}})); // nothing awaited now
    EXPECT_TRUE(log.Has("  ignore data"));
    // The ignored reply did not overwrite the device mode of 1 stored earlier.
    EXPECT_EQ(rec.DeviceMode, 1);
}

TEST_F(Engine, SettingRepliesEndTheirOwnStatesOnly)
{
    login();
    const std::function<void()> sends[] = {
        [&] { engine->SendIPSetting(rec.NewIP, 32000); },
        [&] { engine->SendWlSetting(rec.NewProfile, 32000); },
        [&] { engine->SendWlStationSetting(rec.NewProfile, 32000); },
        [&] { engine->SendSetMode(28000, 1); },
        [&] { engine->SendWPSPBC(10000); },
        [&] { engine->SendWPSPIN(rec.NewProfile.EnrolleePIN, 10000); },
    };
    for (const auto &send : sends) {
        // Every setting request accepts its result from either set-config command, and posts its
        // own wait state as the wparam.
        for (uint8_t command : {CMD_SET_CONFIG, CMD_STATION_SET_CONFIG}) {
            send();
            const int state = engine->RequestState();
            feed(reply(command, {{TLV::RESULT, {1}}}));
            ExpectMessages(target.TakeAll(), {{UM_UDP_REPLY, WPARAM(state), 1}});
            EXPECT_EQ(engine->RequestState(), WAIT_NONE);
        }
    }
    engine->SendIPSetting(rec.NewIP, 32000);
    // A reply without a RESULT TLV counts as a refusal, posted with result 0.
    feed(reply(CMD_SET_CONFIG, {})); // refused by silence: result 0
    ExpectMessages(target.TakeAll(), {{UM_UDP_REPLY, WAIT_IP_SETTING, 0}});

    engine->SendGetConfig(15000);
    log.Clear();
    // A set-config reply while get config is pending is only logged; the wait goes on and nothing
    // is posted.
    feed(reply(CMD_SET_CONFIG, {{TLV::RESULT, {1}}}));
    EXPECT_TRUE(log.Has("  ignore data"));
    EXPECT_EQ(engine->RequestState(), WAIT_GET_CONFIG);
    EXPECT_TRUE(target.TakeAll().empty());
}

TEST_F(Engine, SurveyRepliesOfAnyLength)
{
    login();
    auto entry = [](const char *ssid, bool wps) {
        SurveyEntry e;
        std::strncpy(e.SSID, ssid, 32);
        e.Signal = 75;
        e.Channel = 11;
        e.WPS = wps;
        // Each entry is encoded to its fixed on-wire size, so two entries plus the two stray bytes
        // make 100.
        std::vector<uint8_t> bytes(SURVEY_ENTRY_SIZE);
        EncodeSurveyEntry(e, bytes.data());
        return bytes;
    };
    const std::string ssid32(32, 'W');
    std::vector<uint8_t> payload = entry(ssid32.c_str(), true);
    const std::vector<uint8_t> second = entry("plain", false);
    payload.insert(payload.end(), second.begin(), second.end());
    payload.insert(payload.end(), {0xEE, 0xEE}); // 100 bytes: the last two are ignored

    engine->SendSiteSurvey(7000);
    feed(Datagram(CMD_SITE_SURVEY, kDevice, payload));
    std::vector<SurveyEntry> all, wps;
    // The full list holds every entry; the WPS list holds only the entries whose WPS flag is set.
    engine->CopySurveyList(all);
    engine->CopyWPSSurveyList(wps);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(std::string(all[0].SSID), ssid32);
    EXPECT_EQ(all[0].Signal, 75);
    EXPECT_STREQ(all[1].SSID, "plain");
    ASSERT_EQ(wps.size(), 1u);
    EXPECT_EQ(std::string(wps[0].SSID), ssid32);

    engine->SendSiteSurvey(7000);
    // An empty survey reply empties the list.
    feed(Datagram(CMD_SITE_SURVEY, kDevice, {}));
    all.clear();
    engine->CopySurveyList(all);
    EXPECT_TRUE(all.empty());
    // Survey replies post 0 as the result, both with entries and without them.
    ExpectMessages(target.TakeAll(),
                   {{UM_UDP_REPLY, WAIT_SITE_SURVEY, 0}, {UM_UDP_REPLY, WAIT_SITE_SURVEY, 0}});
}

TEST_F(Engine, StationPinIsClippedToItsField)
{
    login();
    engine->SendStationGetConfig(3000);
    // Sixteen PIN digits arrive, and only 11 fit in APClientPIN. The empty 0x50 TLV is only
    // logged.
    feed(reply(CMD_STATION_GET_CONFIG, {{TLV::WL_WPS_PIN, Text("1234567890123456")}, {0x50, {}}}));
    EXPECT_STREQ(rec.APClientPIN, "12345678901");
    EXPECT_TRUE(log.Has("  AP Client PIN Code = 12345678901"));
    EXPECT_TRUE(log.Has("  TLV=0x50"));
    ExpectMessages(target.TakeAll(), {{UM_UDP_REPLY, WAIT_STATION_GET_CONFIG, 1}});
}

TEST_F(Engine, RxDumpShowsTheClearPayload)
{
    rec.Password = QStringLiteral("pw");
    engine->SendLogin(5000);
    feed(reply(CMD_LOGIN, {{TLV::RESULT, {1}}}), QStringLiteral("10.1.2.3"));
    // 21 bytes: the 18-byte header plus the 3-byte RESULT TLV.
    EXPECT_TRUE(log.Has("[Rx] 10.1.2.3:5432 size=21"));
    EXPECT_TRUE(log.Has("53 57 50 31 32 33 34 35 02 02 AA BB CC DD 01 01 "));
    // The dump shows the payload deciphered, even though it arrived enciphered with "pw".
    EXPECT_TRUE(log.Has("00 03 91 01 01 "));
}

TEST_F(Engine, NoAdapterShowsTheInterfaceMessage)
{
    QString shown;
    engine->ShowInterfaceError = [&](const QString &text) { shown = text; };
    // No adapter matches this name, so SendDiscover with true as its second argument finds no
    // interface. The restriction is lifted at once so that it cannot reach later tests.
    AdapterList.SetRestriction({QStringLiteral("no-such-if0")});
    EXPECT_FALSE(engine->SendDiscover(4000, true));
    AdapterList.SetRestriction({});
    EXPECT_EQ(shown, QStringLiteral("Unable to initialize adapter interface."));
    EXPECT_TRUE(log.Has("TFormUDP::SendDiscover() FAIL init interface"));
    EXPECT_TRUE(sent.empty());
    // The failure also leaves the engine with no socket, not even the one SetUp attached.
    EXPECT_EQ(engine->SocketCount(), 0u);
}
