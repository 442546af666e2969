/*
 * Turns apsim's arguments into SimOptions: the device list, the fault-injection Behaviour and the
 * file paths. Devices are gathered in a fixed order: --demo first, then the --config file, then
 * each --device text. Each one starts from SetDefaults for its position in the list before
 * ApplyKey applies its keys. Behaviour options are parsed only after all devices exist, so they
 * override what the demo preset set. CheckDevices runs last and rejects an empty list or clashing
 * names and hardware addresses.
 */
#include "simoptions.h"

#include "core/utility.h"
#include "netutil.h"
#include "protocol/packet.h"
#include "protocol/validate.h"
#include "survey.h"

#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>

// Names accepted by --refuse, --silent, --delay-for and --drop-login, and printed in the help text
// after kDescription. ParseCommandList and the --delay-for check reject any name outside this
// list.
const QStringList kCommandNames = {
    QStringLiteral("discover"),          QStringLiteral("login"),       QStringLiteral("logout"),
    QStringLiteral("get-config"),        QStringLiteral("get-mode"),    QStringLiteral("set-ip"),
    QStringLiteral("set-wireless"),      QStringLiteral("set-station"), QStringLiteral("set-mode"),
    QStringLiteral("wps-pbc"),           QStringLiteral("wps-pin"),     QStringLiteral("survey"),
    QStringLiteral("station-get-config")};

namespace {

// The help text stops mid-section because ParseArguments appends the command names and then
// kControlHelp right after it.
const char kDescription[] =
    R"(Simulated wireless access point: answers the setup wizard's UDP protocol
(discovery, login, configuration, WPS, site survey) for one or more devices.

Run it only on loopback or inside a network namespace: it binds to the
interface given with --interface (for example lo) and nothing else.

Device description (--device, repeatable), comma-separated key=value:
  name=TEXT         device name in discovery replies      (Wireless-AP-N)
  mac=XX:..:XX      hardware address                      (02:53:49:4D:00:N)
  ip=A.B.C.D        device address (replies come from it) (127.0.0.N+1 on lo,
                                                           else 192.168.1.N)
  mask=, gateway=   subnet mask, default gateway          (255.0.0.0 on lo, else
                                                           255.255.255.0; none)
  dhcp=yes|no       IP mode reported                      (no)
  password=TEXT     administrator password; empty: the built-in key ()
  mode=ap|client    device mode                           (ap)
  port=N            port named in the login reply         (5440+N-1)
                    (0: the client stays on 5432)
  ssid=TEXT         access-point SSID                     (the name)
  channel=N         standard channel                      (6)
  channels=LIST     offered channels: "1-11" or "1:6:11"  (1-11)
  security=none|wep|wpa-psk, wep-key=KEY, passphrase=TEXT (none)
  wps-pin=NNNNNNNN  the access point's WPS PIN            (12345670)
  client-pin=TEXT   the AP client's own PIN               (35167498)
  survey=FILE       site-survey file (see --survey)
Write "\," for a comma inside a value.

Command names (for --refuse, --silent, --delay-for, --drop-login):
  )";

// Follows the list of command names in the help text, hence the leading blank lines.
const char kControlHelp[] = R"(

Control lines on standard input (each answered "ok" or "error: ..."):
  event-timeout [NAME]     send the connect-timeout event and drop the login
  event-wps CODE [NAME]    send one WPS status event
  drop-login [NAME]        forget the login without telling anyone
  quit                     stop
Without NAME every device acts.

Output: "ready" on standard output once every socket is bound; --state-file
holds the devices' configuration as JSON (rewritten atomically after every
change); --request-log gets one JSON line per request a device considered.)";

// Splits a device description at unescaped commas. A backslash makes the next character literal
// whatever it is, so "name=A\,B,ssid=X" gives "name=A,B" and "ssid=X", and "\\" gives one
// backslash. A backslash at the very end has nothing to escape and is kept as is. The last part is
// always appended, so an empty text or a trailing comma yields an empty part, which
// ParseDeviceText skips.
QStringList SplitDeviceText(const QString &desc)
{
    QStringList parts;
    QString cur;
    for (int i = 0; i < desc.size(); ++i) {
        if (desc[i] == QLatin1Char('\\') && i + 1 < desc.size()) {
            cur += desc[++i];
        } else if (desc[i] == QLatin1Char(',')) {
            parts << cur;
            cur.clear();
        } else {
            cur += desc[i];
        }
    }
    parts << cur;
    return parts;
}

// Accepts two forms: text with exactly one '-' is an inclusive range, anything else is a list
// split on colons or spaces. "1-11" gives the eleven bytes 1 to 11, and "1:6:11" gives 1, 6 and
// 11. Every channel must lie in 1..255 and the result must not be empty. "-5" splits into an empty
// part and "5", so the empty first number fails. "1-2-3" has three parts, goes to the list form
// and fails as a number. Duplicates and order are kept as given.
bool ParseChannels(const QString &text, QByteArray &out)
{
    // Cleared first; when the list form fails part-way, `out` holds the channels read so far.
    out.clear();
    const QStringList range = text.split(QLatin1Char('-'));
    bool ok1 = false, ok2 = false;
    if (range.size() == 2) {
        const int a = range[0].toInt(&ok1), b = range[1].toInt(&ok2);
        if (!ok1 || !ok2 || a < 1 || b > 255 || a > b)
            return false;
        // a and b were checked above to lie in 1..255 with a <= b, so each char(c) holds one
        // channel number.
        for (int c = a; c <= b; ++c)
            out.append(char(c));
        return true;
    }
    for (const QString &item :
         text.split(QRegularExpression(QStringLiteral("[: ]+")), Qt::SkipEmptyParts)) {
        const int c = item.toInt(&ok1);
        if (!ok1 || c < 1 || c > 255)
            return false;
        out.append(char(c));
    }
    return !out.isEmpty();
}

// Fills every default that depends on the device's zero-based position: index 0 is "Wireless-AP-1"
// on port 5440, and index 2 is "Wireless-AP-3" on port 5442. Fields not set here keep whatever
// DeviceConfig starts with, so callers pass a freshly constructed config.
void SetDefaults(DeviceConfig &d, int index, const DeviceDefaults &defaults)
{
    const QString &iface = defaults.iface;
    d.name = QStringLiteral("Wireless-AP-%1").arg(index + 1);
    // The last byte is index + 1 cast to uint8_t, so it wraps after 255 devices. CheckDevices then
    // reports two devices with one address unless mac= is given.
    const uint8_t mac[6] = {0x02, 0x53, 0x49, 0x4D, 0x00, uint8_t(index + 1)};
    std::copy(mac, mac + 6, d.mac);
    if (iface == QLatin1String("lo")) {
        d.ip = 0x7F000002u + uint32_t(index);
        d.mask = 0xFF000000u;
    } else {
        d.ip = 0xC0A80101u + uint32_t(index);
    }
    d.port = uint16_t(5440 + index);
    // The SSID follows the default name; an ssid= key replaces it.
    d.ap.ssid = Utf8Prefix(d.name, 32);
    ParseChannels(QStringLiteral("1-11"), d.channels);
    d.survey = defaults.survey;
}

// Stores the message and returns false, so a check and its error fit in one return statement.
bool Fail(QString &error, const QString &text)
{
    error = text;
    return false;
}

// Applies one key=value to `d`. Most branches store the field before judging `ok`, so on failure
// the config may already hold the bad value; callers discard it by stopping at the first false.
// Byte limits count UTF-8 bytes, so a name of 17 two-byte characters (34 bytes) is refused
// although it has only 17 characters.
bool ApplyKey(DeviceConfig &d, const QString &key, const QString &value, QString &error)
{
    const QByteArray bytes = value.toUtf8(); // texts go on the wire in UTF-8
    bool ok = true;
    if (key == QLatin1String("name")) {
        if (value.isEmpty() || bytes.size() > 33)
            return Fail(error, QStringLiteral("name must have 1 to 33 bytes"));
        d.name = value;
    } else if (key == QLatin1String("mac")) {
        ok = ParseMACAddress(value, d.mac);
    } else if (key == QLatin1String("ip") || key == QLatin1String("mask") ||
               key == QLatin1String("gateway")) {
        const auto a = ParseIPv4(value);
        // A mask is taken only when PrefixLength reports more than zero; ip and gateway need only
        // parse.
        ok = a.has_value() && (key != QLatin1String("mask") || PrefixLength(*a) > 0);
        // The conditional expression picks, by reference, which of the three fields receives the
        // parsed address.
        if (ok)
            (key == QLatin1String("ip")     ? d.ip
             : key == QLatin1String("mask") ? d.mask
                                            : d.gateway) = *a;
    } else if (key == QLatin1String("dhcp")) {
        // Accepts yes/no, 1/0 and true/false; only the first word of each pair turns DHCP on.
        ok = QStringList{"yes", "no", "1", "0", "true", "false"}.contains(value);
        d.dhcp = value == QLatin1String("yes") || value == QLatin1String("1") ||
                 value == QLatin1String("true");
    } else if (key == QLatin1String("password")) {
        d.password = bytes;
    } else if (key == QLatin1String("mode")) {
        ok = value == QLatin1String("ap") || value == QLatin1String("client");
        // Only "ap" and "client" pass, and "client" is stored as DEVICE_WBRIDGE.
        d.mode = value == QLatin1String("ap") ? DEVICE_AP : DEVICE_WBRIDGE;
    } else if (key == QLatin1String("port")) {
        const uint p = value.toUInt(&ok);
        // LOCAL_PORT is refused, and values above 65535 fail before the uint16_t cast could
        // truncate them.
        ok = ok && p <= 65535 && p != LOCAL_PORT; // 0: the client keeps its port
        d.port = uint16_t(p);
    } else if (key == QLatin1String("ssid")) {
        ok = !bytes.isEmpty() && bytes.size() <= 32;
        d.ap.ssid = bytes;
    } else if (key == QLatin1String("channel")) {
        const uint c = value.toUInt(&ok);
        // Any value from 0 to 255 passes; unlike the channels list, 0 is not refused here.
        ok = ok && c <= 255;
        d.stdChannel = uint8_t(c);
    } else if (key == QLatin1String("channels")) {
        ok = ParseChannels(value, d.channels);
    } else if (key == QLatin1String("security")) {
        // The position in this list is the stored security value: none 0, wep 1, wpa-psk 2.
        const int s = QStringList{"none", "wep", "wpa-psk"}.indexOf(value);
        ok = s >= 0;
        d.ap.security = s;
    } else if (key == QLatin1String("wep-key")) {
        d.ap.wepKey = bytes;
        // A negative length from WepKeyLength marks a key it does not accept.
        d.ap.wepKeyLen = WepKeyLength(bytes);
        ok = d.ap.wepKeyLen >= 0;
    } else if (key == QLatin1String("passphrase")) {
        ok = IsValidPassphrase(bytes);
        d.ap.passphrase = bytes;
    } else if (key == QLatin1String("wps-pin")) {
        d.wpsPin = value.toUInt(&ok);
        // The PIN must both parse as an unsigned number and have exactly eight characters, so
        // "1234567" fails.
        ok = ok && value.size() == 8;
    } else if (key == QLatin1String("client-pin")) {
        // The PIN must be 1 to 11 UTF-8 bytes long.
        ok = !bytes.isEmpty() && bytes.size() <= 11;
        d.clientPin = bytes;
    } else if (key == QLatin1String("survey")) {
        QString e;
        // LoadSurvey reports failure only through `e`, and that text is returned as is, without
        // the "bad value" wrapper.
        d.survey = LoadSurvey(value, e);
        if (!e.isEmpty())
            return Fail(error, e);
    } else {
        // Unknown keys are errors rather than ignored, so a misspelt key in --device or in the
        // config file stops the run.
        return Fail(error, QStringLiteral("unknown device key '%1'").arg(key));
    }
    if (!ok)
        return Fail(error, QStringLiteral("bad value for %1: '%2'").arg(key, value));
    return true;
}

// Reads {"devices": [...]} and appends one device per array entry. Each JSON value becomes text
// through toVariant().toString(), so 6 becomes "6" and true becomes "true", and the same ApplyKey
// rules hold as for --device. Numbering continues from the devices already collected: after
// --demo's three, the file's first device gets index 3, which is Wireless-AP-4 on port 5443. An
// entry that is not an object becomes an empty object, giving a device with defaults only.
bool LoadConfigFile(const QString &path, const DeviceDefaults &defaults, SimOptions &out,
                    QString &error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return Fail(error, QStringLiteral("cannot read %1: %2").arg(path, f.errorString()));
    QJsonParseError pe{};
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &pe);
    // Both a parse error and a document without a "devices" array end here.
    if (!doc.isObject() || !doc.object().value(QStringLiteral("devices")).isArray())
        return Fail(
            error,
            QStringLiteral("%1: expected {\"devices\": [...]} (%2)").arg(path, pe.errorString()));
    const QString folder = QFileInfo(path).absolutePath();
    for (const QJsonValue &v : doc.object().value(QStringLiteral("devices")).toArray()) {
        DeviceConfig d;
        SetDefaults(d, int(out.devices.size()), defaults);
        const QJsonObject o = v.toObject();
        for (auto it = o.begin(); it != o.end(); ++it) {
            QString value = it.value().toVariant().toString();
            // A relative survey path is resolved against the config file's folder, not the working
            // directory.
            if (it.key() == QLatin1String("survey") && QFileInfo(value).isRelative())
                value = folder + QLatin1Char('/') + value;
            // The error names the file and the current device's 1-based number, as in
            // "devices.json: device 2: bad value for channel: 'x'".
            if (!ApplyKey(d, it.key(), value, error))
                return Fail(error, QStringLiteral("%1: device %2: %3")
                                       .arg(path)
                                       .arg(out.devices.size() + 1)
                                       .arg(error));
        }
        out.devices.push_back(d);
    }
    return true;
}

// Three devices with different names, passwords and modes for the demo.
void AddDemoDevices(const DeviceDefaults &defaults, SimOptions &out)
{
    const QString texts[] = {
        QStringLiteral("name=Office-AP,mac=02:1A:2B:3C:4D:01,password=,ssid=Office-WLAN,"
                       "security=wpa-psk,passphrase=office-2024,channel=6"),
        QStringLiteral("name=Warehouse-Bridge,mac=02:1A:2B:3C:4D:02,password=admin,mode=client,"
                       "ssid=Warehouse-Link,channel=11"),
        QStringLiteral("name=Lobby-AP,mac=02:1A:2B:3C:4D:03,password=secret,dhcp=yes,"
                       "ssid=Lobby-Guest,channel=1"),
    };
    for (const QString &desc : texts) {
        DeviceConfig d;
        QString ignored;
        // The texts are fixed, so any parse error is ignored and the device is added as parsed.
        ParseDeviceText(desc, int(out.devices.size()), defaults, d, ignored);
        out.devices.push_back(d);
    }
    // These behaviour values are set before ApplyBehaviour runs, so --delay-for survey=MS and
    // --wps-step still override them.
    out.behaviour.delayFor.insert(QStringLiteral("survey"), 1500);
    out.behaviour.wpsStepMs = 600;
}

// Each value may itself be a comma list, so "--refuse login,logout" gives the same set as two
// --refuse options. Empty items are skipped and repeats collapse in the set. Names inserted before
// an unknown one stay in `out`.
bool ParseCommandList(const QStringList &values, QSet<QString> &out, QString &error)
{
    for (const QString &v : values)
        for (const QString &name : v.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            if (!kCommandNames.contains(name))
                return Fail(error, QStringLiteral("unknown command name '%1'").arg(name));
            out.insert(name);
        }
    return true;
}

// Rejects non-numbers and negatives; `out` is written even when false is returned.
bool ParseMs(const QString &text, int &out)
{
    bool ok = false;
    out = text.toInt(&ok);
    return ok && out >= 0;
}

// Copies the behaviour options into `b`. Options not given leave the existing values, including
// those AddDemoDevices set. Returns at the first bad option, with its message in `error`.
bool ApplyBehaviour(const QCommandLineParser &p, Behaviour &b, QString &error)
{
    if (p.isSet(QStringLiteral("reply"))) {
        const QString r = p.value(QStringLiteral("reply"));
        if (r != QLatin1String("unicast") && r != QLatin1String("broadcast"))
            return Fail(error, QStringLiteral("--reply takes unicast or broadcast"));
        b.reply = r == QLatin1String("unicast") ? ReplyStyle::Unicast : ReplyStyle::Broadcast;
    }
    // Each numeric option with its upper bound. "--loss 150" parses but exceeds 100, so it fails
    // with "--loss takes a number from 0 to 100". The target is written before the bound check,
    // but a failure stops the run anyway.
    struct {
        const char *name;
        int *target;
        int max;
    } numbers[] = {{"loss", &b.lossPercent, 100},
                   {"delay", &b.delayMs, 3600000},
                   {"duplicate", &b.duplicates, 100},
                   {"garbage", &b.garbage, 100},
                   {"idle-timeout", &b.idleTimeoutMs, 86400000},
                   {"wrong-password-delay", &b.wrongPasswordDelayMs, 3600000},
                   {"wps-step", &b.wpsStepMs, 3600000}};
    for (const auto &n : numbers) {
        const QString name = QString::fromLatin1(n.name);
        if (p.isSet(name) && (!ParseMs(p.value(name), *n.target) || *n.target > n.max))
            return Fail(error,
                        QStringLiteral("--%1 takes a number from 0 to %2").arg(name).arg(n.max));
    }
    // A seed of 0 is accepted here; the server then seeds its generator randomly instead.
    if (p.isSet(QStringLiteral("seed"))) {
        bool ok = false;
        b.seed = p.value(QStringLiteral("seed")).toUInt(&ok);
        if (!ok)
            return Fail(error, QStringLiteral("--seed takes a number"));
    }
    // Each item must be COMMAND=MS with a known command. "login=6000" passes; "login=6000=1",
    // "foo=5" and "login=-1" fail.
    for (const QString &item : p.values(QStringLiteral("delay-for"))) {
        const QStringList kv = item.split(QLatin1Char('='));
        int ms = 0;
        if (kv.size() != 2 || !kCommandNames.contains(kv[0]) || !ParseMs(kv[1], ms))
            return Fail(error, QStringLiteral("--delay-for takes COMMAND=MS, not '%1'").arg(item));
        b.delayFor.insert(kv[0], ms);
    }
    if (!ParseCommandList(p.values(QStringLiteral("refuse")), b.refuse, error) ||
        !ParseCommandList(p.values(QStringLiteral("silent")), b.silent, error) ||
        !ParseCommandList(p.values(QStringLiteral("drop-login")), b.dropLogin, error))
        return false;
    // Refusing is limited to commands whose replies carry a result, so these five are rejected
    // after all three lists are parsed.
    const QSet<QString> answerless = {QStringLiteral("discover"), QStringLiteral("get-config"),
                                      QStringLiteral("get-mode"), QStringLiteral("survey"),
                                      QStringLiteral("station-get-config")};
    if (b.refuse.intersects(answerless))
        return Fail(error, QStringLiteral("--refuse applies to replies with a result: login, "
                                          "logout, set-*, wps-*"));
    // Discover and login are not requests within a session, so --drop-login does not accept them.
    if (b.dropLogin.contains(QStringLiteral("login")) ||
        b.dropLogin.contains(QStringLiteral("discover")))
        return Fail(error, QStringLiteral("--drop-login applies to requests of a session, not to "
                                          "discover or login"));
    if (p.isSet(QStringLiteral("wps-result"))) {
        // The position in this list selects the WPS_END_* constant at the same position in `ends`,
        // so the two lists must stay in the same order.
        const int i = QStringList{"configured", "idle", "fail", "none"}.indexOf(
            p.value(QStringLiteral("wps-result")));
        if (i < 0)
            return Fail(error, QStringLiteral("--wps-result takes configured, idle, fail or none"));
        static const int ends[] = {WPS_END_CONFIGURED, WPS_END_IDLE, WPS_END_FAIL, WPS_END_NONE};
        b.wpsEnd = ends[i];
    }
    b.assignAddresses = p.isSet(QStringLiteral("assign-addresses"));
    return true;
}

// Compares every pair once (j < i) and reports the first clash found; names compare
// case-sensitively.
bool CheckDevices(const SimOptions &o, QString &error)
{
    if (o.devices.isEmpty())
        return Fail(error, QStringLiteral("no device: give --device, --config or --demo"));
    for (int i = 0; i < o.devices.size(); ++i)
        for (int j = 0; j < i; ++j) {
            if (o.devices[i].name == o.devices[j].name)
                return Fail(error, QStringLiteral("two devices named '%1'").arg(o.devices[i].name));
            if (std::equal(o.devices[i].mac, o.devices[i].mac + 6, o.devices[j].mac))
                return Fail(error, QStringLiteral("two devices with the address %1")
                                       .arg(FormatMAC(o.devices[i].mac)));
        }
    return true;
}

} // namespace

// Starts from the defaults for `index` and applies keys left to right, so a repeated key ends with
// its last value. Blank parts, such as one left by a trailing comma, are skipped. The key is
// trimmed but the value is not, so "ssid= X" stores " X".
bool ParseDeviceText(const QString &desc, int index, const DeviceDefaults &defaults,
                     DeviceConfig &out, QString &error)
{
    SetDefaults(out, index, defaults);
    for (const QString &part : SplitDeviceText(desc)) {
        if (part.trimmed().isEmpty())
            continue;
        const int eq = part.indexOf(QLatin1Char('='));
        // -1 means there is no '=' and 0 means an empty key; both fail.
        if (eq <= 0)
            return Fail(error, QStringLiteral("device key without value: '%1'").arg(part));
        if (!ApplyKey(out, part.left(eq).trimmed(), part.mid(eq + 1), error))
            return false;
    }
    return true;
}

// Builds the parser, then reads options in a fixed order: help and version end with Exit0, then
// come the interface, files, survey, devices, behaviour and the device checks. `message` also
// serves as the error output of LoadSurvey, LoadConfigFile and the device parsers, so any text
// left there means failure.
ParseResult ParseArguments(const QStringList &args, SimOptions &out, QString &message)
{
    QCommandLineParser p;
    p.setApplicationDescription(QString::fromUtf8(kDescription) +
                                kCommandNames.join(QLatin1Char(' ')) +
                                QString::fromUtf8(kControlHelp));
    p.addHelpOption();
    p.addVersionOption();
    // Registers one option: a non-null `value` names its argument, otherwise the option is a flag.
    const auto opt = [&p](const char *name, const char *help, const char *value = nullptr) {
        p.addOption(value ? QCommandLineOption(QString::fromLatin1(name), QString::fromUtf8(help),
                                               QString::fromLatin1(value))
                          : QCommandLineOption(QString::fromLatin1(name), QString::fromUtf8(help)));
    };
    opt("interface", "Interface to bind (required; lo for a demo).", "IF");
    opt("device", "A device (repeatable), see above.", "KEYS");
    opt("config", "JSON file {\"devices\": [{key: value, ...}]} with the keys above.", "FILE");
    opt("demo", "Play three demo devices (on lo: 127.0.0.2-4).");
    opt("survey", "Site survey for every device: *.json array of networks, else raw payload.",
        "FILE");
    opt("state-file", "Write the devices' state as JSON here after every change.", "PATH");
    opt("request-log", "Append one JSON line per request here.", "PATH");
    opt("reply", "unicast (to the request's source, default) or broadcast (255.255.255.255:5433).",
        "STYLE");
    opt("loss", "Drop this percentage of replies and events.", "PERCENT");
    opt("seed", "Seed of the loss generator (default: random).", "N");
    opt("delay", "Delay every reply by MS milliseconds.", "MS");
    opt("delay-for", "Delay the replies to one command (repeatable), e.g. login=6000.", "CMD=MS");
    opt("duplicate", "Send N extra copies of every reply.", "N");
    opt("garbage", "Send N malformed datagrams before every reply.", "N");
    opt("refuse", "Answer these commands with result 0 (repeatable or comma list).", "CMD");
    opt("silent", "Never answer these commands (repeatable or comma list).", "CMD");
    opt("drop-login", "The first such request drops the login and goes unanswered.", "CMD");
    opt("idle-timeout", "Drop a login idle for MS ms and send the connect-timeout event.", "MS");
    opt("wrong-password-delay",
        "Wait before refusing a login the device cannot read (default 200), so that the device "
        "it was meant for answers first.",
        "MS");
    opt("wps-result",
        "End of the WPS status stream: configured (34, default), idle (1), fail (2) "
        "or none.",
        "END");
    opt("wps-step", "Milliseconds between WPS status events (default 300).", "MS");
    opt("assign-addresses", "Add device addresses to the interface (needs root, meant for "
                            "network namespaces) so replies come from them, also after an IP "
                            "change.");
    opt("verbose", "Print every request on standard error.");

    if (!p.parse(args)) {
        message = p.errorText();
        return ParseResult::Error;
    }
    if (p.isSet(QStringLiteral("help"))) {
        message = p.helpText();
        return ParseResult::Exit0;
    }
    if (p.isSet(QStringLiteral("version"))) {
        // WIZARD_VERSION is a string-literal macro, joined to "apsim " at compile time.
        message = QStringLiteral("apsim " WIZARD_VERSION);
        return ParseResult::Exit0;
    }
    if (!p.positionalArguments().isEmpty()) {
        message = QStringLiteral("unexpected argument '%1'").arg(p.positionalArguments().first());
        return ParseResult::Error;
    }
    out.iface = p.value(QStringLiteral("interface"));
    if (out.iface.isEmpty()) {
        message = QStringLiteral("--interface is required (use lo outside a network namespace)");
        return ParseResult::Error;
    }
    out.stateFile = p.value(QStringLiteral("state-file"));
    out.requestLog = p.value(QStringLiteral("request-log"));
    out.verbose = p.isSet(QStringLiteral("verbose"));
    // Every device starts with the built-in survey unless --survey gives one; a survey= key still
    // replaces it for a single device.
    DeviceDefaults defaults{out.iface, BuiltinSurvey()};
    if (p.isSet(QStringLiteral("survey"))) {
        defaults.survey = LoadSurvey(p.value(QStringLiteral("survey")), message);
        // LoadSurvey signals failure only by writing a message.
        if (!message.isEmpty())
            return ParseResult::Error;
    }
    // Demo devices come first, then the config file, then --device, so a --device given alongside
    // --demo gets index 3 and the defaults of a fourth device.
    if (p.isSet(QStringLiteral("demo")))
        AddDemoDevices(defaults, out);
    if (p.isSet(QStringLiteral("config")) &&
        !LoadConfigFile(p.value(QStringLiteral("config")), defaults, out, message))
        return ParseResult::Error;
    for (const QString &desc : p.values(QStringLiteral("device"))) {
        DeviceConfig d;
        if (!ParseDeviceText(desc, int(out.devices.size()), defaults, d, message)) {
            // The device text is put in front of the error, so the failing one can be found among
            // several --device options.
            message = QStringLiteral("--device %1: %2").arg(desc, message);
            return ParseResult::Error;
        }
        out.devices.push_back(d);
    }
    // Behaviour is parsed after the devices so it overrides the demo's values, and CheckDevices
    // runs last over the complete list.
    if (!ApplyBehaviour(p, out.behaviour, message) || !CheckDevices(out, message))
        return ParseResult::Error;
    return ParseResult::Run;
}
