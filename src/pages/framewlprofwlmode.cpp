/*
 * Asks for the wireless mode and stores the chosen combo value in g_Var.NewProfile.WL_MODE. The
 * values 9, 0 and 6 are what gets stored; each forward entry reselects 9, so an earlier choice is
 * not restored.
 */
#include "framewlprofwlmode.h"

#include "controls/trifacebtn.h"
#include "core/globalvar.h"
#include "pages/wlhelpers.h"
#include "ui/widgetutility.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>

namespace {
// Value of the first option, used both as the preselection and as the fallback when nothing is
// selected.
constexpr int MODE_BGN = 9;
} // namespace

TFrameWlProfWlMode::TFrameWlProfWlMode(QWidget *parent) : TFrameBase(parent)
{
    CreateBackground();
    GBoxWirelessMode = CreateGroupBox(QStringLiteral("GBoxWirelessMode"),
                                      QStringLiteral("Wireless Mode"), QRect(20, 8, 560, 272));
    LbMode = CreateLabel(GBoxWirelessMode, QStringLiteral("LbMode"),
                         QStringLiteral("Wireless Mode:"), QRect(40, 40, 120, 21));
    CmbMode = new QComboBox(GBoxWirelessMode);
    CmbMode->setObjectName(QStringLiteral("CmbMode"));
    CmbMode->setGeometry(170, 40, 260, 21);
    CreateStandardButtons();
    OnClick(BtnNext, this, [this] { BtnNextClick(); });
}

void TFrameWlProfWlMode::InitPage()
{
    SkinBackground();
    SkinButton(BtnExit);
    SkinButton(BtnBack);
    SkinButton(BtnNext);
    FillOptions(CmbMode, {{WirlessMode_BGN, 9}, {WirlessMode_BG, 0}, {WirlessMode_N, 6}});
    TFrameBase::InitPage();
}

bool TFrameWlProfWlMode::EnterPage(TFrameBase *prevPage, int direction, LPARAM arg)
{
    if (direction == DIR_FORWARD)
        SelectComboByValue(CmbMode, MODE_BGN);
    return TFrameBase::EnterPage(prevPage, direction, arg);
}

void TFrameWlProfWlMode::BtnNextClick()
{
    g_Var.NewProfile.WL_MODE = uint32_t(ComboValue(CmbMode, MODE_BGN));
    Navigate(NAV_NEXT);
}
