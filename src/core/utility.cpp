/*
 * Parses comma- or blank-separated integer lists and formats text for captions, MAC and IPv4
 * addresses, and UTF-8 fields. ParseIntList works in two stages: splitCommaText breaks the text
 * into items, then toInt32 converts each one, and items that fail are dropped without being
 * counted.
 */
#include "utility.h"

#include <QStringList>
#include <algorithm>
#include <climits>

namespace {

// Splits like a comma-text list: items end at a comma or an unquoted blank;
// double quotes group an item and a doubled quote inside stands for one.
QStringList splitCommaText(const QString &text)
{
    // Examples: `1, "2,3" ,4` gives 1, then 2,3, then 4; "1 2" gives two items; ",," gives three
    // empty items, the last from the trailing comma; empty or all-blank text gives none. Every
    // character up to U+0020, control characters included, counts as a blank.
    QStringList items;
    const int n = text.size();
    int i = 0;
    auto skipBlanks = [&] {
        while (i < n && text[i].unicode() <= ' ')
            ++i;
    };
    skipBlanks();
    while (i < n) {
        QString item;
        // A quoted item ends at its closing quote or at the end of the text; text right after the
        // quote, as in "a"b, starts a new item.
        if (text[i] == QLatin1Char('"')) {
            ++i;
            while (i < n) {
                if (text[i] == QLatin1Char('"')) {
                    if (i + 1 < n && text[i + 1] == QLatin1Char('"')) {
                        item += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text[i++];
            }
        } else {
            const int start = i;
            while (i < n && text[i].unicode() > ' ' && text[i] != QLatin1Char(','))
                ++i;
            item = text.mid(start, i - start);
        }
        items.append(item);
        skipBlanks();
        if (i < n && text[i] == QLatin1Char(',')) {
            ++i;
            if (i == n)
                items.append(QString());
            skipBlanks();
        }
    }
    return items;
}

// The sign is removed first, so "-$FFFFFFFF" reads $FFFFFFFF as -1 and then negates it to 1.
bool toInt32(const QString &item, int &value)
{
    QString t = item;
    bool negative = false;
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
        negative = t[0] == QLatin1Char('-');
        t.remove(0, 1);
    }
    bool ok = false;
    long long v;
    if (t.startsWith(QLatin1Char('$'))) {
        const QString digits = t.mid(1);
        qsizetype lead = 0; // leading zeros do not count against the 8 digits
        while (lead < digits.size() - 1 && digits[lead] == QLatin1Char('0'))
            ++lead;
        // After the leading zeros, at most 8 hex digits may remain, so the value fits 32 bits:
        // "$000000001" passes and "$100000000" fails.
        if (digits.isEmpty() || digits.size() - lead > 8)
            return false;
        v = digits.toLongLong(&ok, 16);
        if (!ok)
            return false;
        v = int32_t(uint32_t(v)); // $FFFFFFFF is -1
    } else {
        // QChar::isDigit accepts other Unicode digits, so the '9' bound keeps decimal items to
        // ASCII; an empty item fails.
        for (QChar c : t)
            if (!c.isDigit() || c.unicode() > '9')
                return false;
        v = t.toLongLong(&ok, 10);
        if (!ok || t.isEmpty())
            return false;
    }
    if (negative)
        v = -v;
    if (v < INT_MIN || v > INT_MAX)
        return false;
    value = int(v);
    return true;
}

} // namespace

// count keeps rising past capacity, so a call with a null array or zero capacity only counts the
// valid items. A result above capacity means some numbers were not stored.
int ParseIntList(const QString &text, int *numbers, int capacity)
{
    int count = 0;
    for (const QString &item : splitCommaText(text)) {
        int v = 0;
        if (!toInt32(item, v))
            continue;
        if (count < capacity && numbers != nullptr)
            numbers[count] = v;
        ++count;
    }
    return count;
}

// Adds only the missing side: "OK" becomes " OK ", and " OK" also becomes " OK ".
void PadCaption(QString &text)
{
    if (text.isEmpty())
        return;
    if (!text.startsWith(QLatin1Char(' ')))
        text.prepend(QLatin1Char(' '));
    if (!text.endsWith(QLatin1Char(' ')))
        text.append(QLatin1Char(' '));
}

// Reads six bytes from `b` and prints them as uppercase hex pairs joined by colons.
QString FormatMAC(const uint8_t *b)
{
    return QString::asprintf("%02X:%02X:%02X:%02X:%02X:%02X", b[0], b[1], b[2], b[3], b[4], b[5]);
}

// Example: "é" is two bytes, so with maxBytes 1 the cut lands on its continuation byte, moves back
// to 0, and the result is empty. A negative maxBytes also gives empty bytes.
QByteArray Utf8Prefix(const QString &text, qsizetype maxBytes)
{
    QByteArray bytes = text.toUtf8();
    if (bytes.size() > maxBytes) {
        qsizetype cut = std::max<qsizetype>(maxBytes, 0);
        while (cut > 0 && (uchar(bytes.at(cut)) & 0xC0) == 0x80)
            --cut; // bytes[cut] continues a character: cut before its lead byte
        bytes.truncate(cut);
    }
    return bytes;
}

// Empty text counts as hex.
bool IsHexString(const QString &text)
{
    for (QChar c : text) {
        const char16_t u = c.unicode();
        const bool hex = (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
        if (!hex)
            return false;
    }
    return true;
}

// The most significant byte comes first: 0xC0A80001 gives 192.168.0.1.
QString FormatIP(uint32_t a)
{
    return QString::asprintf("%u.%u.%u.%u", (a >> 24) & 0xFF, (a >> 16) & 0xFF, (a >> 8) & 0xFF,
                             a & 0xFF);
}
