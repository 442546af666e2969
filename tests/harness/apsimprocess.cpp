/*
 * Runs one apsim simulator as a child process and reads what it reports. Start launches it,
 * directly or through "ip netns exec", with its state file and request log in the object's
 * temporary directory, and waits for its "ready" line. Start and Control both read standard output
 * through ReadLine, which buffers it in m_stdout. Arguments from AddDevice or AddArguments count
 * only when added before Start, and the destructor stops the process.
 */
#include "apsimprocess.h"

#include "waituntil.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

CApsimProcess::CApsimProcess(const QString &iface, const QString &netns)
    : m_iface(iface), m_netns(netns)
{
    // Keeps error output apart, so ReadLine sees only apsim's own lines and ErrorString can read
    // the rest.
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
}

CApsimProcess::~CApsimProcess()
{
    Stop();
}

QString CApsimProcess::Program()
{
    const QString fromEnv = qEnvironmentVariable("APSIM_PROGRAM");
    return fromEnv.isEmpty() ? QStringLiteral(WIZARD_BINARY_DIR "/tools/apsim/apsim") : fromEnv;
}

bool CApsimProcess::Start(int timeoutMs)
{
    QStringList args = {QStringLiteral("--interface"),   m_iface,
                        QStringLiteral("--state-file"),  StatePath(),
                        QStringLiteral("--request-log"), RequestLogPath()};
    args << m_args;
    if (m_netns.isEmpty()) {
        m_process.start(Program(), args);
    } else {
        // "ip netns exec" execs apsim itself, so our process id is apsim's.
        m_process.start(
            QStringLiteral("ip"),
            QStringList{QStringLiteral("netns"), QStringLiteral("exec"), m_netns, Program()} +
                args);
    }
    if (!m_process.waitForStarted(timeoutMs)) {
        m_error = m_process.errorString();
        return false;
    }
    // One deadline covers the whole wait, so lines other than "ready" are dropped without
    // extending it.
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        const std::optional<QString> line = ReadLine(int(deadline.remainingTime()));
        if (line == QLatin1String("ready"))
            return true;
        if (!line) {
            m_error = QStringLiteral("apsim did not become ready");
            Stop();
            return false;
        }
    }
}

std::optional<QString> CApsimProcess::ReadLine(int timeoutMs)
{
    // A negative time would make QDeadlineTimer wait forever; clamped to 0, an expired caller
    // still gets lines already buffered.
    const QDeadlineTimer deadline(std::max(timeoutMs, 0));
    for (;;) {
        // A buffered line is served first, since one read may bring several lines; the part after
        // the newline stays for the next call.
        const qsizetype eol = m_stdout.indexOf('\n');
        if (eol >= 0) {
            const QString line = QString::fromLocal8Bit(m_stdout.left(eol)).trimmed();
            m_stdout.remove(0, eol + 1);
            return line;
        }
        // A partial line without a newline stays buffered; nullopt means no full line came in time
        // or the process ended.
        if (m_process.state() == QProcess::NotRunning || deadline.hasExpired())
            return std::nullopt;
        if (m_process.waitForReadyRead(int(std::max<qint64>(deadline.remainingTime(), 1))))
            m_stdout += m_process.readAllStandardOutput();
    }
}

void CApsimProcess::Stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // terminate sends SIGTERM on Unix; kill follows only if apsim still runs after 2000 ms.
    m_process.terminate();
    if (!m_process.waitForFinished(2000)) {
        m_process.kill();
        m_process.waitForFinished(2000);
    }
}

QString CApsimProcess::ErrorString() const
{
    const QString err = QString::fromLocal8Bit(m_process.readAllStandardError());
    return m_error + (err.isEmpty() ? QString() : QStringLiteral(": ") + err.trimmed());
}

QJsonObject CApsimProcess::State() const
{
    // Read fresh from apsim's file on each call; empty when the file is missing or holds no JSON
    // object.
    QFile f(StatePath());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

QJsonObject CApsimProcess::DeviceState(const QString &name) const
{
    for (const QJsonValue &d : State().value(QStringLiteral("devices")).toArray())
        if (d.toObject().value(QStringLiteral("name")).toString() == name)
            return d.toObject();
    return {};
}

QList<QJsonObject> CApsimProcess::Requests(const QString &name) const
{
    QList<QJsonObject> out;
    QFile f(RequestLogPath());
    if (!f.open(QIODevice::ReadOnly))
        return out;
    while (!f.atEnd()) {
        // One JSON object per line; blank or unparsable lines give an empty object and are
        // skipped.
        const QJsonObject o = QJsonDocument::fromJson(f.readLine()).object();
        if (!o.isEmpty() && (name.isEmpty() || o.value(QStringLiteral("name")).toString() == name))
            out.push_back(o);
    }
    return out;
}

bool CApsimProcess::WaitForRequests(int count,
                                    const std::function<bool(const QJsonObject &)> &match,
                                    int timeoutMs) const
{
    return WaitUntil(
        [&] {
            const QList<QJsonObject> all = Requests();
            return std::count_if(all.begin(), all.end(), match) >= count;
        },
        timeoutMs);
}

QString CApsimProcess::Control(const QString &line, int timeoutMs)
{
    // Answers come on standard output, so other lines read meanwhile are skipped until "ok" or an
    // "error" line arrives.
    m_process.write(line.toLocal8Bit() + '\n');
    m_process.waitForBytesWritten(timeoutMs);
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        const std::optional<QString> answer = ReadLine(int(deadline.remainingTime()));
        if (!answer)
            return QStringLiteral("error: no answer");
        if (answer == QLatin1String("ok") || answer->startsWith(QLatin1String("error")))
            return *answer;
    }
}
