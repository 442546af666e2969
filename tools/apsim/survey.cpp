/*
 * Builds the payload of the simulated site-survey reply, either from a fixed table of networks or
 * from a file. Each network is filled into a SurveyEntry and encoded by EncodeSurveyEntry into
 * SURVEY_ENTRY_SIZE bytes, and the payload is those records back to back. For the table and for
 * JSON files, the payload size is therefore a multiple of the record size. A file whose name does
 * not end in ".json" skips the encoding and is returned as read, limited only to what fits in one
 * datagram.
 */
#include "survey.h"

#include "netutil.h"
#include "protocol/packet.h"
#include "protocol/validate.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// One row of the built-in table; the integer codes are copied unchanged into SurveyEntry.
struct Network {
    const char *ssid;
    const char *bssid;
    int signal;
    int channel;
    uint8_t cipher; // 0 none, 1 WEP, 2 TKIP, 3 AES, 4 TKIP/AES
    uint8_t auth;   // 0 open, 2 WPA-PSK, 3 WPA2-PSK, 4 mixed PSK, 5 WPA, 6 WPA2, 7 mixed
    uint8_t iconFlag;
    bool wps;
    bool highlighted;
};

constexpr Network kNetworks[] = {
    {"HomeNet-5F", "00:1D:7E:4A:10:01", 92, 6, 3, 3, 0, true, false},
    {"CoffeeShop_Guest", "00:24:01:B3:7C:22", 71, 1, 0, 0, 0, false, false},
    {"ThisSSIDIsExactlyThirtyTwoChars!", "00:18:E7:2F:90:03", 55, 11, 4, 4, 1, true, true},
    {"Office-Legacy", "00:0F:66:C1:22:04", 38, 3, 1, 0, 0, false, false},
    {"DIRECT-7A-Printer", "02:11:32:7A:00:05", 100, 6, 3, 3, 1, true, false},
    {"Warehouse", "00:21:29:81:AB:06", 64, 9, 2, 2, 0, false, false},
    {"Corp-802.1X", "00:1A:1E:05:CD:07", 47, 11, 3, 6, 1, false, false},
    {"Lab-WPA-Enterprise", "00:1A:1E:05:CD:08", 12, 4, 2, 5, 0, false, false},
    {"Mixed-Enterprise", "00:1A:1E:05:CD:09", 29, 8, 4, 7, 1, false, true},
    {"", "00:26:5A:44:10:0A", 0, 13, 3, 3, 0, false, false},
    {"Neighbour's Wi-Fi", "00:14:BF:6D:3E:0B", 83, 1, 4, 4, 0, true, true},
    {"guest-network-on-the-third-floor", "00:1E:58:90:12:0C", 19, 2, 0, 1, 1, true, false},
};

// Encodes into a stack buffer of the fixed record size and appends all of it, so every call grows
// `out` by exactly SURVEY_ENTRY_SIZE bytes.
void AppendEntry(QByteArray &out, const SurveyEntry &e)
{
    uint8_t raw[SURVEY_ENTRY_SIZE];
    EncodeSurveyEntry(e, raw);
    out.append(reinterpret_cast<const char *>(raw), SURVEY_ENTRY_SIZE);
}

// Missing keys fall back to Qt's defaults: an empty SSID, zero numbers and false flags, plus an
// all-zero BSSID through the explicit default. Returns false at the first bad field, with `error`
// set.
bool EntryFromJson(const QJsonObject &o, SurveyEntry &e, QString &error)
{
    const QByteArray ssid = o.value(QStringLiteral("ssid")).toString().toUtf8();
    // The limit counts UTF-8 bytes, not characters: 31 ASCII letters plus one "é" make 33 bytes,
    // and the SSID is rejected.
    if (ssid.size() > 32) {
        error = QStringLiteral("SSID longer than 32 bytes: %1").arg(QString::fromUtf8(ssid));
        return false;
    }
    CopyField(e.SSID, ssid.constData(), size_t(ssid.size()));
    const QString bssid =
        o.value(QStringLiteral("bssid")).toString(QStringLiteral("00:00:00:00:00:00"));
    if (!ParseMACAddress(bssid, e.BSSID)) {
        error = QStringLiteral("bad BSSID '%1'").arg(bssid);
        return false;
    }
    e.Signal = o.value(QStringLiteral("signal")).toInt();
    e.Channel = o.value(QStringLiteral("channel")).toInt();
    // The range is checked after the assignment, so on failure `e` is left partly filled and the
    // caller discards it.
    if (e.Signal < 0 || e.Signal > 999 || e.Channel < 0 || e.Channel > 999) {
        error = QStringLiteral("signal and channel must be 0..999");
        return false;
    }
    e.Cipher = uint8_t(o.value(QStringLiteral("cipher")).toInt());
    e.Auth = uint8_t(o.value(QStringLiteral("auth")).toInt());
    e.IconFlag = uint8_t(o.value(QStringLiteral("icon_flag")).toInt());
    e.WPS = o.value(QStringLiteral("wps")).toBool();
    e.Highlighted = o.value(QStringLiteral("highlighted")).toBool();
    return true;
}

} // namespace

QByteArray BuiltinSurvey()
{
    QByteArray out;
    // Entries are encoded in table order, so the reply lists the networks in the order they are
    // written above.
    for (const Network &n : kNetworks) {
        SurveyEntry e;
        CopyField(e.SSID, n.ssid, 32);
        ParseMACAddress(QString::fromLatin1(n.bssid), e.BSSID);
        e.Signal = n.signal;
        e.Channel = n.channel;
        e.Cipher = n.cipher;
        e.Auth = n.auth;
        e.IconFlag = n.iconFlag;
        e.WPS = n.wps;
        e.Highlighted = n.highlighted;
        AppendEntry(out, e);
    }
    return out;
}

QByteArray LoadSurvey(const QString &path, QString &error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read survey file %1: %2").arg(path, f.errorString());
        return {};
    }
    const QByteArray bytes = f.readAll();
    // What fits in one datagram.
    constexpr int kMaxPayload = 65507 - int(HEADER_SIZE);
    // The suffix test ignores case, so ".JSON" files are parsed too.
    if (!path.endsWith(QStringLiteral(".json"), Qt::CaseInsensitive)) {
        if (bytes.size() > kMaxPayload)
            error = QStringLiteral("survey file %1 is larger than one datagram").arg(path);
        // An oversized raw file yields an empty result, with the error already set just above.
        return bytes.size() > kMaxPayload ? QByteArray() : bytes;
    }
    QJsonParseError pe{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &pe);
    if (!doc.isArray()) {
        error = QStringLiteral("survey file %1: expected a JSON array of networks (%2)")
                    .arg(path, pe.errorString());
        return {};
    }
    QByteArray out;
    for (const QJsonValue &v : doc.array()) {
        SurveyEntry e;
        // The inner message is reused as the argument, so the final text reads "survey file
        // <path>: <reason>".
        if (!EntryFromJson(v.toObject(), e, error)) {
            error = QStringLiteral("survey file %1: %2").arg(path, error);
            return {};
        }
        AppendEntry(out, e);
    }
    // The size is checked only after every entry is encoded, which caps how many networks a JSON
    // file can hold.
    if (out.size() > kMaxPayload) {
        error = QStringLiteral("survey file %1 has too many networks for one datagram").arg(path);
        return {};
    }
    return out;
}
