/*
 * Builds the adapter list from getifaddrs, which reports each interface once per address family. A
 * link-layer entry supplies the hardware address and each IPv4 entry adds an address, both merged
 * into one AdapterInfo by interface name. Entries are filtered for state, loopback and restriction
 * before merging, and the result is ordered by interface index.
 */
#include "iphelp.h"

#include <QFile>
#include <algorithm>
#include <arpa/inet.h>
#include <cstring>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>

CAdapterList AdapterList;

namespace {

// A missing or unreadable file gives an empty string, which callers treat as "not set" or, after
// toInt, as unreadable.
QString readSysFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLocal8Bit(f.readAll()).trimmed();
}

QString describe(const QString &name)
{
    const QString alias = readSysFile(QStringLiteral("/sys/class/net/%1/ifalias").arg(name));
    // With an alias "uplink" on eth0 the description is "eth0 (uplink)"; without one it is just
    // "eth0".
    return alias.isEmpty() ? name : QStringLiteral("%1 (%2)").arg(name, alias);
}

bool wanted(const ifaddrs *ifa, const QStringList &restriction)
{
    if (ifa->ifa_name == nullptr || ifa->ifa_addr == nullptr)
        return false;
    if ((ifa->ifa_flags & IFF_UP) == 0 || (ifa->ifa_flags & IFF_RUNNING) == 0)
        return false;
    // An address label such as "eth0:1" belongs to its interface.
    const QString name = QString::fromLocal8Bit(ifa->ifa_name).section(QLatin1Char(':'), 0, 0);
    // A restriction decides on its own: a named loopback is kept, and an unnamed interface is
    // dropped even when up.
    if (!restriction.isEmpty())
        return restriction.contains(name);
    return (ifa->ifa_flags & IFF_LOOPBACK) == 0;
}

// The returned reference points into the vector, so callers use it before the next append can move
// the elements.
AdapterInfo &adapterFor(std::vector<AdapterInfo> &list, const QString &name)
{
    for (AdapterInfo &a : list)
        if (a.Name == name)
            return a;
    AdapterInfo a;
    a.Name = name;
    a.Description = describe(name);
    a.Index = if_nametoindex(name.toLocal8Bit().constData());
    list.push_back(a);
    return list.back();
}

} // namespace

QStringList CAdapterList::Restriction() const
{
    if (m_restriction && !m_restriction->isEmpty())
        return *m_restriction;
    QStringList names;
    // Names are trimmed and empties skipped, so "eth0, wlan0,," yields eth0 and wlan0; a set but
    // empty m_restriction also ends up here.
    const QString env = qEnvironmentVariable("APSETUP_INTERFACES");
    for (const QString &n : env.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (!n.trimmed().isEmpty())
            names.append(n.trimmed());
    return names;
}

std::vector<AdapterInfo> CAdapterList::GetAdapters() const
{
    std::vector<AdapterInfo> list;
    ifaddrs *all = nullptr;
    if (getifaddrs(&all) != 0)
        return list;
    const QStringList restriction = Restriction();
    for (const ifaddrs *ifa = all; ifa != nullptr; ifa = ifa->ifa_next) {
        if (!wanted(ifa, restriction))
            continue;
        const QString name = QString::fromLocal8Bit(ifa->ifa_name).section(QLatin1Char(':'), 0, 0);
        // Other families, IPv6 among them, are passed over; an interface seen only through them
        // gets no entry.
        const int family = ifa->ifa_addr->sa_family;
        if (family == AF_PACKET) {
            const auto *ll = reinterpret_cast<const sockaddr_ll *>(ifa->ifa_addr);
            AdapterInfo &a = adapterFor(list, name);
            if (ll->sll_halen == 6)
                std::memcpy(a.MacAddr, ll->sll_addr, 6);
        } else if (family == AF_INET) {
            AdapterAddress addr;
            addr.IP = ntohl(reinterpret_cast<const sockaddr_in *>(ifa->ifa_addr)->sin_addr.s_addr);
            if (ifa->ifa_netmask != nullptr)
                addr.Mask =
                    ntohl(reinterpret_cast<const sockaddr_in *>(ifa->ifa_netmask)->sin_addr.s_addr);
            adapterFor(list, name).Addresses.push_back(addr);
        }
    }
    freeifaddrs(all);
    // Stable, so adapters with equal index (0 when if_nametoindex failed) keep the order
    // getifaddrs listed them in.
    std::stable_sort(list.begin(), list.end(),
                     [](const AdapterInfo &a, const AdapterInfo &b) { return a.Index < b.Index; });
    return list;
}

bool CAdapterList::GetFirstAdapterAddress(uint8_t mac[6]) const
{
    static const uint8_t zero[6] = {};
    for (const AdapterInfo &a : GetAdapters()) {
        // An all-zero hardware address means no 6-byte link-layer entry was seen, as with
        // loopback.
        if (std::memcmp(a.MacAddr, zero, 6) == 0)
            continue;
        for (const AdapterAddress &addr : a.Addresses) {
            if (addr.IP != 0) {
                std::memcpy(mac, a.MacAddr, 6);
                return true;
            }
        }
    }
    return false;
}

int ReversePathFilter(const QString &ifName)
{
    bool okAll = false, okIf = false;
    const int all =
        readSysFile(QStringLiteral("/proc/sys/net/ipv4/conf/all/rp_filter")).toInt(&okAll);
    const int own = readSysFile(QStringLiteral("/proc/sys/net/ipv4/conf/%1/rp_filter").arg(ifName))
                        .toInt(&okIf);
    if (!okAll && !okIf)
        return -1;
    // A single unreadable file counts as 0: all=0 with eth0=2 gives 2, and all=1 with no
    // per-interface file gives 1.
    return std::max(okAll ? all : 0, okIf ? own : 0);
}
