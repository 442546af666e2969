/*
 * Owns the UDP side of the device protocol: one broadcast socket per adapter with an IPv4 address,
 * the devices found by discovery with the adapter each came through, and the registered sessions.
 * A session's outgoing packet has its payload enciphered in place, its MAC field set per adapter,
 * and is broadcast to the session's device port. Incoming datagrams arrive through the socket
 * callback and are checked, then matched to a session by the header's MAC. All but discovery
 * replies are then deciphered, and each is logged in hex and handed to that session's Dispatch.
 */
#include "formudp.h"

#include "core/debug.h"
#include "core/globalvar.h"
#include "core/utility.h"
#include "protocol/cudpsocket.h"
#include "protocol/formudp_p.h"
#include "protocol/iphelp.h"
#include "protocol/packet.h"
#include "protocol/rc4encry.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>

// Points at the first engine constructed and is cleared only when that same engine is destroyed.
TFormUDP *FormUDP = nullptr;

using namespace engine;

namespace {

const char kBroadcast[] = "255.255.255.255";

// The bytes in hex, 16 to a line, after the title line.
void DumpBytes(const uint8_t *bytes, size_t length)
{
    static const char digits[] = "0123456789ABCDEF";
    char line[16 * 3 + 1];
    // Each byte takes three characters, so a full line of 16 uses 48 plus the terminator; for
    // example, bytes 0x0A 0xFF print as "0A FF ".
    for (size_t off = 0; off < length; off += 16) {
        const size_t n = std::min<size_t>(16, length - off);
        for (size_t i = 0; i < n; ++i) {
            line[i * 3] = digits[bytes[off + i] >> 4];
            line[i * 3 + 1] = digits[bytes[off + i] & 0xF];
            line[i * 3 + 2] = ' ';
        }
        line[n * 3] = '\0';
        LogPrintf("%s", line);
    }
}

// Received: after deciphering, so the log shows the clear payload.
void DumpPacket(const char *fromAddr, uint16_t fromPort, const uint8_t *bytes, size_t length)
{
    LogPrintf("[Rx] %s:%d size=%d", fromAddr, fromPort, int(length));
    DumpBytes(bytes, length);
}

} // namespace

TFormUDP::TFormUDP(QObject *target, QObject *parent, CDeviceRecords *records)
    : QObject(parent), m_recvBuffer(std::make_unique<uint8_t[]>(RECEIVE_BUFFER_SIZE))
{
    // This MAC recognises the program's own broadcasts when they come back; without an adapter
    // address, random bytes seeded with the current time are used.
    if (!AdapterList.GetFirstAdapterAddress(m_ownMac)) {
        QRandomGenerator rng{uint32_t(QDateTime::currentMSecsSinceEpoch())};
        for (uint8_t &b : m_ownMac)
            b = uint8_t(rng.bounded(256));
    }
    // Without records, the session works on the global g_Var.
    m_session = std::make_unique<CDeviceSession>(*this, records ? *records : g_Var, target);
    if (FormUDP == nullptr)
        FormUDP = this;
}

TFormUDP::~TFormUDP()
{
    // The sockets close while the session still exists, so each registered session hears
    // SocketsClosing before this one is released.
    CloseAdapterSockets();
    m_session.reset();
    if (FormUDP == this)
        FormUDP = nullptr;
}

void TFormUDP::AddSession(CDeviceSession *session)
{
    m_sessions.push_back(session);
}

void TFormUDP::RemoveSession(CDeviceSession *session)
{
    m_sessions.erase(std::remove(m_sessions.begin(), m_sessions.end(), session), m_sessions.end());
}

CDeviceSession *TFormUDP::SessionFor(const uint8_t *mac) const
{
    // An exact device MAC wins over a session that accepts any device, whatever the registration
    // order; among several such sessions, the first registered is used.
    for (CDeviceSession *s : m_sessions)
        if (std::memcmp(s->DeviceMac(), mac, 6) == 0)
            return s;
    for (CDeviceSession *s : m_sessions)
        if (s->AnyDevice())
            return s;
    return nullptr;
}

void TFormUDP::AttachSocket(std::unique_ptr<CUDPSocket> socket)
{
    if (socket)
        m_sockets.push_back(std::move(socket));
}

// ---- transport ----

std::unique_ptr<CUDPSocket> TFormUDP::OpenSocket(const AdapterInfo &adapter)
{
    // Only the first nonzero address whose socket starts is used, and each socket binds
    // LOCAL_PORT; an adapter whose starts all fail gets no socket.
    for (const AdapterAddress &addr : adapter.Addresses) {
        if (addr.IP == 0)
            continue;
        LogPrintf("Addr=%s, IP=%s, Iface=%s", qPrintable(FormatMAC(adapter.MacAddr)),
                  qPrintable(FormatIP(addr.IP)), qPrintable(adapter.Description));
        auto socket = std::make_unique<CUDPSocket>();
        std::memcpy(socket->MacAddr, adapter.MacAddr, 6);
        socket->LocalIP = FormatIP(addr.IP);
        socket->NetMask = FormatIP(addr.Mask);
        socket->LocalPort = LOCAL_PORT;
        socket->IfName = adapter.Name;
        if (socket->Start([this](CUDPSocket &s) { UDPSocketRead(&s); }))
            return socket;
    }
    return nullptr;
}

bool TFormUDP::OpenAdapterSockets()
{
    // m_sockets is not cleared here, so the result also counts sockets that were already open;
    // SendDiscover closes them first.
    m_withoutIPv4.clear();
    for (const AdapterInfo &adapter : AdapterList.GetAdapters()) {
        const int rpFilter = ReversePathFilter(adapter.Name);
        // Only logged: strict reverse-path filtering does not keep the socket from opening.
        if (rpFilter == 1)
            LogPrintf("  rp_filter=1 (strict) on %s: replies of a device on another subnet "
                      "are dropped unless the default route uses this adapter",
                      qPrintable(adapter.Name));
        const bool hasIPv4 = std::any_of(adapter.Addresses.begin(), adapter.Addresses.end(),
                                         [](const AdapterAddress &a) { return a.IP != 0; });
        if (!hasIPv4) {
            LogPrintf("  %s skipped: no IPv4 address", qPrintable(adapter.Name));
            m_withoutIPv4.append(adapter.Name);
            continue;
        }
        if (auto socket = OpenSocket(adapter))
            m_sockets.push_back(std::move(socket));
    }
    return !m_sockets.empty();
}

void TFormUDP::CloseAdapterSockets()
{
    for (CDeviceSession *s : m_sessions)
        s->SocketsClosing();
    m_sockets.clear();
}

void TFormUDP::UDPSocketRead(CUDPSocket *socket)
{
    if (socket == nullptr)
        return;
    // Records the address of the socket that fired last, even when the read turns out empty.
    m_localIP = socket->LocalIP;
    uint16_t port = 0;
    QString address;
    const int n = socket->Recv(m_recvBuffer.get(), RECEIVE_BUFFER_SIZE, port, address);
    // The socket reads until its queue is empty; the last, empty read is
    // not a datagram and leaves no trace in the log.
    if (n < 0 && socket->WouldBlock())
        return;
    LogPrintf("Local IP:%s", socket->LocalIPText());
    // A zero-length read, or an error other than would-block, is only logged.
    if (n > 0)
        ProcRecvData(m_recvBuffer.get(), n, address, port, socket);
    else
        LogPrintf("TFormUDP::UDPSocketRead() %d", n);
}

void TFormUDP::SendPacket(CDeviceSession &session, uint8_t *packet, size_t length)
{
    // Logged before ciphering so the dump shows the clear packet; the cipher then works in place
    // on the caller's buffer and leaves the header clear.
    LogPrintf("[Tx] size=%d", int(length));
    DumpBytes(packet, length);
    session.Cipher().Apply(packet + HEADER_SIZE, length - HEADER_SIZE);
    // With no socket open, the hook still sees the packet once, with a null socket.
    if (m_sockets.empty() && PacketSent)
        PacketSent(packet, length, nullptr);
    for (const auto &socket : m_sockets) {
        // A session bound to an adapter sends only through that adapter; an empty adapter name
        // sends through every socket.
        if (!session.Adapter().isEmpty() && socket->IfName != session.Adapter())
            continue;
        // The MAC field lies in the header, outside the ciphered payload, so it can be rewritten
        // for each socket after ciphering.
        std::memcpy(packet + OFF_MAC, socket->MacAddr, 6);
        SendThrough(*socket, packet, length, session.DevicePort());
        if (PacketSent)
            PacketSent(packet, length, socket.get());
    }
}

// Send failures change nothing in the exchange (its wait runs out), but the
// log says why, and an adapter whose address changed is caught up with.
void TFormUDP::SendThrough(CUDPSocket &socket, const uint8_t *packet, size_t length, uint16_t port)
{
    const QString to = QString::fromLatin1(kBroadcast);
    // A send through a closed socket fails without a log line.
    if (socket.SendTo(packet, length, port, to) || !socket.IsOpen())
        return;
    const int error = socket.LastError();
    LogPrintf("TFormUDP::SendPacket() FAIL %s %s: %s", qPrintable(socket.IfName),
              socket.LocalIPText(), std::strerror(error));
    // Only these errors point to a changed adapter address; the reopened socket gets one retry,
    // and only that retry's failure is logged again.
    if ((error == EADDRNOTAVAIL || error == ENETUNREACH || error == EINVAL) &&
        ReopenWithCurrentAddress(socket) && !socket.SendTo(packet, length, port, to))
        LogPrintf("TFormUDP::SendPacket() FAIL %s %s: %s", qPrintable(socket.IfName),
                  socket.LocalIPText(), std::strerror(socket.LastError()));
}

bool TFormUDP::ReopenWithCurrentAddress(CUDPSocket &socket)
{
    for (const AdapterInfo &adapter : AdapterList.GetAdapters()) {
        if (adapter.Name != socket.IfName)
            continue;
        for (const AdapterAddress &addr : adapter.Addresses) {
            const QString ip = FormatIP(addr.IP);
            // The socket is reopened only when the adapter now has a different nonzero address,
            // taking the first one found; an unchanged address returns false, so no retry is sent.
            if (addr.IP == 0 || ip == socket.LocalIP)
                continue;
            LogPrintf("  %s now has %s: socket reopened", qPrintable(adapter.Name), qPrintable(ip));
            socket.LocalIP = ip;
            socket.NetMask = FormatIP(addr.Mask);
            socket.LocalPort = LOCAL_PORT;
            return socket.Open();
        }
    }
    return false;
}

// ---- discovery ----

bool TFormUDP::SendDiscover(int timeout, bool reinitialise)
{
    LogPrintf("TFormUDP::SendDiscover()");
    if (reinitialise) {
        CloseAdapterSockets();
        // Both parallel vectors are cleared together so their indexes stay matched.
        m_deviceList.clear();
        m_deviceAdapters.clear();
        // No neighbour-table flush here: it needs root and touches the whole
        // system, and every request is a broadcast anyway.
        LogPrintf("  ARP cache left alone");
        // Without any socket, the error text goes to the front end's hook if one is set, and
        // nothing is sent.
        if (!OpenAdapterSockets()) {
            LogPrintf("TFormUDP::SendDiscover() FAIL init interface");
            const QString text = g_Var.MessageText(Msg::ER_Ethr_Interface);
            if (ShowInterfaceError)
                ShowInterfaceError(text);
            return false;
        }
    }
    return m_session->SendDiscover(timeout);
}

void TFormUDP::CopyDeviceList(std::vector<DeviceInfo> &list) const
{
    // Appends to the caller's list without clearing it first.
    list.insert(list.end(), m_deviceList.begin(), m_deviceList.end());
}

bool TFormUDP::HasDevice(const uint8_t *mac) const
{
    return std::any_of(m_deviceList.begin(), m_deviceList.end(),
                       [mac](const DeviceInfo &d) { return std::memcmp(d.MacAddr, mac, 6) == 0; });
}

void TFormUDP::AddDevice(const DeviceInfo &info, const CUDPSocket *socket)
{
    // The two vectors grow together, and a null socket records an empty adapter name; duplicates
    // are not checked, so DeviceAdapter returns the first match.
    m_deviceList.push_back(info);
    m_deviceAdapters.push_back(socket ? socket->IfName : QString());
}

QString TFormUDP::DeviceAdapter(const uint8_t mac[6]) const
{
    for (size_t i = 0; i < m_deviceList.size(); ++i)
        if (std::memcmp(m_deviceList[i].MacAddr, mac, 6) == 0)
            return m_deviceAdapters[i];
    return {};
}

// ---- receiving ----

bool TFormUDP::IsAdapterAddress(const uint8_t *mac) const
{
    for (const auto &socket : m_sockets)
        if (std::memcmp(socket->MacAddr, mac, 6) == 0)
            return true;
    return false;
}

bool TFormUDP::CheckDatagram(const uint8_t *data, int length, CDeviceSession *&session) const
{
    const char *fail = nullptr;
    // The checks run in order and only the first failure is logged; session is written once the
    // MAC check is reached, so it can be set even when the length check then fails.
    if (data == nullptr || length < int(HEADER_SIZE))
        fail = "length";
    else if (std::memcmp(data + OFF_MAGIC, kMagic, sizeof kMagic) != 0)
        fail = "magic word";
    else if (data[OFF_VERSION] != kVersion)
        fail = "version";
    else if (IsAdapterAddress(data + OFF_MAC) || std::memcmp(data + OFF_MAC, m_ownMac, 6) == 0)
        fail = "received a request";
    else if ((session = SessionFor(data + OFF_MAC)) == nullptr)
        fail = "destination address doesn't match";
    else if (HEADER_SIZE + ReadU16BE(data + OFF_LENGTH) != size_t(length))
        fail = "total length";
    if (fail == nullptr)
        return true;
    LogPrintf("TFormUDP::ProcRecvData() FAIL %s", fail);
    return false;
}

void TFormUDP::ProcRecvData(uint8_t *data, int length, const QString &fromAddr, uint16_t fromPort,
                            CUDPSocket *socket)
{
    CDeviceSession *session = nullptr;
    if (!CheckDatagram(data, length, session))
        return;
    uint8_t *payload = data + HEADER_SIZE;
    const size_t n = size_t(length) - HEADER_SIZE;
    // Discovery replies arrive in the clear; everything else is deciphered in place with the
    // session's cipher, so the dump shows the clear payload.
    if (data[OFF_COMMAND] != CMD_DISCOVER)
        session->Decipher(payload, n);
    // The Latin-1 copy used for logging is rebuilt only when the sender changes.
    if (fromAddr != m_dumpAddr) {
        m_dumpAddr = fromAddr;
        m_dumpAddrText = fromAddr.toLatin1();
    }
    DumpPacket(m_dumpAddrText.constData(), fromPort, data, size_t(length));
    // Dispatch receives the whole datagram, the deciphered payload and its length, the sender, and
    // the socket the datagram came through.
    session->Dispatch(data, payload, n, fromAddr, socket);
}
