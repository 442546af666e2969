// RC4 payload cipher keyed by the login password.
#pragma once

#include <cstddef>
#include <cstdint>

// Key used when the password is empty.
constexpr char kBuiltinKey[] = "pzoqtrnamc8261xvbwhe";

// Enciphers or deciphers `data` in place (RC4 is its own inverse). A key
// length of 0 or less selects the built-in key.
void Crypt(const uint8_t *key, int keyLength, uint8_t *data, size_t dataLength);

// The permutation a key schedules, kept so that a receiver of many packets
// under one key schedules it once. Apply starts every call from it, so each
// packet is still enciphered from a fresh state, exactly as Crypt does.
class CRc4Key {
public:
    CRc4Key(const uint8_t *key, int keyLength);
    void Apply(uint8_t *data, size_t dataLength) const;

private:
    uint32_t m_s[256]; // 32-bit cells: see rc4encry.cpp
};
