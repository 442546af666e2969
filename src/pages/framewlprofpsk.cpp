/*
 * Collects the WPA mode and pre-shared key for the new profile. A forward entry preselects the
 * mode from the stored profile in AP mode, or from the surveyed network's Auth value otherwise,
 * and loads the stored key. The combo's change handler keeps a cipher label in step with the mode.
 * BtnNextClick validates the key, then writes mode, key and a cipher code taken from the label's
 * text into g_Var.NewProfile and navigates on.
 */
#include "framewlprofpsk.h"

#include "controls/trifacebtn.h"
#include "core/globalvar.h"
#include "pages/wlhelpers.h"
#include "protocol/validate.h"
#include "ui/widgetutility.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

TFrameWlProfPSK::TFrameWlProfPSK(QWidget *parent) : TFrameBase(parent)
{
    CreateBackground();
    GBoxPSK = CreateGroupBox(QStringLiteral("GBoxPSK"), QStringLiteral("Wireless Security"),
                             QRect(20, 8, 560, 272));
    LbWPAMode = CreateLabel(GBoxPSK, QStringLiteral("LbWPAMode"), QStringLiteral("WPA Mode:"),
                            QRect(40, 40, 120, 21));
    CmbWPAMode = new QComboBox(GBoxPSK);
    CmbWPAMode->setObjectName(QStringLiteral("CmbWPAMode"));
    CmbWPAMode->setGeometry(170, 40, 200, 21);
    LbPassphrase = CreateLabel(GBoxPSK, QStringLiteral("LbPassphrase"),
                               QStringLiteral("Pre-Shared Key:"), QRect(40, 72, 120, 21));
    EdtPassphrase = new QLineEdit(GBoxPSK);
    EdtPassphrase->setObjectName(QStringLiteral("EdtPassphrase"));
    EdtPassphrase->setGeometry(170, 72, 370, 21);
    // Caps input at 64 characters; ValidatePassphrase still decides whether the key is acceptable.
    EdtPassphrase->setMaxLength(64);
    LbCipher = CreateLabel(GBoxPSK, QStringLiteral("LbCipher"), QStringLiteral("Cipher Type:"),
                           QRect(40, 104, 120, 21));
    LbCipherValue =
        CreateLabel(GBoxPSK, QStringLiteral("LbCipherValue"), QString(), QRect(170, 104, 200, 21));
    setTabOrder(CmbWPAMode, EdtPassphrase);
    CreateStandardButtons();
    OnClick(BtnNext, this, [this] { BtnNextClick(); });
    connect(CmbWPAMode, &QComboBox::currentIndexChanged, this, [this] { CmbWPAModeSelect(); });
}

void TFrameWlProfPSK::InitPage()
{
    SkinBackground();
    SkinButton(BtnExit);
    SkinButton(BtnBack);
    SkinButton(BtnNext);
    // The values 0, 1 and 2 are what WL_WPA_MODE stores and what EnterPage selects by.
    FillOptions(CmbWPAMode, {{WPA_WPA, 0}, {WPA_WPA2, 1}, {WPA_WPAAuto, 2}});
    TFrameBase::InitPage();
}

bool TFrameWlProfPSK::EnterPage(TFrameBase *prevPage, int direction, LPARAM arg)
{
    if (direction == DIR_FORWARD) {
        const _tag_AP_ROFIILE &p = g_Var.NewProfile;
        if (g_Var.DeviceMode == DEVICE_AP) {
            // A stored mode that matches no entry falls back to value 2.
            if (!SelectComboByValue(CmbWPAMode, int(p.WL_WPA_MODE)))
                SelectComboByValue(CmbWPAMode, 2);
        } else {
            const int auth = g_Var.SurveyChoice.Auth;
            // Survey Auth 2 maps to value 0, Auth 3 to 1, anything else to 2; for example Auth 3
            // selects the WPA_WPA2 entry.
            SelectComboByValue(CmbWPAMode, auth == 2 ? 0 : (auth == 3 ? 1 : 2));
        }
        EdtPassphrase->setText(FieldString(p.WL_WPA_PSK));
        // Called directly because the selection above may leave the index unchanged, in which case
        // the change signal does not fire and the label would keep its old text.
        CmbWPAModeSelect();
    }
    return TFrameBase::EnterPage(prevPage, direction, arg);
}

void TFrameWlProfPSK::AfterEnterPage(TFrameBase *prevPage, int direction, LPARAM arg)
{
    FocusEdit(EdtPassphrase);
    TFrameBase::AfterEnterPage(prevPage, direction, arg);
}

void TFrameWlProfPSK::CmbWPAModeSelect()
{
    // Mode 0 shows TKIP, mode 1 AES, and anything else, including -1 when nothing is selected,
    // shows auto.
    const int mode = ComboValue(CmbWPAMode, -1);
    LbCipherValue->setText(g_Var.OptionNames[mode == 0   ? CipherTKIP
                                             : mode == 1 ? CipherAES
                                                         : CipherAuto]);
}

void TFrameWlProfPSK::BtnNextClick()
{
    const QString text = EdtPassphrase->text();
    const CheckResult check = ValidatePassphrase(text);
    if (!check.ok()) {
        FocusEdit(EdtPassphrase);
        ShowInfoText(this, CheckMessage(check));
        return;
    }
    _tag_AP_ROFIILE &p = g_Var.NewProfile;
    p.WL_WPA_MODE = uint32_t(ComboValue(CmbWPAMode, 2));
    StoreField(p.WL_WPA_PSK, text);
    const QString cipher = LbCipherValue->text();
    // The cipher code is read back from the label: the TKIP name gives 0, the AES name 1, any
    // other text 2.
    p.WL_WPA_CIPHER = cipher == g_Var.OptionNames[CipherTKIP]  ? 0
                      : cipher == g_Var.OptionNames[CipherAES] ? 1
                                                               : 2;
    Navigate(NAV_NEXT);
}
