// RC4 payload cipher keyed by the login password.
#pragma once

#include <cstddef>
#include <cstdint>

// Key used when the password is empty.
constexpr char kBuiltinKey[] = "pzoqtrnamc8261xvbwhe";

// Enciphers or deciphers `data` in place (RC4 is its own inverse). A key
// length of 0 or less selects the built-in key.
void Crypt(const uint8_t *key, int keyLength, uint8_t *data, size_t dataLength);
