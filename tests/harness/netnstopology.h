// The network-namespace topology a test runs in, as scripts/netns.sh
// describes it in the environment, and the way into one.
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// One segment behind the PC: where a simulated device runs and what faces it.
struct NetSegment {
    QString Namespace;        // namespace for apsim ("ip netns exec")
    QString Interface;        // interface apsim binds
    QString Address;          // the interface's address with prefix, "192.168.1.1/24"
    QStringList PcInterfaces; // PC adapters facing the segment
    QStringList PcAddresses;  // their addresses with prefix, same order

    QString IP() const { return Address.section(QLatin1Char('/'), 0, 0); }
    QString Mask() const; // dotted
};

class CNetnsTopology {
public:
    // The topology of this process, read from the environment; empty name
    // when the process is not inside one.
    static CNetnsTopology Current();

    const QString &Name() const { return m_name; }
    const QString &PcNamespace() const { return m_pc; }
    const QVector<NetSegment> &Segments() const { return m_segments; }

    // Why a test that needs `topology` cannot run here; empty when it can.
    QString SkipReason(const QString &topology) const;

private:
    QString m_name;
    QString m_pc;
    QVector<NetSegment> m_segments;
};

// For a test program started by hand: when it is not inside `topology` yet
// and may create namespaces (root), run it again through scripts/netns.sh.
// Returns only when it did not (the program then skips its tests).
void ReexecInTopology(const QString &topology, int argc, char **argv);
