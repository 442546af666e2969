// The engine with two adapters on two subnets, a device behind each: Alpha on
// its adapter's subnet, Beta on another subnet than its adapter.
#include "netfixture.h"

#include <cstdlib>

namespace {

const QString kAlpha = QStringLiteral("name=Alpha,mac=02:00:00:00:00:0A,ip=192.168.1.1,"
                                      "mask=255.255.255.0,password=alpha,ssid=Alpha-WLAN");
const QString kBeta = QStringLiteral("name=Beta,mac=02:00:00:00:00:0B,ip=172.16.5.1,"
                                     "mask=255.255.255.0,password=beta,ssid=Beta-WLAN");

class TwoAdapters : public EngineTest, public ::testing::WithParamInterface<const char *> {
protected:
    TwoAdapters() : EngineTest("two-adapters") {}

    bool StartBoth(const QStringList &args = {})
    {
        const QStringList style = {QStringLiteral("--reply"), QString::fromLatin1(GetParam())};
        Alpha = StartSim(0, style + args + QStringList{QStringLiteral("--device"), kAlpha});
        Beta = StartSim(1, style + args + QStringList{QStringLiteral("--device"), kBeta});
        return Alpha && Beta;
    }

    CApsimProcess *Alpha = nullptr;
    CApsimProcess *Beta = nullptr;
};

TEST_P(TwoAdapters, EachDeviceIsFoundThroughItsOwnAdapter)
{
    ASSERT_TRUE(StartBoth());
    const std::vector<DeviceInfo> list = Discover();
    ASSERT_EQ(list.size(), 2u);
    const DeviceInfo *alpha = Find(list, QStringLiteral("Alpha"));
    const DeviceInfo *beta = Find(list, QStringLiteral("Beta"));
    ASSERT_TRUE(alpha && beta);
    EXPECT_EQ(FormatIP(alpha->DeviceIP), QStringLiteral("192.168.1.1"));
    EXPECT_EQ(FormatIP(alpha->LocalIP), QStringLiteral("192.168.1.10"));
    EXPECT_EQ(FormatIP(alpha->LocalMask), QStringLiteral("255.255.255.0"));
    EXPECT_EQ(FormatIP(beta->DeviceIP), QStringLiteral("172.16.5.1"));
    EXPECT_EQ(FormatIP(beta->LocalIP), QStringLiteral("10.0.1.10"));
    EXPECT_EQ(FormatIP(beta->LocalMask), QStringLiteral("255.255.255.0"));

    // Each request leaves once per adapter, with that adapter's address: a0
    // has the address of the protocol's example, so its bytes are the
    // example's.
    const QList<QJsonObject> heardByAlpha = Alpha->Requests(QStringLiteral("discover"));
    ASSERT_EQ(heardByAlpha.size(), 1);
    EXPECT_EQ(heardByAlpha[0][QStringLiteral("header")].toString(),
              QStringLiteral("535750313233343502001122334455000000"));
    const QList<QJsonObject> heardByBeta = Beta->Requests(QStringLiteral("discover"));
    ASSERT_EQ(heardByBeta.size(), 1);
    EXPECT_NE(heardByBeta[0][QStringLiteral("mac")].toString(),
              QStringLiteral("00:11:22:33:44:55"));
}

// Beta's login also reaches Alpha, which cannot read it and refuses a moment
// later: by then the engine listens to Beta only.
TEST_P(TwoAdapters, LogsInToTheDeviceOnTheForeignSubnet)
{
    ASSERT_TRUE(StartBoth());
    const std::vector<DeviceInfo> list = Discover();
    ASSERT_NE(Find(list, QStringLiteral("Beta")), nullptr);
    ASSERT_EQ(Login(*Find(list, QStringLiteral("Beta")), QStringLiteral("beta")), 1);
    ASSERT_TRUE(Alpha->WaitForRequests(1, [](const QJsonObject &r) {
        return r[QStringLiteral("outcome")].toString() == QStringLiteral("wrong-password");
    }));
    PumpEvents(400);
    EXPECT_TRUE(Engine->LoggedIn());
    EXPECT_EQ(Recorder.Count(UM_UDP_REPLY, WAIT_LOGIN), 1);
    ASSERT_EQ(Exchange([this] { Engine->SendGetConfig(15000); }, WAIT_GET_CONFIG), 1);
    EXPECT_STREQ(g_Var.CurProfile.WL_SSID, "Beta-WLAN");
    EXPECT_EQ(FormatIP(g_Var.CurIP.LAN_IP), QStringLiteral("172.16.5.1"));
    EXPECT_EQ(Beta->Requests(QStringLiteral("get-config")).size(), 1);
    EXPECT_TRUE(
        Alpha->Requests(QStringLiteral("get-config")).isEmpty() ||
        Alpha->Requests(QStringLiteral("get-config"))[0][QStringLiteral("outcome")].toString() ==
            QStringLiteral("not-logged-in"));
}

// With its new address on its interface the device answers from it, and the
// next search finds it there.
TEST_P(TwoAdapters, AfterAnAddressChangeTheDeviceAnswersFromItsNewAddress)
{
    ASSERT_TRUE(StartBoth({QStringLiteral("--assign-addresses")}));
    ASSERT_TRUE(DiscoverAndLogin(QStringLiteral("Alpha"), QStringLiteral("alpha")));
    g_Var.NewIP = IPSetting{0, 0xC0A8014D, 0xFFFFFF00, 0xC0A801FE, 0, 0}; // 192.168.1.77
    ASSERT_EQ(Exchange([this] { Engine->SendIPSetting(g_Var.NewIP, 32000); }, WAIT_IP_SETTING), 1);
    ASSERT_EQ(Exchange([this] { Engine->SendGetConfig(15000); }, WAIT_GET_CONFIG), 1);
    EXPECT_EQ(FormatIP(g_Var.CurIP.LAN_IP), QStringLiteral("192.168.1.77"));
    EXPECT_EQ(FormatIP(g_Var.CurIP.LAN_GATEWAY), QStringLiteral("192.168.1.254"));
    const std::vector<DeviceInfo> list = Discover();
    ASSERT_NE(Find(list, QStringLiteral("Alpha")), nullptr);
    EXPECT_EQ(FormatIP(Find(list, QStringLiteral("Alpha"))->DeviceIP),
              QStringLiteral("192.168.1.77"));
    EXPECT_EQ(
        Alpha->DeviceState(QStringLiteral("Alpha"))[QStringLiteral("source_address")].toString(),
        QStringLiteral("192.168.1.77"));
}

// Two sessions on one engine, one per device, each bound to the adapter its
// device answered on and each device on a port of its own: Beta's exchange
// runs to its end while Alpha's reply is still on its way, and neither
// session hears the other's device.
TEST_P(TwoAdapters, TwoSessionsRunSideBySide)
{
    const QStringList style = {QStringLiteral("--reply"), QString::fromLatin1(GetParam())};
    Alpha = StartSim(
        0, style + QStringList{QStringLiteral("--delay-for"), QStringLiteral("set-ip=800"),
                               QStringLiteral("--device"), kAlpha + QStringLiteral(",port=5450")});
    Beta = StartSim(
        1, style + QStringList{QStringLiteral("--device"), kBeta + QStringLiteral(",port=5460")});
    ASSERT_TRUE(Alpha && Beta);
    const std::vector<DeviceInfo> list = Discover();
    ASSERT_TRUE(Find(list, QStringLiteral("Alpha")) && Find(list, QStringLiteral("Beta")));

    struct Side {
        CDeviceRecords records;
        CMessageRecorder target;
        std::unique_ptr<CDeviceSession> session;
    } alpha, beta;
    const auto open = [&](Side &side, const char *name, const char *password) {
        side.records.Device = *Find(list, QString::fromLatin1(name));
        side.records.Password = QString::fromLatin1(password);
        side.session = std::make_unique<CDeviceSession>(*Engine, side.records, &side.target);
        side.session->BindAdapter(Engine->DeviceAdapter(side.records.Device.MacAddr));
        side.session->SendLogin(5000);
    };
    open(alpha, "Alpha", "alpha");
    open(beta, "Beta", "beta");
    EXPECT_EQ(alpha.session->Adapter(), QStringLiteral("a0"));
    EXPECT_EQ(beta.session->Adapter(), QStringLiteral("a1"));
    for (Side *side : {&alpha, &beta}) {
        const auto login = side->target.Take(UM_UDP_REPLY, WAIT_LOGIN, 3000);
        ASSERT_TRUE(login && login->LParam == 1);
    }
    EXPECT_EQ(alpha.session->DevicePort(), 5450);
    EXPECT_EQ(beta.session->DevicePort(), 5460);

    const IPSetting ip{0, 0xC0A8014D, 0xFFFFFF00, 0xC0A801FE, 0, 0}; // 192.168.1.77
    alpha.session->SendIPSetting(ip, 32000);
    beta.session->SendGetConfig(15000);
    ASSERT_TRUE(beta.target.Take(UM_UDP_REPLY, WAIT_GET_CONFIG, 3000));
    EXPECT_EQ(alpha.session->RequestState(), WAIT_IP_SETTING); // still waiting
    const auto set = alpha.target.Take(UM_UDP_REPLY, WAIT_IP_SETTING, 3000);
    ASSERT_TRUE(set && set->LParam == 1);
    alpha.session->SendGetConfig(15000);
    ASSERT_TRUE(alpha.target.Take(UM_UDP_REPLY, WAIT_GET_CONFIG, 3000));
    PumpEvents(300);

    EXPECT_STREQ(alpha.records.CurProfile.WL_SSID, "Alpha-WLAN");
    EXPECT_EQ(FormatIP(alpha.records.CurIP.LAN_IP), QStringLiteral("192.168.1.77"));
    EXPECT_STREQ(beta.records.CurProfile.WL_SSID, "Beta-WLAN");
    EXPECT_EQ(FormatIP(beta.records.CurIP.LAN_IP), QStringLiteral("172.16.5.1"));
    EXPECT_EQ(alpha.target.All().size(), 3);
    EXPECT_EQ(beta.target.All().size(), 2);
    EXPECT_EQ(Recorder.Count(UM_UDP_REPLY), 0); // the wizard's session heard nothing
    // Each device heard its own requests only, through its own adapter.
    EXPECT_EQ(Alpha->Requests(QStringLiteral("login")).size(), 1);
    EXPECT_EQ(Beta->Requests(QStringLiteral("login")).size(), 1);
    EXPECT_TRUE(Beta->Requests(QStringLiteral("set-ip")).isEmpty());
    EXPECT_EQ(Alpha->Requests(QStringLiteral("get-config")).size(), 1);
    EXPECT_EQ(Beta->Requests(QStringLiteral("get-config")).size(), 1);
    beta.session.reset();
    alpha.session.reset();
}

// The PC adapter's address changes between the search and the login (a DHCP
// renewal, a technician's edit): the socket pinned to the old address is
// reopened with the new one, the login goes out and its reply comes in.
TEST_P(TwoAdapters, LoginAfterTheAdaptersAddressChanged)
{
    ASSERT_TRUE(StartBoth());
    const std::vector<DeviceInfo> list = Discover();
    ASSERT_NE(Find(list, QStringLiteral("Alpha")), nullptr);
    const auto readdress = [](const char *from, const char *to) {
        return std::system(qPrintable(QStringLiteral("ip addr del %1 dev a0 && "
                                                     "ip addr add %2 dev a0")
                                          .arg(QLatin1String(from), QLatin1String(to)))) == 0;
    };
    ASSERT_TRUE(readdress("192.168.1.10/24", "192.168.1.20/24"));
    CLogRecorder log;
    const long login = Login(*Find(list, QStringLiteral("Alpha")), QStringLiteral("alpha"));
    const long config = Exchange([this] { Engine->SendGetConfig(15000); }, WAIT_GET_CONFIG);
    const bool restored = readdress("192.168.1.20/24", "192.168.1.10/24");
    EXPECT_EQ(login, 1);
    EXPECT_EQ(config, 1);
    EXPECT_STREQ(g_Var.CurProfile.WL_SSID, "Alpha-WLAN");
    const QStringList failed =
        log.Lines().filter(QStringLiteral("TFormUDP::SendPacket() FAIL a0 192.168.1.10: "));
    EXPECT_EQ(failed.size(), 1) << failed.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(log.Has(QStringLiteral("  a0 now has 192.168.1.20: socket reopened")));
    EXPECT_TRUE(restored);
}

INSTANTIATE_TEST_SUITE_P(Styles, TwoAdapters, ::testing::Values("unicast", "broadcast"));

} // namespace
