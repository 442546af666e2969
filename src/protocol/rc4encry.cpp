#include "rc4encry.h"

#include <cstring>
#include <utility>

void Crypt(const uint8_t *key, int keyLength, uint8_t *data, size_t dataLength)
{
    if (key == nullptr || keyLength <= 0) {
        key = reinterpret_cast<const uint8_t *>(kBuiltinKey);
        keyLength = int(std::strlen(kBuiltinKey));
    }
    uint8_t s[256];
    for (int k = 0; k < 256; ++k)
        s[k] = uint8_t(k);
    uint8_t j = 0;
    for (int i = 0, ki = 0; i < 256; ++i) {
        j = uint8_t(j + s[i] + key[ki]);
        std::swap(s[i], s[j]);
        if (++ki == keyLength)
            ki = 0;
    }
    uint8_t i = 0;
    j = 0;
    for (size_t n = 0; n < dataLength; ++n) {
        i = uint8_t(i + 1);
        const uint8_t si = s[i];
        j = uint8_t(j + si);
        const uint8_t sj = s[j];
        s[i] = sj;
        s[j] = si;
        data[n] ^= s[uint8_t(si + sj)];
    }
}
