/*
 * Parses and checks IPv4 addresses for the simulator, and adds or removes interface addresses by
 * running the ip tool. Addresses are handled in host order and converted only at the socket calls.
 * Both interface changes go through RunIp, which returns an empty string on success and error text
 * on failure.
 */
#include "netutil.h"

#include "core/utility.h"

#include <QProcess>
#include <QStringList>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

std::optional<uint32_t> ParseIPv4(const QString &text)
{
    in_addr a{};
    if (inet_pton(AF_INET, text.trimmed().toLatin1().constData(), &a) != 1)
        return std::nullopt;
    return ntohl(a.s_addr);
}

int PrefixLength(uint32_t mask)
{
    // For example, 0xFFFFFF00 has 24 ones and equals ~0 << 8, giving 24, while 0xFF00FF00 has 16
    // ones but differs from 0xFFFF0000, giving -1. Zero ones is handled apart, since a shift by 32
    // is undefined.
    const int ones = __builtin_popcount(mask);
    const uint32_t expected = ones == 0 ? 0 : ~uint32_t(0) << (32 - ones);
    return mask == expected ? ones : -1;
}

bool IsLocalAddress(uint32_t hostOrder)
{
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(hostOrder);
    // Binding succeeds only for an address this host owns, so the probe sends nothing.
    const bool local = bind(fd, reinterpret_cast<sockaddr *>(&sa), sizeof sa) == 0;
    close(fd);
    return local;
}

static QString RunIp(const QStringList &args)
{
    QProcess ip;
    ip.start(QStringLiteral("ip"), args);
    // An ip process still running after five seconds is killed, and the error names the command.
    if (!ip.waitForFinished(5000)) {
        ip.kill();
        ip.waitForFinished(1000);
        return QStringLiteral("ip %1: %2").arg(args.join(QLatin1Char(' ')), ip.errorString());
    }
    if (ip.exitStatus() != QProcess::NormalExit || ip.exitCode() != 0)
        return QStringLiteral("ip %1: %2")
            .arg(args.join(QLatin1Char(' ')),
                 QString::fromLocal8Bit(ip.readAllStandardError()).trimmed());
    return {};
}

static QString ChangeAddress(const char *verb, const QString &iface, uint32_t address, int prefix)
{
    return RunIp({QStringLiteral("addr"), QString::fromLatin1(verb),
                  QStringLiteral("%1/%2").arg(FormatIP(address)).arg(prefix), QStringLiteral("dev"),
                  iface});
}

QString AddInterfaceAddress(const QString &iface, uint32_t address, int prefix)
{
    return ChangeAddress("add", iface, address, prefix);
}

QString RemoveInterfaceAddress(const QString &iface, uint32_t address, int prefix)
{
    return ChangeAddress("del", iface, address, prefix);
}
