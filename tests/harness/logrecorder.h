// Records the program's debug-log lines (LogPrintf) while it exists.
#pragma once

#include "core/debug.h"

#include <QString>
#include <QStringList>
#include <mutex>

class CLogRecorder : public CDebug {
public:
    CLogRecorder();
    ~CLogRecorder() override;

    void Log(const char *text) override;
    QStringList Lines() const;
    // Whether `line` was logged directly after a line starting with `after`.
    bool LoggedAfter(const QString &after, const QString &line) const;

private:
    CDebug *m_previous = nullptr;
    mutable std::mutex m_lock;
    QStringList m_lines;
};
