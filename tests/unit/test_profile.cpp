/*
 * Pins down how settings are read from INI text and kept fresh. CIniFile is tested on bytes in
 * memory through tables of section, key and value cases, for both strings and booleans. CThreadIni
 * is tested on a real file that is written, rewritten, replaced by a rename, aged and removed
 * between reads, including while a CIniLock is held. The GlobalVarProfile fixture loads the global
 * g_Var from a Setup.ini next to a made-up Setup.exe in a temporary directory, then checks
 * defaults, precedence, the records its Reset calls fill, and the outcomes of OpenUserGuide
 * through replaced shell hooks.
 */
#include "core/globalvar.h"
#include "core/threadini.h"
#include "platform/shell.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// One lookup case: the INI text, the section and key to read, and the value expected back.
struct ReadCase {
    const char *name;
    const char *content;
    const char *section;
    const char *key;
    // The marker is passed as the default, so a default result is told apart from an empty value.
    const char *expected; // "<def>" when the default is expected
};

// The cases fix these rules: names match without regard to case; blanks around names and values
// are cut; one matching pair of quotes is removed; the first of two equal keys wins; only the
// first of two equal sections is searched, so a key found only in the second one comes back as the
// default; an empty value is returned as empty, not as the default; and lines without '=' or
// before any section are skipped.
const ReadCase kReads[] = {
    {"plain", "[Product]\nShortName=ABC\n", "Product", "ShortName", "ABC"},
    {"crlf", "[Product]\r\nShortName=ABC\r\n", "Product", "ShortName", "ABC"},
    {"case insensitive names", "[pRoDuCt]\nshortNAME=ABC\n", "Product", "ShortName", "ABC"},
    {"blanks trimmed", "  [ Product ]  \n  ShortName  =  A B C  \n", "Product", "ShortName",
     "A B C"},
    {"double quotes", "[P]\nK=\"  quoted \"\n", "P", "K", "  quoted "},
    {"single quotes", "[P]\nK='x'\n", "P", "K", "x"},
    {"unmatched quotes kept", "[P]\nK=\"x'\n", "P", "K", "\"x'"},
    {"first key wins", "[P]\nK=1\nK=2\n", "P", "K", "1"},
    {"first section wins", "[P]\nA=1\n[P]\nA=2\nB=3\n", "P", "A", "1"},
    {"key only in repeated section is not seen", "[P]\nA=1\n[P]\nB=3\n", "P", "B", "<def>"},
    {"empty value is not the default", "[P]\nK=\n", "P", "K", ""},
    {"line without = ignored", "[P]\nK\nK=v\n", "P", "K", "v"},
    {"keys before any section ignored", "K=v\n[P]\n", "P", "K", "<def>"},
    {"missing section", "[Q]\nK=v\n", "P", "K", "<def>"},
    {"value with =", "[P]\nK=a=b\n", "P", "K", "a=b"},
    {"utf8 passed through", "[P]\nK=Zugangspunkt \xC3\xBC\n", "P", "K", "Zugangspunkt \xC3\xBC"},
    {"empty file", "", "P", "K", "<def>"},
};

} // namespace

TEST(ProfileReader, ReadStringTable)
{
    for (const ReadCase &c : kReads) {
        // FromBytes parses the bytes directly, with no file involved.
        const CIniFile ini = CIniFile::FromBytes(QByteArray(c.content));
        const QString got = ini.ReadString(QString::fromUtf8(c.section), QString::fromUtf8(c.key),
                                           QStringLiteral("<def>"));
        EXPECT_EQ(got.toStdString(), std::string(c.expected)) << c.name;
    }
}

TEST(ProfileReader, ValueCutTo2047BytesAndHugeLinesSurvive)
{
    // The value line is 5 MiB long. The value is cut to 2047 bytes, yet the rest of that line is
    // still treated as part of it, so the next line is read as the key L.
    QByteArray content = "[P]\nK=" + QByteArray(5 * 1024 * 1024, 'x') + "\nL=after\n";
    const CIniFile ini = CIniFile::FromBytes(content);
    EXPECT_EQ(ini.ReadString("P", "K", "").size(), 2047);
    EXPECT_EQ(ini.ReadString("P", "L", ""), QStringLiteral("after"));
}

TEST(ProfileReader, BinaryGarbageGivesDefaults)
{
    QByteArray junk;
    // 7919 is odd, so (i * 7919) & 0xFF runs through all 256 byte values every 256 steps; the 4096
    // bytes hold each value 16 times, including NUL, brackets, '=' and line ends.
    for (int i = 0; i < 4096; ++i)
        junk.append(char((i * 7919) & 0xFF));
    const CIniFile ini = CIniFile::FromBytes(junk + "\0[P]\0K=\0v" + junk);
    // No [Product] section is found in the noise, so the default comes back.
    EXPECT_EQ(ini.ReadString("Product", "ShortName", "d"), QStringLiteral("d"));
}

TEST(ProfileReader, ReadBoolTable)
{
    // One boolean case: the value text, the default passed in and the expected result.
    struct B {
        const char *value;
        bool def;
        bool expected;
    } cases[] = {
        {"1", false, true},
        {"0", true, false},
        {"-1", false, true},
        {"$10", false, true},
        {"$0", true, false},
        {"0x1", false, true},
        {"0X0", true, false},
        {"yes", true, true},
        {"yes", false, false},
        {"1a", false, false},
        {"", true, true},
        {" 2 ", false, true},
        {"99999999999", false, false},
    };
    // The rows show that a number gives true when it is not zero, in decimal, in hex after '$', or
    // in hex after 0x or 0X. Blanks around it are allowed, as " 2 " shows. "yes" is not a number,
    // so the default comes back both ways; "1a" and the 11-digit value come back false with a
    // false default. An empty value also returns the default.
    for (const B &c : cases) {
        const CIniFile ini =
            CIniFile::FromBytes(QByteArray("[Setting]\nNonWorking=") + c.value + "\n");
        EXPECT_EQ(ini.ReadBool("Setting", "NonWorking", c.def), c.expected)
            << "'" << c.value << "' default " << c.def;
    }
    // With no section or key at all, the default true is returned.
    const CIniFile none = CIniFile::FromBytes("");
    EXPECT_TRUE(none.ReadBool("Setting", "NonWorking", true));
}

TEST(ProfileReader, ThreadIniLockIsReentrantAndMissingFileReadsDefaults)
{
    CThreadIni ini(QStringLiteral("/nonexistent/dir/x.ini"));
    // Lock gives a file object even when the path cannot exist; it then reads as empty.
    CIniFile *file = ini.Lock();
    ASSERT_NE(file, nullptr);
    // a lookup while a loader holds the lock on the same thread must not hang
    EXPECT_EQ(ini.ReadString("Message", "K", "builtin"), QStringLiteral("builtin"));
    ini.Unlock();
    EXPECT_FALSE(ini.Named());
}

TEST(ProfileReader, ThreadIniSeesEditsOfTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("p.ini");
    const auto write = [](const QString &file, const QByteArray &bytes) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    };
    CThreadIni ini(path);
    // Before the file exists every read gives the default; once the file appears, the next read
    // loads it.
    EXPECT_EQ(ini.ReadString("S", "K", "def"), QStringLiteral("def")); // no file yet
    write(path, "[S]\nK=A\n");
    EXPECT_EQ(ini.ReadString("S", "K", "def"), QStringLiteral("A"));
    // The new content has the same length as before, so the file size alone cannot show the
    // change.
    write(path, "[S]\nK=B\n"); // same size
    EXPECT_EQ(ini.ReadString("S", "K", "def"), QStringLiteral("B"));
    {
        // while a loader holds the lock the file object stays as it was
        const CIniLock lock(ini);
        write(path, "[S]\nK=C\n");
        EXPECT_EQ(lock.file()->ReadString("S", "K", "def"), QStringLiteral("B"));
        EXPECT_EQ(ini.ReadString("S", "K", "def"), QStringLiteral("B"));
    }
    EXPECT_EQ(ini.ReadString("S", "K", "def"), QStringLiteral("C"));
    // Writing a new file and renaming it over the old path replaces the file rather than changing
    // it in place; the next read must still pick up D.
    write(dir.filePath("new.ini"), "[S]\nK=D\n"); // replaced by a rename
    ASSERT_TRUE(std::rename(qPrintable(dir.filePath("new.ini")), qPrintable(path)) == 0);
    EXPECT_EQ(ini.ReadString("S", "K", "def"), QStringLiteral("D"));
    // A key the file lacks gives the default.
    EXPECT_TRUE(ini.ReadBool("S", "K2", true));
    // an older file: the time stamp alone tells an edit
    const auto writeAged = [&](const QByteArray &bytes, int secondsAgo) {
        write(path, bytes);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.setFileTime(QDateTime::currentDateTime().addSecs(-secondsAgo),
                      QFileDevice::FileModificationTime);
    };
    writeAged("[S]\nK=E\n", 20);
    EXPECT_EQ(ini.ReadString("S", "K", "def"), QStringLiteral("E"));
    writeAged("[S]\nK=F\n", 10);
    EXPECT_EQ(ini.ReadString("S", "K", "def"), QStringLiteral("F"));
    // Once the file is removed, the previously loaded value is dropped and reads go back to the
    // default.
    QFile::remove(path);
    EXPECT_EQ(ini.ReadString("S", "K", "def"), QStringLiteral("def"));
}

// Each test gets its own directory. The executable path only needs to exist as a path: the profile
// is looked for as Setup.ini beside it.
class GlobalVarProfile : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString exe() const { return dir.path() + QStringLiteral("/Setup.exe"); }
    void writeIni(const QByteArray &content)
    {
        QFile f(dir.path() + QStringLiteral("/Setup.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    // g_Var is a global shared by every test, so it is reloaded from a path with no profile to
    // keep one test's values from reaching the next.
    void TearDown() override { g_Var.LoadProfile(QStringLiteral("/nonexistent/Setup.exe")); }
};

TEST_F(GlobalVarProfile, NoProfileGivesEveryDefault)
{
    // LoadProfile succeeds with no INI present, and each value falls back to a built-in default.
    ASSERT_TRUE(g_Var.LoadProfile(exe()));
    EXPECT_EQ(g_Var.AppPath, dir.path() + "/");
    EXPECT_EQ(g_Var.ShortName, QStringLiteral("KVL-2204M"));
    // MutexName is ShortName followed by "_Mutex", as the XP-1 case below shows again.
    EXPECT_EQ(g_Var.MutexName, QStringLiteral("KVL-2204M_Mutex"));
    // "Setup" matches the executable's base name here.
    EXPECT_EQ(g_Var.AppTitle, QStringLiteral("Setup"));
    EXPECT_EQ(g_Var.MsgTitle, QStringLiteral("Setup"));
    EXPECT_TRUE(g_Var.AcrobatReader.isEmpty());
    EXPECT_EQ(g_Var.AcrobatReaderTitle, QStringLiteral("Adobe Reader 7.0.5 - Setup"));
    EXPECT_FALSE(g_Var.NonWorking);
    EXPECT_FALSE(g_Var.LicenseAccepted);
    EXPECT_EQ(g_Var.MessageText("ER_LOGIN", "Unable to login the deivce."),
              QStringLiteral("Unable to login the deivce."));
    // Every option name must equal the built-in default for its index.
    for (int i = 0; i < OptionNameCount; ++i)
        EXPECT_EQ(g_Var.OptionNames[i], QString::fromLatin1(OptionNameDefault(i)));
    EXPECT_EQ(g_Var.OptionNames[WirlessMode_BGN], QStringLiteral("2.4GHz 802.11 b/g/n mixed mode"));
    EXPECT_EQ(g_Var.OptionNames[CipherAuto], QStringLiteral("TKIP and AES"));
}

TEST_F(GlobalVarProfile, ProfileValuesAndPrecedence)
{
    // The [String] key must be spelled exactly as the option's name: WirlessMode_N is applied,
    // while WirelessMode_G matches no option and is ignored, so G keeps its default below.
    writeIni("[Product]\nShortName=XP-1\nAppTitle=XP Wizard\nAcrobatReader=AR/setup.exe\n"
             "[Setting]\nNonWorking=1\n"
             "[String]\nWirlessMode_N=Only N\nWirelessMode_G=ignored\n"
             "[Message]\nER_LOGIN=Wrong password\n");
    // Values left over from an earlier session must be cleared by LoadProfile.
    g_Var.Password = QStringLiteral("left over");
    g_Var.LicenseAccepted = true;
    ASSERT_TRUE(g_Var.LoadProfile(exe()));
    EXPECT_EQ(g_Var.MutexName, QStringLiteral("XP-1_Mutex"));
    EXPECT_EQ(g_Var.AppTitle, QStringLiteral("XP Wizard"));
    EXPECT_EQ(g_Var.MsgTitle, QStringLiteral("XP Wizard")); // MsgTitle falls back to AppTitle
    // A relative AcrobatReader path is resolved against AppPath.
    EXPECT_EQ(g_Var.AcrobatReader, dir.path() + "/AR/setup.exe");
    EXPECT_TRUE(g_Var.NonWorking);
    EXPECT_FALSE(g_Var.LicenseAccepted);
    EXPECT_TRUE(g_Var.Password.isEmpty());
    EXPECT_EQ(g_Var.OptionNames[WirlessMode_N], QStringLiteral("Only N"));
    EXPECT_EQ(g_Var.OptionNames[WirlessMode_G], QStringLiteral("2.4GHz 802.11 g only"));
    EXPECT_EQ(g_Var.MessageText("ER_LOGIN", "builtin"), QStringLiteral("Wrong password"));
}

TEST_F(GlobalVarProfile, ResetsFillFreshRecords)
{
    // A 40-byte SSID, longer than the 32 bytes the profile record holds.
    writeIni("[Setting]\nSSID=" + QByteArray(40, 'S') + "\n");
    g_Var.LoadProfile(exe());
    IPSetting ip;
    ip.IP_MODE = 0;
    ip.LAN_IP = ip.LAN_NETMASK = ip.LAN_GATEWAY = ip.DNS1 = ip.DNS2 = 7;
    // ResetIPSetting sets IP_MODE to 1 and clears every address field.
    g_Var.ResetIPSetting(ip);
    EXPECT_EQ(ip.IP_MODE, 1u);
    EXPECT_EQ(ip.LAN_IP | ip.LAN_NETMASK | ip.LAN_GATEWAY | ip.DNS1 | ip.DNS2, 0u);

    _tag_AP_ROFIILE p;
    // Every byte is filled with 0x5A first, so any field the reset leaves untouched would still
    // show 0x5A.
    std::memset(static_cast<void *>(&p), 0x5A, sizeof p);
    p.WL_MODE = 6;
    g_Var.ResetAPProfile(p);
    // The 40 'S' characters from the INI file are cut to 32.
    EXPECT_EQ(std::string(p.WL_SSID), std::string(32, 'S'));
    EXPECT_EQ(p.WL_MODE, 6u); // left alone
    EXPECT_EQ(p.WL_STD_CH, 0);
    EXPECT_EQ(p.WL_EXT_CH, 0);
    EXPECT_EQ(p.WL_CH_LIST[0] | p.WL_CH_LIST[255], 0);
    EXPECT_EQ(p.WL_SECURITY_MODE, 0u);
    EXPECT_EQ(p.WL_AUTH_MODE, 2u);
    EXPECT_EQ(p.WL_WEPKEY_LEN, 0u);
    EXPECT_EQ(p.WL_WEPKEY_INDEX, 1u);
    EXPECT_EQ(p.WL_WEPKEY[0] | p.WL_WEPKEY[127], 0);
    EXPECT_EQ(p.WL_WPA_MODE, 2u);
    EXPECT_EQ(p.WL_WPA_CIPHER, 2u);
    EXPECT_EQ(p.WL_WPA_PSK[0] | p.WL_WPA_PSK[127], 0);
    EXPECT_EQ(p.WL_WPS_PIN, 0u);
    EXPECT_EQ(p.EnrolleePIN, 0u);

    // With an empty profile the reset SSID falls back to "wireless".
    writeIni("");
    g_Var.LoadProfile(exe());
    g_Var.ResetAPProfile(p);
    EXPECT_STREQ(p.WL_SSID, "wireless");

    // 11 three-byte characters: the 11th does not fit whole in 32 bytes
    const QString wide = QString(11, QChar(0x65E5));
    writeIni("[Setting]\nSSID=" + wide.toUtf8() + "\n");
    g_Var.LoadProfile(exe());
    g_Var.ResetAPProfile(p);
    // Each character takes 3 bytes in UTF-8, so 10 of them (30 bytes) fit and the 11th would reach
    // 33.
    EXPECT_EQ(QString::fromUtf8(p.WL_SSID), wide.left(10));
}

TEST_F(GlobalVarProfile, OpenUserGuideOutcomes)
{
    // The first hook answers whether a file has an association with the current assoc code; the
    // second records each open as "verb target" and reports success.
    QStringList opened;
    int assoc = SHELL_OK;
    const ShellHooks previous =
        SetShellHooks(ShellHooks{[&](const QString &) { return assoc; },
                                 [&](const QString &verb, const QString &target) {
                                     opened << verb + QLatin1Char(' ') + target;
                                     return SHELL_OK;
                                 }});
    g_Var.LoadProfile(exe());
    // Return 2 covers a guide that is not configured, a file that does not exist and a failed
    // open; 3 means no association; 0 means it was opened.
    EXPECT_EQ(g_Var.OpenUserGuide(), 2); // not configured

    writeIni("[Product]\nUserGuide=doc/guide.pdf\n");
    g_Var.LoadProfile(exe());
    assoc = -1; // must not be asked for a missing file
    EXPECT_EQ(g_Var.OpenUserGuide(), 2);

    QDir(dir.path()).mkpath("doc");
    QFile(dir.path() + "/doc/guide.pdf").open(QIODevice::WriteOnly);
    assoc = SE_ERR_NOASSOC;
    // With no association the guide is reported as 3 and nothing is opened.
    EXPECT_EQ(g_Var.OpenUserGuide(), 3);
    EXPECT_TRUE(opened.isEmpty());

    assoc = SHELL_OK;
    EXPECT_EQ(g_Var.OpenUserGuide(), 0);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], "open " + dir.path() + "/doc/guide.pdf");

    // The association check passes, but the open itself fails with SE_ERR_FNF.
    SetShellHooks(ShellHooks{[](const QString &) { return SHELL_OK; },
                             [](const QString &, const QString &) { return SE_ERR_FNF; }});
    EXPECT_EQ(g_Var.OpenUserGuide(), 2); // the shell failed to open it
    // The hooks are process-wide, so the previous ones are put back.
    SetShellHooks(previous);
}
