/*
 * Asks for the network name of the new profile. A forward entry fills the edit from the surveyed
 * network in wireless bridge mode, and otherwise from the Setting/SSID entry read through
 * g_Var.ReadString, with the profile's SSID as default. BtnNextClick validates the name, stores it
 * and zeroes both channel fields before navigating on.
 */
#include "framewlprofssid.h"

#include "controls/trifacebtn.h"
#include "core/globalvar.h"
#include "pages/wlhelpers.h"
#include "protocol/validate.h"
#include "ui/widgetutility.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

TFrameWlProfSSID::TFrameWlProfSSID(QWidget *parent) : TFrameBase(parent)
{
    CreateBackground();
    GBoxSSID = CreateGroupBox(QStringLiteral("GBoxSSID"), QStringLiteral("Wireless Network"),
                              QRect(20, 8, 560, 272));
    LbSSID = CreateLabel(GBoxSSID, QStringLiteral("LbSSID"), QStringLiteral("SSID:"),
                         QRect(40, 40, 120, 21));
    EdtSSID = new QLineEdit(GBoxSSID);
    EdtSSID->setObjectName(QStringLiteral("EdtSSID"));
    EdtSSID->setGeometry(170, 40, 220, 21);
    // At most 32 characters are accepted; ValidateSSID makes the final check.
    EdtSSID->setMaxLength(32);
    CreateStandardButtons();
    OnClick(BtnNext, this, [this] { BtnNextClick(); });
}

void TFrameWlProfSSID::InitPage()
{
    SkinBackground();
    SkinButton(BtnExit);
    SkinButton(BtnBack);
    SkinButton(BtnNext);
    TFrameBase::InitPage();
}

bool TFrameWlProfSSID::EnterPage(TFrameBase *prevPage, int direction, LPARAM arg)
{
    if (direction == DIR_FORWARD) {
        // The profile's stored SSID is used only when the setting entry is absent.
        const QString profileSSID =
            g_Var.ReadString(QStringLiteral("Setting"), QStringLiteral("SSID"),
                             FieldString(g_Var.NewProfile.WL_SSID));
        EdtSSID->setText(g_Var.DeviceMode == DEVICE_WBRIDGE ? FieldString(g_Var.SurveyChoice.SSID)
                                                            : profileSSID);
    }
    return TFrameBase::EnterPage(prevPage, direction, arg);
}

void TFrameWlProfSSID::AfterEnterPage(TFrameBase *prevPage, int direction, LPARAM arg)
{
    FocusEdit(EdtSSID);
    TFrameBase::AfterEnterPage(prevPage, direction, arg);
}

void TFrameWlProfSSID::BtnNextClick()
{
    const CheckResult check = ValidateSSID(EdtSSID->text());
    if (!check.ok()) {
        ShowInfoText(this, CheckMessage(check));
        FocusEdit(EdtSSID);
        return;
    }
    StoreField(g_Var.NewProfile.WL_SSID, EdtSSID->text());
    // Both channel fields are reset to 0 each time an SSID is confirmed.
    g_Var.NewProfile.WL_STD_CH = 0;
    g_Var.NewProfile.WL_EXT_CH = 0;
    Navigate(NAV_NEXT);
}
