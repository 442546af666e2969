/*
 * Sets up the engine's network tests. NetTest skips outside the wanted topology, and EngineTest
 * resets the global settings and builds a TFormUDP with Recorder. The helpers start apsim per
 * segment, discover, and run one request and its reply at a time, waiting on Recorder's messages.
 */
#include "netfixture.h"

#include "platform/system.h"

void NetTest::SetUp()
{
    const QString why = Topology.SkipReason(m_topology);
    if (!why.isEmpty())
        GTEST_SKIP() << why.toStdString();
}

void EngineTest::SetUp()
{
    NetTest::SetUp();
    // GTEST_SKIP only leaves NetTest::SetUp, so the skip must be checked here too.
    if (IsSkipped())
        return;
    SetTestTimeScale(kTimeScale);
    // Clears what Login and earlier tests wrote into g_Var, so each test starts from default
    // settings.
    g_Var.Password.clear();
    g_Var.Device = DeviceInfo();
    g_Var.ResetIPSetting(g_Var.CurIP);
    g_Var.ResetIPSetting(g_Var.NewIP);
    g_Var.ResetAPProfile(g_Var.CurProfile);
    g_Var.ResetAPProfile(g_Var.NewProfile);
    g_Var.DeviceMode = 0;
    std::fill(std::begin(g_Var.APClientPIN), std::end(g_Var.APClientPIN), '\0');
    Engine = std::make_unique<TFormUDP>(&Recorder);
    Engine->ShowInterfaceError = [this](const QString &text) { InterfaceError = text; };
}

void EngineTest::TearDown()
{
    // The engine goes first; each CApsimProcess then stops its process in its destructor.
    Engine.reset();
    Sims.clear();
    SetTestTimeScale(1.0);
}

CApsimProcess *EngineTest::StartSim(int segment, const QStringList &args)
{
    // QVector::value gives an empty NetSegment for an index out of range.
    const NetSegment &s = Topology.Segments().value(segment);
    // On lo the simulator shares the PC's namespace.
    const QString netns = s.Namespace == Topology.PcNamespace() ? QString() : s.Namespace;
    auto sim = std::make_unique<CApsimProcess>(s.Interface, netns);
    sim->AddArguments(args);
    if (!sim->Start()) {
        ADD_FAILURE() << "apsim did not start: " << sim->ErrorString().toStdString();
        return nullptr;
    }
    Sims.push_back(std::move(sim));
    return Sims.back().get();
}

std::vector<DeviceInfo> EngineTest::Discover()
{
    std::vector<DeviceInfo> list;
    // 4000 ms at kTimeScale 0.1 is 400 ms; the UM_UDP_TIMEOUT for WAIT_DISCOVER marks the end of
    // the search.
    EXPECT_TRUE(Engine->SendDiscover(4000, true)) << InterfaceError.toStdString();
    EXPECT_TRUE(Recorder.Take(UM_UDP_TIMEOUT, WAIT_DISCOVER, 5000).has_value());
    Engine->CopyDeviceList(list);
    return list;
}

const DeviceInfo *EngineTest::Find(const std::vector<DeviceInfo> &list, const QString &name)
{
    for (const DeviceInfo &d : list)
        if (QString::fromLatin1(d.DevName) == name)
            return &d;
    return nullptr;
}

long EngineTest::Exchange(const std::function<void()> &send, int state)
{
    send();
    const auto m = Recorder.Take(
        [state](const TMessage &m) {
            return (m.Msg == UM_UDP_REPLY || m.Msg == UM_UDP_TIMEOUT) && m.WParam == WPARAM(state);
        },
        // The longest wait (32000 ms) scaled, and room for a slow machine.
        int(32000 * kTimeScale) + 3000);
    // With kTimeScale 0.1 the wait is 3200 + 3000 = 6200 ms; if nothing comes in that time, the
    // result is kNothing.
    if (!m)
        return kNothing;
    return m->Msg == UM_UDP_TIMEOUT ? kTimedOut : long(m->LParam);
}

long EngineTest::Login(const DeviceInfo &device, const QString &password)
{
    g_Var.Device = device;
    g_Var.Password = password;
    return Exchange([this] { Engine->SendLogin(5000); }, WAIT_LOGIN);
}

bool EngineTest::DiscoverAndLogin(const QString &name, const QString &password)
{
    const std::vector<DeviceInfo> list = Discover();
    const DeviceInfo *d = Find(list, name);
    // A login result of 1 counts as success.
    return d != nullptr && Login(*d, password) == 1 && Engine->LoggedIn();
}
