#include "debug.h"

#include "platform/system.h"

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Opens a file for appending and takes its exclusive lock; the lock stands in
// for the Windows sharing mode, so a second running program that finds the
// file held moves on to the numbered siblings.
int openLocked(const std::string &path, int extraFlags, mode_t mode)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CLOEXEC | extraFlags, mode);
    if (fd < 0)
        return -1;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

std::atomic<CDebug *> g_target{nullptr};
std::atomic<CDebug *> g_program{nullptr};

// The switch LogPrintf tests: a redirected log takes every line, the
// program's own only while its file is open.
void refreshEnabled()
{
    const CDebug *program = g_program.load();
    debug_detail::g_logEnabled.store(g_target.load() != nullptr ||
                                     (program != nullptr && program->IsOn()));
}

} // namespace

std::atomic<bool> debug_detail::g_logEnabled{false};

std::string LogVariableName(const std::string &exePath)
{
    std::string name = ProgramBaseName(exePath);
    for (char &c : name)
        c = std::isalnum(static_cast<unsigned char>(c)) ? char(std::toupper(c)) : '_';
    return name + "_LOG";
}

CDebug::CDebug()
{
    const std::string exe = GetModuleFileName();
    const char *fallback = exe.empty() ? nullptr : std::getenv(LogVariableName(exe).c_str());
    open(exe, fallback ? fallback : "");
    if (fallback && *fallback && !IsOn())
        std::fprintf(stderr, "%s: cannot write the debug log %s\n", ProgramBaseName(exe).c_str(),
                     fallback);
}

CDebug::CDebug(const std::string &exePath, const std::string &fallback)
{
    open(exePath, fallback);
}

void CDebug::open(const std::string &exePath, const std::string &fallback)
{
    if (exePath.empty())
        return;
    const std::string beside = ReplaceExtension(exePath, ".Log");
    if (access(beside.c_str(), F_OK) == 0)
        openAt(beside, false);
    else if (!fallback.empty())
        openAt(fallback, true);
    // otherwise no switch file: logging stays off and nothing is created
}

bool CDebug::UseFile(const std::string &path)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    openAt(path, true);
    if (this == g_program.load())
        refreshEnabled();
    return m_fd >= 0;
}

void CDebug::openAt(const std::string &path, bool create)
{
    // A log the user names may hold device keys: private to its owner.
    const mode_t mode = create ? 0600 : 0644;
    m_path = path;
    m_fd = openLocked(path, create ? O_CREAT : 0, mode);
    if (m_fd < 0) {
        const std::string stem = ReplaceExtension(path, "");
        const std::string ext = path.substr(stem.size());
        for (int i = 0; i < 100 && m_fd < 0; ++i) {
            char number[8];
            std::snprintf(number, sizeof number, "_%03d", i);
            const std::string candidate = stem + number + ext;
            m_fd = openLocked(candidate, O_CREAT | O_EXCL, mode);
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
    writeAll("\r\n", 2);
    const std::string start = formatLine("== START LOG ==");
    writeAll(start.data(), start.size());
}

CDebug::~CDebug()
{
    if (m_fd >= 0)
        ::close(m_fd);
    CDebug *self = this;
    if (g_program.compare_exchange_strong(self, nullptr))
        refreshEnabled(); // lines from later destructors go nowhere
}

void CDebug::Write(const void *bytes, size_t length)
{
    if (m_fd < 0)
        return;
    std::lock_guard<std::mutex> guard(m_lock);
    writeAll(bytes, length);
}

void CDebug::writeAll(const void *bytes, size_t length)
{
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

std::string CDebug::formatLine(const char *text)
{
    const SystemTime t = GetLocalTime();
    const char *body = text ? text : "";
    const int n = std::snprintf(nullptr, 0, "(%02d:%02d:%02d:%03d 0x%lX) %s\r\n", t.Hour, t.Minute,
                                t.Second, t.Milliseconds, GetCurrentThreadId(), body);
    if (n <= 0)
        return {};
    std::string line(size_t(n) + 1, '\0');
    std::snprintf(line.data(), line.size(), "(%02d:%02d:%02d:%03d 0x%lX) %s\r\n", t.Hour, t.Minute,
                  t.Second, t.Milliseconds, GetCurrentThreadId(), body);
    line.resize(size_t(n));
    return line;
}

void CDebug::Log(const char *text)
{
    if (m_fd < 0)
        return;
    const std::string line = formatLine(text);
    if (!line.empty())
        Write(line.data(), line.size());
}

CDebug &TheDebug()
{
    static CDebug &instance = []() -> CDebug & {
        static CDebug log;
        g_program.store(&log);
        refreshEnabled();
        return log;
    }();
    return instance;
}

// Constructed before main, as the program's log must be.
static CDebug &g_startupDebug = TheDebug();

CDebug *SetDebugTarget(CDebug *target)
{
    CDebug *previous = g_target.exchange(target);
    refreshEnabled();
    return previous;
}

void LogPrintfAlways(const char *format, ...)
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
