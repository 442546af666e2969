/*
 * Lets the user run the device as an access point or as an AP client. On forward entry the page
 * asks the device for its mode, and a UM_UDP_REPLY for WAIT_GET_CONFIG makes ShowMode set the
 * radio buttons from g_Var.DeviceMode. Next navigates straight on when the device already has the
 * chosen mode. Otherwise it hands a set-mode plan to m_exchange with RunThenNext, and while that
 * exchange is active, WndProc forwards every message to it. Back sends a logout first.
 */
#include "framewlmodesel.h"

#include "controls/image.h"
#include "controls/trifacebtn.h"
#include "core/debug.h"
#include "core/globalvar.h"
#include "pages/wlmodeart.h"
#include "protocol/exchange.h"
#include "protocol/formudp.h"

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

namespace {

// The picture of a mode, at the left of its choice.
TImage *CreateArt(QWidget *parent, const QString &name, int top, const QImage &art)
{
    auto *image = new TImage(parent);
    image->setObjectName(name);
    // Every picture shares the same left edge and size; the top is passed in to line up with its
    // radio button (24 and 116).
    image->setGeometry(14, top, MODE_ART_W, MODE_ART_H);
    image->SetPicture(art);
    return image;
}
} // namespace

TFrameWlModeSel::TFrameWlModeSel(QWidget *parent) : TFrameBase(parent)
{
    CreateBackground();
    GBoxWlModeSel = CreateGroupBox(QStringLiteral("GBoxWlModeSel"),
                                   QStringLiteral("Wireless Modes"), QRect(20, 8, 560, 272));
    QGroupBox *box = GBoxWlModeSel;
    Image1 = CreateArt(box, QStringLiteral("Image1"), 24, AccessPointArt());
    RBtnAPMode = CreateRadio(box, QStringLiteral("RBtnAPMode"), QStringLiteral("Access Point"),
                             QRect(160, 24, 380, 20));
    LbAPModeInfo = CreateLabel(
        box, QStringLiteral("LbAPModeInfo"),
        QStringLiteral("Select this option to use the KVL-3308MX in to an Access Point. This will "
                       "allow you to add or upgrade you wireless connection to wireless N and "
                       "share wireless access with others."),
        QRect(178, 46, 366, 58), true);
    Image2 = CreateArt(box, QStringLiteral("Image2"), 116, APClientArt());
    RBtnWirelessBridge = CreateRadio(box, QStringLiteral("RBtnWirelessBridge"),
                                     QStringLiteral("AP Client"), QRect(160, 116, 380, 20));
    LbWirelessBridgeInfo = CreateLabel(
        box, QStringLiteral("LbWirelessBridgeInfo"),
        QStringLiteral("Select option to allow the KVL-3308MX to work as a wireless network "
                       "adapter. Use this mode to add wireless connectivity to you gaming console "
                       "or Ethernet enable device."),
        QRect(178, 138, 366, 58), true);
    Label1 = CreateLabel(box, QStringLiteral("Label1"),
                         QStringLiteral("Note: Additional AP Modes (Bridge and WDS) can be "
                                        "configured using the Web Browser, please consult the "
                                        "User\u2019s Guide for more information."),
                         QRect(14, 214, 530, 44), true);
    QWidget::setTabOrder(RBtnAPMode, RBtnWirelessBridge);

    CreateStandardButtons();
    // Both buttons lose their earlier connections to this page, so that Back logs out and Next
    // checks the mode before any navigation.
    BtnNext->disconnect(this);
    BtnBack->disconnect(this);
    connect(BtnNext, &QPushButton::clicked, this, [this] { BtnNextClick(); });
    connect(BtnBack, &QPushButton::clicked, this, [this] { BtnBackClick(); });
}

void TFrameWlModeSel::InitPage()
{
    SkinBackground();
    SkinButton(BtnExit);
    SkinButton(BtnBack);
    SkinButton(BtnNext);
    // The page starts in access point mode; the mode read on forward entry can change it.
    g_Var.DeviceMode = DEVICE_AP;
    RBtnAPMode->setChecked(true);
    TFrameBase::InitPage();
}

bool TFrameWlModeSel::EnterPage(TFrameBase *prevPage, int direction, LPARAM arg)
{
    // Only forward entry reads the mode; returning from a later page keeps what was set or read
    // before. Without FormUDP, no read is sent.
    if (direction == DIR_FORWARD && FormUDP)
        FormUDP->SendGetMode(kGetModeWaitMs);
    return TFrameBase::EnterPage(prevPage, direction, arg);
}

void TFrameWlModeSel::AfterEnterPage(TFrameBase *prevPage, int direction, LPARAM arg)
{
    // Shows the mode as g_Var holds it once the page is entered; a later reply shows it again
    // through WndProc.
    ShowMode();
    TFrameBase::AfterEnterPage(prevPage, direction, arg);
}

void TFrameWlModeSel::ShowMode()
{
    if (g_Var.DeviceMode == DEVICE_AP) {
        RBtnAPMode->setChecked(true);
        LogPrintf("g_Var.DeviceMode DEVICE_AP");
    } else if (g_Var.DeviceMode == DEVICE_WBRIDGE) {
        RBtnWirelessBridge->setChecked(true);
        LogPrintf("g_Var.DeviceMode DEVICE_WBRIDGE");
    } else {
        // Any other mode leaves both radio buttons as they were.
        LogPrintf("g_Var.DeviceMode != DEVICE_AP, DEVICE_WBRIDGE");
    }
}

void TFrameWlModeSel::BtnBackClick()
{
    // Logout is sent only when FormUDP exists; the page goes back either way.
    if (FormUDP)
        FormUDP->SendLogout(0);
    Navigate(NAV_BACK);
}

void TFrameWlModeSel::BtnNextClick()
{
    // Clicks during a running set-mode exchange are ignored, so two exchanges never overlap.
    if (m_exchange.Active())
        return;
    // Example: with the device in access point mode, AP Client checked calls
    // SetMode(DEVICE_WBRIDGE), while Access Point checked navigates directly.
    if (RBtnAPMode->isChecked() && g_Var.DeviceMode != DEVICE_AP)
        SetMode(DEVICE_AP);
    else if (RBtnWirelessBridge->isChecked() && g_Var.DeviceMode != DEVICE_WBRIDGE)
        SetMode(DEVICE_WBRIDGE);
    else
        Navigate(NAV_NEXT); // the device has the chosen mode already
}

void TFrameWlModeSel::SetMode(int mode)
{
    // The chosen mode stays whatever the outcome.
    g_Var.DeviceMode = mode;
    // g_Var.DeviceMode is set before the plan is built, so both the plan and the ShowMode callback
    // see the new mode.
    m_exchange.RunThenNext(this, SetModePlan(g_Var.DeviceMode, [this] { ShowMode(); }));
}

void TFrameWlModeSel::WndProc(TMessage &msg)
{
    // While an exchange runs, it gets every message, and the mode-read reply is not handled here.
    // The base handler sees all messages either way.
    if (m_exchange.Active())
        m_exchange.Forward(msg);
    else if (msg.Msg == UM_UDP_REPLY && msg.WParam == WAIT_GET_CONFIG)
        ShowMode(); // the answer to the mode read on entry
    TFrameBase::WndProc(msg);
}
