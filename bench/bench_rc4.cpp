// The payload cipher against OpenSSL's RC4 on the same buffers. Both build
// the key schedule afresh for every buffer, as the protocol does per packet.
#include "protocol/rc4encry.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <openssl/provider.h>

#include <cstring>
#include <vector>

namespace {

// One key for both routes, so both do the same key-schedule work on the same input.
const uint8_t kKey[16] = {'a', 'd', 'm', 'i', 'n', 'P', 'a', 's',
                          's', 'w', 'o', 'r', 'd', '1', '2', '3'};

// Fills bytes with i*7+3 wrapped to 8 bits, for example 3, 10, 17, 24 for the first four.
std::vector<uint8_t> Buffer(size_t n)
{
    std::vector<uint8_t> b(n);
    for (size_t i = 0; i < n; ++i)
        b[i] = uint8_t(i * 7 + 3);
    return b;
}

void BM_Crypt(benchmark::State &state)
{
    std::vector<uint8_t> buf = Buffer(size_t(state.range(0)));
    for (auto _ : state) {
        // Enciphers in place, so the buffer changes each pass; the work per pass depends only on
        // its length.
        Crypt(kKey, int(sizeof kKey), buf.data(), buf.size());
        benchmark::DoNotOptimize(buf.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}

void BM_OpenSSL_RC4(benchmark::State &state)
{
    // Static, so the provider is loaded once across both buffer sizes; OpenSSL 3 keeps RC4 only in
    // the legacy provider.
    static OSSL_PROVIDER *legacy = OSSL_PROVIDER_load(nullptr, "legacy");
    EVP_CIPHER *rc4 = legacy ? EVP_CIPHER_fetch(nullptr, "RC4", nullptr) : nullptr;
    if (rc4 == nullptr) {
        state.SkipWithError("OpenSSL's legacy provider (RC4) is not available");
        return;
    }
    EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
    std::vector<uint8_t> buf = Buffer(size_t(state.range(0)));
    int out = 0;
    for (auto _ : state) {
        // Re-initialising with the key every pass rebuilds the RC4 key schedule, as the other
        // route does per buffer.
        EVP_EncryptInit_ex2(ctx, rc4, kKey, nullptr, nullptr);
        EVP_EncryptUpdate(ctx, buf.data(), &out, buf.data(), int(buf.size()));
        benchmark::DoNotOptimize(buf.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
    EVP_CIPHER_CTX_free(ctx);
    EVP_CIPHER_free(rc4);
}

} // namespace

// A 1 KiB buffer and a 64 KiB one, the same sizes for both routes.
BENCHMARK(BM_Crypt)->Arg(1024)->Arg(65536);
BENCHMARK(BM_OpenSSL_RC4)->Arg(1024)->Arg(65536);

BENCHMARK_MAIN();
