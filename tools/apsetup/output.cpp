/*
 * Prints apsetup's results on stdout as UTF-8, either as one compact JSON document per call or as
 * text tables aligned by FormatTable. PrintDevices and PrintSurvey show the records they are
 * passed. PrintConfig reads the device mode, IP setting and profile from g_Var, and PrintResult
 * shows any flat result object. In tables, numeric settings are shown by the profile's option
 * names where a name exists, and otherwise as numbers.
 */
#include "output.h"

#include "core/globalvar.h"
#include "core/utility.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

void Print(const QString &text)
{
    std::fputs(text.toUtf8().constData(), stdout);
}

void PrintJson(const QJsonDocument &doc)
{
    Print(QString::fromUtf8(doc.toJson(QJsonDocument::Compact)) + QLatin1Char('\n'));
}

// Indexes the loaded profile's option names directly, with no range check of its own; Named does
// the bounding.
QString Name(int option)
{
    return g_Var.OptionNames[option];
}

// The option name of `value` within a run of names starting at `first`.
QString Named(int first, int count, uint32_t value)
{
    // Example: Named(WEP64, 2, 1) gives the name at WEP64 + 1, while a value of 2 or more prints
    // as the number itself, such as "2".
    return value < uint32_t(count) ? Name(first + int(value)) : QString::number(value);
}

QString CipherText(uint8_t cipher)
{
    static const char *const names[] = {"Not Use", "WEP", "TKIP", "AES", "TKIP/AES"};
    // Valid indices are 0 to 4; any other value gives an empty cell.
    return cipher < 5 ? QString::fromLatin1(names[cipher]) : QString();
}

QString AuthText(uint8_t auth)
{
    // Index 1 has no name, so it prints as an empty cell, just like values of 8 and up.
    static const char *const names[] = {"OPEN", "",     "WPA-PSK", "WPA2-PSK", "WPA-PSK/WPA2-PSK",
                                        "WPA",  "WPA2", "WPA/WPA2"};
    return auth < 8 ? QString::fromLatin1(names[auth]) : QString();
}

// Reads channels until the first zero or the end of the fixed array, so a full list needs no
// terminator.
QJsonArray Channels(const _tag_AP_ROFIILE &p)
{
    QJsonArray list;
    for (size_t i = 0; i < sizeof p.WL_CH_LIST && p.WL_CH_LIST[i] != 0; ++i)
        list.append(int(p.WL_CH_LIST[i]));
    return list;
}

// Fixed-size fields may lack a terminating NUL, so strnlen never reads past `size`.
QString Text(const char *field, size_t size)
{
    return QString::fromUtf8(field, qsizetype(strnlen(field, size)));
}

} // namespace

QString FormatTable(const QStringList &header, const QList<QStringList> &rows)
{
    QList<qsizetype> width;
    // The widths come from the header and every row together. Rows may have different cell counts,
    // and the width list grows to the longest one.
    for (const QStringList &r : QList<QStringList>{header} + rows) {
        width.resize(std::max(width.size(), r.size()));
        for (qsizetype i = 0; i < r.size(); ++i)
            width[i] = std::max(width[i], r[i].size());
    }
    // Every cell but the last is padded to its column width plus two spaces, then trailing spaces
    // are dropped, so rows ending in empty cells end cleanly. Example: with widths 4 and 3, {"ap",
    // "x"} becomes "ap    x".
    auto line = [&](const QStringList &cells) {
        QString s;
        for (qsizetype i = 0; i < cells.size(); ++i)
            s += i + 1 < cells.size() ? cells[i].leftJustified(width[i] + 2) : cells[i];
        while (s.endsWith(QLatin1Char(' ')))
            s.chop(1);
        return s + QLatin1Char('\n');
    };
    // An empty header gives no header line; PrintConfig and PrintResult rely on this for their
    // two-column lists.
    QString out = header.isEmpty() ? QString() : line(header);
    for (const QStringList &r : rows)
        out += line(r);
    return out;
}

void PrintDevices(const std::vector<DeviceInfo> &devices, bool json)
{
    if (json) {
        QJsonArray list;
        for (const DeviceInfo &d : devices)
            list.append(QJsonObject{{"name", Text(d.DevName, sizeof d.DevName)},
                                    {"mac", FormatMAC(d.MacAddr)},
                                    {"device_ip", FormatIP(d.DeviceIP)},
                                    {"local_ip", FormatIP(d.LocalIP)},
                                    {"local_mask", FormatIP(d.LocalMask)}});
        PrintJson(QJsonDocument(list));
        return;
    }
    QList<QStringList> rows;
    for (const DeviceInfo &d : devices)
        rows.append({Text(d.DevName, sizeof d.DevName), FormatMAC(d.MacAddr), FormatIP(d.DeviceIP),
                     FormatIP(d.LocalIP), FormatIP(d.LocalMask)});
    Print(FormatTable({"NAME", "MAC", "DEVICE IP", "LOCAL IP", "LOCAL MASK"}, rows));
}

void PrintConfig(bool json)
{
    const IPSetting &ip = g_Var.CurIP;
    const _tag_AP_ROFIILE &p = g_Var.CurProfile;
    // Any nonzero IP_MODE counts as DHCP.
    const QString ipMode = ip.IP_MODE != 0 ? QStringLiteral("dhcp") : QStringLiteral("static");
    if (json) {
        // JSON carries the raw numbers of the profile, while the table below maps them to option
        // names.
        const QJsonObject ipObject{{"mode", ipMode},
                                   {"address", FormatIP(ip.LAN_IP)},
                                   {"netmask", FormatIP(ip.LAN_NETMASK)},
                                   {"gateway", FormatIP(ip.LAN_GATEWAY)}};
        const QJsonObject wireless{
            {"ssid", Text(p.WL_SSID, sizeof p.WL_SSID)}, {"channel", int(p.WL_STD_CH)},
            {"ext_channel", int(p.WL_EXT_CH)},           {"channels", Channels(p)},
            {"security", qint64(p.WL_SECURITY_MODE)},    {"auth", qint64(p.WL_AUTH_MODE)},
            {"wep_key_len", qint64(p.WL_WEPKEY_LEN)},    {"wpa_mode", qint64(p.WL_WPA_MODE)},
            {"wpa_cipher", qint64(p.WL_WPA_CIPHER)},     {"wps_pin", qint64(p.WL_WPS_PIN)}};
        PrintJson(QJsonDocument(QJsonObject{
            {"device_mode", g_Var.DeviceMode}, {"ip", ipObject}, {"wireless", wireless}}));
        return;
    }
    QStringList channels;
    // Reuses the JSON channel list to build the space-separated text.
    for (const QJsonValue v : Channels(p))
        channels.append(QString::number(v.toInt()));
    const QString mode = g_Var.DeviceMode == DEVICE_AP        ? QStringLiteral("access point")
                         : g_Var.DeviceMode == DEVICE_WBRIDGE ? QStringLiteral("AP client")
                                                              : QStringLiteral("unknown");
    // The WPS PIN is zero-padded to eight digits; for example, 1234567 prints as 01234567.
    const QList<QStringList> rows = {
        {"Device mode", QStringLiteral("%1 (%2)").arg(mode).arg(g_Var.DeviceMode)},
        {"IP mode", ipMode},
        {"IP address", FormatIP(ip.LAN_IP)},
        {"Subnet mask", FormatIP(ip.LAN_NETMASK)},
        {"Gateway", FormatIP(ip.LAN_GATEWAY)},
        {"SSID", Text(p.WL_SSID, sizeof p.WL_SSID)},
        {"Channel", QStringLiteral("%1 (extension %2)").arg(p.WL_STD_CH).arg(p.WL_EXT_CH)},
        {"Channels", channels.join(QLatin1Char(' '))},
        {"Security", Named(SecurityNone, 3, p.WL_SECURITY_MODE)},
        {"Authentication", Named(AuthenOpen, 3, p.WL_AUTH_MODE)},
        {"WEP key length", Named(WEP64, 2, p.WL_WEPKEY_LEN)},
        {"WPA mode", Named(WPA_WPA, 3, p.WL_WPA_MODE)},
        {"WPA cipher", Named(CipherTKIP, 3, p.WL_WPA_CIPHER)},
        {"WPS PIN", QStringLiteral("%1").arg(p.WL_WPS_PIN, 8, 10, QLatin1Char('0'))},
    };
    Print(FormatTable({}, rows));
}

void PrintSurvey(const std::vector<SurveyEntry> &entries, bool json)
{
    if (json) {
        QJsonArray list;
        for (const SurveyEntry &e : entries)
            list.append(QJsonObject{{"ssid", Text(e.SSID, sizeof e.SSID)},
                                    {"bssid", FormatMAC(e.BSSID)},
                                    {"signal", e.Signal},
                                    {"channel", e.Channel},
                                    {"cipher", int(e.Cipher)},
                                    {"auth", int(e.Auth)},
                                    {"icon_flag", int(e.IconFlag)},
                                    {"wps", e.WPS},
                                    {"highlighted", e.Highlighted}});
        PrintJson(QJsonDocument(list));
        return;
    }
    QList<QStringList> rows;
    for (const SurveyEntry &e : entries)
        rows.append({Text(e.SSID, sizeof e.SSID), FormatMAC(e.BSSID), QString::number(e.Channel),
                     QStringLiteral("%1%").arg(e.Signal), CipherText(e.Cipher), AuthText(e.Auth),
                     e.WPS ? QStringLiteral("yes") : QStringLiteral("no")});
    Print(FormatTable({"SSID", "BSSID", "CHANNEL", "SIGNAL", "ENCRYPTION", "AUTHENTICATION", "WPS"},
                      rows));
}

// Without --json, each key becomes one row, in QJsonObject's sorted key order rather than
// insertion order. Booleans print as yes or no, and other values that are not strings print as
// integers.
void PrintResult(const QJsonObject &result, bool json)
{
    if (json) {
        PrintJson(QJsonDocument(result));
        return;
    }
    QList<QStringList> rows;
    for (auto it = result.begin(); it != result.end(); ++it) {
        const QJsonValue v = it.value();
        rows.append({it.key(), v.isString() ? v.toString()
                               : v.isBool()
                                   ? (v.toBool() ? QStringLiteral("yes") : QStringLiteral("no"))
                                   : QString::number(v.toInteger())});
    }
    Print(FormatTable({}, rows));
}
