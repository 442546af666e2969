// The engine against apsim over loopback, in a namespace with only lo up.
#include "netfixture.h"

#include "protocol/packet.h"

#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <cstring>

namespace {

// Device specs for --device: distinct mac, a 127.x address, password and port. Tests append a key
// that is already present, such as ",password=" or ",name=", and rely on the later value taking
// effect.
const QString kAlpha = QStringLiteral(
    "name=Alpha,mac=02:00:00:00:00:0A,ip=127.0.0.2,mask=255.0.0.0,password=alpha,port=5450");
const QString kBeta = QStringLiteral(
    "name=Beta,mac=02:00:00:00:00:0B,ip=127.0.0.3,mask=255.0.0.0,password=beta,port=5451");

// Engine fixture on lo; Sim holds the apsim process that StartSim returned for the current test.
class LoEngine : public EngineTest {
protected:
    LoEngine() : EngineTest("lo") {}

    // apsim playing Alpha (plus `args`), and a login to it.
    bool StartAlphaAndLogin(const QStringList &args = {})
    {
        Sim = StartSim(0, QStringList{QStringLiteral("--device"), kAlpha} + args);
        // Short-circuits, so no discovery or login is attempted when StartSim returned null.
        return Sim != nullptr && DiscoverAndLogin(QStringLiteral("Alpha"), QStringLiteral("alpha"));
    }

    // Runs one site survey. result starts as kNothing, so a missing reply leaves that marker;
    // otherwise it becomes the LParam of the first WAIT_SITE_SURVEY reply within 3000 ms. The
    // engine's list is copied whether or not a reply came.
    std::vector<SurveyEntry> Survey(long &result)
    {
        result = kNothing;
        std::vector<SurveyEntry> list;
        Engine->SendSiteSurvey(7000);
        if (const auto m = Recorder.Take(UM_UDP_REPLY, WAIT_SITE_SURVEY, 3000))
            result = long(m->LParam);
        Engine->CopySurveyList(list);
        return list;
    }

    // Null until a test calls StartSim.
    CApsimProcess *Sim = nullptr;
};

// The parameter becomes apsim's --reply value; the suite runs with both "unicast" and "broadcast",
// so discovery, login and the config read must work either way.
class LoReplyStyle : public LoEngine, public ::testing::WithParamInterface<const char *> {};

TEST_P(LoReplyStyle, FindsLogsInAndReadsTheConfiguration)
{
    // Wireless keys are appended to kAlpha; the CurProfile checks below read each of them back
    // after the config read.
    Sim = StartSim(0, {QStringLiteral("--reply"), QString::fromLatin1(GetParam()),
                       QStringLiteral("--device"),
                       kAlpha + QStringLiteral(",ssid=Alpha-WLAN,channels=1-13,channel=11,"
                                               "security=wpa-psk,passphrase=alpha-pass")});
    ASSERT_NE(Sim, nullptr);
    const std::vector<DeviceInfo> list = Discover();
    ASSERT_EQ(list.size(), 1u);
    const DeviceInfo &d = list[0];
    EXPECT_STREQ(d.DevName, "Alpha");
    EXPECT_EQ(FormatMAC(d.MacAddr), QStringLiteral("02:00:00:00:00:0A"));
    EXPECT_EQ(FormatIP(d.DeviceIP), QStringLiteral("127.0.0.2"));
    EXPECT_EQ(FormatIP(d.LocalIP), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(FormatIP(d.LocalMask), QStringLiteral("255.0.0.0"));

    ASSERT_EQ(Login(d, QStringLiteral("alpha")), 1);
    // 5450 is the port named in kAlpha, so the login reply has moved the session off the discovery
    // port.
    EXPECT_EQ(Engine->DevicePort(), 5450);
    ASSERT_EQ(Exchange([this] { Engine->SendGetConfig(15000); }, WAIT_GET_CONFIG), 1);
    EXPECT_EQ(g_Var.DeviceMode, DEVICE_AP);
    EXPECT_EQ(g_Var.CurIP.IP_MODE, 0u);
    EXPECT_EQ(FormatIP(g_Var.CurIP.LAN_IP), QStringLiteral("127.0.0.2"));
    EXPECT_EQ(FormatIP(g_Var.CurIP.LAN_NETMASK), QStringLiteral("255.0.0.0"));
    EXPECT_STREQ(g_Var.CurProfile.WL_SSID, "Alpha-WLAN");
    EXPECT_EQ(g_Var.CurProfile.WL_STD_CH, 11);
    // channels=1-13 must arrive as a channel list with 13 bytes before the first zero byte, which
    // is what strlen counts.
    EXPECT_EQ(std::strlen(reinterpret_cast<const char *>(g_Var.CurProfile.WL_CH_LIST)), 13u);
    EXPECT_EQ(g_Var.CurProfile.WL_SECURITY_MODE, 2u);
    // The device spec names no PIN, so this value comes from apsim itself.
    EXPECT_EQ(g_Var.CurProfile.WL_WPS_PIN, 12345670u);
    // apsim's own state confirms the login from the device side.
    EXPECT_TRUE(Sim->DeviceState(QStringLiteral("Alpha"))[QStringLiteral("logged_in")].toBool());
}

INSTANTIATE_TEST_SUITE_P(Styles, LoReplyStyle, ::testing::Values("unicast", "broadcast"));

// A login reply naming port 0 leaves the session on the discovery port; a
// name beyond ASCII arrives as it was given.
TEST_F(LoEngine, PortZeroKeepsTheSessionOnTheDiscoveryPort)
{
    Sim = StartSim(0, {QStringLiteral("--device"),
                       QStringLiteral("name=B\u00fcro,mac=02:00:00:00:00:0C,ip=127.0.0.4,"
                                      "password=b\u00fcro,port=0")});
    ASSERT_NE(Sim, nullptr);
    const std::vector<DeviceInfo> list = Discover();
    ASSERT_EQ(list.size(), 1u);
    // DevName holds UTF-8 bytes, so it is decoded as UTF-8 before the comparison.
    EXPECT_EQ(QString::fromUtf8(list[0].DevName), QStringLiteral("B\u00fcro"));
    ASSERT_EQ(Login(list[0], QStringLiteral("b\u00fcro")), 1);
    EXPECT_EQ(Engine->DevicePort(), DEVICE_PORT);
    ASSERT_EQ(Exchange([this] { Engine->SendGetConfig(15000); }, WAIT_GET_CONFIG), 1);
    // apsim records each request it receives; to_port shows which port the get-config was sent to.
    const QList<QJsonObject> reads = Sim->Requests(QStringLiteral("get-config"));
    ASSERT_EQ(reads.size(), 1);
    EXPECT_EQ(reads[0][QStringLiteral("to_port")].toInt(), int(DEVICE_PORT));
}

// device is apsim's password, typed is what Login sends, result is Login's expected return, and
// outcome is apsim's recorded verdict.
struct PasswordCase {
    const char *device;
    const char *typed;
    long result;
    const char *outcome;
};

class LoLoginPassword : public LoEngine, public ::testing::WithParamInterface<PasswordCase> {};

// The typed password is the cipher key of the login token; an empty one on
// both sides means the built-in key.
TEST_P(LoLoginPassword, OnlyTheDevicesPasswordLogsIn)
{
    const PasswordCase &c = GetParam();
    Sim = StartSim(0, {QStringLiteral("--wrong-password-delay"), QStringLiteral("0"),
                       QStringLiteral("--device"),
                       kAlpha + QStringLiteral(",password=") + QString::fromUtf8(c.device)});
    ASSERT_NE(Sim, nullptr);
    const std::vector<DeviceInfo> list = Discover();
    ASSERT_EQ(list.size(), 1u);
    // A wrong password returns 0, not kTimedOut, so the device answers even a refused login.
    EXPECT_EQ(Login(list[0], QString::fromUtf8(c.typed)), c.result);
    EXPECT_EQ(Engine->LoggedIn(), c.result == 1);
    const QList<QJsonObject> logins = Sim->Requests(QStringLiteral("login"));
    // Exactly one login request per attempt reaches apsim, refused or not.
    ASSERT_EQ(logins.size(), 1);
    EXPECT_EQ(logins[0][QStringLiteral("outcome")].toString(), QString::fromLatin1(c.outcome));
}

// A different case, an empty password against a set one, a set password against an empty one, and
// u instead of ü are all refused. Only matching passwords log in, including both empty.
INSTANTIATE_TEST_SUITE_P(Passwords, LoLoginPassword,
                         ::testing::Values(PasswordCase{"alpha", "alpha", 1, "answered"},
                                           PasswordCase{"alpha", "Alpha", 0, "wrong-password"},
                                           PasswordCase{"alpha", "", 0, "wrong-password"},
                                           PasswordCase{"", "", 1, "answered"},
                                           PasswordCase{"", "alpha", 0, "wrong-password"},
                                           PasswordCase{"m\u00fcde", "m\u00fcde", 1, "answered"},
                                           PasswordCase{"m\u00fcde", "mude", 0, "wrong-password"}));

// Lower-case hex through QByteArray::toHex, the same form the expected payload strings use.
QString HexOf(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex());
}

// Every request payload as the device deciphered it, byte for byte.
TEST_F(LoEngine, RequestPayloadsReachTheDeviceByteForByte)
{
    ASSERT_TRUE(StartAlphaAndLogin({QStringLiteral("--wps-step"), QStringLiteral("5")}));
    // The expected login payload is a fixed hex prefix followed by this text in hex.
    const QString token =
        HexOf(QByteArrayLiteral("Setup peer token: this client may configure "
                                "the unit. For provisioning tools only, no sale."));
    const QList<QJsonObject> logins = Sim->Requests(QStringLiteral("login"));
    ASSERT_EQ(logins.size(), 1);
    EXPECT_EQ(logins[0][QStringLiteral("payload")].toString(),
              QStringLiteral("020602000000000a905b") + token);

    // p aliases g_Var.NewProfile, and profile overwrites only the SSID, channels, mode and
    // security. All other fields carry over from earlier rows: the set-station row sets no key,
    // yet its payload ends with the same bytes as the WPA row's.
    _tag_AP_ROFIILE &p = g_Var.NewProfile;
    const auto profile = [&p](const char *ssid, int std, int ext, int mode, int security) {
        CopyField(p.WL_SSID, ssid, std::strlen(ssid));
        p.WL_STD_CH = uint8_t(std);
        p.WL_EXT_CH = uint8_t(ext);
        p.WL_MODE = uint32_t(mode);
        p.WL_SECURITY_MODE = uint32_t(security);
    };
    // command is the command byte expected in the header, and payload is the expected request body
    // in hex.
    struct Row {
        const char *name; // apsim's command name
        int state;        // awaited state
        std::function<void()> send;
        int command;
        const char *payload; // hex
    };
    TFormUDP &e = *Engine;
    // The rows run in order against one login and share g_Var, so later rows see what earlier ones
    // left behind.
    const Row rows[] = {
        {"get-config", WAIT_GET_CONFIG, [&] { e.SendGetConfig(15000); }, 3, "930100"},
        {"get-mode", WAIT_GET_CONFIG, [&] { e.SendGetMode(3000); }, 3, "000100"},
        {"set-ip", WAIT_IP_SETTING,
         [&] {
             g_Var.NewIP.IP_MODE = 1;
             g_Var.NewIP.LAN_IP = 0x7F000009; // not sent with DHCP
             e.SendIPSetting(g_Var.NewIP, 32000);
         },
         4, "300101"},
        {"set-ip", WAIT_IP_SETTING,
         [&] {
             // Positional IPSetting: mode 0, then address, mask and further fields; this is the
             // static counterpart of the DHCP row above.
             g_Var.NewIP = IPSetting{0, 0x7F000009, 0xFF000000, 0x7F000001, 0x01020304, 0};
             e.SendIPSetting(g_Var.NewIP, 32000);
         },
         4,
         "300100"
         "31047f000009"
         "3204ff000000"
         "33047f000001"},
        {"set-wireless", WAIT_WL_SETTING,
         [&] {
             profile("Lab", 0, 3, 9, 0); // channel 0: no extension channel
             e.SendWlSetting(g_Var.NewProfile, 32000);
         },
         4,
         "50034c6162"
         "530100"
         "540109"
         "600100"},
        {"set-wireless", WAIT_WL_SETTING,
         [&] {
             profile("Lab", 6, 2, 9, 1);
             p.WL_AUTH_MODE = 1;
             CopyField(p.WL_WEPKEY, "abcde", 5);
             p.WL_WEPKEY_INDEX = 3; // the request always names key 0
             e.SendWlSetting(g_Var.NewProfile, 32000);
         },
         4,
         "50034c6162"
         "530106"
         "520102"
         "540109"
         "600101"
         "610101"
         "63056162636465"
         "670100"},
        {"set-wireless", WAIT_WL_SETTING,
         [&] {
             profile("Lab", 11, 0, 6, 2);
             p.WL_WPA_MODE = 1;
             p.WL_WPA_CIPHER = 1;
             CopyField(p.WL_WPA_PSK, "passphrase", 10);
             e.SendWlSetting(g_Var.NewProfile, 32000);
         },
         4,
         "50034c6162"
         "53010b"
         "520100"
         "540106"
         "600102"
         "680101"
         "690101"
         "6a0a70617373706872617365"},
        {"set-station", WAIT_STATION_SETTING,
         [&] {
             profile("Lab", 6, 2, 9, 2);
             p.WL_WPA_MODE = 0;
             p.WL_WPA_CIPHER = 2;
             e.SendWlStationSetting(g_Var.NewProfile, 32000);
         },
         9,
         "50034c6162"
         "590101"
         "540109"
         "600102"
         "680100"
         "690102"
         "6a0a70617373706872617365"},
        {"set-mode", WAIT_SET_MODE, [&] { e.SendSetMode(28000, DEVICE_WBRIDGE); }, 4, "000102"},
        {"wps-pbc", WAIT_WPS_PBC, [&] { e.SendWPSPBC(10000); }, 4, "6b00"},
        {"wps-pin", WAIT_WPS_PIN,
         [&] {
             p.EnrolleePIN = 1234;
             e.SendWPSPIN(g_Var.NewProfile.EnrolleePIN, 10000);
         },
         4, "6c083030303031323334"},
        {"wps-pin", WAIT_WPS_PIN,
         [&] {
             // The station PIN request carries the profile's SSID, set here to "Lab".
             CopyField(p.WL_SSID, "Lab", 3);
             e.SendStationWPSPIN(g_Var.NewProfile, 10000);
         },
         4, "6c034c6162"},
        {"survey", WAIT_SITE_SURVEY, [&] { e.SendSiteSurvey(7000); }, 7, ""},
        {"station-get-config", WAIT_STATION_GET_CONFIG, [&] { e.SendStationGetConfig(3000); }, 8,
         ""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string(row.name) + " " + row.payload);
        const QString name = QString::fromLatin1(row.name);
        // set-ip, set-wireless and wps-pin appear in several rows, so each row counts the earlier
        // requests with its name and expects exactly one more.
        const int before = int(Sim->Requests(name).size());
        // Any non-negative result passes, including a refusal; this loop checks only what reached
        // the device.
        EXPECT_GE(Exchange(row.send, row.state), 0);
        const QList<QJsonObject> seen = Sim->Requests(name);
        ASSERT_EQ(seen.size(), before + 1); // one arrival: lo is the only adapter
        const QJsonObject &r = seen.back();
        // Two hex characters per byte. For example, "930100" gives length 3, and the header must
        // end with asprintf("%02x%04x", 3, 3), which is "030003"; an empty payload gives a length
        // field of "0000".
        const int length = int(std::strlen(row.payload) / 2);
        EXPECT_EQ(r[QStringLiteral("header")].toString(),
                  QStringLiteral("535750313233343502000000000000") +
                      QString::asprintf("%02x%04x", row.command, length));
        EXPECT_EQ(r[QStringLiteral("payload")].toString(), QString::fromLatin1(row.payload));
        // Every request goes to 5450, so none falls back to the discovery port after the login.
        EXPECT_EQ(r[QStringLiteral("to_port")].toInt(), 5450); // the port the login named
    }

    Engine->SendLogout(0);
    // SendLogout awaits no reply, so the test waits for apsim to record a logout and then expects
    // its payload to be empty.
    ASSERT_TRUE(Sim->WaitForRequests(1, [](const QJsonObject &r) {
        return r[QStringLiteral("name")].toString() == QStringLiteral("logout");
    }));
    EXPECT_EQ(Sim->Requests(QStringLiteral("logout")).back()[QStringLiteral("payload")].toString(),
              QString());
}

TEST_F(LoEngine, AReplyAfterItsWaitIsIgnored)
{
    // The recorder is created before apsim starts, so it sees every line the engine logs during
    // the test.
    CLogRecorder log;
    // apsim holds the login reply for 1000 ms, which is longer than the Login wait.
    Sim = StartSim(0, {QStringLiteral("--device"), kAlpha, QStringLiteral("--delay-for"),
                       QStringLiteral("login=1000")});
    ASSERT_NE(Sim, nullptr);
    const std::vector<DeviceInfo> list = Discover();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(Login(list[0], QStringLiteral("alpha")), kTimedOut); // 5000 ms scaled: 500
    // Waits until the late reply has been logged as ignored. It must post no UM_UDP_REPLY and must
    // not log the engine in.
    ASSERT_TRUE(WaitUntil(
        [&] {
            return log.LoggedAfter(QStringLiteral("TFormUDP::RecvLogin()"),
                                   QStringLiteral("  ignore data"));
        },
        3000));
    EXPECT_EQ(Recorder.Count(UM_UDP_REPLY), 0);
    EXPECT_FALSE(Engine->LoggedIn());
    // The session stays on 5432, not the 5450 the late reply names.
    EXPECT_EQ(Engine->DevicePort(), 5432);
}

// args are given when apsim starts, and control is a command sent to apsim after the login, or
// null.
struct DropCase {
    const char *name;
    QStringList args;
    const char *control; // sent after the login, or null
};

class LoConnectTimeout : public LoEngine, public ::testing::WithParamInterface<DropCase> {};

// The device drops the login and says so; the engine is logged out, and the
// device answers again only after a new login.
TEST_P(LoConnectTimeout, LogsTheEngineOut)
{
    ASSERT_TRUE(StartAlphaAndLogin(GetParam().args));
    if (GetParam().control) {
        EXPECT_EQ(Sim->Control(QString::fromLatin1(GetParam().control)), QStringLiteral("ok"));
    }
    // In both rows the drop comes from the device, so the engine must log out within 3000 ms
    // without sending anything.
    ASSERT_TRUE(WaitUntil([this] { return !Engine->LoggedIn(); }, 3000));
    EXPECT_FALSE(Sim->DeviceState(QStringLiteral("Alpha"))[QStringLiteral("logged_in")].toBool());
    // No UM_UDP_TIMEOUT for WAIT_LOGIN: the logout came from the device's report, not from a
    // failed wait.
    EXPECT_EQ(Recorder.Count(UM_UDP_TIMEOUT, WAIT_LOGIN), 0);
    // Once logged out, the device leaves get-config unanswered until a new login.
    EXPECT_EQ(Exchange([this] { Engine->SendGetConfig(3000); }, WAIT_GET_CONFIG), kTimedOut);
    // g_Var.Device still holds the device from the first login, so no new discovery is needed.
    EXPECT_EQ(Login(g_Var.Device, QStringLiteral("alpha")), 1);
    EXPECT_EQ(Exchange([this] { Engine->SendGetConfig(15000); }, WAIT_GET_CONFIG), 1);
}

// "idle" lets apsim drop the login itself after --idle-timeout 300; "told" sends an event-timeout
// through apsim's control channel.
INSTANTIATE_TEST_SUITE_P(Causes, LoConnectTimeout,
                         ::testing::Values(DropCase{"idle",
                                                    {QStringLiteral("--idle-timeout"),
                                                     QStringLiteral("300")},
                                                    nullptr},
                                           DropCase{"told", {}, "event-timeout Alpha"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(LoEngine, AConnectTimeoutDuringAWaitEndsNothing)
{
    // apsim holds the get-config reply for 900 ms, so the timeout event arrives while the engine
    // is still waiting.
    ASSERT_TRUE(
        StartAlphaAndLogin({QStringLiteral("--delay-for"), QStringLiteral("get-config=900")}));
    // Sent directly rather than through Exchange, so the test can act while the wait is still
    // open.
    Engine->SendGetConfig(15000);
    EXPECT_EQ(Sim->Control(QStringLiteral("event-timeout Alpha")), QStringLiteral("ok"));
    ASSERT_TRUE(WaitUntil([this] { return !Engine->LoggedIn(); }, 3000));
    // The logout leaves the pending wait in place, and the delayed reply still produces its
    // UM_UDP_REPLY.
    EXPECT_EQ(Engine->RequestState(), WAIT_GET_CONFIG);
    EXPECT_TRUE(Recorder.Take(UM_UDP_REPLY, WAIT_GET_CONFIG, 3000).has_value());
}

// After the login only the chosen device's packets count, events included.
// Both use one password, so that nothing but the address check tells them
// apart.
TEST_F(LoEngine, AfterLoginOtherDevicesEventsAreDropped)
{
    Sim = StartSim(0, {QStringLiteral("--device"), kAlpha, QStringLiteral("--device"),
                       kBeta + QStringLiteral(",password=alpha")});
    ASSERT_NE(Sim, nullptr);
    const std::vector<DeviceInfo> list = Discover();
    ASSERT_EQ(list.size(), 2u);
    g_Var.Password = QStringLiteral("alpha");
    EXPECT_EQ(Sim->Control(QStringLiteral("event-wps 5 Beta")), QStringLiteral("ok"));
    // Before any login, Beta's WPS event is delivered with its code 5.
    const auto before = Recorder.Take(UM_UDP_EVENT, WPS_STATUS_EVENT, 3000);
    ASSERT_TRUE(before.has_value());
    EXPECT_EQ(before->LParam, 5);

    ASSERT_NE(Find(list, QStringLiteral("Alpha")), nullptr);
    ASSERT_EQ(Login(*Find(list, QStringLiteral("Alpha")), QStringLiteral("alpha")), 1);
    // Beta's event and timeout go out before Alpha's event. Taking 7 as the first event after the
    // login, with the engine still logged in, shows both of Beta's packets were dropped.
    EXPECT_EQ(Sim->Control(QStringLiteral("event-wps 6 Beta")), QStringLiteral("ok"));
    EXPECT_EQ(Sim->Control(QStringLiteral("event-timeout Beta")), QStringLiteral("ok"));
    EXPECT_EQ(Sim->Control(QStringLiteral("event-wps 7 Alpha")), QStringLiteral("ok"));
    const auto after = Recorder.Take(UM_UDP_EVENT, WPS_STATUS_EVENT, 3000);
    ASSERT_TRUE(after.has_value());
    EXPECT_EQ(after->LParam, 7);
    EXPECT_TRUE(Engine->LoggedIn());
}

// Builds the raw bytes of one survey entry with EncodeSurveyEntry in a zero-filled buffer of
// SURVEY_ENTRY_SIZE. The BSSID is always A0 to A5 and IconFlag is always 1.
QByteArray Entry(const char *ssid, int signal, int channel, uint8_t cipher, uint8_t auth, bool wps,
                 bool highlighted)
{
    SurveyEntry e;
    CopyField(e.SSID, ssid, std::strlen(ssid));
    for (int i = 0; i < 6; ++i)
        e.BSSID[i] = uint8_t(0xA0 + i);
    e.Signal = signal;
    e.Channel = channel;
    e.Cipher = cipher;
    e.Auth = auth;
    e.IconFlag = 1;
    e.WPS = wps;
    e.Highlighted = highlighted;
    QByteArray raw(int(SURVEY_ENTRY_SIZE), '\0');
    EncodeSurveyEntry(e, reinterpret_cast<uint8_t *>(raw.data()));
    return raw;
}

TEST_F(LoEngine, SurveyRepliesDecodeOverTheWire)
{
    QTemporaryDir dir;
    const QString empty = dir.filePath(QStringLiteral("empty.bin"));
    const QString hundred = dir.filePath(QStringLiteral("hundred.bin"));
    // The first SSID has 32 characters, filling the field; two 0xff bytes follow the two entries
    // as a fragment shorter than an entry.
    QByteArray bytes = Entry("ABCDEFGHIJKLMNOPQRSTUVWXYZ012345", 75, 11, 4, 7, true, true) +
                       Entry("short", 0, 6, 0, 0, false, false) + QByteArray("\xff\xff", 2);
    bytes.replace(int(SURVEY_ENTRY_SIZE) + 39, 3, QByteArray("7\0\0", 3)); // signal "7" unpadded
    for (const auto &[path, content] :
         {std::pair{empty, QByteArray()}, std::pair{hundred, bytes}}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    // 100 bytes means two entries of 49 bytes each plus the 2-byte fragment; the decoded list
    // below must still hold only two entries.
    ASSERT_EQ(bytes.size(), 100);
    // Empty serves an empty survey file, Hundred serves the 100 bytes, and Builtin names no survey
    // file and no password.
    Sim = StartSim(
        0, {QStringLiteral("--device"), kAlpha + QStringLiteral(",name=Empty,survey=") + empty,
            QStringLiteral("--device"), kBeta + QStringLiteral(",name=Hundred,survey=") + hundred,
            QStringLiteral("--device"),
            QStringLiteral("name=Builtin,mac=02:00:00:00:00:0C,ip=127.0.0.4,mask=255.0.0.0,"
                           "port=5452")});
    ASSERT_NE(Sim, nullptr);
    long result = 0;

    ASSERT_TRUE(DiscoverAndLogin(QStringLiteral("Empty"), QStringLiteral("alpha")));
    // An empty survey is answered with result 0 and an empty list, not a timeout.
    EXPECT_TRUE(Survey(result).empty());
    EXPECT_EQ(result, 0);

    ASSERT_TRUE(DiscoverAndLogin(QStringLiteral("Hundred"), QStringLiteral("beta")));
    const std::vector<SurveyEntry> two = Survey(result);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_STREQ(two[0].SSID, "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345");
    EXPECT_EQ(two[0].Signal, 75);
    EXPECT_EQ(two[0].Channel, 11);
    EXPECT_EQ(two[0].Cipher, 4);
    EXPECT_EQ(two[0].Auth, 7);
    EXPECT_TRUE(two[0].WPS);
    EXPECT_TRUE(two[0].Highlighted);
    EXPECT_EQ(two[0].BSSID[5], 0xA5);
    EXPECT_STREQ(two[1].SSID, "short");
    // The unpadded "7" must still decode as signal 7.
    EXPECT_EQ(two[1].Signal, 7);
    EXPECT_FALSE(two[1].WPS);

    // Builtin has no password, so an empty typed password logs in.
    ASSERT_TRUE(DiscoverAndLogin(QStringLiteral("Builtin"), QString()));
    const std::vector<SurveyEntry> builtin = Survey(result);
    EXPECT_GE(builtin.size(), 8u);
    EXPECT_LE(builtin.size(), 15u);
    EXPECT_TRUE(std::any_of(builtin.begin(), builtin.end(),
                            [](const SurveyEntry &e) { return std::strlen(e.SSID) == 32; }));
    std::vector<SurveyEntry> wps;
    // The WPS list must hold exactly as many entries as the full list has with WPS set, and at
    // least one.
    Engine->CopyWPSSurveyList(wps);
    EXPECT_EQ(long(wps.size()), std::count_if(builtin.begin(), builtin.end(),
                                              [](const SurveyEntry &e) { return e.WPS; }));
    EXPECT_GT(wps.size(), 0u);
}

struct FaultCase {
    const char *name;
    QStringList args;
    long result;
};

class LoFaults : public LoEngine, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(LoFaults, GetConfigOutcome)
{
    ASSERT_TRUE(StartAlphaAndLogin(GetParam().args));
    EXPECT_EQ(Exchange([this] { Engine->SendGetConfig(15000); }, WAIT_GET_CONFIG),
              GetParam().result);
    // Gives duplicates and late packets time to arrive, so the count below also sees any extra
    // reply.
    PumpEvents(300); // duplicates and stragglers
    // Exactly one reply on success despite --duplicate, and none when the wait timed out.
    EXPECT_EQ(Recorder.Count(UM_UDP_REPLY, WAIT_GET_CONFIG), GetParam().result == 1 ? 1 : 0);
}

// 5 garbage packets with 2 duplicates; a 600 ms delay expected inside the get-config wait, unlike
// the 1000 ms login delay in AReplyAfterItsWaitIsIgnored; and a device that never answers
// get-config.
INSTANTIATE_TEST_SUITE_P(
    Device, LoFaults,
    ::testing::Values(FaultCase{"garbage_and_duplicates",
                                {QStringLiteral("--garbage"), QStringLiteral("5"),
                                 QStringLiteral("--duplicate"), QStringLiteral("2")},
                                1},
                      FaultCase{"late_within_the_wait",
                                {QStringLiteral("--delay-for"), QStringLiteral("get-config=600")},
                                1},
                      FaultCase{"silent",
                                {QStringLiteral("--silent"), QStringLiteral("get-config")},
                                EngineTest::kTimedOut}),
    [](const auto &info) { return std::string(info.param.name); });

// The device drops the login once: a new login brings it back.
TEST_F(LoEngine, ALoginDroppedByTheDeviceIsRegainedByLoggingInAgain)
{
    ASSERT_TRUE(StartAlphaAndLogin({QStringLiteral("--drop-login"), QStringLiteral("get-config")}));
    // The device drops the login on get-config, so that read times out and apsim reports the login
    // gone.
    EXPECT_EQ(Exchange([this] { Engine->SendGetConfig(15000); }, WAIT_GET_CONFIG), kTimedOut);
    EXPECT_FALSE(Sim->DeviceState(QStringLiteral("Alpha"))[QStringLiteral("logged_in")].toBool());
    EXPECT_EQ(Login(g_Var.Device, QStringLiteral("alpha")), 1);
    EXPECT_EQ(Exchange([this] { Engine->SendGetConfig(15000); }, WAIT_GET_CONFIG), 1);
}

struct RefusalCase {
    const char *name;
    QStringList args;
    IPSetting ip;
};

class LoRefusedSetting : public LoEngine, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(LoRefusedSetting, ReportsResultZeroAndChangesNothing)
{
    ASSERT_TRUE(StartAlphaAndLogin(GetParam().args));
    g_Var.NewIP = GetParam().ip;
    // A refused setting returns 0, not a timeout, and the device keeps its static 127.0.0.2.
    EXPECT_EQ(Exchange([this] { Engine->SendIPSetting(g_Var.NewIP, 32000); }, WAIT_IP_SETTING), 0);
    const QJsonObject ip =
        Sim->DeviceState(QStringLiteral("Alpha"))[QStringLiteral("ip")].toObject();
    EXPECT_EQ(ip[QStringLiteral("address")].toString(), QStringLiteral("127.0.0.2"));
    EXPECT_EQ(ip[QStringLiteral("mode")].toString(), QStringLiteral("static"));
}

// "refused" comes from --refuse set-ip. "network_address" asks for 0x7F000000 with mask
// 0xFF000000, where 0x7F000000 & ~0xFF000000 is 0, so the host part is all zero.
INSTANTIATE_TEST_SUITE_P(
    Causes, LoRefusedSetting,
    ::testing::Values(RefusalCase{"refused",
                                  {QStringLiteral("--refuse"), QStringLiteral("set-ip")},
                                  IPSetting{0, 0x7F000009, 0xFF000000, 0, 0, 0}},
                      RefusalCase{
                          "network_address", {}, IPSetting{0, 0x7F000000, 0xFF000000, 0, 0, 0}}),
    [](const auto &info) { return std::string(info.param.name); });

// result is passed to --wps-result, and last is the event code the status stream must end on.
struct WpsCase {
    const char *result;
    int last;
};

class LoWps : public LoEngine, public ::testing::WithParamInterface<WpsCase> {};

TEST_P(LoWps, StatusEventsFollowTheAcceptedRequest)
{
    ASSERT_TRUE(StartAlphaAndLogin({QStringLiteral("--wps-step"), QStringLiteral("10"),
                                    QStringLiteral("--wps-result"),
                                    QString::fromLatin1(GetParam().result)}));
    ASSERT_EQ(Exchange([this] { Engine->SendWPSPBC(10000); }, WAIT_WPS_PBC), 1);
    QJsonArray codes;
    // Collects WPS events until the expected last code arrives; each Take waits up to 3000 ms, and
    // a failure reports how many events came before it.
    for (;;) {
        const auto m = Recorder.Take(UM_UDP_EVENT, WPS_STATUS_EVENT, 3000);
        ASSERT_TRUE(m.has_value()) << "after " << codes.size() << " events";
        codes.append(int(m->LParam));
        if (m->LParam == GetParam().last)
            break;
    }
    EXPECT_EQ(codes.first().toInt(), 3); // Start WSC Process
    EXPECT_GT(codes.size(), 3);
    const QJsonObject wps =
        Sim->DeviceState(QStringLiteral("Alpha"))[QStringLiteral("wps")].toObject();
    // apsim's recorded event list must equal the codes the engine received, in the same order.
    EXPECT_EQ(wps[QStringLiteral("events")].toArray(), codes);
    EXPECT_EQ(wps[QStringLiteral("method")].toString(), QStringLiteral("pbc"));
}

INSTANTIATE_TEST_SUITE_P(Ends, LoWps,
                         ::testing::Values(WpsCase{"configured", 34}, WpsCase{"idle", 1},
                                           WpsCase{"fail", 2}),
                         [](const auto &info) { return std::string(info.param.result); });

TEST_F(LoEngine, StationPinArrivesAsText)
{
    Sim = StartSim(0, {QStringLiteral("--device"),
                       kAlpha + QStringLiteral(",mode=client,client-pin=24681357")});
    ASSERT_TRUE(Sim && DiscoverAndLogin(QStringLiteral("Alpha"), QStringLiteral("alpha")));
    EXPECT_EQ(Exchange([this] { Engine->SendStationGetConfig(3000); }, WAIT_STATION_GET_CONFIG), 1);
    EXPECT_STREQ(g_Var.APClientPIN, "24681357");
}

// ip and mask are the static setting sent, and seenAt is the address apsim answers from
// afterwards.
struct MoveCase {
    const char *name;
    uint32_t ip;
    uint32_t mask;
    const char *seenAt; // the address the next search shows
};

class LoIPChange : public LoEngine, public ::testing::WithParamInterface<MoveCase> {};

// Any 127.x address is this host's own, so the device can move to it; an
// address elsewhere leaves its replies on the old one, and the state says so.
TEST_P(LoIPChange, TheDeviceAnswersFromWhereItCan)
{
    const MoveCase &c = GetParam();
    ASSERT_TRUE(StartAlphaAndLogin());
    // Static mode 0 with the case's address and mask. It must be accepted, then read back through
    // get-config.
    g_Var.NewIP = IPSetting{0, c.ip, c.mask, 0, 0, 0};
    ASSERT_EQ(Exchange([this] { Engine->SendIPSetting(g_Var.NewIP, 32000); }, WAIT_IP_SETTING), 1);
    ASSERT_EQ(Exchange([this] { Engine->SendGetConfig(15000); }, WAIT_GET_CONFIG), 1);
    EXPECT_EQ(g_Var.CurIP.LAN_IP, c.ip);
    EXPECT_EQ(g_Var.CurIP.LAN_NETMASK, c.mask);
    const std::vector<DeviceInfo> list = Discover();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(FormatIP(list[0].DeviceIP), QString::fromLatin1(c.seenAt));
    const QJsonObject state = Sim->DeviceState(QStringLiteral("Alpha"));
    EXPECT_EQ(state[QStringLiteral("source_address")].toString(), QString::fromLatin1(c.seenAt));
    // The note is empty exactly when the new address's top byte is 127. For the foreign case,
    // 0xC0A80114 >> 24 is 0xC0, so a note is expected and the device still answers from 127.0.0.2.
    EXPECT_EQ(state[QStringLiteral("address_note")].toString().isEmpty(), c.ip >> 24 == 127);
}

INSTANTIATE_TEST_SUITE_P(Addresses, LoIPChange,
                         ::testing::Values(MoveCase{"own", 0x7F000009, 0xFF000000, "127.0.0.9"},
                                           MoveCase{"foreign", 0xC0A80114, 0xFFFFFF00,
                                                    "127.0.0.2"}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
