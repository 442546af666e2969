/*
 * Checks the debug log through CDebug objects built on a program path inside a fresh temporary
 * folder. The log is on when a switch file, named after the program with the extension .Log, sits
 * beside the program, or when a named log path is given and no switch file exists. Each run
 * appends a separator and a start line. A flock held on a log stands for another program holding
 * it, which sends output to the first free numbered sibling. LogPrintf is checked through a
 * recorder, and through SetDebugTarget, which routes it into a given CDebug.
 */
#include "core/debug.h"
#include "logrecorder.h"
#include "platform/system.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fcntl.h>
#include <fstream>
#include <regex>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

std::string readFile(const std::string &path)
{
    // Binary mode keeps the "\r\n" line ends exactly as written, so the tests can compare them
    // byte for byte.
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

void touch(const std::string &path)
{
    // Opening an ofstream for output creates the file empty, or truncates one that already exists.
    std::ofstream f(path);
}

bool exists(const std::string &path)
{
    return access(path.c_str(), F_OK) == 0;
}

// Each test gets its own temporary folder, removed when the fixture ends. Setup.exe never has to
// exist there; only its name and folder matter to CDebug.
class DebugLog : public ::testing::Test {
protected:
    QTemporaryDir dir;
    std::string folder() const { return dir.path().toStdString() + "/"; }
    std::string exe() const { return folder() + "Setup.exe"; }
};

} // namespace

TEST_F(DebugLog, NoSwitchFileNoLogAndNothingCreated)
{
    {
        CDebug log(exe());
        EXPECT_FALSE(log.IsOn());
        log.Log("text");
    }
    // Neither the plain log nor a numbered sibling may be created while the switch file is absent.
    EXPECT_FALSE(exists(folder() + "Setup.Log"));
    EXPECT_FALSE(exists(folder() + "Setup_000.Log"));
}

TEST_F(DebugLog, StartsWithSeparatorAndStartLine)
{
    touch(folder() + "Setup.Log");
    {
        CDebug log(exe());
        ASSERT_TRUE(log.IsOn());
        log.Log("TFormUDP::SendDiscover()");
    }
    const std::string text = readFile(folder() + "Setup.Log");
    const std::regex line(R"(\(\d\d:\d\d:\d\d:\d\d\d 0x[0-9A-F]+\) )");
    // The switch file was empty, so the text begins with the separator line.
    ASSERT_EQ(text.substr(0, 2), "\r\n");
    std::smatch m;
    const std::string rest = text.substr(2);
    ASSERT_TRUE(std::regex_search(rest, m, line));
    EXPECT_EQ(m.position(0), 0);
    EXPECT_NE(rest.find(") == START LOG ==\r\n("), std::string::npos);
    EXPECT_NE(rest.find(") TFormUDP::SendDiscover()\r\n"), std::string::npos);
    // each run appends after an empty line
    {
        // This run logs nothing of its own, so it adds only its separator and start line after the
        // earlier text.
        CDebug again(exe());
    }
    const std::string twice = readFile(folder() + "Setup.Log");
    EXPECT_EQ(twice.substr(0, text.size()), text);
    EXPECT_EQ(twice.substr(text.size(), 2), "\r\n");
}

TEST_F(DebugLog, ThreadIdIsUpperHexWithoutLeadingZeros)
{
    touch(folder() + "Setup.Log");
    {
        CDebug log(exe());
        log.Log("x");
    }
    char expected[32];
    // %lX prints upper-case hex without padding, which is the form the log must use for the thread
    // id.
    std::snprintf(expected, sizeof expected, " 0x%lX) x\r\n", GetCurrentThreadId());
    EXPECT_NE(readFile(folder() + "Setup.Log").find(expected), std::string::npos);
}

TEST_F(DebugLog, HeldLogGoesToFirstFreeNumberedSibling)
{
    touch(folder() + "Setup.Log");
    touch(folder() + "Setup_000.Log");
    // An exclusive lock stands for another program holding Setup.Log. Setup_000.Log exists but is
    // unlocked, and it still counts as taken, so the log moves to 001.
    const int held = open((folder() + "Setup.Log").c_str(), O_RDWR);
    ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
    {
        CDebug log(exe());
        EXPECT_EQ(log.LogPath(), folder() + "Setup_001.Log");
        log.Log("second");
    }
    close(held);
    EXPECT_EQ(readFile(folder() + "Setup_000.Log"), "");
    EXPECT_NE(readFile(folder() + "Setup_001.Log").find("second"), std::string::npos);
    EXPECT_EQ(readFile(folder() + "Setup.Log"), "");
}

TEST_F(DebugLog, AllSiblingsTakenMeansNoLog)
{
    touch(folder() + "Setup.Log");
    // Siblings 000 to 099 all exist and the base log is held, so CDebug finds nowhere to write and
    // stays off.
    for (int i = 0; i < 100; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "Setup_%03d.Log", i);
        touch(folder() + name);
    }
    const int held = open((folder() + "Setup.Log").c_str(), O_RDWR);
    ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
    CDebug log(exe());
    EXPECT_FALSE(log.IsOn());
    close(held);
}

TEST_F(DebugLog, ExtensionlessProgramGetsDotLog)
{
    touch(folder() + "setup-wizard.Log");
    CDebug log(folder() + "setup-wizard");
    EXPECT_TRUE(log.IsOn());
    EXPECT_EQ(log.LogPath(), folder() + "setup-wizard.Log");
}

TEST_F(DebugLog, LinesFromManyThreadsNeverInterleave)
{
    touch(folder() + "Setup.Log");
    {
        CDebug log(exe());
        // SetDebugTarget returns the target it replaces; it is restored below so that later tests
        // log as before.
        CDebug *previous = SetDebugTarget(&log);
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([t] {
                // Each thread repeats its own letter 300 times. A line mixed from two threads
                // would break the backreference \1{299} in the pattern below.
                const std::string payload(300, char('a' + t));
                for (int i = 0; i < 200; ++i)
                    LogPrintf("%s %d", payload.c_str(), i);
            });
        for (auto &th : threads)
            th.join();
        SetDebugTarget(previous);
    }
    std::istringstream in(readFile(folder() + "Setup.Log"));
    const std::regex whole(R"(\(\d\d:\d\d:\d\d:\d\d\d 0x[0-9A-F]+\) ([a-d])\1{299} \d+\r)");
    std::string line;
    int count = 0;
    // getline splits on "\n" only, so each line keeps its trailing "\r", which the pattern
    // expects.
    std::getline(in, line); // separator
    std::getline(in, line); // START LOG
    while (std::getline(in, line)) {
        EXPECT_TRUE(std::regex_match(line, whole)) << line.substr(0, 80);
        ++count;
    }
    // 4 threads times 200 lines each.
    EXPECT_EQ(count, 800); // nothing lost
}

TEST(LogPrintf, FormatsLikePrintf)
{
    CLogRecorder rec;
    const unsigned char mac[2] = {0x0A, 0xFF};
    // %02X turns 0x0A into 0A, and %08X turns 0xBEEF into 0000BEEF.
    LogPrintf("  Port=%d %s %X %02X %08X", 5433, "txt", 0x1A4u, mac[0], 0xBEEFu);
    LogPrintf("%s", "");
    EXPECT_EQ(rec.Lines(), QStringList({"  Port=5433 txt 1A4 0A 0000BEEF", ""}));
}

// A line nobody writes costs nothing: its arguments are not evaluated.
TEST(LogPrintf, ArgumentsAreEvaluatedOnlyWhileTheLogTakesLines)
{
    ASSERT_FALSE(TheDebug().IsOn());
    int made = 0;
    auto text = [&made] {
        ++made;
        return "made";
    };
    // The lambda counts its calls. While no log takes lines, the count stays 0, so LogPrintf skips
    // evaluating its arguments.
    LogPrintf("%s", text());
    EXPECT_EQ(made, 0);
    {
        CLogRecorder rec;
        LogPrintf("%s", text());
        EXPECT_EQ(made, 1);
        EXPECT_EQ(rec.Lines(), QStringList({"made"}));
    }
    LogPrintf("%s", text());
    EXPECT_EQ(made, 1);
}

TEST(LogVariable, NamedAfterTheProgram)
{
    // The variable name is the program's base name with any extension dropped, in upper case with
    // dashes turned into underscores, followed by _LOG.
    EXPECT_EQ(LogVariableName("/usr/lib/setup-wizard/setup-wizard"), "SETUP_WIZARD_LOG");
    EXPECT_EQ(LogVariableName("/usr/bin/apsetup"), "APSETUP_LOG");
    EXPECT_EQ(LogVariableName("/opt/x/Setup.exe"), "SETUP_LOG");
}

// The log a user names (environment or option) when no switch file is
// beside the program: created when missing, private, with the same format
// and the same numbered siblings when another program holds it.
TEST_F(DebugLog, NamedLogIsUsedOnlyWithoutTheSwitchFile)
{
    const std::string named = folder() + "wizard.txt";
    {
        // The second argument names a log, which is used because no Setup.Log sits beside the
        // program.
        CDebug log(exe(), named);
        ASSERT_TRUE(log.IsOn());
        EXPECT_EQ(log.LogPath(), named);
        log.Log("elsewhere");
    }
    struct stat st {};
    ASSERT_EQ(stat(named.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const std::string text = readFile(named);
    EXPECT_EQ(text.substr(0, 2), "\r\n");
    EXPECT_NE(text.find(") == START LOG ==\r\n("), std::string::npos);
    EXPECT_NE(text.find(") elsewhere\r\n"), std::string::npos);

    // While the named log is held, the sibling number goes before the named file's own extension.
    const int held = open(named.c_str(), O_RDWR);
    ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
    {
        CDebug second(exe(), named);
        EXPECT_EQ(second.LogPath(), folder() + "wizard_000.txt");
    }
    close(held);

    touch(folder() + "Setup.Log"); // the switch beside the program wins
    {
        CDebug log(exe(), folder() + "other.txt");
        EXPECT_EQ(log.LogPath(), folder() + "Setup.Log");
    }
    EXPECT_FALSE(exists(folder() + "other.txt"));

    // The program's folder does not exist and the named log's folder does not exist either, so the
    // log stays off.
    CDebug nowhere(folder() + "none/Setup.exe", folder() + "no-such-folder/x.log");
    EXPECT_FALSE(nowhere.IsOn());
}

TEST_F(DebugLog, UseFileMovesTheLogOrSaysItCannot)
{
    touch(folder() + "Setup.Log");
    CDebug log(exe());
    ASSERT_TRUE(log.UseFile(folder() + "run.log"));
    log.Log("moved");
    // After UseFile succeeds, new lines go only to the new file.
    EXPECT_EQ(readFile(folder() + "Setup.Log").find("moved"), std::string::npos);
    EXPECT_NE(readFile(folder() + "run.log").find(") moved\r\n"), std::string::npos);
    // A UseFile that cannot open its file turns the log off; it does not keep the old file.
    EXPECT_FALSE(log.UseFile(folder() + "no-such-folder/run.log"));
    EXPECT_FALSE(log.IsOn());
    log.Log("dropped"); // off, and no crash
}
