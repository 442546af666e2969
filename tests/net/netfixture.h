// Fixture of the engine's network tests: a TFormUDP in this process (the
// PC namespace of a topology made by scripts/netns.sh) talking over real
// sockets to apsim processes on the topology's segments.
#pragma once

#include "apsimprocess.h"
#include "logrecorder.h"
#include "messagerecorder.h"
#include "netnstopology.h"
#include "waituntil.h"

#include "core/globalvar.h"
#include "core/utility.h"
#include "protocol/formudp.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

// Skips (GTEST_SKIP) unless the program runs inside `topology` as root.
class NetTest : public ::testing::Test {
protected:
    explicit NetTest(const char *topology) : m_topology(QString::fromLatin1(topology)) {}
    void SetUp() override;

    CNetnsTopology Topology = CNetnsTopology::Current();

private:
    QString m_topology;
};

class EngineTest : public NetTest {
public:
    // The engine's waits run at this fraction of their real length.
    static constexpr double kTimeScale = 0.1;
    // Exchange() results besides the reply's own.
    static constexpr long kTimedOut = -1;
    static constexpr long kNothing = -2;

protected:
    explicit EngineTest(const char *topology) : NetTest(topology) {}
    void SetUp() override;
    void TearDown() override;

    // apsim on segment `segment` (its namespace and interface); fails the
    // test (and returns null) when it does not start.
    CApsimProcess *StartSim(int segment, const QStringList &args);
    // A full search (4000 ms scaled); the devices found.
    std::vector<DeviceInfo> Discover();
    static const DeviceInfo *Find(const std::vector<DeviceInfo> &list, const QString &name);
    // Runs `send` and waits for the reply or time-out of `state`: the
    // reply's result, kTimedOut, or kNothing when neither came.
    long Exchange(const std::function<void()> &send, int state);
    long Login(const DeviceInfo &device, const QString &password);
    // Discovers, then logs in to the device named `name`.
    bool DiscoverAndLogin(const QString &name, const QString &password);

    CMessageRecorder Recorder;
    std::unique_ptr<TFormUDP> Engine;
    std::vector<std::unique_ptr<CApsimProcess>> Sims;
    QString InterfaceError;
};
