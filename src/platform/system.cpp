#include "system.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <atomic>
#include <climits>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sys/time.h>
#include <unistd.h>

uint32_t GetTickCount()
{
    timespec ts{};
    // CLOCK_BOOTTIME keeps counting during suspend; the 32-bit result wraps about every 49.7 days.
    clock_gettime(CLOCK_BOOTTIME, &ts);
    const uint64_t ms = uint64_t(ts.tv_sec) * 1000u + uint64_t(ts.tv_nsec) / 1000000u;
    return static_cast<uint32_t>(ms);
}

SystemTime GetLocalTime()
{
    timeval tv{};
    gettimeofday(&tv, nullptr);
    tm local{};
    const time_t secs = tv.tv_sec;
    localtime_r(&secs, &local);
    return SystemTime{local.tm_hour, local.tm_min, local.tm_sec, int(tv.tv_usec / 1000)};
}

unsigned long GetCurrentThreadId()
{
    return static_cast<unsigned long>(gettid());
}

bool IsProcessRunning(long long pid)
{
    if (pid <= 0)
        return false;
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%lld/stat", pid);
    std::ifstream stat(path);
    std::string text;
    if (!std::getline(stat, text))
        return false;
    // The state follows the parenthesised command name, which may hold blanks.
    const auto close = text.rfind(')');
    // The blank and the state letter must both follow the ')', so close + 2 has to lie inside the
    // text.
    if (close == std::string::npos || close + 2 >= text.size())
        return false;
    const char state = text[close + 2];
    // Z (zombie) and X (dead) both count as ended.
    return state != 'Z' && state != 'X';
}

std::string GetModuleFileName()
{
    char buf[4096];
    // readlink writes no terminating zero, so its byte count sizes the string.
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return {};
    return std::string(buf, size_t(n));
}

std::string ProgramFolder(const std::string &exePath)
{
    const auto slash = exePath.rfind('/');
    if (slash == std::string::npos)
        return "./";
    return exePath.substr(0, slash + 1);
}

std::string ProgramBaseName(const std::string &exePath)
{
    const auto slash = exePath.rfind('/');
    std::string name = slash == std::string::npos ? exePath : exePath.substr(slash + 1);
    const auto dot = name.rfind('.');
    // dot > 0 keeps a name that starts with a dot, such as .config, whole.
    if (dot != std::string::npos && dot > 0)
        name.resize(dot);
    return name;
}

std::string ReplaceExtension(const std::string &path, const std::string &ext)
{
    const auto slash = path.rfind('/');
    const auto dot = path.rfind('.');
    // The dot must lie after the last slash and not open the file name: "/a.b/c" has no extension,
    // so the result is "/a.b/c" + ext.
    const bool hasExt = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
    return (hasExt ? path.substr(0, dot) : path) + ext;
}

namespace {
std::atomic<double> g_timeScale{1.0};
}

void SetTestTimeScale(double factor)
{
    // A zero or negative factor falls back to 1.0.
    g_timeScale = factor > 0 ? factor : 1.0;
}

double TestTimeScale()
{
    return g_timeScale;
}

int ScaledMs(int ms)
{
    const double scale = g_timeScale;
    if (ms <= 0 || scale == 1.0)
        return ms;
    const double scaled = ms * scale;
    // Clamped before the cast so a large product never overflows int.
    if (scaled >= INT_MAX)
        return INT_MAX;
    // A positive interval never drops to 0: 10 ms at scale 0.01 gives 0.1, which is returned as 1.
    return scaled < 1 ? 1 : int(scaled);
}

namespace {
void RunLoopFor(int ms)
{
    if (ms <= 0)
        return;
    // A nested loop that ends at the deadline; handlers run meanwhile as in
    // the main loop.
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::AllEvents);
}
} // namespace

bool WaitWithMessages(unsigned ms)
{
    // Clamped to INT_MAX before the int cast so a large unsigned value cannot turn negative.
    RunLoopFor(ScaledMs(int(std::min<unsigned>(ms, INT_MAX))));
    return true;
}

void WaitRealTime(unsigned ms)
{
    RunLoopFor(int(std::min<unsigned>(ms, INT_MAX)));
}
