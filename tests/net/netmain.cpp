// Entry of a network test program: inside its namespace topology (entered
// through scripts/netns.sh when started by hand as root), with an
// application object for the event loop.
#include "netnstopology.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    ReexecInTopology(QStringLiteral(NET_TOPOLOGY), argc, argv);
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
