/*
 * Simulates one device answering the UDP protocol: Handle deciphers a request with the device
 * password, names it, and uses that name to pick the configured delay, refusal, silence or login
 * drop before dispatching to a reply builder or a setter that changes m_config. Replies and events
 * are built with CPacketBuilder and encrypted by Seal, except for discovery. Login state, an idle
 * timer and a WPS timer keep state between requests. WPS steps run from the timer and leave
 * through SendEvent, and each visible change calls Changed so the owner can record it.
 */
#include "simdevice.h"

#include "core/utility.h"
#include "netutil.h"
#include "protocol/packet.h"
#include "protocol/rc4encry.h"

#include <QJsonArray>
#include <cstdio>

namespace {

constexpr size_t kReplyCapacity = 65535;

// Status codes of a registrar (access point) and of an enrollee (client)
// working through a pairing, as a real device reports them.
const QVector<int> kRegistrarCodes = {3, 4, 5, 6, 9, 11, 12, 16, 17, 20, 21, 24, 25};
// Step codes are copied into m_wps.pending by StartWps, which halves the list for a failure run
// and then appends the final code; NextWpsEvent plays them in order.
const QVector<int> kEnrolleeCodes = {3, 35, 36, 10, 13, 15, 18, 19, 22, 23, 26};

struct Tlvs {
    // Because insert replaces, a type repeated in the payload keeps only its last value.
    QHash<uint8_t, QByteArray> values; // the last occurrence wins
    bool Has(uint8_t type) const { return values.contains(type); }
    QByteArray Get(uint8_t type) const { return values.value(type); }
    // Only a one-byte value counts; a missing or longer value gives def, so the default -1 marks
    // absent, which callers test with < 0.
    int Byte(uint8_t type, int def = -1) const
    {
        const QByteArray v = values.value(type);
        return v.size() == 1 ? uint8_t(v[0]) : def;
    }
    // Reads a value of exactly four bytes as big-endian; any other length counts as absent.
    std::optional<uint32_t> U32(uint8_t type) const
    {
        const QByteArray v = values.value(type);
        if (v.size() != 4)
            return std::nullopt;
        return ReadU32BE(reinterpret_cast<const uint8_t *>(v.constData()));
    }
};

// Collects pairs until CTlvReader::Next returns false, so pairs read before a bad or truncated
// tail are kept.
Tlvs ReadTlvs(const QByteArray &payload)
{
    Tlvs t;
    CTlvReader reader(reinterpret_cast<const uint8_t *>(payload.constData()),
                      size_t(payload.size()));
    uint8_t type = 0, length = 0;
    const uint8_t *value = nullptr;
    while (reader.Next(type, value, length))
        t.values.insert(type, QByteArray(reinterpret_cast<const char *>(value), length));
    return t;
}

// Only the right password makes the token readable.
bool HasToken(const Tlvs &t)
{
    // The token is compared byte for byte with kAuthToken, length included; a request enciphered
    // with another password deciphers to different bytes and fails here.
    return t.Get(TLV::AUTH_TOKEN) == QByteArray(kAuthToken.data(), qsizetype(kAuthToken.size()));
}

// For SET_CONFIG the first matching test wins, so a payload carrying both IP_MODE and WL_SSID is
// named set-ip. These names key every Behaviour lookup.
QString CommandName(uint8_t command, const QByteArray &payload)
{
    const Tlvs t = ReadTlvs(payload);
    switch (command) {
    case CMD_DISCOVER:
        return QStringLiteral("discover");
    case CMD_LOGIN:
        return QStringLiteral("login");
    case CMD_LOGOUT:
        return QStringLiteral("logout");
    case CMD_GET_CONFIG:
        // A GET_CONFIG that carries DEVICE_MODE but no GET_CONFIG TLV is the mode-only request.
        return t.Has(TLV::DEVICE_MODE) && !t.Has(TLV::GET_CONFIG) ? QStringLiteral("get-mode")
                                                                  : QStringLiteral("get-config");
    case CMD_SET_CONFIG:
        if (t.Has(TLV::IP_MODE))
            return QStringLiteral("set-ip");
        if (t.Has(TLV::DEVICE_MODE))
            return QStringLiteral("set-mode");
        if (t.Has(TLV::WL_WPS_PBC))
            return QStringLiteral("wps-pbc");
        if (t.Has(TLV::WL_WPS_PIN))
            return QStringLiteral("wps-pin");
        return t.Has(TLV::WL_SSID) ? QStringLiteral("set-wireless") : QStringLiteral("set-config");
    case CMD_SITE_SURVEY:
        return QStringLiteral("survey");
    case CMD_STATION_GET_CONFIG:
        return QStringLiteral("station-get-config");
    case CMD_STATION_SET_CONFIG:
        return QStringLiteral("set-station");
    default:
        return QStringLiteral("unknown");
    }
}

// Stores the reason and returns false, so validators can end with return Why(...).
bool Why(QString &why, const QString &text)
{
    why = text;
    return false;
}

QJsonObject ProfileJson(const WirelessProfile &w)
{
    return {{QStringLiteral("ssid"), QString::fromUtf8(w.ssid)},
            {QStringLiteral("wireless_mode"), w.wirelessMode},
            {QStringLiteral("security"), w.security},
            {QStringLiteral("auth"), w.auth},
            {QStringLiteral("wep_key_len"), w.wepKeyLen},
            {QStringLiteral("wep_key_index"), w.wepKeyIndex},
            {QStringLiteral("wep_key"), QString::fromLatin1(w.wepKey)},
            {QStringLiteral("wpa_mode"), w.wpaMode},
            {QStringLiteral("wpa_cipher"), w.wpaCipher},
            {QStringLiteral("passphrase"), QString::fromLatin1(w.passphrase)}};
}

} // namespace

// The drop-login names are copied per device, so each one can be consumed once by this device.
CSimDevice::CSimDevice(const DeviceConfig &config, const Behaviour &behaviour, const QString &iface,
                       QObject *parent)
    : QObject(parent), m_config(config), m_behaviour(behaviour), m_iface(iface),
      m_dropLoginPending(behaviour.dropLogin)
{
    // Both timers are single-shot; Touch, StartWps and NextWpsEvent restart them explicitly.
    m_idleTimer.setSingleShot(true);
    connect(&m_idleTimer, &QTimer::timeout, this, &CSimDevice::SendConnectTimeout);
    m_wpsTimer.setSingleShot(true);
    connect(&m_wpsTimer, &QTimer::timeout, this, &CSimDevice::NextWpsEvent);
}

CSimDevice::~CSimDevice() = default;

// Called at start: returns the note left by MoveAddress, which is empty when replies can leave
// from the configured address.
QString CSimDevice::StartAddress()
{
    MoveAddress();
    return m_addressNote;
}

void CSimDevice::MoveAddress()
{
    const uint32_t ip = m_config.ip;
    // Nothing to do when the source already is the configured address; an address of 0 still goes
    // through the checks below.
    if (ip == m_source && ip != 0)
        return;
    const int prefix = PrefixLength(m_config.mask);
    if (m_behaviour.assignAddresses && !IsLocalAddress(ip)) {
        const QString error = AddInterfaceAddress(m_iface, ip, prefix);
        // Only addresses added here are recorded, so ReleaseAddresses removes nothing the host had
        // before.
        if (error.isEmpty())
            m_added.push_back({ip, prefix});
        else
            std::fprintf(stderr, "apsim: %s\n", qPrintable(error));
    }
    // Checked again after the add, so a failed ip call leaves m_source at its old value and sets
    // the note instead.
    if (IsLocalAddress(ip)) {
        m_source = ip;
        m_addressNote.clear();
        return;
    }
    // Replies keep their old source: the PC still hears them, but from the
    // old address.
    m_addressNote =
        QStringLiteral("%1 is not an address of this host; replies come from %2 "
                       "(--assign-addresses adds it inside a namespace)")
            .arg(FormatIP(ip), m_source ? FormatIP(m_source) : QStringLiteral("the interface"));
    std::fprintf(stderr, "apsim: %s: %s\n", qPrintable(m_config.name), qPrintable(m_addressNote));
}

void CSimDevice::ReleaseAddresses()
{
    // Removal errors are ignored, and the list is cleared either way.
    for (const auto &[ip, prefix] : m_added)
        RemoveInterfaceAddress(m_iface, ip, prefix);
    m_added.clear();
}

// The payload is taken by value, so Crypt works on the copy in place and the request keeps its
// bytes.
QByteArray CSimDevice::Decipher(QByteArray payload) const
{
    Crypt(reinterpret_cast<const uint8_t *>(m_config.password.constData()),
          int(m_config.password.size()), reinterpret_cast<uint8_t *>(payload.data()),
          size_t(payload.size()));
    return payload;
}

QByteArray CSimDevice::Seal(CPacketBuilder &packet) const
{
    // Discovery replies stay plain, as Handle also reads discovery requests without deciphering;
    // every other reply has its payload after the header encrypted.
    if (packet.data()[OFF_COMMAND] != CMD_DISCOVER)
        Crypt(reinterpret_cast<const uint8_t *>(m_config.password.constData()),
              int(m_config.password.size()), packet.data() + HEADER_SIZE, packet.payloadLength());
    return QByteArray(reinterpret_cast<const char *>(packet.data()), qsizetype(packet.size()));
}

QByteArray CSimDevice::ResultReply(uint8_t command, bool ok) const
{
    CPacketBuilder p(command, m_config.mac, kReplyCapacity);
    p.AddU8(TLV::RESULT, ok ? 1 : 0);
    return Seal(p);
}

const WirelessProfile &CSimDevice::ActiveProfile() const
{
    // Configuration replies report the profile of the current mode: ap for DEVICE_AP, station for
    // any other mode.
    return m_config.mode == DEVICE_AP ? m_config.ap : m_config.station;
}

// modeOnly answers get-mode with DEVICE_MODE alone; otherwise the IP setting and the active
// wireless profile follow.
QByteArray CSimDevice::ConfigReply(bool modeOnly) const
{
    CPacketBuilder p(CMD_GET_CONFIG, m_config.mac, kReplyCapacity);
    p.AddU8(TLV::DEVICE_MODE, uint8_t(m_config.mode));
    if (!modeOnly) {
        const WirelessProfile &w = ActiveProfile();
        p.AddU8(TLV::IP_MODE, m_config.dhcp ? 1 : 0);
        p.AddU32(TLV::LAN_IP, m_config.ip);
        p.AddU32(TLV::LAN_NETMASK, m_config.mask);
        p.AddU32(TLV::LAN_GATEWAY, m_config.gateway);
        p.AddTLV(TLV::WL_SSID, w.ssid.constData(), size_t(w.ssid.size()));
        p.AddTLV(TLV::WL_CH_LIST, m_config.channels.constData(), size_t(m_config.channels.size()));
        p.AddU8(TLV::WL_EXT_CH, m_config.extChannel);
        p.AddU8(TLV::WL_STD_CH, m_config.stdChannel);
        p.AddU8(TLV::WL_SECURITY_MODE, uint8_t(w.security));
        p.AddU8(TLV::WL_AUTH_MODE, uint8_t(w.auth));
        p.AddU8(TLV::WL_WEPKEY_LEN, uint8_t(w.wepKeyLen));
        p.AddU8(TLV::WL_WEPKEY_INDEX, uint8_t(w.wepKeyIndex));
        p.AddU8(TLV::WL_WPA_MODE, uint8_t(w.wpaMode));
        p.AddU8(TLV::WL_WPA_CIPHER, uint8_t(w.wpaCipher));
        p.AddU32(TLV::WL_WPS_PIN, m_config.wpsPin);
    }
    return Seal(p);
}

bool CSimDevice::ReadsLogin(const QByteArray &payload) const
{
    // Tells, without changing any state, whether this device's password deciphers the login token.
    return HasToken(ReadTlvs(Decipher(payload)));
}

// The order matters. Login goes first because it has its own rules. Silence is checked before
// login state, so a silent command gets no reply even when no one is logged in. Any non-discovery
// request must then find a login, renews the idle timer, and may consume a drop-login entry.
Handled CSimDevice::Handle(const Request &r, bool readElsewhere)
{
    Handled h;
    h.payload = r.command == CMD_DISCOVER ? r.payload : Decipher(r.payload);
    h.command = CommandName(r.command, h.payload);
    h.delayMs = m_behaviour.DelayFor(h.command);
    h.source = m_source;
    if (r.command == CMD_LOGIN)
        return HandleLogin(r, h, readElsewhere);
    if (m_behaviour.silent.contains(h.command)) {
        h.outcome = QStringLiteral("silent");
        return h;
    }
    if (r.command != CMD_DISCOVER) {
        if (!m_loggedIn) {
            h.outcome = QStringLiteral("not-logged-in");
            return h;
        }
        Touch();
        // remove returns true only the first time, so each named command drops the login once, and
        // that request gets no reply.
        if (m_dropLoginPending.remove(h.command)) {
            EndSession();
            h.outcome = QStringLiteral("login-dropped");
            return h;
        }
    }
    h.outcome = QStringLiteral("answered");
    switch (r.command) {
    case CMD_DISCOVER: {
        CPacketBuilder p(CMD_DISCOVER, m_config.mac, kReplyCapacity);
        p.AddText(TLV::DEV_NAME, m_config.name.toUtf8().toStdString());
        h.reply = Seal(p);
        break;
    }
    case CMD_LOGOUT:
        if (m_behaviour.refuse.contains(h.command)) {
            h.outcome = QStringLiteral("refused");
            h.reply = ResultReply(CMD_LOGOUT, false);
        } else {
            h.reply = ResultReply(CMD_LOGOUT, true);
            EndSession();
        }
        break;
    case CMD_GET_CONFIG: {
        const Tlvs t = ReadTlvs(h.payload);
        // GET_CONFIG=0 selects the full reply; otherwise DEVICE_MODE=0 selects the mode-only one.
        // For example, an absent GET_CONFIG gives Byte -1, which is != 0, so modeOnly is true.
        if (t.Byte(TLV::GET_CONFIG) == 0 || t.Byte(TLV::DEVICE_MODE) == 0) {
            h.reply = ConfigReply(t.Byte(TLV::GET_CONFIG) != 0);
        } else {
            h.outcome = QStringLiteral("ignored");
            h.note = QStringLiteral("no configuration selector");
        }
        break;
    }
    case CMD_SET_CONFIG:
    case CMD_STATION_SET_CONFIG:
        HandleSet(r, h);
        break;
    case CMD_SITE_SURVEY: {
        CPacketBuilder p(CMD_SITE_SURVEY, m_config.mac, kReplyCapacity);
        p.AddRaw(m_config.survey.constData(), size_t(m_config.survey.size()));
        h.reply = Seal(p);
        break;
    }
    case CMD_STATION_GET_CONFIG: {
        CPacketBuilder p(CMD_STATION_GET_CONFIG, m_config.mac, kReplyCapacity);
        p.AddText(TLV::WL_WPS_PIN, m_config.clientPin.toStdString());
        h.reply = Seal(p);
        break;
    }
    default:
        h.outcome = QStringLiteral("ignored");
        break;
    }
    return h;
}

// h arrives by value, already filled in by Handle. It comes back with concerned=false when the
// login belongs to another device: a readable request naming a different DEV_MAC, or an unreadable
// one that another device could read.
Handled CSimDevice::HandleLogin(const Request &r, Handled h, bool readElsewhere)
{
    const Tlvs t = ReadTlvs(h.payload);
    const bool readable = HasToken(t);
    const QByteArray mac(reinterpret_cast<const char *>(m_config.mac), 6);
    if ((readable && t.Get(TLV::DEV_MAC) != mac) || (!readable && readElsewhere)) {
        h.concerned = false;
        return h;
    }
    if (m_behaviour.silent.contains(h.command)) {
        h.outcome = QStringLiteral("silent");
        return h;
    }
    // An unreadable login gets result 0 after the extra wrong-password delay; a readable but
    // refused one gets result 0 without that delay.
    if (!readable || m_behaviour.refuse.contains(h.command)) {
        h.outcome = readable ? QStringLiteral("refused") : QStringLiteral("wrong-password");
        if (!readable)
            h.delayMs += m_behaviour.wrongPasswordDelayMs;
        h.reply = ResultReply(CMD_LOGIN, false);
        return h;
    }
    // On success the sender becomes the client, the idle timer starts, and the reply names the
    // configured port.
    StartSession(r);
    CPacketBuilder p(CMD_LOGIN, m_config.mac, kReplyCapacity);
    p.AddU8(TLV::RESULT, 1);
    p.AddU16(TLV::PORT, m_config.port);
    h.reply = Seal(p);
    h.outcome = QStringLiteral("answered");
    return h;
}

// Each setter changes m_config only when it returns true. A refused command gets result 0 without
// parsing, an invalid or unrecognised one gets result 0 with h.note saying why, and only a success
// moves the address or calls Changed.
void CSimDevice::HandleSet(const Request &r, Handled &h)
{
    if (m_behaviour.refuse.contains(h.command)) {
        h.outcome = QStringLiteral("refused");
        h.reply = ResultReply(r.command, false);
        return;
    }
    const QString &c = h.command;
    bool ok = false;
    if (c == QLatin1String("set-ip"))
        ok = SetIP(h.payload, h.note);
    else if (c == QLatin1String("set-mode"))
        ok = SetMode(h.payload, h.note);
    else if (c == QLatin1String("set-wireless") || c == QLatin1String("set-station"))
        ok = SetProfile(h.payload, c == QLatin1String("set-station"), h.note);
    else if (c == QLatin1String("wps-pbc") || c == QLatin1String("wps-pin"))
        ok = StartWps(h.payload, c == QLatin1String("wps-pbc"), r.from, h.delayMs, h.note);
    else
        h.note = QStringLiteral("no setting recognised");
    h.outcome = ok ? QStringLiteral("answered") : QStringLiteral("invalid");
    h.reply = ResultReply(r.command, ok);
    if (!ok)
        return;
    if (c == QLatin1String("set-ip"))
        MoveAddress(); // the reply still leaves from the old address
    NotifyChanged();
}

// Any nonzero IP_MODE means DHCP and keeps the current address. A static setting needs four-byte
// LAN_IP and LAN_NETMASK values, and the gateway is optional, defaulting to 0.
bool CSimDevice::SetIP(const QByteArray &payload, QString &why)
{
    const Tlvs t = ReadTlvs(payload);
    const int mode = t.Byte(TLV::IP_MODE);
    if (mode < 0)
        return Why(why, QStringLiteral("IP_MODE missing or not one byte"));
    if (mode != 0) {
        m_config.dhcp = true; // the lease keeps the current address
        return true;
    }
    const auto ip = t.U32(TLV::LAN_IP), mask = t.U32(TLV::LAN_NETMASK);
    if (!ip || !mask)
        return Why(why, QStringLiteral("static setting without address or mask"));
    const int prefix = PrefixLength(*mask);
    if (prefix < 1 || prefix > 30 || (*ip & ~*mask) == 0 || (*ip & ~*mask) == ~*mask)
        return Why(why,
                   QStringLiteral("unusable address %1/%2").arg(FormatIP(*ip), FormatIP(*mask)));
    m_config.dhcp = false;
    m_config.ip = *ip;
    m_config.mask = *mask;
    m_config.gateway = t.U32(TLV::LAN_GATEWAY).value_or(0);
    return true;
}

bool CSimDevice::SetMode(const QByteArray &payload, QString &why)
{
    const int mode = ReadTlvs(payload).Byte(TLV::DEVICE_MODE);
    // A missing DEVICE_MODE reads as -1 and is rejected like any other mode that is neither
    // DEVICE_AP nor DEVICE_WBRIDGE.
    if (mode != DEVICE_AP && mode != DEVICE_WBRIDGE)
        return Why(why, QStringLiteral("unknown device mode %1").arg(mode));
    m_config.mode = mode;
    return true;
}

// Works on a copy of the chosen profile and of the channel pair and overlays only the TLVs
// present. It writes back only after every check passes, so a rejected request changes nothing.
bool CSimDevice::SetProfile(const QByteArray &payload, bool station, QString &why)
{
    const Tlvs t = ReadTlvs(payload);
    WirelessProfile w = station ? m_config.station : m_config.ap;
    uint8_t stdChannel = m_config.stdChannel, extChannel = m_config.extChannel;
    const auto take = [&t](uint8_t type, int &field) {
        const int v = t.Byte(type);
        if (v >= 0)
            field = v;
    };
    if (t.Has(TLV::WL_SSID))
        w.ssid = t.Get(TLV::WL_SSID);
    take(TLV::WL_MODE, w.wirelessMode);
    take(TLV::WL_SECURITY_MODE, w.security);
    take(TLV::WL_AUTH_MODE, w.auth);
    take(TLV::WL_WEPKEY_INDEX, w.wepKeyIndex);
    take(TLV::WL_WPA_MODE, w.wpaMode);
    take(TLV::WL_WPA_CIPHER, w.wpaCipher);
    if (t.Has(TLV::WL_WEPKEY))
        w.wepKey = t.Get(TLV::WL_WEPKEY);
    if (t.Has(TLV::WL_WPA_PSK))
        w.passphrase = t.Get(TLV::WL_WPA_PSK);
    if (!station) {
        // Channels are taken only for the access point profile; a station request keeps the
        // current ones.
        stdChannel = uint8_t(t.Byte(TLV::WL_STD_CH, stdChannel));
        extChannel = uint8_t(t.Byte(TLV::WL_EXT_CH, extChannel));
    }
    if (w.ssid.isEmpty() || w.ssid.size() > 32)
        return Why(why, QStringLiteral("SSID must have 1 to 32 characters"));
    // Channel 0 skips the list check; any other channel must be one of the offered bytes.
    if (stdChannel != 0 && !m_config.channels.contains(char(stdChannel)))
        return Why(why, QStringLiteral("channel %1 is not offered").arg(stdChannel));
    if (w.security < 0 || w.security > 2)
        return Why(why, QStringLiteral("unknown security mode %1").arg(w.security));
    if (w.security == 1) {
        // The key length comes from the key itself and replaces the stored value; for example, a
        // 26-digit hexadecimal key gives 1, and 7 characters give -1 and rejection.
        w.wepKeyLen = WepKeyLength(w.wepKey);
        if (w.wepKeyLen < 0 || w.auth > 2)
            return Why(why, QStringLiteral("bad WEP key or authentication"));
    }
    if (w.security == 2 && (!IsValidPassphrase(w.passphrase) || w.wpaMode > 2 || w.wpaCipher > 2))
        return Why(why, QStringLiteral("bad passphrase, WPA mode or cipher"));
    (station ? m_config.station : m_config.ap) = w;
    m_config.stdChannel = stdChannel;
    m_config.extChannel = extChannel;
    return true;
}

bool CSimDevice::StartWps(const QByteArray &payload, bool pbc, const Endpoint &client, int delayMs,
                          QString &why)
{
    // The WPS_PIN TLV carries the PIN in AP mode and the SSID to join in client mode; PBC skips
    // both checks.
    const QByteArray value = ReadTlvs(payload).Get(TLV::WL_WPS_PIN);
    const bool ap = m_config.mode == DEVICE_AP;
    if (!pbc && ap && (value.size() != 8 || !std::all_of(value.begin(), value.end(), [](char c) {
                           return c >= '0' && c <= '9';
                       })))
        return Why(why, QStringLiteral("the PIN must be 8 digits"));
    if (!pbc && !ap && (value.isEmpty() || value.size() > 32))
        return Why(why, QStringLiteral("the SSID to join must have 1 to 32 characters"));
    // A new request restarts pairing, as a retry after a lost reply does.
    m_wps = Wps();
    m_wps.state = QStringLiteral("running");
    m_wps.method = pbc ? QStringLiteral("pbc") : QStringLiteral("pin");
    (ap ? m_wps.pin : m_wps.ssid) = value;
    m_wps.client = client;
    m_wps.pending = ap ? kRegistrarCodes : kEnrolleeCodes;
    // A failure run keeps the first half of the codes, so the 13 registrar codes become 6. The
    // final code is appended unless wpsEnd is WPS_END_NONE.
    if (m_behaviour.wpsEnd == WPS_END_FAIL)
        m_wps.pending.resize(m_wps.pending.size() / 2);
    if (m_behaviour.wpsEnd != WPS_END_NONE)
        m_wps.pending.push_back(m_behaviour.wpsEnd);
    // The first step waits for the reply's own delay plus one step, so the first event follows the
    // result reply.
    m_wpsTimer.start(delayMs + m_behaviour.wpsStepMs);
    return true;
}

// Sends one code per timer tick. A final code finishes the run, an emptied list without one sets
// stopped, and otherwise the timer is rearmed for the next code.
void CSimDevice::NextWpsEvent()
{
    if (m_wps.pending.isEmpty())
        return;
    const int code = m_wps.pending.takeFirst();
    m_wps.sent.push_back(code);
    if (code == WPS_END_CONFIGURED || code == WPS_END_IDLE || code == WPS_END_FAIL)
        FinishWps(code);
    else if (m_wps.pending.isEmpty())
        m_wps.state = QStringLiteral("stopped");
    else
        m_wpsTimer.start(m_behaviour.wpsStepMs);
    NotifyChanged(); // before the event leaves: whoever hears it finds the state written
    SendWpsStatus(code);
}

void CSimDevice::FinishWps(int code)
{
    m_wps.state = code == WPS_END_FAIL         ? QStringLiteral("failed")
                  : code == WPS_END_CONFIGURED ? QStringLiteral("configured")
                                               : QStringLiteral("idle");
    // A failure, or any end in AP mode, changes only the state; a configured or idle end in client
    // mode rewrites the station profile as WPA2 with AES.
    if (code == WPS_END_FAIL || m_config.mode == DEVICE_AP)
        return;
    // The client joined a network: by the SSID it was given, else the first
    // one of its survey that offers WPS.
    QByteArray ssid = m_wps.ssid;
    if (ssid.isEmpty())
        for (const SurveyEntry &e :
             DecodeSurvey(reinterpret_cast<const uint8_t *>(m_config.survey.constData()),
                          size_t(m_config.survey.size())))
            if (e.WPS) {
                ssid = QByteArray(e.SSID);
                break;
            }
    m_config.station.ssid = ssid.isEmpty() ? QByteArrayLiteral("WPS-Network") : ssid;
    m_config.station.security = 2;
    m_config.station.wpaMode = 1;
    m_config.station.wpaCipher = 1;
    m_config.station.passphrase = QByteArrayLiteral("wps-negotiated-key");
}

Endpoint CSimDevice::EventTarget(const Endpoint &preferred) const
{
    // An endpoint with a nonzero port wins. Failing that, the event goes to the logged-in client,
    // and otherwise to broadcast on LOCAL_PORT.
    if (preferred.port != 0)
        return preferred;
    if (m_loggedIn)
        return m_client;
    return Endpoint{0xFFFFFFFFu, LOCAL_PORT};
}

void CSimDevice::SendConnectTimeout()
{
    CPacketBuilder p(CMD_EVENT, m_config.mac, kReplyCapacity);
    p.AddTLV(TLV::TLVTYPE_OTHER_CONNECTTIMEOUT, nullptr, 0);
    // The target is taken before EndSession clears m_loggedIn; computed afterwards, it would fall
    // back to broadcast.
    const Endpoint to = EventTarget({});
    EndSession();
    // SendEvent is optional; when it is empty, the event is built and dropped.
    if (SendEvent)
        SendEvent(Seal(p), to);
}

void CSimDevice::SendWpsStatus(int code)
{
    CPacketBuilder p(CMD_EVENT, m_config.mac, kReplyCapacity);
    p.AddU32(TLV::TLVTYPE_OTHER_WPS_STATUS, uint32_t(code));
    if (SendEvent)
        SendEvent(Seal(p), EventTarget(m_wps.client));
}

void CSimDevice::DropLogin()
{
    EndSession();
}

void CSimDevice::StartSession(const Request &r)
{
    m_loggedIn = true;
    m_client = r.from;
    std::copy(r.mac, r.mac + 6, m_clientMac);
    Touch();
    NotifyChanged();
}

// The idle timer is stopped even when no one is logged in, and Changed fires only on a real
// logout.
void CSimDevice::EndSession()
{
    m_idleTimer.stop();
    if (!m_loggedIn)
        return;
    m_loggedIn = false;
    NotifyChanged();
}

void CSimDevice::Touch()
{
    // Restarted on each accepted request; with idleTimeoutMs 0 the timer never starts, so the
    // login never expires.
    if (m_loggedIn && m_behaviour.idleTimeoutMs > 0)
        m_idleTimer.start(m_behaviour.idleTimeoutMs);
}

void CSimDevice::NotifyChanged()
{
    if (Changed)
        Changed();
}

// Collects configuration, login and WPS progress for the state file. The client object appears
// only while someone is logged in, and wps.events lists the codes already sent.
QJsonObject CSimDevice::StateJson() const
{
    const DeviceConfig &c = m_config;
    QJsonArray channels;
    for (char ch : c.channels)
        channels.append(int(uint8_t(ch)));
    QJsonObject wireless = ProfileJson(c.ap);
    wireless.insert(QStringLiteral("channel"), c.stdChannel);
    wireless.insert(QStringLiteral("ext_channel"), c.extChannel);
    wireless.insert(QStringLiteral("channels"), channels);
    wireless.insert(QStringLiteral("wps_pin"), qint64(c.wpsPin));
    QJsonObject state{
        {QStringLiteral("name"), c.name},
        {QStringLiteral("mac"), FormatMAC(c.mac)},
        {QStringLiteral("password"), QString::fromUtf8(c.password)},
        {QStringLiteral("device_mode"), c.mode},
        {QStringLiteral("ip"),
         QJsonObject{
             {QStringLiteral("mode"), c.dhcp ? QStringLiteral("dhcp") : QStringLiteral("static")},
             {QStringLiteral("address"), FormatIP(c.ip)},
             {QStringLiteral("netmask"), FormatIP(c.mask)},
             {QStringLiteral("gateway"), FormatIP(c.gateway)}}},
        {QStringLiteral("source_address"), m_source ? FormatIP(m_source) : QString()},
        {QStringLiteral("address_note"), m_addressNote},
        {QStringLiteral("port"), c.port},
        {QStringLiteral("logged_in"), m_loggedIn},
        {QStringLiteral("wireless"), wireless},
        {QStringLiteral("station"), ProfileJson(c.station)},
        {QStringLiteral("client_pin"), QString::fromLatin1(c.clientPin)},
    };
    if (m_loggedIn)
        state.insert(QStringLiteral("client"),
                     QJsonObject{{QStringLiteral("address"), FormatIP(m_client.addr)},
                                 {QStringLiteral("port"), m_client.port},
                                 {QStringLiteral("mac"), FormatMAC(m_clientMac)}});
    QJsonArray sent;
    for (int code : m_wps.sent)
        sent.append(code);
    state.insert(QStringLiteral("wps"),
                 QJsonObject{{QStringLiteral("state"), m_wps.state},
                             {QStringLiteral("method"), m_wps.method},
                             {QStringLiteral("pin"), QString::fromLatin1(m_wps.pin)},
                             {QStringLiteral("ssid"), QString::fromUtf8(m_wps.ssid)},
                             {QStringLiteral("events"), sent}});
    return state;
}
