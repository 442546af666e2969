// Stand-ins for the kernel services the program uses: tick count, local time,
// thread id, the executable's own path and the message-pumping wait.
#pragma once

#include <QString>
#include <cstdint>
#include <string>

struct SystemTime {
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
    int Milliseconds = 0;
};

// Milliseconds since boot, wrapping at 2^32 like the Windows tick count.
uint32_t GetTickCount();
SystemTime GetLocalTime();
unsigned long GetCurrentThreadId();

// Whether the process `pid` still runs (one that ended but was not yet
// reaped does not).
bool IsProcessRunning(long long pid);

// Full path of the running executable (/proc/self/exe).
std::string GetModuleFileName();
// Folder of `exePath` with a trailing '/'.
std::string ProgramFolder(const std::string &exePath);
// File name of `exePath` without folder and extension.
std::string ProgramBaseName(const std::string &exePath);
// `path` with its extension (if any) replaced by `ext` (which includes the dot).
std::string ReplaceExtension(const std::string &path, const std::string &ext);

// Keep the event loop running for `ms` milliseconds (scaled, see below).
// Always returns true.
bool WaitWithMessages(unsigned ms);
// The same without the test time scale: for pauses the network needs, such
// as the gap between a logout and the next login.
void WaitRealTime(unsigned ms);

// Test hook: every timer interval and wait of the program is multiplied by
// this factor (1.0 in the shipped program; only test code calls the setter).
void SetTestTimeScale(double factor);
double TestTimeScale();
// `ms` multiplied by the test time scale; a non-zero interval stays >= 1.
int ScaledMs(int ms);
