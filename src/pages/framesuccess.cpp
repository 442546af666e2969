/*
 * Shows the wizard's closing page. On each entry, its second caption is chosen by device mode from
 * the profile, and the text the label held after InitPage is the fallback.
 */
#include "framesuccess.h"

#include "controls/trifacebtn.h"
#include "core/globalvar.h"

#include <QGroupBox>
#include <QLabel>

TFrameSuccess::TFrameSuccess(QWidget *parent) : TFrameBase(parent)
{
    CreateBackground();
    GBoxSuccess = CreateGroupBox(QStringLiteral("GBoxSuccess"), QString(), QRect(20, 8, 560, 272));
    LbSuccess1 = CreateLabel(GBoxSuccess, QStringLiteral("LbSuccess1"),
                             QStringLiteral("Congratulations!"), QRect(40, 90, 480, 28));
    QFont big = LbSuccess1->font();
    big.setBold(true);
    big.setPixelSize(18);
    LbSuccess1->setFont(big);
    LbSuccess2 =
        CreateLabel(GBoxSuccess, QStringLiteral("LbSuccess2"),
                    QStringLiteral("Your 300Mbps Wireless N PoE Access Point is Now Configured"),
                    QRect(40, 124, 480, 40), true);
    CreateStandardButtons();
    // This is the last page, so Next is hidden, leaving Exit and Back.
    BtnNext->hide();
}

void TFrameSuccess::InitPage()
{
    SkinBackground();
    SkinButton(BtnExit);
    SkinButton(BtnBack);
    SkinButton(BtnNext);
    TFrameBase::InitPage();
    // Read after TFrameBase::InitPage, so it keeps the text the label has at that point. EnterPage
    // overwrites the label on every visit, so the fallback must be saved here.
    m_success2 = LbSuccess2->text();
}

bool TFrameSuccess::EnterPage(TFrameBase *prevPage, int direction, LPARAM arg)
{
    // An access point and an AP client are configured for different things.
    LbSuccess2->setText(g_Var.DeviceMode == DEVICE_AP ? PageText("LbSuccess2_AP", m_success2)
                                                      : PageText("LbSuccess2_BRIDGE", m_success2));
    return TFrameBase::EnterPage(prevPage, direction, arg);
}
