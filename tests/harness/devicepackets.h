// Datagrams as a device sends them, built byte by byte for the engine's
// receive path, and the application object a test of the engine needs.
#pragma once

#include <QByteArray>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// A QCoreApplication for the event loop, made once for the test run.
void EnsureApp();

using Tlv = std::pair<uint8_t, std::vector<uint8_t>>;

std::vector<uint8_t> Text(const std::string &s);
// A device datagram: header with `mac`, `payload` after it, enciphered with
// `password` unless it is a discovery reply.
std::vector<uint8_t> Datagram(uint8_t command, const uint8_t mac[6],
                              const std::vector<uint8_t> &payload, const QByteArray &password = {});
std::vector<uint8_t> Tlvs(const std::vector<Tlv> &tlvs);
// Upper-case hex digits, no separators.
std::string Hex(const uint8_t *p, size_t n);
