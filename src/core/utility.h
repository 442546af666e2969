// Text helpers shared by every program: lists, captions, addresses.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

// Comma/blank separated integers (decimal or $hex, quoted items allowed).
// Stores at most `capacity` numbers and returns how many items converted.
int ParseIntList(const QString &text, int *numbers, int capacity);
// One space at each end of a non-empty caption.
void PadCaption(QString &text);
QString FormatMAC(const uint8_t *bytes);
bool IsHexString(const QString &text);
// Dotted text of a host-order IPv4 address.
QString FormatIP(uint32_t hostOrder);
// `text` in UTF-8, cut to at most `maxBytes` without splitting a character.
QByteArray Utf8Prefix(const QString &text, qsizetype maxBytes);
