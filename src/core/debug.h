// The debug log: a text file beside the program, written only when a file
// named after the program with the extension ".Log" already exists there.
// Without that file an environment variable named after the program
// (SETUP_WIZARD_LOG for setup-wizard) may name a log file elsewhere, for
// installs whose program folder the user cannot write.
#pragma once

#include <atomic>
#include <mutex>
#include <string>

class CDebug {
public:
    // Opens the log for the running executable.
    CDebug();
    // Opens the log for an executable at `exePath` (tests, tools); without
    // the switch file beside it, `fallback` (when not empty) is the log,
    // created when missing.
    explicit CDebug(const std::string &exePath, const std::string &fallback = {});
    virtual ~CDebug();
    CDebug(const CDebug &) = delete;
    CDebug &operator=(const CDebug &) = delete;

    virtual void Write(const void *bytes, size_t length);
    virtual void Log(const char *text);

    // Logs to `path` from now on, created when missing (an explicit
    // request such as a command-line option). False when it cannot be opened.
    bool UseFile(const std::string &path);

    bool IsOn() const { return m_fd >= 0; }
    const std::string &LogPath() const { return m_path; }

private:
    void open(const std::string &exePath, const std::string &fallback);
    void openAt(const std::string &path, bool create);
    void writeAll(const void *bytes, size_t length);
    static std::string formatLine(const char *text);

    std::string m_path;
    int m_fd = -1;
    std::mutex m_lock;
};

// The variable that names the log of the program at `exePath`: its base
// name in capitals, other characters as '_', then "_LOG".
std::string LogVariableName(const std::string &exePath);

// The program-wide log. Tests may redirect LogPrintf to another object (for
// example one that records lines); pass null to restore the program's own.
CDebug &TheDebug();
CDebug *SetDebugTarget(CDebug *target);

namespace debug_detail {
extern std::atomic<bool> g_logEnabled;
}

// True while a LogPrintf line goes anywhere: the program's log is on, or a
// test has redirected the log.
inline bool LogEnabled()
{
    return debug_detail::g_logEnabled.load(std::memory_order_relaxed);
}

// printf-style line to the debug log; never fails, never throws.
void LogPrintfAlways(const char *format, ...) __attribute__((format(printf, 1, 2)));

// The same, with the log's switch tested first: while the log is off the
// arguments are not even evaluated (no address formatted for a line nobody
// writes), so a line costs one load.
#define LogPrintf(...) (LogEnabled() ? LogPrintfAlways(__VA_ARGS__) : void())
