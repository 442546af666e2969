/*
 * Shows the device's current address, mask and gateway and lets the user choose how its address is
 * set. The DHCP and static choices are always shown; three further choices start hidden.
 * SetNextCaption renames Next and its hint to match the DHCP or static choice. BtnNextClick
 * records the choice in g_Var and moves on, opens the web interface, or for DHCP on a device not
 * already using it, runs an address-apply plan through m_exchange, which WndProc feeds with every
 * message.
 */
#include "framesetupmethod.h"

#include "controls/trifacebtn.h"
#include "core/globalvar.h"
#include "core/utility.h"
#include "platform/shell.h"

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

namespace {

// A gateway of 0 or all ones is no gateway.
QString GatewayText(uint32_t gateway)
{
    // Example: 0 shows an empty label instead of a meaningless dotted zero address.
    return gateway == 0 || gateway == 0xFFFFFFFFu ? QString() : FormatIP(gateway);
}

} // namespace

TFrameSetupMethod::TFrameSetupMethod(QWidget *parent) : TFrameBase(parent)
{
    CreateBackground();
    GBoxSetupMethod =
        CreateGroupBox(QStringLiteral("GBoxSetupMethod"), QString(), QRect(20, 8, 560, 272));
    QGroupBox *box = GBoxSetupMethod;
    LbCurrentIP =
        CreateLabel(box, QStringLiteral("LbCurrentIP"),
                    QStringLiteral("Current Network Information:"), QRect(16, 10, 300, 18));
    LbIP = CreateValueLabel(QStringLiteral("LbIP"), QRect(32, 30, 80, 16));
    LbIP->setText(QStringLiteral("IP Address:"));
    LblIP = CreateValueLabel(QStringLiteral("LblIP"), QRect(116, 30, 200, 16));
    LbMask = CreateValueLabel(QStringLiteral("LbMask"), QRect(32, 46, 80, 16));
    LbMask->setText(QStringLiteral("Subnet:"));
    LblMask = CreateValueLabel(QStringLiteral("LblMask"), QRect(116, 46, 200, 16));
    LbGateway = CreateValueLabel(QStringLiteral("LbGateway"), QRect(32, 62, 80, 16));
    LbGateway->setText(QStringLiteral("Gateway:"));
    LblGateway = CreateValueLabel(QStringLiteral("LblGateway"), QRect(116, 62, 200, 16));
    QPalette grey = LblIP->palette();
    grey.setColor(QPalette::WindowText, QColor(79, 79, 79));
    // Only the three value labels go grey; the captions beside them keep the default colour.
    for (QLabel *value : {LblIP, LblMask, LblGateway})
        value->setPalette(grey);

    RBtnSetIPDHCP = CreateRadio(box, QStringLiteral("RBtnSetIPDHCP"),
                                QStringLiteral("\u2018Dynamic IP Address\u2019 Configuration"),
                                QRect(16, 88, 400, 20));
    LbDHCPInfo = CreateLabel(
        box, QStringLiteral("LbDHCPInfo"),
        QStringLiteral("With this setting the 300Mbps Wireless N PoE Access Point will attain an "
                       "IP address automatically. This setting is recommend for most users."),
        QRect(36, 108, 508, 30), true);
    RBtnSetIP = CreateRadio(box, QStringLiteral("RBtnSetIP"),
                            QStringLiteral("\u2018Static IP Address\u2019 Configuration"),
                            QRect(16, 144, 400, 20));
    LbSetIPInfo = CreateLabel(
        box, QStringLiteral("LbSetIPInfo"),
        QStringLiteral("With this setting the 300Mbps Wireless N PoE Access Point will maintain "
                       "a specific IP Address that does not change. An additional step of "
                       "inputting the specific IP Address is required. This feature is "
                       "recommended for advanced users only. "),
        QRect(36, 164, 508, 44), true);
    // Shown only by the profile's layout settings.
    RBtnSetWireless =
        CreateRadio(box, QStringLiteral("RBtnSetWireless"),
                    QStringLiteral("Wireless Configuration"), QRect(16, 216, 170, 20));
    RBtnWebUI = CreateRadio(box, QStringLiteral("RBtnWebUI"), QStringLiteral("Go to web UI"),
                            QRect(196, 216, 160, 20));
    RBtnSetAdvance = CreateRadio(box, QStringLiteral("RBtnSetAdvance"),
                                 QStringLiteral("Advanced setting"), QRect(366, 216, 170, 20));
    for (QRadioButton *hidden : {RBtnSetWireless, RBtnWebUI, RBtnSetAdvance})
        hidden->hide();
    LbClickNext = CreateLabel(box, QStringLiteral("LbClickNext"),
                              QStringLiteral("Click Next to continue"), QRect(16, 246, 528, 18));
    LbClickNext->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Kept so both hint captions can fall back to the label's default text.
    m_clickNext = LbClickNext->text();
    RBtnSetIPDHCP->setChecked(true);

    CreateStandardButtons();
    BtnNext->disconnect(this);
    connect(BtnNext, &QPushButton::clicked, this, [this] { BtnNextClick(); });
    // Only the two address choices set the caption; the choices the profile
    // may show besides them leave it as it is.
    for (QRadioButton *choice : {RBtnSetIPDHCP, RBtnSetIP})
        connect(choice, &QRadioButton::clicked, this, [this] { SetNextCaption(); });
}

QLabel *TFrameSetupMethod::CreateValueLabel(const QString &name, const QRect &rect)
{
    QLabel *label = CreateLabel(GBoxSetupMethod, name, QString(), rect);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

void TFrameSetupMethod::InitPage()
{
    SkinBackground();
    SkinButton(BtnExit);
    SkinButton(BtnBack);
    SkinButton(BtnNext);
    TFrameBase::InitPage();
    // Read again after the base InitPage, so the fallback is whatever the label holds once the
    // page is set up.
    m_clickNext = LbClickNext->text();
}

bool TFrameSetupMethod::EnterPage(TFrameBase *prevPage, int direction, LPARAM arg)
{
    LblIP->setText(FormatIP(g_Var.CurIP.LAN_IP));
    LblMask->setText(FormatIP(g_Var.CurIP.LAN_NETMASK));
    LblGateway->setText(GatewayText(g_Var.CurIP.LAN_GATEWAY));
    if (direction == DIR_FORWARD)
        RBtnSetIPDHCP->setChecked(true);
    SetNextCaption();
    return TFrameBase::EnterPage(prevPage, direction, arg);
}

bool TFrameSetupMethod::StaticIPChosen() const
{
    return RBtnSetIP->isChecked();
}

void TFrameSetupMethod::SetNextCaption()
{
    const bool dhcp = RBtnSetIPDHCP->isChecked();
    // Any choice other than DHCP gets the static wording, with Next as the default caption.
    BtnNext->setText(dhcp ? PageText("BtnNext_DHCP", QStringLiteral("Configure"))
                          : PageText("BtnNext_STATIC", QStringLiteral("Next")));
    // The hint names the button, so it follows the caption.
    LbClickNext->setText(dhcp ? PageText("LbClickNext_DHCP", m_clickNext)
                              : PageText("LbClickNext_STATIC", m_clickNext));
}

void TFrameSetupMethod::BtnNextClick()
{
    // Ignores clicks while an apply exchange is still running.
    if (m_exchange.Active())
        return;
    if (RBtnSetIPDHCP->isChecked()) {
        ApplyDHCP();
    } else if (RBtnSetIP->isChecked()) {
        g_Var.IPDecided = 0;
        // The static choice only copies the current settings; the address itself is settled on a
        // later page.
        g_Var.NewIP = g_Var.CurIP;
        Navigate(NAV_NEXT);
    } else if (RBtnSetWireless->isChecked()) {
        g_Var.IPDecided = 1;
        g_Var.NewIP = g_Var.CurIP;
        g_Var.NewProfile = g_Var.CurProfile;
        Navigate(NAV_NEXT);
    } else if (RBtnSetAdvance->isChecked()) {
        g_Var.IPDecided = 2;
        Navigate(NAV_NEXT);
    } else if (RBtnWebUI->isChecked()) {
        // Opens the device's web page and stays on this page.
        ShellExecute(QStringLiteral("open"),
                     QStringLiteral("http://") + FormatIP(g_Var.CurIP.LAN_IP) + QLatin1Char('/'));
    }
}

void TFrameSetupMethod::ApplyDHCP()
{
    g_Var.IPDecided = 0;
    g_Var.NewIP = g_Var.CurIP;
    // With IP_MODE already non-zero there is nothing to apply, so the page moves on at once; a 0
    // is switched to 1 and sent to the device first.
    if (g_Var.NewIP.IP_MODE != 0) {
        Navigate(NAV_NEXT); // the device already takes its address by DHCP
        return;
    }
    g_Var.NewIP.IP_MODE = 1;
    // RunThenNext goes forward only after the plan has run; the guard in BtnNextClick blocks
    // clicks meanwhile.
    m_exchange.RunThenNext(this, IPApplyPlan(g_Var.NewIP));
}

void TFrameSetupMethod::WndProc(TMessage &msg)
{
    // Every message is offered to the exchange and then still passed to the base, unlike the
    // password page, which stops at a handled one.
    m_exchange.Forward(msg);
    TFrameBase::WndProc(msg);
}
