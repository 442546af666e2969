// The engine with both adapters on one segment: the device hears every
// request twice (once per adapter) and its replies may reach both adapters.
#include "netfixture.h"

#include <QSet>

namespace {

class SharedSegment : public EngineTest, public ::testing::WithParamInterface<const char *> {
protected:
    SharedSegment() : EngineTest("shared-segment") {}
};

TEST_P(SharedSegment, TheDeviceIsListedOnceAndAnsweredOnce)
{
    CLogRecorder log;
    CApsimProcess *sim = StartSim(
        0, {QStringLiteral("--reply"), QString::fromLatin1(GetParam()), QStringLiteral("--device"),
            QStringLiteral("name=Gamma,mac=02:00:00:00:00:0C,ip=192.168.7.1,mask=255.255.255.0")});
    ASSERT_NE(sim, nullptr);
    const std::vector<DeviceInfo> list = Discover();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_STREQ(list[0].DevName, "Gamma");
    EXPECT_EQ(FormatIP(list[0].DeviceIP), QStringLiteral("192.168.7.1"));

    // One request per adapter, each handled: two different adapter addresses.
    QSet<QString> adapters;
    for (const QJsonObject &r : sim->Requests(QStringLiteral("discover"))) {
        EXPECT_EQ(r[QStringLiteral("outcome")].toString(), QStringLiteral("answered"));
        adapters.insert(r[QStringLiteral("mac")].toString());
    }
    EXPECT_EQ(adapters.size(), 2);
    EXPECT_TRUE(log.Lines().contains(QStringLiteral("  already exist")));

    ASSERT_EQ(Login(list[0], QString()), 1);
    ASSERT_EQ(Exchange([this] { Engine->SendGetConfig(15000); }, WAIT_GET_CONFIG), 1);
    PumpEvents(300);
    EXPECT_EQ(Recorder.Count(UM_UDP_REPLY, WAIT_LOGIN), 1);
    EXPECT_EQ(Recorder.Count(UM_UDP_REPLY, WAIT_GET_CONFIG), 1);
    EXPECT_EQ(sim->Requests(QStringLiteral("get-config")).size(), 2);
}

INSTANTIATE_TEST_SUITE_P(Styles, SharedSegment, ::testing::Values("unicast", "broadcast"));

} // namespace
