/*
 * Collects the WEP key length, the key and the authentication mode. A forward entry rebuilds the
 * authentication choices for the device mode and restores the stored length, key and
 * authentication. BtnNextClick validates the key against the chosen length before storing all
 * three in g_Var.NewProfile.
 */
#include "framewlprofwep.h"

#include "controls/trifacebtn.h"
#include "core/globalvar.h"
#include "pages/wlhelpers.h"
#include "protocol/validate.h"
#include "ui/widgetutility.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

TFrameWlProfWEP::TFrameWlProfWEP(QWidget *parent) : TFrameBase(parent)
{
    CreateBackground();
    GBoxWEP = CreateGroupBox(QStringLiteral("GBoxWEP"), QStringLiteral("Wireless Security"),
                             QRect(20, 8, 560, 272));
    LbWEP = CreateLabel(GBoxWEP, QStringLiteral("LbWEP"), QStringLiteral("WEP Key Length:"),
                        QRect(40, 40, 120, 21));
    CmbWEP = new QComboBox(GBoxWEP);
    CmbWEP->setObjectName(QStringLiteral("CmbWEP"));
    CmbWEP->setGeometry(170, 40, 200, 21);
    LbWEPKey = CreateLabel(GBoxWEP, QStringLiteral("LbWEPKey"), QStringLiteral("WEP Key:"),
                           QRect(40, 72, 120, 21));
    EdtKey1 = new QLineEdit(GBoxWEP);
    EdtKey1->setObjectName(QStringLiteral("EdtKey1"));
    EdtKey1->setGeometry(170, 72, 260, 21);
    // 10 matches the default length value 0; CmbWEPSelect switches between 10 and 26.
    EdtKey1->setMaxLength(10);
    LbAuthen = CreateLabel(GBoxWEP, QStringLiteral("LbAuthen"), QStringLiteral("Authentication:"),
                           QRect(40, 104, 120, 21));
    CmbAuthen = new QComboBox(GBoxWEP);
    CmbAuthen->setObjectName(QStringLiteral("CmbAuthen"));
    CmbAuthen->setGeometry(170, 104, 200, 21);
    setTabOrder(CmbWEP, EdtKey1);
    setTabOrder(EdtKey1, CmbAuthen);
    CreateStandardButtons();
    OnClick(BtnNext, this, [this] { BtnNextClick(); });
    connect(CmbWEP, &QComboBox::currentIndexChanged, this, [this] { CmbWEPSelect(); });
}

void TFrameWlProfWEP::InitPage()
{
    SkinBackground();
    SkinButton(BtnExit);
    SkinButton(BtnBack);
    SkinButton(BtnNext);
    FillOptions(CmbWEP, {{WEP64, 0}, {WEP128, 1}});
    TFrameBase::InitPage();
}

bool TFrameWlProfWEP::EnterPage(TFrameBase *prevPage, int direction, LPARAM arg)
{
    if (direction == DIR_FORWARD) {
        const _tag_AP_ROFIILE &p = g_Var.NewProfile;
        const bool ap = g_Var.DeviceMode == DEVICE_AP;
        // Only AP mode offers the auto entry, value 2; the list is refilled on each forward entry
        // so it follows the current device mode.
        if (ap)
            FillOptions(CmbAuthen, {{AuthenOpen, 0}, {AuthenShared, 1}, {AuthenAuto, 2}});
        else
            FillOptions(CmbAuthen, {{AuthenOpen, 0}, {AuthenShared, 1}});
        // A stored length that matches no entry falls back to value 0.
        if (!SelectComboByValue(CmbWEP, int(p.WL_WEPKEY_LEN)))
            SelectComboByValue(CmbWEP, 0);
        // Must run before the key is set, because CmbWEPSelect clears the edit; in the other order
        // the stored key would be wiped.
        CmbWEPSelect();
        EdtKey1->setText(FieldString(p.WL_WEPKEY));
        if (!SelectComboByValue(CmbAuthen, int(p.WL_AUTH_MODE)))
            SelectComboByValue(CmbAuthen, ap ? 2 : 0);
    }
    return TFrameBase::EnterPage(prevPage, direction, arg);
}

void TFrameWlProfWEP::AfterEnterPage(TFrameBase *prevPage, int direction, LPARAM arg)
{
    FocusEdit(EdtKey1);
    TFrameBase::AfterEnterPage(prevPage, direction, arg);
}

void TFrameWlProfWEP::CmbWEPSelect()
{
    // Value 1 allows 26 characters and anything else 10; the key is cleared because a key typed
    // for the other length no longer fits.
    EdtKey1->setMaxLength(ComboValue(CmbWEP, 0) == 1 ? 26 : 10);
    EdtKey1->clear();
}

void TFrameWlProfWEP::BtnNextClick()
{
    const int length = ComboValue(CmbWEP, 0);
    const QString key = EdtKey1->text();
    bool hex = false;
    // The validator sets hex; hex keys are stored upper-cased and other keys as typed.
    const CheckResult check = ValidateWEPKey(key, length == 1 ? 1 : 0, &hex);
    if (!check.ok()) {
        FocusEdit(EdtKey1);
        ShowInfoText(this, CheckMessage(check));
        return;
    }
    _tag_AP_ROFIILE &p = g_Var.NewProfile;
    p.WL_WEPKEY_LEN = uint32_t(length);
    StoreField(p.WL_WEPKEY, hex ? key.toUpper() : key);
    // Falls back to 2 when the authentication combo has no value.
    p.WL_AUTH_MODE = uint32_t(ComboValue(CmbAuthen, 2));
    Navigate(NAV_NEXT);
}
