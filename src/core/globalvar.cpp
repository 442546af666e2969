/*
 * Holds the program-wide g_Var, which starts with built-in defaults and takes its product values
 * from the INI profile beside the executable once LoadProfile runs. The kOptions table pairs each
 * OptionName position with its key in the profile's "String" section and its built-in text, so
 * OptionNames can be indexed by the enum. Lookups made before LoadProfile return the caller's
 * defaults because Ini is still null. The remaining methods open the user guide through the shell
 * and reset IP and wireless records to the wizard's starting values.
 */
#include "globalvar.h"

#include "platform/shell.h"
#include "platform/system.h"
#include "utility.h"

#include <QDir>
#include <QFileInfo>
#include <cstring>

namespace {

// One row of kOptions: the key looked up in section "String" and the text used when that key is
// absent.
struct OptionDef {
    const char *key;
    const char *text;
};

// Keys as the profiles spell them ("Wirless" included).
constexpr OptionDef kOptions[OptionNameCount] = {
    {"SecurityNone", "None"},
    {"SecurityWEP", "WEP"},
    {"SecurityWPAPSK", "WPA-PSK"},
    {"SecurityWPA", "WPA"},
    {"AuthenOpen", "Open"},
    {"AuthenShared", "Shared"},
    {"AuthenAuto", "Auto"},
    {"WEP64", "64 bit"},
    {"WEP128", "128 bit"},
    {"WPA_WPA", "WPA Only"},
    {"WPA_WPA2", "WPA2 Only"},
    {"WPA_WPAAuto", "WPA or WPA2"},
    {"CipherTKIP", "TKIP"},
    {"CipherAES", "AES"},
    {"CipherAuto", "TKIP and AES"},
    {"WirlessMode_BG", "2.4GHz 802.11 b/g mixed mode"},
    {"WirlessMode_B", "2.4GHz 802.11 b only"},
    {"WirlessMode_A", "2.4GHz 802.11 a only"},
    {"WirlessMode_ABG", "2.4GHz 802.11 a/b/g mixed mode"},
    {"WirlessMode_G", "2.4GHz 802.11 g only"},
    {"WirlessMode_ABGN", "2.4GHz 802.11 a/b/g/n mixed mode"},
    {"WirlessMode_N", "2.4GHz 802.11 n only"},
    {"WirlessMode_GN", "2.4GHz 802.11 g/n mixed mode"},
    {"WirlessMode_AN", "2.4GHz 802.11 a/n mixed mode"},
    {"WirlessMode_BGN", "2.4GHz 802.11 b/g/n mixed mode"},
};

constexpr const char *kDefaultShortName = "KVL-2204M";
constexpr const char *kDefaultAcrobatTitle = "Adobe Reader 7.0.5 - Setup";

} // namespace

CGlobalVar g_Var;

// Indexes that are negative or at least OptionNameCount yield an empty string instead of reading
// past kOptions; OptionNameDefault does the same.
const char *OptionNameKey(int index)
{
    return index >= 0 && index < OptionNameCount ? kOptions[index].key : "";
}

const char *OptionNameDefault(int index)
{
    return index >= 0 && index < OptionNameCount ? kOptions[index].text : "";
}

// Sets the same defaults LoadProfile falls back to, so titles, the mutex name and the option texts
// are usable before any profile is read.
CGlobalVar::CGlobalVar()
{
    ShortName = QString::fromLatin1(kDefaultShortName);
    MutexName = ShortName + QStringLiteral("_Mutex");
    AcrobatReaderTitle = QString::fromLatin1(kDefaultAcrobatTitle);
    for (int i = 0; i < OptionNameCount; ++i)
        OptionNames[i] = QString::fromLatin1(kOptions[i].text);
}

CGlobalVar::~CGlobalVar() = default;

bool CGlobalVar::LoadProfile()
{
    return LoadProfile(QString::fromStdString(GetModuleFileName()));
}

// Each call replaces Ini, rereads every product value and clears LicenseAccepted and the session
// Password, so a reload starts the run afresh. The profile path is the executable path with its
// extension replaced by ".ini". A missing file still yields the defaults, and the shown code
// returns true in every case.
bool CGlobalVar::LoadProfile(const QString &exePath)
{
    const std::string exe = exePath.toStdString();
    AppPath = QString::fromStdString(ProgramFolder(exe));
    Ini = std::make_unique<CThreadIni>(QString::fromStdString(ReplaceExtension(exe, ".ini")));

    ShortName = Ini->ReadString("Product", "ShortName", kDefaultShortName);
    // The mutex name follows whatever ShortName the profile gives, so each short name gets its own
    // mutex name.
    MutexName = ShortName + QStringLiteral("_Mutex");
    AppTitle = Ini->ReadString(QStringLiteral("Product"), QStringLiteral("AppTitle"),
                               QString::fromStdString(ProgramBaseName(exe)));
    // MsgTitle falls back to the AppTitle just read, which itself falls back to the executable's
    // base name.
    MsgTitle = Ini->ReadString(QStringLiteral("Product"), QStringLiteral("MsgTitle"), AppTitle);
    const QString acrobat = Ini->ReadString("Product", "AcrobatReader", "");
    // An empty or absent key leaves AcrobatReader null; otherwise the value is taken as relative
    // to the program folder.
    AcrobatReader = acrobat.isEmpty() ? QString() : AppPath + acrobat;
    AcrobatReaderTitle = Ini->ReadString("Product", "AcrobatReaderTitle", kDefaultAcrobatTitle);
    LicenseAccepted = false;
    Password.clear();
    NonWorking = Ini->ReadBool(QStringLiteral("Setting"), QStringLiteral("NonWorking"), false);
    for (int i = 0; i < OptionNameCount; ++i)
        OptionNames[i] = Ini->ReadString("String", kOptions[i].key, kOptions[i].text);
    return true;
}

// Until LoadProfile creates Ini, this returns `def` unchanged; ReadBool does the same.
QString CGlobalVar::ReadString(const QString &section, const QString &key, const QString &def) const
{
    return Ini ? Ini->ReadString(section, key, def) : def;
}

bool CGlobalVar::ReadBool(const QString &section, const QString &key, bool def) const
{
    return Ini ? Ini->ReadBool(section, key, def) : def;
}

QString CGlobalVar::MessageText(const QString &key, const QString &def) const
{
    return ReadString(QStringLiteral("Message"), key, def);
}

// Builds the text in three layers, each key found in the profile overriding the one before: the
// built-in text, then the Fallback key's text, then the message's own key. For ER_WEP64, a profile
// that sets only ER_WEPKey shows that text, and one that sets ER_WEP64 shows ER_WEP64's text.
QString CGlobalVar::MessageText(const MsgText &message) const
{
    QString text = QString::fromUtf8(message.Default);
    if (message.Fallback != nullptr)
        text = MessageText(QString::fromLatin1(message.Fallback), text);
    return MessageText(QString::fromLatin1(message.Key), text);
}

// Checks in order: the UserGuide key, the file in the program folder, a program associated with
// it, and finally the shell's open verb. As with the Windows call, ShellExecute results above 32
// mean success.
int CGlobalVar::OpenUserGuide()
{
    const QString name = ReadString(QStringLiteral("Product"), QStringLiteral("UserGuide"), {});
    if (name.isEmpty())
        return 2;
    const QString path = AppPath + name;
    if (!QFileInfo::exists(path))
        return 2;
    if (FindExecutable(path) == SE_ERR_NOASSOC)
        return 3;
    return ShellExecute(QStringLiteral("open"), path) > 32 ? 0 : 2;
}

void CGlobalVar::ResetIPSetting(IPSetting &ip)
{
    ip = IPSetting{};
    ip.IP_MODE = 1;
}

void CGlobalVar::ResetAPProfile(_tag_AP_ROFIILE &profile)
{
    // The SSID is cut to 32 UTF-8 bytes without splitting a character, so it fits the 33-byte
    // WL_SSID together with its terminator.
    const QByteArray ssid = Utf8Prefix(
        ReadString(QStringLiteral("Setting"), QStringLiteral("SSID"), QStringLiteral("wireless")),
        32);
    const uint32_t mode = profile.WL_MODE; // the reset leaves the wireless mode alone
    // Zeroes every other field, keys, PSK and channel list included, before the fixed starting
    // values are applied.
    profile = _tag_AP_ROFIILE{};
    CopyField(profile.WL_SSID, ssid.constData(), size_t(ssid.size()));
    profile.WL_MODE = mode;
    profile.WL_AUTH_MODE = 2;
    profile.WL_WEPKEY_INDEX = 1;
    profile.WL_WPA_MODE = 2;
    profile.WL_WPA_CIPHER = 2;
}
