// apsetup against apsim on loopback: what it lists and prints, that each
// setting reaches the device, and its exit status.
#include "apsetuprunner.h"
#include "apsimprocess.h"
#include "netfixture.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

// The one simulated device, given to apsim as its --device description. Run's default password
// "alpha" and the discovery expectations below rely on its fields.
const QString kAlpha = QStringLiteral(
    "name=Alpha,mac=02:00:00:00:00:0A,ip=127.0.0.2,mask=255.0.0.0,password=alpha,ssid=Alpha-WLAN");

// Every wait shortened; the device answers at once on loopback.
const QStringList kCommon = {QStringLiteral("--interface"), QStringLiteral("lo"),
                             QStringLiteral("--timeout"), QStringLiteral("300")};

class Apsetup : public NetTest {
protected:
    // NetTest skips these tests unless the program runs as root in the lo topology.
    Apsetup() : NetTest("lo") {}

    CApsimProcess *StartSim(const QStringList &args = {})
    {
        // No namespace, since on lo apsim runs beside apsetup. Assigning m_sim destroys, and so
        // stops, any earlier simulator.
        m_sim = std::make_unique<CApsimProcess>(QStringLiteral("lo"));
        // The extra args follow the Alpha device and --wps-step 5, so the cases can add apsim
        // options.
        m_sim->AddArguments(QStringList{QStringLiteral("--device"), kAlpha,
                                        QStringLiteral("--wps-step"), QStringLiteral("5")} +
                            args);
        if (!m_sim->Start()) {
            ADD_FAILURE() << m_sim->ErrorString().toStdString();
            return nullptr;
        }
        return m_sim.get();
    }

    // With the device's password unless `args` name another.
    static ApsetupResult Run(const QStringList &args)
    {
        // Always passes --json, so each result's Json holds the parsed output.
        QStringList all = kCommon + QStringList{QStringLiteral("--json")};
        // Only an exact "--password" element counts; wrong_password relies on this to send "nope".
        if (!args.contains(QStringLiteral("--password")))
            all << QStringLiteral("--password") << QStringLiteral("alpha");
        return RunApsetup(all + args);
    }

    static QJsonObject Config()
    {
        const ApsetupResult r = Run({QStringLiteral("config")});
        // This check does not stop the test, so a failed config still returns, with an empty
        // object.
        EXPECT_EQ(r.ExitCode, 0) << r.Err.toStdString();
        return r.Json.object();
    }

    std::unique_ptr<CApsimProcess> m_sim;
};

TEST_F(Apsetup, DiscoverListsTheDevice)
{
    ASSERT_NE(StartSim(), nullptr);
    // Discovery runs without --password.
    const ApsetupResult r =
        RunApsetup(kCommon + QStringList{QStringLiteral("--json"), QStringLiteral("discover")});
    ASSERT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    ASSERT_TRUE(r.Json.isArray()) << r.Out.toStdString();
    const QJsonArray list = r.Json.array();
    ASSERT_EQ(list.size(), 1);
    const QJsonObject d = list[0].toObject();
    EXPECT_EQ(d[QStringLiteral("name")].toString(), QStringLiteral("Alpha"));
    EXPECT_EQ(d[QStringLiteral("mac")].toString(), QStringLiteral("02:00:00:00:00:0A"));
    EXPECT_EQ(d[QStringLiteral("device_ip")].toString(), QStringLiteral("127.0.0.2"));
    EXPECT_EQ(d[QStringLiteral("local_ip")].toString(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(d[QStringLiteral("local_mask")].toString(), QStringLiteral("255.0.0.0"));
}

// The debug log where the user names it, by option or by environment (no
// apsetup.Log beside the program in a build folder), and the version.
TEST_F(Apsetup, LogNamedByOptionOrEnvironment)
{
    ASSERT_NE(StartSim(), nullptr);
    QTemporaryDir dir;
    const QString byOption = dir.filePath(QStringLiteral("option.log"));
    const QString byVariable = dir.filePath(QStringLiteral("variable.log"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Only the second run gets this environment; the first names its log with --log.
    env.insert(QStringLiteral("APSETUP_LOG"), byVariable);
    EXPECT_EQ(RunApsetup(kCommon +
                         QStringList{QStringLiteral("--log"), byOption, QStringLiteral("discover")})
                  .ExitCode,
              0);
    EXPECT_EQ(RunApsetup(kCommon + QStringList{QStringLiteral("discover")}, 60000, env).ExitCode,
              0);
    for (const QString &path : {byOption, byVariable}) {
        QFile log(path);
        ASSERT_TRUE(log.open(QIODevice::ReadOnly)) << path.toStdString();
        const QByteArray text = log.readAll();
        // Each log must begin with CR LF and "(", and hold the start marker and the discovery
        // entry, with CR LF line ends.
        EXPECT_TRUE(text.startsWith("\r\n(")) << path.toStdString();
        EXPECT_TRUE(text.contains(") == START LOG ==\r\n"));
        EXPECT_TRUE(text.contains(") TFormUDP::SendDiscover()\r\n"));
    }
    const ApsetupResult version = RunApsetup({QStringLiteral("--version")});
    EXPECT_EQ(version.ExitCode, 0);
    // The whole output must be one line: "apsetup", then three dotted numbers, then a newline.
    EXPECT_TRUE(QString::fromLatin1(version.Out)
                    .contains(QRegularExpression(QStringLiteral("^apsetup \\d+\\.\\d+\\.\\d+\n$"))))
        << version.Out.toStdString();
}

// What apsetup prints is what the device holds: compared with its state.
TEST_F(Apsetup, ConfigPrintsTheDevicesConfiguration)
{
    CApsimProcess *sim = StartSim();
    ASSERT_NE(sim, nullptr);
    const QJsonObject config = Config();
    const QJsonObject device = sim->DeviceState(QStringLiteral("Alpha"));
    EXPECT_EQ(config[QStringLiteral("device_mode")], device[QStringLiteral("device_mode")]);
    EXPECT_EQ(config[QStringLiteral("ip")].toObject(), device[QStringLiteral("ip")].toObject());
    const QJsonObject printed = config[QStringLiteral("wireless")].toObject();
    const QJsonObject held = device[QStringLiteral("wireless")].toObject();
    // Only the keys config prints are compared, so the device's state may hold more; this
    // assertion keeps the loop from passing on an empty object.
    ASSERT_FALSE(printed.isEmpty());
    for (auto it = printed.begin(); it != printed.end(); ++it)
        EXPECT_EQ(it.value(), held[it.key()]) << it.key().toStdString();
}

struct Setting {
    QStringList args;
    const char *section; // in config's JSON; empty: top level
    const char *key;
    QJsonValue expected;
};

// Each setting command changes what the next config prints.
TEST_F(Apsetup, EachSettingChangesTheNextConfig)
{
    ASSERT_NE(StartSim(), nullptr);
    const auto s = [](const char *text) { return QString::fromLatin1(text); };
    // Rows run in order against one device, so each starts from the state the previous row left.
    // The numbers are the values config prints for those settings.
    const Setting rows[] = {
        {{s("set-ip"), s("static"), s("192.168.1.20"), s("255.255.255.0"), s("192.168.1.1")},
         "ip",
         "address",
         s("192.168.1.20")},
        {{s("set-ip"), s("dhcp")}, "ip", "mode", s("dhcp")},
        {{s("set-wireless"), s("--ssid"), s("Cafe"), s("--security"), s("wpa-psk"),
          s("--passphrase"), s("coffee-beans"), s("--wpa-mode"), s("wpa2")},
         "wireless",
         "wpa_mode",
         1},
        {{s("set-wireless"), s("--ssid"), s("Old-Net"), s("--security"), s("wep"), s("--wep-key"),
          s("12345"), s("--auth"), s("shared")},
         "wireless",
         "auth",
         1},
        {{s("set-mode"), s("client")}, "", "device_mode", 2},
        {{s("set-wireless"), s("--ssid"), s("Uplink"), s("--client")},
         "wireless",
         "ssid",
         s("Uplink")},
        {{s("set-mode"), s("ap")}, "", "device_mode", 1},
    };
    for (const Setting &row : rows) {
        // Failures name the row's command line.
        SCOPED_TRACE(row.args.join(QLatin1Char(' ')).toStdString());
        const ApsetupResult r = Run(row.args);
        EXPECT_EQ(r.ExitCode, 0) << r.Err.toStdString();
        // A setting command reports its outcome as "result" in its JSON, and 1 is expected for
        // each row.
        EXPECT_EQ(r.Json.object()[QStringLiteral("result")].toInt(), 1);
        const QJsonObject config = Config();
        // An empty section string selects the top-level object, as for device_mode.
        const QJsonObject section =
            *row.section ? config[QString::fromLatin1(row.section)].toObject() : config;
        EXPECT_EQ(section[QString::fromLatin1(row.key)], row.expected);
    }
    // The AP profile kept the last access-point setting through client mode.
    EXPECT_EQ(Config()[QStringLiteral("wireless")][QStringLiteral("ssid")].toString(),
              QStringLiteral("Old-Net"));
}

TEST_F(Apsetup, SurveyClientPinAndWps)
{
    ASSERT_NE(StartSim(), nullptr);
    const ApsetupResult survey = Run({QStringLiteral("survey")});
    ASSERT_EQ(survey.ExitCode, 0) << survey.Err.toStdString();
    const QJsonArray all = survey.Json.array();
    // Expects at least eight networks, one with a 32-character SSID, the longest 802.11 allows.
    EXPECT_GE(all.size(), 8);
    EXPECT_TRUE(std::any_of(all.begin(), all.end(), [](const QJsonValue &v) {
        return v[QStringLiteral("ssid")].toString().size() == 32;
    }));
    const ApsetupResult wps = Run({QStringLiteral("survey"), QStringLiteral("--wps-only")});
    const QJsonArray offering = wps.Json.array();
    // The --wps-only list must have as many entries as the full survey marks with "wps": true.
    EXPECT_EQ(offering.size(), std::count_if(all.begin(), all.end(), [](const QJsonValue &v) {
                  return v[QStringLiteral("wps")].toBool();
              }));

    const ApsetupResult pin = Run({QStringLiteral("client-pin")});
    EXPECT_EQ(pin.ExitCode, 0);
    // Compared with a fixed expected PIN.
    EXPECT_EQ(pin.Json.object()[QStringLiteral("pin")].toString(), QStringLiteral("35167498"));

    const ApsetupResult pbc = Run({QStringLiteral("wps"), QStringLiteral("pbc")});
    EXPECT_EQ(pbc.ExitCode, 0) << pbc.Err.toStdString();
    EXPECT_EQ(pbc.Json.object()[QStringLiteral("result")].toInt(), 1);
    // Checked on the device, not only in apsetup's reply: apsim's state must show WPS as
    // configured.
    EXPECT_EQ(
        m_sim->DeviceState(QStringLiteral("Alpha"))[QStringLiteral("wps")][QStringLiteral("state")]
            .toString(),
        QStringLiteral("configured"));
}

// No adapter can be used: the message says which adapter and why (an
// adapter up without an IPv4 address is a cable without DHCP; a name that
// is not up is a typo or an unplugged adapter).
TEST_F(Apsetup, NoUsableAdapterIsExplained)
{
    // A veth pair with both ends up but no IPv4 address; eth9 is expected not to exist.
    ASSERT_EQ(std::system("ip link add bare0 type veth peer name bare1 && ip link set bare1 up && "
                          "ip link set bare0 up"),
              0);
    // Two --interface options, and the message must explain each adapter in the order given.
    const ApsetupResult r = RunApsetup({QStringLiteral("--interface"), QStringLiteral("bare0"),
                                        QStringLiteral("--interface"), QStringLiteral("eth9"),
                                        QStringLiteral("discover")});
    // Removed before the checks, so the pair is gone even when they fail; deleting one veth end
    // removes its peer.
    EXPECT_EQ(std::system("ip link del bare0"), 0);
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_EQ(r.Err.trimmed().toStdString(), "Unable to initialize adapter interface. bare0 has no "
                                             "IPv4 address; eth9 is not up.");
}

// One exit-status case; its name becomes the test's name.
struct ExitCase {
    const char *name;
    QStringList simArgs;
    QStringList args;
    int status;
    const char *message = nullptr; // the start of standard error, when given
};

class ApsetupExit : public Apsetup, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(ApsetupExit, Status)
{
    const ExitCase &c = GetParam();
    ASSERT_NE(StartSim(c.simArgs), nullptr);
    const ApsetupResult r = Run(c.args);
    // A run that timed out would report -1, so finishing is asserted first.
    ASSERT_TRUE(r.Finished);
    EXPECT_EQ(r.ExitCode, c.status) << r.Out.toStdString() << r.Err.toStdString();
    // Any failing status must come with an explanation on standard error.
    if (c.status != 0) {
        EXPECT_FALSE(r.Err.trimmed().isEmpty());
    }
    // startsWith checks only a prefix, so longer messages still pass.
    if (c.message != nullptr) {
        EXPECT_TRUE(r.Err.startsWith(c.message)) << r.Err.toStdString();
    }
}

// Short Latin-1 QString maker for the table below.
const auto L = [](const char *text) { return QString::fromLatin1(text); };

// Status 1 applies in the five cases where the exchange with apsim fails (refused through
// wrong_password), and 2 in those apsetup rejects as written. simArgs go to apsim after the Alpha
// device. Each name becomes the test name, which gtest limits to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ApsetupExit,
    ::testing::Values(
        ExitCase{"refused", {L("--refuse"), L("set-mode")}, {L("set-mode"), L("client")}, 1},
        ExitCase{"no_answer", {L("--silent"), L("discover")}, {L("config")}, 1},
        ExitCase{"setting_unanswered", {L("--silent"), L("set-ip")}, {L("set-ip"), L("dhcp")}, 1},
        ExitCase{"wps_failed", {L("--wps-result"), L("fail")}, {L("wps"), L("pbc")}, 1},
        ExitCase{"wrong_password", {}, {L("--password"), L("nope"), L("config")}, 1},
        ExitCase{"unknown_command", {}, {L("reboot")}, 2},
        ExitCase{"log_not_writable",
                 {},
                 {L("--log"), L("/no-such-folder/apsetup.log"), L("config")},
                 2,
                 "apsetup: cannot write the log /no-such-folder/apsetup.log"},
        ExitCase{"too_few_arguments", {}, {L("set-ip"), L("static"), L("10.0.0.1")}, 2},
        ExitCase{
            "loopback_address", {}, {L("set-ip"), L("static"), L("127.0.0.5"), L("255.0.0.0")}, 2},
        // address faults come before a malformed mask or gateway, as on the page
        ExitCase{"address_before_gateway",
                 {},
                 {L("set-ip"), L("static"), L("127.0.0.1"), L("255.0.0.0"), L("x.y")},
                 2,
                 "The IP Address entered is invalid."},
        ExitCase{"malformed_mask",
                 {},
                 {L("set-ip"), L("static"), L("10.0.0.5"), L("255.x"), L("10.0.0.1")},
                 2,
                 "The Subnet Mask entered is invalid."},
        ExitCase{"malformed_gateway",
                 {},
                 {L("set-ip"), L("static"), L("10.0.0.5"), L("255.0.0.0"), L("x.y")},
                 2,
                 "The Default Gateway entered is invalid."},
        ExitCase{"short_passphrase",
                 {},
                 {L("set-wireless"), L("--ssid"), L("X"), L("--security"), L("wpa-psk"),
                  L("--passphrase"), L("short")},
                 2}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
