// Records the program's debug-log lines (LogPrintf) while it exists.
#pragma once

#include "core/debug.h"

#include <QString>
#include <QStringList>
#include <mutex>
#include <string>

class CLogRecorder : public CDebug {
public:
    CLogRecorder();
    ~CLogRecorder() override;

    void Log(const char *text) override;
    QStringList Lines() const;
    bool Has(const QString &line) const { return Lines().contains(line); }
    bool Has(const std::string &line) const { return Has(QString::fromStdString(line)); }
    bool Has(const char *line) const { return Has(QString::fromUtf8(line)); }
    size_t Count(const QString &line) const { return size_t(Lines().count(line)); }
    size_t Count(const std::string &line) const { return Count(QString::fromStdString(line)); }
    size_t Count(const char *line) const { return Count(QString::fromUtf8(line)); }
    void Clear();
    // Whether `line` was logged directly after a line starting with `after`.
    bool LoggedAfter(const QString &after, const QString &line) const;

private:
    CDebug *m_previous = nullptr;
    mutable std::mutex m_lock;
    QStringList m_lines;
};
