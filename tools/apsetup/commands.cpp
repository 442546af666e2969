/*
 * Checks and runs apsetup's commands. CheckInput refuses bad arguments before any network use,
 * with the same validators the setup pages use. RunCommand connects through the session, copies
 * the device's current IP and profile into the new ones, and hands off to one command. Setting
 * commands build the new value in g_Var and report "unchanged" when nothing would differ;
 * otherwise they run a guarded exchange, and Report turns its end into the printed result and exit
 * code. Refused input yields EXIT_USAGE, a failed exchange EXIT_DEVICE.
 */
#include "commands.h"

#include "core/debug.h"
#include "core/globalvar.h"
#include "output.h"
#include "protocol/validate.h"
#include "protocol/wlprofile.h"
#include "protocol/wpsstatus.h"
#include "session.h"

#include <cstring>

namespace {

// Both overloads print the message through Complain and yield EXIT_USAGE, so a caller can end with
// return Refuse(...) for any rejected input.
int Refuse(const CheckResult &r)
{
    Complain(CheckMessage(r));
    return EXIT_USAGE;
}

int Refuse(const QString &text)
{
    Complain(text);
    return EXIT_USAGE;
}

// True only when every character lies in printable ASCII, 0x20 to 0x7E; an empty string passes,
// while tabs, line breaks and non-ASCII letters all fail.
bool IsAscii(const QString &s)
{
    for (QChar c : s)
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return false;
    return true;
}

// Four dotted decimal octets, nothing else: the address edit would quietly
// turn 300 into 255, a command line refuses it.
bool StrictAddress(const QString &text, AddressBoxes &out)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    for (const QString &part : parts) {
        bool ok = false;
        // toUInt returns 0 when it fails, so testing the value before ok does no harm; the sign
        // and space tests refuse parts that might still parse as numbers, leaving only one to
        // three plain digits.
        if (part.isEmpty() || part.size() > 3 || part.toUInt(&ok) > 255 || !ok ||
            part.contains(QLatin1Char('+')) || part.contains(QLatin1Char(' ')))
            return false;
    }
    out = SplitAddress(text);
    return true;
}

// The three addresses of a static set-ip, as the address boxes hold them.
struct IPInput {
    AddressBoxes ip, mask, gateway;
};

// The static address of set-ip, checked by the IP page's rules; rule 6 needs
// the local address and is checked again once the device has answered.
int ReadIPInput(const Options &o, IPInput &in, const QString &localIP)
{
    // A malformed address or mask reads as empty boxes, so the rules report
    // the first fault in the page's order; a malformed gateway is refused by
    // its own rule once the rules before it have passed.
    if (!StrictAddress(o.args[1], in.ip))
        in.ip = AddressBoxes{};
    if (!StrictAddress(o.args[2], in.mask))
        in.mask = AddressBoxes{};
    // The gateway is optional: with only the mode, address and mask given it counts as valid and
    // its boxes stay empty.
    const bool gatewayOk = o.args.size() <= 3 || StrictAddress(o.args[3], in.gateway);
    if (!gatewayOk)
        in.gateway = AddressBoxes{};
    FixBroadcastAddress(in.ip);
    // localIP is empty when CheckInput calls this before the device is reached; SetIP passes the
    // engine's local address so the rule needing it applies then.
    const CheckResult r = ValidateIPSettings(in.ip, in.mask, in.gateway, localIP);
    if (!r.ok())
        return Refuse(r);
    // A malformed gateway is refused with rule 8's message only after all other rules have passed,
    // so earlier faults are reported first.
    return gatewayOk ? EXIT_OK : Refuse(IPRuleResult(8));
}

// wep maps to 1, wpa-psk to 2, and any other text, empty included, to 0, which BuildProfile treats
// as no security.
int SecurityValue(const QString &s)
{
    return s == QLatin1String("wep") ? 1 : s == QLatin1String("wpa-psk") ? 2 : 0;
}

// The WEP key length value of the option, or -1 when not given.
int WepLengthValue(const QString &s)
{
    // Example: "128" gives 1, while "64" or any other non-empty text gives 0.
    return s.isEmpty() ? -1 : s == QLatin1String("128") ? 1 : 0;
}

// A key that passes the rule but holds non-printable or non-ASCII characters is checked again as
// an empty key, so the refusal carries the rule's own message. When hex is given, it receives
// whether the key was read as hexadecimal.
int CheckWepKey(const QString &key, int length, bool *hex = nullptr)
{
    CheckResult r = ValidateWEPKey(key, length, hex);
    if (r.ok() && !IsAscii(key))
        r = ValidateWEPKey(QString(), length); // characters the device cannot take
    return r.ok() ? EXIT_OK : Refuse(r);
}

int CheckWirelessInput(const Options &o)
{
    const CheckResult ssid = ValidateSSID(o.ssid);
    if (!ssid.ok())
        return Refuse(ssid);
    // The limit is in bytes because the SSID is stored as UTF-8: 20 letters of two bytes each make
    // 40 bytes and are refused here.
    if (o.ssid.toUtf8().size() > 32)
        return Refuse(QStringLiteral("The SSID has at most 32 bytes."));
    if (o.client && o.auth == QLatin1String("auto"))
        return Refuse(QStringLiteral("--auth auto is offered in access-point mode only."));
    // The WEP key is checked here only when its length was given; otherwise the length comes from
    // the device's profile and BuildProfile checks the key after login. Returning here also skips
    // the passphrase check.
    if (o.wepKeyGiven && WepLengthValue(o.wepLength) >= 0)
        return CheckWepKey(o.wepKey, WepLengthValue(o.wepLength));
    if (o.passphraseGiven) {
        // As with the WEP key, a passphrase outside printable ASCII is checked again as empty to
        // get the rule's refusal.
        CheckResult r = ValidatePassphrase(o.passphrase);
        if (r.ok() && !IsAscii(o.passphrase))
            r = ValidatePassphrase(QString());
        return r.ok() ? EXIT_OK : Refuse(r);
    }
    return EXIT_OK;
}

int CheckWpsInput(const Options &o)
{
    // args[0] picks the method: pin checks the PIN, and station-pin checks the SSID with its
    // 32-byte limit. Any other method needs no check.
    const QString &how = o.args[0];
    if (how == QLatin1String("pin")) {
        const CheckResult r = ValidateWPSPIN(o.args[1]);
        return r.ok() ? EXIT_OK : Refuse(r);
    }
    if (how == QLatin1String("station-pin")) {
        const CheckResult r = ValidateStationSSID(o.args[1]);
        if (!r.ok())
            return Refuse(r);
        if (o.args[1].toUtf8().size() > 32)
            return Refuse(QStringLiteral("The SSID has at most 32 bytes."));
    }
    return EXIT_OK;
}

QString ConnectError()
{
    return g_Var.MessageText(Msg::ER_CONNECT);
}

int Unchanged(const Options &o)
{
    // Prints result 1 with changed false and writes nothing to the device.
    PrintResult({{"result", 1}, {"changed", false}}, o.json);
    return EXIT_OK;
}

// The end of a setting exchange: its result, or the page's message.
int Report(const Options &o, int modal, int setResult, QJsonObject extra = {})
{
    // Only a run ending in 1 counts as success. Any other end prints the connect error and exits
    // EXIT_DEVICE, printing a result line only when setResult is 0.
    if (modal != 1) {
        Complain(ConnectError());
        if (setResult == 0)
            PrintResult({{"result", 0}, {"changed", false}}, o.json);
        return EXIT_DEVICE;
    }
    extra.insert(QStringLiteral("result"), setResult);
    extra.insert(QStringLiteral("changed"), true);
    PrintResult(extra, o.json);
    return EXIT_OK;
}

int Guarded(CSession &s, CGuardedExchange::Plan plan)
{
    // Runs the plan with re-login handling, then reports the run's end together with the device's
    // last answer.
    CGuardedExchange x(s.Device(), std::move(plan));
    const int modal = s.Run(x);
    return Report(s.Opt(), modal, x.SetResult());
}

// ---- the commands, after the login ----

int SetIP(CSession &s)
{
    const Options &o = s.Opt();
    TFormUDP &e = s.Engine();
    // Starting from the current settings keeps every field the command does not set.
    g_Var.NewIP = g_Var.CurIP;
    if (o.args[0] == QLatin1String("dhcp")) {
        // A nonzero IP_MODE is DHCP here: the dhcp branch stores 1 and the static branch 0.
        if (g_Var.NewIP.IP_MODE != 0)
            return Unchanged(o); // already obtains its address by DHCP
        g_Var.NewIP.IP_MODE = 1;
    } else {
        IPInput in;
        // Checked again with the engine's local address, so the rule skipped by CheckInput now
        // applies.
        if (const int code = ReadIPInput(o, in, e.LocalIP()); code != EXIT_OK)
            return code;
        g_Var.NewIP.IP_MODE = 0;
        g_Var.NewIP.LAN_IP = AddressValue(in.ip);
        g_Var.NewIP.LAN_NETMASK = AddressValue(in.mask);
        // No gateway is stored as 0, which every page reads as none.
        g_Var.NewIP.LAN_GATEWAY = AddressText(in.gateway).isEmpty() ? 0 : AddressValue(in.gateway);
        // A byte comparison of the whole setting: entering exactly the current static address,
        // mask and gateway leaves the device untouched.
        if (std::memcmp(&g_Var.NewIP, &g_Var.CurIP, sizeof(IPSetting)) == 0)
            return Unchanged(o);
    }
    return Guarded(s, IPApplyPlan(g_Var.NewIP));
}

int SetMode(CSession &s)
{
    // Any argument other than ap selects DEVICE_WBRIDGE.
    const int mode = s.Opt().args[0] == QLatin1String("ap") ? DEVICE_AP : DEVICE_WBRIDGE;
    if (g_Var.DeviceMode == mode)
        return Unchanged(s.Opt());
    g_Var.DeviceMode = mode;
    return Guarded(s, SetModePlan(mode));
}

// The wireless profile pages' choices, with the device's values where the
// pages preselect them.
int BuildProfile(const Options &o, bool station, _tag_AP_ROFIILE &p)
{
    const QByteArray ssid = o.ssid.toUtf8();
    CopyField(p.WL_SSID, ssid.constData(), size_t(ssid.size()));
    p.WL_STD_CH = 0;
    p.WL_EXT_CH = 0;
    // A negative wirelessMode means none was given, and 9 is used.
    p.WL_MODE = uint32_t(o.wirelessMode >= 0 ? o.wirelessMode : 9);
    p.WL_SECURITY_MODE = uint32_t(SecurityValue(o.security));
    if (p.WL_SECURITY_MODE == 0) {
        ResetSecurityFields(p);
    } else if (p.WL_SECURITY_MODE == 1) {
        const int given = WepLengthValue(o.wepLength);
        // Without a given length the device's current length is kept when it is 1, and any other
        // stored value becomes 0.
        const int length = given >= 0 ? given : (p.WL_WEPKEY_LEN == 1 ? 1 : 0);
        bool hex = false;
        if (const int code = CheckWepKey(o.wepKey, length, &hex); code != EXIT_OK)
            return code;
        // A hexadecimal key is stored upper-case, e.g. "abcdef0123" becomes "ABCDEF0123".
        const QByteArray key = (hex ? o.wepKey.toUpper() : o.wepKey).toLatin1();
        CopyField(p.WL_WEPKEY, key.constData(), size_t(key.size()));
        p.WL_WEPKEY_LEN = uint32_t(length);
        // Checked again here because station can also come from the device mode, which CheckInput
        // could not see.
        if (station && o.auth == QLatin1String("auto"))
            return Refuse(QStringLiteral("--auth auto is offered in access-point mode only."));
        // open gives 0, shared 1, and anything else 2. Without the option, a station uses 0, and
        // an access point keeps its current mode when it is 0 to 2, otherwise 2.
        if (!o.auth.isEmpty())
            p.WL_AUTH_MODE = o.auth == QLatin1String("open")     ? 0
                             : o.auth == QLatin1String("shared") ? 1
                                                                 : 2;
        else
            p.WL_AUTH_MODE = station ? 0 : (p.WL_AUTH_MODE <= 2 ? p.WL_AUTH_MODE : 2);
    } else {
        // wpa gives 0, wpa2 1, and anything else 2. Without the option, a station uses 2, and an
        // access point keeps its current value when it is 0 to 2, otherwise 2.
        if (!o.wpaMode.isEmpty())
            p.WL_WPA_MODE = o.wpaMode == QLatin1String("wpa")    ? 0
                            : o.wpaMode == QLatin1String("wpa2") ? 1
                                                                 : 2;
        else
            p.WL_WPA_MODE = station || p.WL_WPA_MODE > 2 ? 2 : p.WL_WPA_MODE;
        const QByteArray psk = o.passphrase.toLatin1();
        CopyField(p.WL_WPA_PSK, psk.constData(), size_t(psk.size()));
        p.WL_WPA_CIPHER = p.WL_WPA_MODE; // TKIP, AES, or both
    }
    return EXIT_OK;
}

int SetWireless(CSession &s)
{
    const Options &o = s.Opt();
    // The profile is built for a station when the client option is set or the device is not in
    // access-point mode.
    const bool station = o.client || g_Var.DeviceMode != DEVICE_AP;
    if (const int code = BuildProfile(o, station, g_Var.NewProfile); code != EXIT_OK)
        return code;
    return Guarded(s, WirelessPlan(g_Var.NewProfile, station));
}

// The AP client's own PIN, as the WPS page shows it in client mode.
bool ReadClientPin(CSession &s)
{
    CDeviceSession &d = s.Device();
    CRequestExchange x(
        d, [&d](int wait) { d.SendStationGetConfig(wait); }, kClientPinWaitMs,
        WAIT_STATION_GET_CONFIG);
    // True only when the run ends in 1; callers then read the PIN from g_Var.APClientPIN.
    return s.Run(x) == 1;
}

int Wps(CSession &s)
{
    const Options &o = s.Opt();
    const QString how = o.args[0];
    QJsonObject extra;
    if (how == QLatin1String("pbc")) {
        g_Var.WPSMethod = CWpsAttempt::PBC;
    } else if (how == QLatin1String("pin")) {
        if (g_Var.DeviceMode != DEVICE_AP)
            return Refuse(QStringLiteral("The device is not in access-point mode; in AP-client "
                                         "mode use 'wps station-pin SSID'."));
        g_Var.WPSMethod = CWpsAttempt::PIN;
        // The PIN text has already passed ValidateWPSPIN in CheckInput.
        g_Var.NewProfile.EnrolleePIN = o.args[1].toUInt();
    } else {
        if (g_Var.DeviceMode != DEVICE_WBRIDGE)
            return Refuse(QStringLiteral("The device is not in AP-client mode; in access-point "
                                         "mode use 'wps pin PIN'."));
        // A successful read that leaves a PIN other than 8 characters long is also treated as a
        // device failure.
        if (!ReadClientPin(s) || std::strlen(g_Var.APClientPIN) != 8) {
            Complain(ConnectError());
            return EXIT_DEVICE;
        }
        const QString pin = QString::fromLatin1(g_Var.APClientPIN);
        extra.insert(QStringLiteral("pin"), pin);
        // In JSON mode the PIN travels in the result's extra fields instead of this message.
        if (!o.json)
            Complain(QStringLiteral("Device PIN %1: enter it at the access point.").arg(pin));
        g_Var.WPSMethod = CWpsAttempt::PIN;
        const QByteArray ssid = o.args[1].toUtf8();
        CopyField(g_Var.NewProfile.WL_SSID, ssid.constData(), size_t(ssid.size()));
    }
    CWpsAttempt x(s.Device(), g_Var.WPSMethod, g_Var.NewProfile, "CWPSExchange");
    const int modal = s.Run(x);
    // The status fields are added only when LastStatus is not negative.
    if (x.LastStatus() >= 0) {
        extra.insert(QStringLiteral("status"), qint64(x.LastStatus()));
        extra.insert(QStringLiteral("status_text"), QLatin1String(WPSStatusText(x.LastStatus())));
    }
    return Report(o, modal, x.SetResult(), extra);
}

int Survey(CSession &s)
{
    CDeviceSession &d = s.Device();
    CRequestExchange x(
        d, [&d](int wait) { d.SendSiteSurvey(wait); }, kSurveyWaitMs, WAIT_SITE_SURVEY);
    if (s.Run(x) != 1) {
        Complain(ConnectError());
        return EXIT_DEVICE;
    }
    std::vector<SurveyEntry> entries;
    // The wpsOnly option switches to the device's list of WPS-capable networks.
    if (s.Opt().wpsOnly)
        d.CopyWPSSurveyList(entries);
    else
        d.CopySurveyList(entries);
    PrintSurvey(entries, s.Opt().json);
    return EXIT_OK;
}

int ClientPin(CSession &s)
{
    if (!ReadClientPin(s)) {
        Complain(ConnectError());
        return EXIT_DEVICE;
    }
    PrintResult({{"pin", QString::fromLatin1(g_Var.APClientPIN)}}, s.Opt().json);
    return EXIT_OK;
}

} // namespace

int CheckInput(const Options &o)
{
    // A static set-ip is checked with no local address, so the rule that needs it is left for
    // SetIP.
    if (o.command == QLatin1String("set-ip") && o.args[0] == QLatin1String("static")) {
        IPInput in;
        return ReadIPInput(o, in, QString());
    }
    if (o.command == QLatin1String("set-wireless"))
        return CheckWirelessInput(o);
    if (o.command == QLatin1String("wps"))
        return CheckWpsInput(o);
    return EXIT_OK;
}

int RunCommand(CSession &s)
{
    const QString &command = s.Opt().command;
    if (command == QLatin1String("discover")) {
        std::vector<DeviceInfo> devices;
        if (const int code = s.Discover(devices); code != EXIT_OK)
            return code;
        PrintDevices(devices, s.Opt().json);
        // An empty discovery still prints its empty list but exits EXIT_DEVICE.
        return devices.empty() ? EXIT_DEVICE : EXIT_OK;
    }
    // Every command other than discover needs the login and configuration read that Connect
    // performs.
    if (const int code = s.Connect(); code != EXIT_OK)
        return code;
    // As the wizard settles the IP step: what is written starts from what
    // was read.
    g_Var.NewIP = g_Var.CurIP;
    g_Var.NewProfile = g_Var.CurProfile;
    if (command == QLatin1String("config")) {
        PrintConfig(s.Opt().json);
        return EXIT_OK;
    }
    if (command == QLatin1String("set-ip"))
        return SetIP(s);
    if (command == QLatin1String("set-mode"))
        return SetMode(s);
    if (command == QLatin1String("set-wireless"))
        return SetWireless(s);
    if (command == QLatin1String("wps"))
        return Wps(s);
    if (command == QLatin1String("survey"))
        return Survey(s);
    // Any command not matched above reads and prints the client PIN.
    return ClientPin(s);
}
