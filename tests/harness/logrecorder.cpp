/*
 * Captures debug-log lines in memory. The constructor makes this object the debug target and keeps
 * the previous one to restore on destruction. Log, Lines and Clear share one mutex.
 */
#include "logrecorder.h"

#include <string>

CLogRecorder::CLogRecorder() : CDebug(std::string())
{
    m_previous = SetDebugTarget(this);
}

CLogRecorder::~CLogRecorder()
{
    SetDebugTarget(m_previous);
}

void CLogRecorder::Log(const char *text)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_lines << QString::fromLocal8Bit(text ? text : "");
}

QStringList CLogRecorder::Lines() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_lines;
}

bool CLogRecorder::LoggedAfter(const QString &after, const QString &line) const
{
    const QStringList lines = Lines();
    // Starts at 1 because each match needs a preceding line.
    for (int i = 1; i < lines.size(); ++i)
        if (lines[i] == line && lines[i - 1].startsWith(after))
            return true;
    return false;
}

void CLogRecorder::Clear()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_lines.clear();
}
