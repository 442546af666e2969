// Address helpers of the simulated device: IPv4 parsing (app/utility.h
// formats addresses, protocol/validate.h parses hardware addresses), and the
// interface address management it may do.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

// Dotted IPv4 text to a host-order address; nullopt when malformed.
std::optional<uint32_t> ParseIPv4(const QString &text);
// Number of leading one bits of a mask, or -1 when the ones are not contiguous.
int PrefixLength(uint32_t mask);

// True when `hostOrder` is an address of this namespace, so replies may
// carry it as their source (probed by binding a socket to it).
bool IsLocalAddress(uint32_t hostOrder);
// Adds address/prefix to the interface with iproute2; empty on success, else
// the error text.
QString AddInterfaceAddress(const QString &iface, uint32_t address, int prefix);
QString RemoveInterfaceAddress(const QString &iface, uint32_t address, int prefix);
