/*
 * Checks the start-up guards on POSIX: a named mutex that lets only one instance run, and the
 * process check used while waiting on a child. AcquireSingleInstance is driven on one name twice
 * and on a second name, with the log captured. fork is used to make a holder that is killed
 * without cleanup, and a child that has ended but is kept as a zombie with WNOWAIT.
 */
#include "core/debug.h"
#include "core/startup.h"
#include "logrecorder.h"
#include "platform/system.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

TEST(SingleInstance, SameNameTwiceFailsAndSaysWhy)
{
    CNamedMutex first, second, other;
    {
        // The recorder captures log lines only within this block.
        CLogRecorder rec;
        EXPECT_TRUE(AcquireSingleInstance(first, "UnitTest-A_Mutex"));
        // The second acquire of the same name fails and leaves its mutex not held; a different
        // name is unaffected.
        EXPECT_FALSE(AcquireSingleInstance(second, "UnitTest-A_Mutex"));
        EXPECT_FALSE(second.Held());
        EXPECT_TRUE(AcquireSingleInstance(other, "UnitTest-B_Mutex"));
        // Only the refused acquire writes a log line.
        EXPECT_EQ(rec.Lines(), QStringList({"FAIL another instance is running"}));
    }
    // released on close: the next start succeeds
    first.Close();
    EXPECT_TRUE(AcquireSingleInstance(second, "UnitTest-A_Mutex"));
}

TEST(SingleInstance, KilledHolderDoesNotBlockTheNextStart)
{
    int ready[2];
    // The pipe lets the parent wait until the child really holds the mutex before testing it.
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        CNamedMutex m;
        const char ok = m.Create("UnitTest-Killed_Mutex") == CNamedMutex::Created ? 1 : 0;
        (void)!write(ready[1], &ok, 1);
        // The child stays alive, holding the mutex, until it is killed.
        pause();
        _exit(0);
    }
    char ok = 0;
    ASSERT_EQ(read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, 1);
    CNamedMutex mine;
    // While the child lives, the name is taken.
    EXPECT_EQ(mine.Create("UnitTest-Killed_Mutex"), CNamedMutex::AlreadyExists);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    // After SIGKILL and reaping, the killed holder never released anything itself, yet the same
    // object can now create the mutex.
    EXPECT_EQ(mine.Create("UnitTest-Killed_Mutex"), CNamedMutex::Created);
    close(ready[0]);
    close(ready[1]);
}

// The installer watch where windows cannot be seen: a process that ended
// but was not reaped yet no longer counts as running.
TEST(ProcessWatch, EndedProcessIsNotRunningEvenBeforeItIsReaped)
{
    // The test's own pid counts as running; 0 and -1 are not real process ids and give false.
    EXPECT_TRUE(IsProcessRunning(getpid()));
    EXPECT_FALSE(IsProcessRunning(0));
    EXPECT_FALSE(IsProcessRunning(-1));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        _exit(0);
    siginfo_t info{};
    ASSERT_EQ(waitid(P_PID, id_t(child), &info, WEXITED | WNOWAIT), 0); // ended, kept as zombie
    EXPECT_FALSE(IsProcessRunning(child));
    waitpid(child, nullptr, 0);
    // Once reaped, the pid is gone as well.
    EXPECT_FALSE(IsProcessRunning(child));
}
