/*
 * Builds the page that chooses between manual wireless setup and WPS. The constructor lays out the
 * widgets and sends Next to BtnNextClick, and InitPage applies the skin. Each forward entry resets
 * the choice to Manual and loads the explanatory text for the current device mode. Next stores the
 * choice in g_Var.WlMethod and then moves on.
 */
#include "framesetwlmethod.h"

#include "controls/trifacebtn.h"
#include "core/globalvar.h"

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

TFrameSetWlMethod::TFrameSetWlMethod(QWidget *parent) : TFrameBase(parent)
{
    CreateBackground();
    GBoxSetWlMethod =
        CreateGroupBox(QStringLiteral("GBoxSetWlMethod"), QString(), QRect(20, 8, 560, 272));
    QGroupBox *box = GBoxSetWlMethod;
    LbSetWlInfo = CreateLabel(box, QStringLiteral("LbSetWlInfo"),
                              QStringLiteral("Wireless Configuration"), QRect(16, 14, 400, 18));
    QFont bold = LbSetWlInfo->font();
    bold.setBold(true);
    LbSetWlInfo->setFont(bold);
    RBtnManual = CreateRadio(box, QStringLiteral("RBtnManual"), QStringLiteral("Manual Setup"),
                             QRect(32, 46, 400, 20));
    RBtnWPS = CreateRadio(box, QStringLiteral("RBtnWPS"),
                          QStringLiteral("Wi-Fi Protected Setup (WPS)"), QRect(32, 72, 400, 20));
    LbSetWlMsg = CreateLabel(
        box, QStringLiteral("LbSetWlMsg"),
        QStringLiteral("WPS automates the setup process between this device and another wireless "
                       "adapter that supports WPS. Please note that your wireless adapter must "
                       "support WPS in order for this technology to work. Not all adapters "
                       "support WPS. Please refer to your wireless adapter\u2019s user guide to "
                       "confirm this feature is support."),
        QRect(32, 108, 500, 120), true);
    LbClickNext = CreateLabel(box, QStringLiteral("LbClickNext"),
                              QStringLiteral("Click Next to continue"), QRect(16, 246, 528, 18));
    LbClickNext->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Manual is the choice the page opens with.
    RBtnManual->setChecked(true);
    QWidget::setTabOrder(RBtnManual, RBtnWPS);

    CreateStandardButtons();
    // Drops the connections BtnNext already has to this page, such as any made by
    // CreateStandardButtons, so that a click runs only BtnNextClick and the choice is stored
    // before navigating.
    BtnNext->disconnect(this);
    connect(BtnNext, &QPushButton::clicked, this, [this] { BtnNextClick(); });
}

void TFrameSetWlMethod::InitPage()
{
    SkinBackground();
    SkinButton(BtnExit);
    SkinButton(BtnBack);
    SkinButton(BtnNext);
    TFrameBase::InitPage();
}

bool TFrameSetWlMethod::EnterPage(TFrameBase *prevPage, int direction, LPARAM arg)
{
    // Only forward travel resets the page; coming back from a later page keeps the choice the user
    // made.
    if (direction == DIR_FORWARD) {
        RBtnManual->setChecked(true);
        // The message is read from the profile's String section under a key picked by device mode,
        // with an empty default, so it replaces the designed text on every forward entry.
        LbSetWlMsg->setText(g_Var.ReadString(QStringLiteral("String"),
                                             g_Var.DeviceMode == DEVICE_AP
                                                 ? QStringLiteral("SetWlMethod_AP_MODE_MSG")
                                                 : QStringLiteral("SetWlMethod_BRIDGE_MODE_MSG"),
                                             QString()));
    }
    return TFrameBase::EnterPage(prevPage, direction, arg);
}

void TFrameSetWlMethod::BtnNextClick()
{
    // WPS stores 0 and Manual 1; if neither is checked, WlMethod keeps its earlier value. The site
    // survey page uses the same field and sets 2 for manual entry there.
    if (RBtnWPS->isChecked())
        g_Var.WlMethod = 0;
    else if (RBtnManual->isChecked())
        g_Var.WlMethod = 1;
    Navigate(NAV_NEXT);
}
