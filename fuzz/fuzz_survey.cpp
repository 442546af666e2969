// Site-survey payloads of any length and content.
#include "protocol/packet.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::vector<SurveyEntry> entries = DecodeSurvey(data, size);
    if (entries.size() != size / SURVEY_ENTRY_SIZE)
        __builtin_trap();
    uint8_t wire[SURVEY_ENTRY_SIZE];
    for (size_t i = 0; i < entries.size(); ++i) {
        const SurveyEntry &e = entries[i];
        if (strnlen(e.SSID, sizeof e.SSID) > 32)
            __builtin_trap();
        if (e.Signal < -99 || e.Signal > 999 || e.Channel < -99 || e.Channel > 999)
            __builtin_trap();
        // What is read back from an encoding reads the same.
        EncodeSurveyEntry(e, wire);
        const SurveyEntry again = DecodeSurveyEntry(wire);
        if (std::strcmp(again.SSID, e.SSID) != 0 || again.Cipher != e.Cipher ||
            again.WPS != e.WPS || std::memcmp(again.BSSID, e.BSSID, 6) != 0)
            __builtin_trap();
    }
    return 0;
}
