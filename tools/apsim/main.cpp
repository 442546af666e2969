// apsim: a simulated wireless access point for tests and demonstrations.
#include "core/utility.h"
#include "netutil.h"
#include "simoptions.h"
#include "simserver.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Self-pipe shared by the signal handler (write end) and the Qt notifier (read end); both stay -1
// when pipe2 fails.
int g_signalPipe[2] = {-1, -1};

void OnSignal(int)
{
    // Writing one byte is all the handler does, since only the event loop may call quit; with a
    // non-blocking pipe, a full buffer loses the byte, but the unread bytes already wake the loop.
    const char c = 1;
    [[maybe_unused]] ssize_t n = write(g_signalPipe[1], &c, 1);
}

// SIGINT/SIGTERM end the event loop, so the simulator still removes the
// addresses it added and leaves a final state behind.
void QuitOnSignals(QCoreApplication &app)
{
    // Without the pipe no handlers are installed, so these signals keep their default action.
    if (pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto *n = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(n, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    struct sigaction sa {};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    for (int sig : {SIGINT, SIGTERM, SIGHUP})
        sigaction(sig, &sa, nullptr);
    // Ignoring SIGPIPE keeps a write to a closed output from ending the process before WriteState
    // runs.
    std::signal(SIGPIPE, SIG_IGN);
}

// Control lines on standard input; end of input only stops listening.
void ListenForControl(QCoreApplication &app, CSimServer &server)
{
    // Only pipes, character devices and sockets get a notifier; any other standard input, or a
    // failing fstat, leaves control off.
    struct stat st {};
    if (fstat(STDIN_FILENO, &st) != 0 ||
        !(S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode) || S_ISSOCK(st.st_mode)))
        return;
    auto *n = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, &app);
    // Bytes of an unfinished line wait here between wakeups, and each complete, non-blank line
    // gets exactly one reply line on standard output.
    auto pending = std::make_shared<QByteArray>();
    QObject::connect(n, &QSocketNotifier::activated, &app, [n, pending, &server] {
        char buf[4096];
        const ssize_t got = read(STDIN_FILENO, buf, sizeof buf);
        // End of input or a read error disables the notifier so it does not fire again and again;
        // the simulator keeps running.
        if (got <= 0) {
            n->setEnabled(false);
            return;
        }
        pending->append(buf, got);
        for (qsizetype eol; (eol = pending->indexOf('\n')) >= 0;) {
            const QString line = QString::fromLocal8Bit(pending->left(eol)).trimmed();
            pending->remove(0, eol + 1);
            if (line.isEmpty())
                continue;
            std::printf("%s\n", qPrintable(server.Control(line)));
            std::fflush(stdout);
        }
    });
}

void PrintDevices(const SimOptions &o)
{
    for (const DeviceConfig &d : o.devices)
        std::printf("device %s %s %s/%d port %u mode %s password '%s'\n", qPrintable(d.name),
                    qPrintable(FormatMAC(d.mac)), qPrintable(FormatIP(d.ip)), PrefixLength(d.mask),
                    d.port, d.mode == DEVICE_AP ? "ap" : "client", d.password.constData());
    // Printed only after Start succeeded, so a driving script can wait for this line before
    // sending requests.
    std::printf("ready\n");
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("apsim"));
    SimOptions options;
    QString message;
    switch (ParseArguments(QCoreApplication::arguments(), options, message)) {
    case ParseResult::Exit0:
        std::printf("%s\n", qPrintable(message));
        return 0;
    case ParseResult::Error:
        std::fprintf(stderr, "apsim: %s\nTry 'apsim --help'.\n", qPrintable(message));
        return 2;
    case ParseResult::Run:
        break;
    }
    CSimServer server(options);
    if (!server.Start(message)) {
        std::fprintf(stderr, "apsim: %s\n", qPrintable(message));
        return 1;
    }
    QuitOnSignals(app);
    ListenForControl(app, server);
    PrintDevices(options);
    const int status = app.exec();
    // Written after the loop ends, whether through a signal or quit, so the file holds the state
    // after the last request.
    server.WriteState();
    return status;
}
