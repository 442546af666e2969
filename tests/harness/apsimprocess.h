// Starts and stops an apsim process (in a given network namespace or the
// current one), waits until it is ready, and reads what it makes
// observable: its state file and its request log.
#pragma once

#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <optional>

class CApsimProcess {
public:
    // apsim bound to `iface`; `netns` empty: the current namespace.
    explicit CApsimProcess(const QString &iface, const QString &netns = {});
    ~CApsimProcess();
    CApsimProcess(const CApsimProcess &) = delete;
    CApsimProcess &operator=(const CApsimProcess &) = delete;

    // The program: $APSIM_PROGRAM, else the one of this build.
    static QString Program();

    void AddDevice(const QString &desc) { m_args << QStringLiteral("--device") << desc; }
    void AddArguments(const QStringList &args) { m_args << args; }

    // Starts it and waits for its "ready" line; false (see ErrorString) when
    // it exits or stays silent.
    bool Start(int timeoutMs = 10000);
    // SIGTERM, then SIGKILL if it does not end within a second or two.
    void Stop();
    bool Running() const { return m_process.state() != QProcess::NotRunning; }
    QString ErrorString() const;

    QString StatePath() const { return m_dir.filePath(QStringLiteral("state.json")); }
    QString RequestLogPath() const { return m_dir.filePath(QStringLiteral("requests.jsonl")); }

    QJsonObject State() const;
    // The state of one device by name; empty when there is none.
    QJsonObject DeviceState(const QString &name) const;
    // Request-log lines, optionally only those of command `name`.
    QList<QJsonObject> Requests(const QString &name = {}) const;
    // Keeps the event loop running until `count` lines satisfy `match`.
    bool WaitForRequests(int count, const std::function<bool(const QJsonObject &)> &match,
                         int timeoutMs = 5000) const;

    // Sends a control line and returns apsim's answer ("ok" or "error: ...").
    QString Control(const QString &line, int timeoutMs = 5000);

private:
    std::optional<QString> ReadLine(int timeoutMs);

    QString m_iface;
    QString m_netns;
    QStringList m_args;
    QTemporaryDir m_dir;
    mutable QProcess m_process; // reading its error output is no change of ours
    QByteArray m_stdout;
    QString m_error;
};
