// The PC's network adapters: hardware address and IPv4 addresses of every
// interface that is up, from getifaddrs. Loopback is left out unless the
// restriction names it; the restriction (APSETUP_INTERFACES, a comma-separated
// list of interface names, or SetRestriction) limits the list to those names.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

struct AdapterAddress {
    uint32_t IP = 0;   // host order
    uint32_t Mask = 0; // host order
};

struct AdapterInfo {
    QString Name;        // interface name
    QString Description; // the name, with its alias when one is set
    unsigned Index = 0;
    uint8_t MacAddr[6] = {};
    std::vector<AdapterAddress> Addresses; // in the order the system lists them
};

class CAdapterList {
public:
    std::vector<AdapterInfo> GetAdapters() const;
    // Hardware address of the first adapter with a non-zero IPv4 address
    // (and a hardware address at all: loopback has none).
    bool GetFirstAdapterAddress(uint8_t mac[6]) const;

    // Overrides APSETUP_INTERFACES; an empty list returns to the variable.
    void SetRestriction(const QStringList &names) { m_restriction = names; }
    // The names the list is restricted to; empty when unrestricted.
    QStringList Restriction() const;

private:
    std::optional<QStringList> m_restriction;
};

extern CAdapterList AdapterList;

// Effective reverse-path filter of an interface: the larger of "all" and the
// interface's own value; -1 when unreadable.
int ReversePathFilter(const QString &ifName);
