/*
 * Turns apsetup's command line into an Options record and rejects bad usage before any device is
 * contacted. ParseOptions runs Qt's parser over every named option and returns early for --help
 * and --version. It then checks repeated values, the device address, the log name, the timeout and
 * the password length. CheckShape and CheckArguments vet the command and its positional arguments,
 * and CheckWireless vets the set-wireless options last. Each check stops at the first failure and
 * leaves one message in `error`, while UsageText and HelpText build the texts main prints.
 */
#include "options.h"

#include "protocol/validate.h"

#include <QCommandLineParser>

namespace {

// The short usage. HelpText cuts off its last line, so the text must end with exactly that line
// and its newline.
const char kUsage[] = R"(Usage: apsetup [OPTIONS] COMMAND [ARGUMENTS]
Commands:
  discover
  config
  set-ip dhcp | set-ip static IP MASK [GATEWAY]
  set-mode ap|client
  set-wireless --ssid S [--wireless-mode N] [--security none|wep|wpa-psk]
               [--wep-length 64|128] [--wep-key K] [--auth open|shared|auto]
               [--wpa-mode wpa|wpa2|auto] [--passphrase P] [--client]
  wps pbc | wps pin PIN | wps station-pin SSID
  survey [--wps-only]
  client-pin
Try 'apsetup --help' for more.
)";

// Starts with a newline, so that when it is appended after the chopped usage, a blank line
// separates the two parts.
const char kHelp[] = R"(
Finds the wireless access point on the LAN by UDP broadcast on every network
adapter, logs in with the administrator password and reads or changes its
settings, exactly as the setup wizard does.

Global options:
  --interface NAME   use only this network interface (repeatable; the same
                     restriction as APSETUP_INTERFACES=NAME,NAME). Loopback is
                     used only when named.
  --password TEXT    administrator password (at most 16 characters); default:
                     the environment variable APSETUP_PASSWORD, else empty
  --device MAC       the device to use (XX:XX:XX:XX:XX:XX); required when more
                     than one device answers
  --timeout MS       replaces every wait for the device (discovery 4000, login
                     5000, reading the configuration 15000, settings 28000 and
                     32000, WPS 10000, survey 7000, the client's PIN 3000) and
                     the pauses after a change (3000; WPS 10000 and 25000);
                     the limits of 180 s for WPS pairing and 300 s for one
                     exchange stay
  --json             print JSON instead of tables
  --log FILE         write the debug log to FILE (created when missing)
  --version          print the version and exit
  -h, --help         this text

Commands (every one but discover first discovers for 4 s, picks the device,
logs in and reads its configuration):
  discover           list the devices that answer: name, MAC address, device
                     address, and the local adapter address and mask
  config             print the device's configuration
  set-ip dhcp        let the device obtain its address by DHCP
  set-ip static IP MASK [GATEWAY]
                     give the device a static address; the address must not
                     be a broadcast, loopback or multicast address nor the PC's
                     own; a last octet of 255 becomes 254
  set-mode ap|client operate as access point or as AP client
  set-wireless       write the wireless profile; the options:
      --ssid S               network name (1 to 32 bytes), required
      --wireless-mode N      9 b/g/n mixed (default), 0 b/g mixed, 6 n only
      --security MODE        none (default), wep or wpa-psk
      --wep-length 64|128    WEP key length (default: the device's)
      --wep-key K            5 or 13 characters, or 10 or 26 hex digits
      --auth open|shared|auto  WEP authentication (auto: access point only;
                             default: the device's, open for the AP client)
      --wpa-mode wpa|wpa2|auto WPA mode, cipher TKIP, AES or both (default:
                             the device's, auto for the AP client)
      --passphrase P         8 to 63 characters, or 64 hex digits
      --client               send it as the AP client's profile (also the
                             default when the device is in AP-client mode)
  wps pbc            start push-button pairing and follow it to its end
  wps pin PIN        pair the client whose 8-digit PIN is given (access-point
                     mode)
  wps station-pin SSID
                     AP-client mode: join the access point SSID by PIN; the
                     device's own PIN, to be entered at that access point, is
                     printed first
  survey [--wps-only]  list the networks the device can hear
  client-pin         print the AP client's own WPS PIN

Exit status: 0 success, 1 the device refused or did not answer (or no
adapter could be used), 2 bad usage or invalid input.

apsetup writes its debug log to apsetup.Log beside the program when that file
exists, otherwise to the file named by --log or by APSETUP_LOG. Messages come
from apsetup.ini beside the program when present.
)";

// The counts allowed for a command's positional arguments, not counting the command word itself.
struct CommandShape {
    const char *name;
    int minArgs, maxArgs;
};

// Only a first screen of the arguments. For example, set-ip allows 1 to 4 here, and CheckArguments
// then narrows that to dhcp alone or static with two or three values.
constexpr CommandShape kCommands[] = {
    {"discover", 0, 0},     {"config", 0, 0}, {"set-ip", 1, 4}, {"set-mode", 1, 1},
    {"set-wireless", 0, 0}, {"wps", 1, 2},    {"survey", 0, 0}, {"client-pin", 0, 0},
};

// Finds the command by exact name. A name matching no entry is reported as unknown, and an empty
// one as no command at all.
bool CheckShape(const Options &o, QString &error)
{
    for (const CommandShape &c : kCommands) {
        if (o.command != QLatin1String(c.name))
            continue;
        // Example: wps with three arguments exceeds maxArgs 2 and fails here, before
        // CheckArguments runs.
        if (o.args.size() < c.minArgs || o.args.size() > c.maxArgs) {
            error = QStringLiteral("wrong number of arguments for %1").arg(o.command);
            return false;
        }
        return true;
    }
    error = o.command.isEmpty() ? QStringLiteral("no command given")
                                : QStringLiteral("unknown command %1").arg(o.command);
    return false;
}

// Runs only after CheckShape, so the count is already within the command's range. Commands not
// named here accept any arguments in that range.
bool CheckArguments(const Options &o, QString &error)
{
    // value(0) gives an empty string when there are no arguments, and an empty string matches no
    // keyword below.
    const QString first = o.args.value(0);
    const qsizetype n = o.args.size();
    bool ok = true;
    // Example: set-ip static IP MASK gives n == 3 and passes, while set-ip static alone has n == 1
    // and fails; wps pin needs exactly the PIN after it.
    if (o.command == QLatin1String("set-ip"))
        ok = (first == QLatin1String("dhcp") && n == 1) ||
             (first == QLatin1String("static") && (n == 3 || n == 4));
    else if (o.command == QLatin1String("set-mode"))
        ok = first == QLatin1String("ap") || first == QLatin1String("client");
    else if (o.command == QLatin1String("wps"))
        ok = (first == QLatin1String("pbc") && n == 1) ||
             ((first == QLatin1String("pin") || first == QLatin1String("station-pin")) && n == 2);
    if (!ok)
        error = QStringLiteral("bad arguments for %1").arg(o.command);
    return ok;
}

// An exact, case-sensitive comparison against each allowed name.
bool OneOf(const QString &value, std::initializer_list<const char *> allowed)
{
    for (const char *a : allowed)
        if (value == QLatin1String(a))
            return true;
    return false;
}

// A chain of else-ifs, so only the first problem found is reported. The result is whether `error`
// is still empty, which relies on the caller passing it in empty. An unreadable --wireless-mode
// arrives as -2 and fails the mode test like any other value outside 9, 0 and 6.
bool CheckWireless(const Options &o, QString &error)
{
    // An empty --security counts as none in the cross-checks below. For example, --wep-key without
    // --security fails with the message that WEP options need --security wep.
    if (!o.ssidGiven)
        error = QStringLiteral("set-wireless needs --ssid");
    else if (o.wirelessMode != -1 && o.wirelessMode != 9 && o.wirelessMode != 0 &&
             o.wirelessMode != 6)
        error = QStringLiteral("--wireless-mode must be 9, 0 or 6");
    else if (!o.security.isEmpty() && !OneOf(o.security, {"none", "wep", "wpa-psk"}))
        error = QStringLiteral("--security must be none, wep or wpa-psk");
    else if (!o.wepLength.isEmpty() && !OneOf(o.wepLength, {"64", "128"}))
        error = QStringLiteral("--wep-length must be 64 or 128");
    else if (!o.auth.isEmpty() && !OneOf(o.auth, {"open", "shared", "auto"}))
        error = QStringLiteral("--auth must be open, shared or auto");
    else if (!o.wpaMode.isEmpty() && !OneOf(o.wpaMode, {"wpa", "wpa2", "auto"}))
        error = QStringLiteral("--wpa-mode must be wpa, wpa2 or auto");
    else if (o.security == QLatin1String("wep") && !o.wepKeyGiven)
        error = QStringLiteral("--security wep needs --wep-key");
    else if (o.security == QLatin1String("wpa-psk") && !o.passphraseGiven)
        error = QStringLiteral("--security wpa-psk needs --passphrase");
    else if (o.security != QLatin1String("wep") &&
             (o.wepKeyGiven || !o.wepLength.isEmpty() || !o.auth.isEmpty()))
        error = QStringLiteral("--wep-key, --wep-length and --auth need --security wep");
    else if (o.security != QLatin1String("wpa-psk") && (o.passphraseGiven || !o.wpaMode.isEmpty()))
        error = QStringLiteral("--passphrase and --wpa-mode need --security wpa-psk");
    return error.isEmpty();
}

} // namespace

QString UsageText()
{
    return QString::fromLatin1(kUsage);
}

QString HelpText()
{
    QString text = UsageText();
    // Removes the usage's closing pointer to --help by its exact length, so --help does not point
    // to itself.
    text.chop(QStringLiteral("Try 'apsetup --help' for more.\n").size());
    return text + QString::fromLatin1(kHelp);
}

bool ParseOptions(const QStringList &arguments, Options &o, bool &help, QString &error)
{
    QCommandLineParser p;
    // Options that follow the command or its arguments are still parsed as options, so `apsetup
    // config --json` works.
    p.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
    const QStringList valued = {"interface", "password",      "device",    "timeout",    "log",
                                "ssid",      "wireless-mode", "security",  "wep-length", "wep-key",
                                "auth",      "wpa-mode",      "passphrase"};
    // Each of these takes one value; the flags below take none.
    for (const QString &name : valued)
        p.addOption(QCommandLineOption(name, QString(), QStringLiteral("value")));
    for (const char *flag : {"json", "client", "wps-only", "version"})
        p.addOption(QCommandLineOption(QString::fromLatin1(flag)));
    p.addOption(QCommandLineOption(QStringList{QStringLiteral("h"), QStringLiteral("help")}));

    help = false;
    // Qt's parser treats the first element as the program name, so one is prepended. Unknown
    // options and missing values come back as its errorText.
    if (!p.parse(QStringList{QStringLiteral("apsetup")} + arguments)) {
        error = p.errorText();
        return false;
    }
    // --help wins over everything else and skips all the other checks.
    if (p.isSet(QStringLiteral("help"))) {
        help = true;
        return true;
    }
    o.version = p.isSet(QStringLiteral("version"));
    // --version likewise returns before the command is checked, so `apsetup --version` needs no
    // command.
    if (o.version)
        return true;
    // Apart from --interface, which collects every occurrence, an option carrying more than one
    // value is rejected.
    for (const QString &name : valued + QStringList{"json", "client", "wps-only"}) {
        if (name != QLatin1String("interface") && p.values(name).size() > 1) {
            error = QStringLiteral("--%1 given more than once").arg(name);
            return false;
        }
    }
    const QStringList positional = p.positionalArguments();
    o.command = positional.value(0);
    o.args = positional.mid(1);
    // --interface keeps all its values in order; CSession applies them as the adapter restriction
    // when the list is not empty.
    o.interfaces = p.values(QStringLiteral("interface"));
    // An explicit --password, even an empty one, overrides APSETUP_PASSWORD.
    o.password = p.isSet(QStringLiteral("password")) ? p.value(QStringLiteral("password"))
                                                     : qEnvironmentVariable("APSETUP_PASSWORD");
    o.device = p.value(QStringLiteral("device"));
    // The parsed bytes are discarded here and only the text is kept; CSession::Connect parses it
    // again to pick the device.
    uint8_t mac[6];
    if (p.isSet(QStringLiteral("device")) && !ParseMACAddress(o.device, mac)) {
        error = QStringLiteral("--device needs a hardware address XX:XX:XX:XX:XX:XX");
        return false;
    }
    o.json = p.isSet(QStringLiteral("json"));
    o.logFile = p.value(QStringLiteral("log"));
    // --log with an empty value is refused, while leaving the option out leaves logFile empty and
    // no log file is opened.
    if (p.isSet(QStringLiteral("log")) && o.logFile.isEmpty()) {
        error = QStringLiteral("--log needs a file name");
        return false;
    }
    // Zero stays the default, meaning no override. For example, --timeout 0 and --timeout abc both
    // fail here.
    if (p.isSet(QStringLiteral("timeout"))) {
        bool ok = false;
        o.timeout = p.value(QStringLiteral("timeout")).toInt(&ok);
        if (!ok || o.timeout <= 0) {
            error = QStringLiteral("--timeout needs a positive number of milliseconds");
            return false;
        }
    }
    // Counted in QString characters. The check comes before the command checks, so a too-long
    // password fails even when the command is also bad.
    if (o.password.size() > 16) {
        error = QStringLiteral("the password has at most 16 characters");
        return false;
    }
    // The shape check must come first, because CheckArguments assumes the count is already in
    // range.
    if (!CheckShape(o, error) || !CheckArguments(o, error))
        return false;

    // The wireless options are only collected for set-wireless. Giving one with any other command
    // is an error rather than being ignored.
    const bool wireless = o.command == QLatin1String("set-wireless");
    for (const char *name : {"ssid", "wireless-mode", "security", "wep-length", "wep-key", "auth",
                             "wpa-mode", "passphrase", "client"}) {
        if (!wireless && p.isSet(QString::fromLatin1(name))) {
            error = QStringLiteral("--%1 belongs to set-wireless").arg(QLatin1String(name));
            return false;
        }
    }
    if (o.command != QLatin1String("survey") && p.isSet(QStringLiteral("wps-only"))) {
        error = QStringLiteral("--wps-only belongs to survey");
        return false;
    }
    o.wpsOnly = p.isSet(QStringLiteral("wps-only"));
    // Every other command returns here with the set-wireless fields left at their defaults.
    if (!wireless)
        return true;

    // Whether --ssid was given is kept apart from its text; CheckWireless tests only the flag.
    o.ssidGiven = p.isSet(QStringLiteral("ssid"));
    o.ssid = p.value(QStringLiteral("ssid"));
    if (p.isSet(QStringLiteral("wireless-mode"))) {
        bool ok = false;
        // A value that is not an integer becomes -2, so that CheckWireless rejects it, while -1
        // keeps meaning not given.
        o.wirelessMode = p.value(QStringLiteral("wireless-mode")).toInt(&ok);
        if (!ok)
            o.wirelessMode = -2;
    }
    o.security = p.value(QStringLiteral("security"));
    o.wepLength = p.value(QStringLiteral("wep-length"));
    // The Given flags let an empty --wep-key or --passphrase still count as given in
    // CheckWireless.
    o.wepKeyGiven = p.isSet(QStringLiteral("wep-key"));
    o.wepKey = p.value(QStringLiteral("wep-key"));
    o.auth = p.value(QStringLiteral("auth"));
    o.wpaMode = p.value(QStringLiteral("wpa-mode"));
    o.passphraseGiven = p.isSet(QStringLiteral("passphrase"));
    o.passphrase = p.value(QStringLiteral("passphrase"));
    o.client = p.isSet(QStringLiteral("client"));
    return CheckWireless(o, error);
}
