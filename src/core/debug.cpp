#include "debug.h"

#include "platform/system.h"

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

namespace {

// Opens an existing file for appending and takes its exclusive lock; the lock
// stands in for the Windows sharing mode, so a second running program that
// finds the file held moves on to the numbered siblings.
int openLocked(const std::string &path, int extraFlags)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CLOEXEC | extraFlags, 0644);
    if (fd < 0)
        return -1;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

std::atomic<CDebug *> g_target{nullptr};

} // namespace

CDebug::CDebug()
{
    open(GetModuleFileName());
}

CDebug::CDebug(const std::string &exePath)
{
    open(exePath);
}

void CDebug::open(const std::string &exePath)
{
    if (exePath.empty())
        return;
    m_path = ReplaceExtension(exePath, ".Log");
    if (access(m_path.c_str(), F_OK) != 0)
        return; // no switch file: logging stays off and nothing is created

    m_fd = openLocked(m_path, 0);
    if (m_fd < 0) {
        const std::string folder = ProgramFolder(exePath);
        const std::string base = ProgramBaseName(exePath);
        for (int i = 0; i < 100 && m_fd < 0; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "_%03d.Log", i);
            const std::string candidate = folder + base + name;
            m_fd = openLocked(candidate, O_CREAT | O_EXCL);
            if (m_fd >= 0)
                m_path = candidate;
        }
        if (m_fd < 0)
            return;
    }
    if (lseek(m_fd, 0, SEEK_END) == off_t(-1)) {
        ::close(m_fd);
        m_fd = -1;
        return;
    }
    Write("\r\n", 2);
    Log("== START LOG ==");
}

CDebug::~CDebug()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void CDebug::Write(const void *bytes, size_t length)
{
    if (m_fd < 0)
        return;
    std::lock_guard<std::mutex> guard(m_lock);
    // One write per line keeps lines whole; a failed write is ignored.
    const char *p = static_cast<const char *>(bytes);
    while (length > 0) {
        const ssize_t n = ::write(m_fd, p, length);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        p += n;
        length -= size_t(n);
    }
}

void CDebug::Log(const char *text)
{
    if (m_fd < 0)
        return;
    const SystemTime t = GetLocalTime();
    const char *body = text ? text : "";
    const int n = std::snprintf(nullptr, 0, "(%02d:%02d:%02d:%03d 0x%lX) %s\r\n", t.Hour, t.Minute,
                                t.Second, t.Milliseconds, GetCurrentThreadId(), body);
    if (n <= 0)
        return;
    std::vector<char> line(size_t(n) + 1);
    std::snprintf(line.data(), line.size(), "(%02d:%02d:%02d:%03d 0x%lX) %s\r\n", t.Hour, t.Minute,
                  t.Second, t.Milliseconds, GetCurrentThreadId(), body);
    Write(line.data(), size_t(n));
}

CDebug &TheDebug()
{
    static CDebug instance;
    return instance;
}

// Constructed before main, as the program's log must be.
static CDebug &g_startupDebug = TheDebug();

CDebug *SetDebugTarget(CDebug *target)
{
    return g_target.exchange(target);
}

void LogPrintf(const char *format, ...)
{
    CDebug *target = g_target.load();
    if (target == nullptr)
        target = &TheDebug();
    if (!target->IsOn() && target == &TheDebug())
        return; // nothing to format for
    std::string text;
    try {
        va_list args;
        va_start(args, format);
        va_list copy;
        va_copy(copy, args);
        const int n = format ? std::vsnprintf(nullptr, 0, format, copy) : -1;
        va_end(copy);
        if (n > 0) {
            text.resize(size_t(n) + 1);
            std::vsnprintf(text.data(), text.size(), format, args);
            text.resize(size_t(n));
        }
        va_end(args);
    } catch (...) {
        // whatever was built is logged
    }
    try {
        target->Log(text.c_str());
    } catch (...) {
    }
}
