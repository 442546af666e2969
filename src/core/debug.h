// The debug log: a text file beside the program, written only when a file
// named after the program with the extension ".Log" already exists there.
#pragma once

#include <mutex>
#include <string>

class CDebug {
public:
    // Opens the log for the running executable.
    CDebug();
    // Opens the log for an executable at `exePath` (tests, tools).
    explicit CDebug(const std::string &exePath);
    virtual ~CDebug();
    CDebug(const CDebug &) = delete;
    CDebug &operator=(const CDebug &) = delete;

    virtual void Write(const void *bytes, size_t length);
    virtual void Log(const char *text);

    bool IsOn() const { return m_fd >= 0; }
    const std::string &LogPath() const { return m_path; }

private:
    void open(const std::string &exePath);

    std::string m_path;
    int m_fd = -1;
    std::mutex m_lock;
};

// The program-wide log. Tests may redirect LogPrintf to another object (for
// example one that records lines); pass null to restore the program's own.
CDebug &TheDebug();
CDebug *SetDebugTarget(CDebug *target);

// printf-style line to the debug log; never fails, never throws.
void LogPrintf(const char *format, ...) __attribute__((format(printf, 1, 2)));
