// apsim's own command line: refused arguments, devices from a configuration
// file and the demo set.
#include "apsimprocess.h"
#include "netfixture.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Fixture that hands the interface name "lo" to NetTest; the tests here drive apsim only through
// its command line and CApsimProcess, with no engine involved.
class Apsim : public NetTest {
protected:
    Apsim() : NetTest("lo") {}
};

// One refused command line: the full argument list, and a fragment that apsim's standard error
// must contain.
struct BadArgs {
    QStringList args;
    // Matched with QByteArray::contains, so only this part of apsim's message has to appear, not
    // the whole line.
    const char *message;
};

TEST_F(Apsim, RefusesBadArgumentsWithStatus2)
{
    const QString dev = QStringLiteral("--device");
    const QStringList lo = {QStringLiteral("--interface"), QStringLiteral("lo")};
    // Each row breaks a command line in one point. The first has no --interface at all, the second
    // names lo but no --device, the mac row has five groups instead of six, the ip row has an
    // octet above 255, and the duplicate row repeats name=A even though the second device has its
    // own mac.
    const BadArgs rows[] = {
        {{dev, QStringLiteral("name=A")}, "--interface is required"},
        {lo, "no device"},
        {lo + QStringList{dev, QStringLiteral("mac=02:00:00:00:00")}, "bad value for mac"},
        {lo + QStringList{dev, QStringLiteral("ip=300.1.1.1")}, "bad value for ip"},
        {lo + QStringList{dev, QStringLiteral("port=5433")}, "bad value for port"},
        {lo + QStringList{dev, QStringLiteral("colour=red")}, "unknown device key"},
        {lo + QStringList{dev, QStringLiteral("name=A"), dev,
                          QStringLiteral("name=A,mac=02:00:00:00:00:09")},
         "two devices named"},
        {lo + QStringList{dev, QStringLiteral("name=A"), QStringLiteral("--refuse"),
                          QStringLiteral("survey")},
         "--refuse applies"},
        {lo + QStringList{dev, QStringLiteral("name=A"), QStringLiteral("--silent"),
                          QStringLiteral("reboot")},
         "unknown command name"},
        {lo + QStringList{dev, QStringLiteral("name=A"), QStringLiteral("--wps-result"),
                          QStringLiteral("maybe")},
         "--wps-result"},
        {lo + QStringList{dev, QStringLiteral("name=A"), QStringLiteral("--drop-login"),
                          QStringLiteral("login")},
         "--drop-login applies"},
        {lo + QStringList{dev, QStringLiteral("name=A"), QStringLiteral("--seed"),
                          QStringLiteral("abc")},
         "--seed takes a number"},
    };
    for (const BadArgs &row : rows) {
        // The loop shares one test, so the joined argument list is traced to show which row
        // failed.
        SCOPED_TRACE(row.args.join(QLatin1Char(' ')).toStdString());
        QProcess p;
        // The row's list is the whole argument list, so nothing beyond it can make apsim accept or
        // refuse.
        p.start(CApsimProcess::Program(), row.args);
        // Stops the test if apsim is still running after 5 s, for example because it accepted the
        // arguments and went on serving.
        ASSERT_TRUE(p.waitForFinished(5000));
        EXPECT_EQ(p.exitCode(), 2);
        EXPECT_TRUE(p.readAllStandardError().contains(row.message));
    }
}

// Linear search of the state's "devices" array for the first entry with this name. An absent name
// yields an empty object, so the later field reads give 0 or empty strings and the EXPECTs fail
// rather than crash.
QJsonObject ByName(const QJsonObject &state, const QString &name)
{
    for (const QJsonValue &d : state[QStringLiteral("devices")].toArray())
        if (d[QStringLiteral("name")].toString() == name)
            return d.toObject();
    return {};
}

TEST_F(Apsim, TakesDevicesFromAConfigurationFile)
{
    QTemporaryDir dir;
    // The survey file goes into a subdirectory, and the configuration below refers to it only by
    // the relative path sub/survey.json.
    QDir(dir.path()).mkdir(QStringLiteral("sub"));
    QFile survey(dir.filePath(QStringLiteral("sub/survey.json")));
    ASSERT_TRUE(survey.open(QIODevice::WriteOnly));
    survey.write(R"([{"ssid": "Far", "signal": 20, "channel": 3, "wps": true}])");
    survey.close();
    QFile config(dir.filePath(QStringLiteral("devices.json")));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    // Two devices: Attic sets client mode, DHCP, its own port and the survey file; Cellar sets a
    // channel and WEP with a key. The checks below read these back from apsim's state as numbers
    // and nested objects.
    config.write(R"({"devices": [
        {"name": "Attic", "mac": "02:00:00:00:01:01", "ip": "127.0.0.5", "mask": "255.0.0.0",
         "mode": "client", "dhcp": true, "port": 6001, "survey": "sub/survey.json"},
        {"name": "Cellar", "mac": "02:00:00:00:01:02", "ip": "127.0.0.6", "channel": 11,
         "security": "wep", "wep-key": "0123456789"}]})");
    config.close();

    CApsimProcess sim(QStringLiteral("lo"));
    sim.AddArguments({QStringLiteral("--config"), config.fileName()});
    ASSERT_TRUE(sim.Start()) << sim.ErrorString().toStdString();
    const QJsonObject attic = ByName(sim.State(), QStringLiteral("Attic"));
    const QJsonObject cellar = ByName(sim.State(), QStringLiteral("Cellar"));
    // The configuration's "mode": "client" is expected back as device_mode 2.
    EXPECT_EQ(attic[QStringLiteral("device_mode")].toInt(), 2);
    EXPECT_EQ(attic[QStringLiteral("ip")][QStringLiteral("mode")].toString(),
              QStringLiteral("dhcp"));
    EXPECT_EQ(attic[QStringLiteral("port")].toInt(), 6001);
    EXPECT_EQ(cellar[QStringLiteral("wireless")][QStringLiteral("channel")].toInt(), 11);
    EXPECT_EQ(cellar[QStringLiteral("wireless")][QStringLiteral("security")].toInt(), 1);
    EXPECT_EQ(cellar[QStringLiteral("wireless")][QStringLiteral("wep_key_len")].toInt(), 0);
}

TEST_F(Apsim, DemoPlaysThreeDistinctDevicesOnLoopback)
{
    CApsimProcess sim(QStringLiteral("lo"));
    sim.AddArguments({QStringLiteral("--demo")});
    ASSERT_TRUE(sim.Start()) << sim.ErrorString().toStdString();
    // Sets drop repeats, so a size of 3 in each means three different names, macs and source
    // addresses.
    QSet<QString> names, macs, sources;
    for (const QJsonValue &d : sim.State()[QStringLiteral("devices")].toArray()) {
        names.insert(d[QStringLiteral("name")].toString());
        macs.insert(d[QStringLiteral("mac")].toString());
        sources.insert(d[QStringLiteral("source_address")].toString());
    }
    EXPECT_EQ(names.size(), 3);
    EXPECT_EQ(macs.size(), 3);
    EXPECT_EQ(sources.size(), 3); // each answers from its own 127.x address
    // An empty source address would still count as one distinct value, so it is ruled out on its
    // own.
    EXPECT_FALSE(sources.contains(QString()));
}

} // namespace
