/*
 * Asks for the profile's security mode and stores it in g_Var.NewProfile.WL_SECURITY_MODE, which
 * the container reads to choose WEP, PSK or the confirmation next. On a forward entry, AP mode
 * preselects none, and other device modes derive a choice from the surveyed network.
 */
#include "framewlprofsecurity.h"

#include "controls/trifacebtn.h"
#include "core/globalvar.h"
#include "pages/wlhelpers.h"
#include "protocol/wlprofile.h"
#include "ui/widgetutility.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>

TFrameWlProfSecurity::TFrameWlProfSecurity(QWidget *parent) : TFrameBase(parent)
{
    CreateBackground();
    GBoxSecurity = CreateGroupBox(QStringLiteral("GBoxSecurity"),
                                  QStringLiteral("Wireless Security"), QRect(20, 8, 560, 272));
    LbSecurity = CreateLabel(GBoxSecurity, QStringLiteral("LbSecurity"),
                             QStringLiteral("Security Mode:"), QRect(40, 40, 120, 21));
    CmbSecurity = new QComboBox(GBoxSecurity);
    CmbSecurity->setObjectName(QStringLiteral("CmbSecurity"));
    CmbSecurity->setGeometry(170, 40, 200, 21);
    CreateStandardButtons();
    OnClick(BtnNext, this, [this] { BtnNextClick(); });
}

void TFrameWlProfSecurity::InitPage()
{
    SkinBackground();
    SkinButton(BtnExit);
    SkinButton(BtnBack);
    SkinButton(BtnNext);
    FillOptions(CmbSecurity, {{SecurityNone, 0}, {SecurityWEP, 1}, {SecurityWPAPSK, 2}});
    TFrameBase::InitPage();
}

int TFrameWlProfSecurity::SecurityForSurvey(int cipher, int auth)
{
    // Cipher 0 gives none and cipher 1 gives WEP; any other cipher gives WPA-PSK only with Auth 2,
    // 3 or 4, else none. For example cipher 2 with Auth 1 yields 0.
    if (cipher == 0)
        return 0;
    if (cipher == 1)
        return 1;
    return auth == 2 || auth == 3 || auth == 4 ? 2 : 0;
}

bool TFrameWlProfSecurity::EnterPage(TFrameBase *prevPage, int direction, LPARAM arg)
{
    if (direction == DIR_FORWARD) {
        const SurveyEntry &s = g_Var.SurveyChoice;
        SelectComboByValue(CmbSecurity,
                           g_Var.DeviceMode == DEVICE_AP ? 0 : SecurityForSurvey(s.Cipher, s.Auth));
    }
    return TFrameBase::EnterPage(prevPage, direction, arg);
}

void TFrameWlProfSecurity::BtnNextClick()
{
    _tag_AP_ROFIILE &p = g_Var.NewProfile;
    // Falls back to 0, none, when the combo has no value.
    p.WL_SECURITY_MODE = uint32_t(ComboValue(CmbSecurity, 0));
    // Only the none choice calls ResetSecurityFields; the WEP and PSK pages write their own fields
    // instead.
    if (p.WL_SECURITY_MODE == 0)
        ResetSecurityFields(p);
    Navigate(NAV_NEXT);
}
