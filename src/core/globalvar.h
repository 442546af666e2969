// g_Var: the profile values and the state of the wizard run.
#pragma once

#include "core/devicerecords.h"
#include "core/msgtext.h"
#include "core/records.h"
#include "core/threadini.h"

#include <QString>
#include <memory>

// Positions of the option names, in the order the profile lists them.
enum OptionName {
    SecurityNone,
    SecurityWEP,
    SecurityWPAPSK,
    SecurityWPA,
    AuthenOpen,
    AuthenShared,
    AuthenAuto,
    WEP64,
    WEP128,
    WPA_WPA,
    WPA_WPA2,
    WPA_WPAAuto,
    CipherTKIP,
    CipherAES,
    CipherAuto,
    WirlessMode_BG, // wireless mode names: position - WirlessMode_BG is the mode value
    WirlessMode_B,
    WirlessMode_A,
    WirlessMode_ABG,
    WirlessMode_G,
    WirlessMode_ABGN,
    WirlessMode_N,
    WirlessMode_GN,
    WirlessMode_AN,
    WirlessMode_BGN,
    OptionNameCount
};

// Profile key and built-in text of an option name.
const char *OptionNameKey(int index);
const char *OptionNameDefault(int index);

// The device records come first: the engine's wizard session stores its
// replies into them.
class CGlobalVar : public CDeviceRecords {
public:
    CGlobalVar();
    virtual ~CGlobalVar();
    CGlobalVar(const CGlobalVar &) = delete;
    CGlobalVar &operator=(const CGlobalVar &) = delete;

    // Loads the profile beside the running executable.
    bool LoadProfile();
    // Loads the profile of an executable at `exePath` (tests, tools).
    bool LoadProfile(const QString &exePath);

    // 0 opened, 2 not configured, missing or not opened, 3 no associated program.
    int OpenUserGuide();
    void ResetIPSetting(IPSetting &ip);
    void ResetAPProfile(_tag_AP_ROFIILE &profile);

    // Profile lookups that work before LoadProfile too (defaults then).
    QString ReadString(const QString &section, const QString &key, const QString &def) const;
    bool ReadBool(const QString &section, const QString &key, bool def) const;
    // Text of a message box: section "Message", key, built-in text.
    QString MessageText(const QString &key, const QString &def) const;
    QString MessageText(const MsgText &message) const;

    QString AppPath; // program folder with trailing '/'
    std::unique_ptr<CThreadIni> Ini;
    QString ShortName;
    QString MutexName;
    QString AppTitle;
    QString MsgTitle;
    QString AcrobatReader;
    QString AcrobatReaderTitle;
    bool LicenseAccepted = false;
    bool NonWorking = false;
    int IPDecided = 0;
    int WlMethod = 0;
    int WPSMethod = 0;
    SurveyEntry SurveyChoice;
    IPSetting NewIP;
    _tag_AP_ROFIILE NewProfile;
    QString OptionNames[OptionNameCount];
};

extern CGlobalVar g_Var;
