/*
 * RC4 keyed by the login password. The constructor schedules the key once into m_s, Apply runs the
 * keystream, and Crypt combines both for one-off use.
 */
#include "rc4encry.h"

#include <cstring>

// 32-bit cells and indices throughout: byte-sized ones cost partial-register
// and store-forwarding stalls on the swap that every byte does.
CRc4Key::CRc4Key(const uint8_t *key, int keyLength)
{
    // A null key or a non-positive length selects kBuiltinKey, so an empty password still
    // enciphers.
    if (key == nullptr || keyLength <= 0) {
        key = reinterpret_cast<const uint8_t *>(kBuiltinKey);
        keyLength = int(std::strlen(kBuiltinKey));
    }
    for (uint32_t k = 0; k < 256; ++k)
        m_s[k] = k;
    uint32_t j = 0;
    for (uint32_t i = 0, ki = 0; i < 256; ++i) {
        const uint32_t si = m_s[i];
        j = (j + si + key[ki]) & 0xFF;
        m_s[i] = m_s[j];
        m_s[j] = si;
        if (++ki == uint32_t(keyLength))
            ki = 0;
    }
}

void CRc4Key::Apply(uint8_t *data, size_t dataLength) const
{
    if (dataLength == 0)
        return;
    // Working on a copy keeps Apply const and starts every call from the scheduled state.
    uint32_t s[256];
    std::memcpy(s, m_s, sizeof s);
    uint32_t i = 0, j = 0;
    auto next = [&]() {
        i = (i + 1) & 0xFF;
        const uint32_t si = s[i];
        j = (j + si) & 0xFF;
        const uint32_t sj = s[j];
        s[i] = sj;
        s[j] = si;
        return uint8_t(s[(si + sj) & 0xFF]);
    };
    size_t n = 0;
    // Four bytes per iteration, then the remainder one at a time; the keystream order is the same
    // as a plain byte loop.
    for (; n + 4 <= dataLength; n += 4) {
        data[n] ^= next();
        data[n + 1] ^= next();
        data[n + 2] ^= next();
        data[n + 3] ^= next();
    }
    for (; n < dataLength; ++n)
        data[n] ^= next();
}

void Crypt(const uint8_t *key, int keyLength, uint8_t *data, size_t dataLength)
{
    CRc4Key(key, keyLength).Apply(data, dataLength);
}
