// The profile reader and the position-list parser on arbitrary bytes.
#include "core/threadini.h"
#include "core/utility.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const CIniFile ini = CIniFile::FromBytes(bytes);
    for (const char *section : {"Product", "Setting", "FormMain_CtrlPos", "P"}) {
        for (const char *key : {"ShortName", "NonWorking", "BtnNext", "K"}) {
            // Values are cut to 2047 bytes as stored; decoding may widen
            // invalid bytes afterwards, so the raw value is what is checked.
            const QByteArray *raw = ini.Find(section, key);
            if (raw != nullptr && raw->size() > 2047)
                __builtin_trap();
            const QString value = ini.ReadString(section, key, QString());
            ini.ReadBool(section, key, false);
            int numbers[16];
            const int n = ParseIntList(value, numbers, 16);
            if (n < 0)
                __builtin_trap();
        }
    }
    int numbers[4];
    ParseIntList(QString::fromUtf8(bytes), numbers, 4);
    return 0;
}
