// Helpers shared by the engine's source files.
#pragma once

#include "core/debug.h"
#include "protocol/packet.h"

#include <QString>
#include <arpa/inet.h>

namespace engine {

// Host-order value of a dotted address; 0 when it is not one.
inline uint32_t HostOrder(const QString &dotted)
{
    in_addr a{};
    if (inet_pton(AF_INET, dotted.toLatin1().constData(), &a) != 1)
        return 0;
    return ntohl(a.s_addr);
}

// Walks the TLVs of a payload, calling f(type, value, length) for each that
// fits; logs a walk cut short. Returns whether any TLV fitted.
template <class F> bool WalkTLVs(const uint8_t *payload, size_t length, F f)
{
    CTlvReader reader(payload, length);
    uint8_t type = 0, len = 0;
    const uint8_t *value = nullptr;
    bool any = false;
    while (reader.Next(type, value, len)) {
        any = true;
        f(type, value, len);
    }
    if (reader.truncated())
        LogPrintf("  not enough bytes in buffer");
    return any;
}

// A fixed-width value shorter than its width cannot be read; it is logged
// and skipped rather than read past its end.
inline bool HasWidth(uint8_t type, uint8_t length, uint8_t width)
{
    if (length >= width)
        return true;
    LogPrintf("  TLV=0x%X length %d too short", type, length);
    return false;
}

} // namespace engine
