/*
 * Reads the namespace topology that scripts/netns.sh describes in NETNS_* environment variables,
 * and decides whether a test may run there. ReexecInTopology runs a test program again through
 * that script, replacing the process when execv succeeds.
 */
#include "netnstopology.h"

#include <QFile>

#include <unistd.h>
#include <vector>

QString NetSegment::Mask() const
{
    const int prefix = Address.section(QLatin1Char('/'), 1, 1).toInt();
    const uint32_t m = prefix <= 0 ? 0 : ~uint32_t(0) << (32 - prefix);
    return QStringLiteral("%1.%2.%3.%4")
        .arg(m >> 24)
        .arg((m >> 16) & 0xFF)
        .arg((m >> 8) & 0xFF)
        .arg(m & 0xFF);
}

CNetnsTopology CNetnsTopology::Current()
{
    CNetnsTopology t;
    t.m_name = qEnvironmentVariable("NETNS_TOPOLOGY");
    t.m_pc = qEnvironmentVariable("NETNS_PC");
    // NETNS_SEGMENTS=2 reads NETNS_SEG0_NS through NETNS_SEG1_PC_ADDR; unset or non-numeric gives
    // no segments.
    const int count = qEnvironmentVariableIntValue("NETNS_SEGMENTS");
    for (int i = 0; i < count; ++i) {
        const auto var = [i](const char *field) {
            return qEnvironmentVariable(qPrintable(
                QStringLiteral("NETNS_SEG%1_%2").arg(i).arg(QString::fromLatin1(field))));
        };
        NetSegment s;
        s.Namespace = var("NS");
        s.Interface = var("IF");
        s.Address = var("ADDR");
        s.PcInterfaces = var("PC_IF").split(QLatin1Char(','), Qt::SkipEmptyParts);
        s.PcAddresses = var("PC_ADDR").split(QLatin1Char(','), Qt::SkipEmptyParts);
        t.m_segments.push_back(s);
    }
    return t;
}

QString CNetnsTopology::SkipReason(const QString &topology) const
{
    if (geteuid() != 0)
        return QStringLiteral("network tests need root (they create network namespaces)");
    if (m_name.isEmpty())
        return QStringLiteral("not inside a network namespace; run through "
                              "scripts/netns.sh run --topology %1 -- PROGRAM")
            .arg(topology);
    if (m_name != topology)
        return QStringLiteral("needs the %1 topology, running in %2").arg(topology, m_name);
    return {};
}

void ReexecInTopology(const QString &topology, int argc, char **argv)
{
    const QString script = QStringLiteral(WIZARD_SOURCE_DIR "/scripts/netns.sh");
    // Returns without exec when already inside a topology, when not root, or when the script is
    // missing.
    if (!qEnvironmentVariableIsEmpty("NETNS_TOPOLOGY") || geteuid() != 0 || !QFile::exists(script))
        return;
    const QByteArray scriptPath = script.toLocal8Bit(), topo = topology.toLocal8Bit();
    // Builds the vector: script, run, --topology NAME, --, then this program's own argv, ending in
    // the null execv requires. The QByteArrays stay alive until execv.
    std::vector<char *> args = {const_cast<char *>(scriptPath.constData()),
                                const_cast<char *>("run"), const_cast<char *>("--topology"),
                                const_cast<char *>(topo.constData()), const_cast<char *>("--")};
    for (int i = 0; i < argc; ++i)
        args.push_back(argv[i]);
    args.push_back(nullptr);
    // Replaces the process on success; returns only when execv fails.
    execv(args[0], args.data());
}
