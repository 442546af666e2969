/*
 * Provides the IP configuration page. Entering it going forward fills the address edits from
 * g_Var.NewIP. Configure checks the entries as a static address, writes them back into NewIP, and,
 * unless they equal g_Var.CurIP word for word, runs IPApplyPlan under the progress window, moving
 * to the next page on success. While that exchange runs, WndProc hands the engine's messages to it
 * through m_exchange.
 */
#include "framedevipcfg.h"

#include "controls/trifacebtn.h"
#include "core/globalvar.h"
#include "core/utility.h"
#include "pages/frameipeditrect.h"
#include "protocol/formudp.h"
#include "protocol/validate.h"

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <cstring>

namespace {

// Dotted text of an address word; `none` stands for no address.
QString EditText(uint32_t value, bool none)
{
    return none ? QString() : FormatIP(value);
}

// What an edit holds as an address word. An empty edit gives 0, the value
// the device itself reports for "no gateway" (not all ones, which a dotted
// parser may give for an empty text): an untouched page then compares equal
// to what was read, and no device is ever sent 255.255.255.255 as gateway.
uint32_t EditValue(const TFrameIPEditRect *edit)
{
    return AddressValue(edit->Boxes());
}

bool SameWords(const IPSetting &a, const IPSetting &b)
{
    // The assertion guarantees IPSetting is six 32-bit words with no padding, so memcmp compares
    // every field, IP_MODE included.
    static_assert(sizeof(IPSetting) == 6 * sizeof(uint32_t));
    return std::memcmp(&a, &b, sizeof(IPSetting)) == 0;
}

} // namespace

TFrameDevIPCfg::TFrameDevIPCfg(QWidget *parent) : TFrameBase(parent)
{
    CreateBackground();
    GBoxCfg = CreateGroupBox(QStringLiteral("GBoxCfg"), QString(), QRect(20, 8, 560, 272));
    LbCfgInfo = CreateLabel(GBoxCfg, QStringLiteral("LbCfgInfo"),
                            QStringLiteral("Specify IP Address:"), QRect(16, 12, 300, 18));
    QFont bold = LbCfgInfo->font();
    bold.setBold(true);
    LbCfgInfo->setFont(bold);
    IPEditIP =
        CreateAddressRow(LbIP, QStringLiteral("IP"), QStringLiteral("IP Address:"), QPoint(40, 44));
    IPEditMask =
        CreateAddressRow(LbMask, QStringLiteral("Mask"), QStringLiteral("Subnet:"), QPoint(40, 72));
    IPEditGateway = CreateAddressRow(LbGateway, QStringLiteral("Gateway"),
                                     QStringLiteral("Gateway:"), QPoint(40, 100));
    IPEditDNS1 =
        CreateAddressRow(LbDNS1, QStringLiteral("DNS1"), QStringLiteral("DNS 1:"), QPoint(300, 44));
    IPEditDNS2 =
        CreateAddressRow(LbDNS2, QStringLiteral("DNS2"), QStringLiteral("DNS 2:"), QPoint(300, 72));
    // The DNS rows exist and are written back, but they are not shown.
    for (QWidget *hidden : std::initializer_list<QWidget *>{LbDNS1, IPEditDNS1, LbDNS2, IPEditDNS2})
        hidden->hide();
    LbStaticIPInfo = CreateLabel(GBoxCfg, QStringLiteral("LbStaticIPInfo"),
                                 QStringLiteral("Note: Please refer to your computer\u2019s user "
                                                "guide regarding management of \u2018Static IP "
                                                "Address\u2019 information."),
                                 QRect(16, 144, 528, 30), true);
    RBtnDHCP = CreateRadio(GBoxCfg, QStringLiteral("RBtnDHCP"),
                           QStringLiteral("Obtain network settings automatically"),
                           QRect(300, 100, 244, 20));
    RBtnStatic = CreateRadio(GBoxCfg, QStringLiteral("RBtnStatic"),
                             QStringLiteral("Specify network settings"), QRect(300, 120, 244, 20));
    RBtnDHCP->hide();
    RBtnStatic->hide();
    // With both radios hidden and Static checked, the edits are enabled and the address is always
    // treated as static.
    RBtnStatic->setChecked(true);
    LbClickNext = CreateLabel(GBoxCfg, QStringLiteral("LbClickNext"),
                              QStringLiteral("Click Next to continue"), QRect(16, 246, 528, 18));
    LbClickNext->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    CreateStandardButtons(QStringLiteral("Exit"), QStringLiteral("Back"),
                          QStringLiteral("Configure"));
    // This drops the base's Navigate(NAV_NEXT) connection, so Configure validates and writes
    // before the page moves on.
    BtnNext->disconnect(this);
    connect(BtnNext, &QPushButton::clicked, this, [this] { BtnNextClick(); });
    connect(RBtnDHCP, &QRadioButton::clicked, this, [this] { RBtnDHCPClick(); });
    // Both radios share one handler that reads the Static state.
    connect(RBtnStatic, &QRadioButton::clicked, this, [this] { RBtnDHCPClick(); });
    connect(IPEditMask, &TFrameIPEditRect::Entered, this, [this] { IPEditMaskEnter(); });
}

TFrameIPEditRect *TFrameDevIPCfg::CreateAddressRow(QLabel *&label, const QString &name,
                                                   const QString &caption, const QPoint &at)
{
    // The names follow the Lb/IPEdit pattern, for example LbGateway and IPEditGateway; the label
    // is 84 wide and the edit starts 88 pixels right of it.
    label = CreateLabel(GBoxCfg, QStringLiteral("Lb") + name, caption,
                        QRect(at.x(), at.y(), 84, TFrameIPEditRect::Height));
    auto *edit = new TFrameIPEditRect(GBoxCfg);
    edit->setObjectName(QStringLiteral("IPEdit") + name);
    edit->move(at.x() + 88, at.y());
    return edit;
}

void TFrameDevIPCfg::InitPage()
{
    SkinBackground();
    SkinButton(BtnExit);
    SkinButton(BtnBack);
    SkinButton(BtnNext);
    TFrameBase::InitPage();
}

bool TFrameDevIPCfg::EnterPage(TFrameBase *prevPage, int direction, LPARAM arg)
{
    if (direction == DIR_FORWARD) {
        const IPSetting &ip = g_Var.NewIP;
        RBtnStatic->setChecked(true);
        IPEditIP->SetAddress(EditText(ip.LAN_IP, ip.LAN_IP == 0));
        IPEditMask->SetAddress(EditText(ip.LAN_NETMASK, ip.LAN_NETMASK == 0));
        IPEditGateway->SetAddress(
            EditText(ip.LAN_GATEWAY, ip.LAN_GATEWAY == 0 || ip.LAN_GATEWAY == 0xFFFFFFFFu));
        IPEditDNS1->SetAddress(EditText(ip.DNS1, ip.DNS1 == 0));
        IPEditDNS2->SetAddress(EditText(ip.DNS2, ip.DNS2 == 0));
        // Applies the enabled state for the Static radio just checked.
        RBtnDHCPClick();
    }
    // A backward entry leaves the edits as they were.
    return TFrameBase::EnterPage(prevPage, direction, arg);
}

void TFrameDevIPCfg::RBtnDHCPClick()
{
    const bool on = RBtnStatic->isChecked();
    for (TFrameIPEditRect *edit : {IPEditIP, IPEditMask, IPEditGateway, IPEditDNS1, IPEditDNS2})
        edit->SetEnabled(on);
}

void TFrameDevIPCfg::IPEditMaskEnter()
{
    // The mask is filled only when it is empty and an address has been typed, so a mask the user
    // entered is never overwritten.
    if (!IPEditMask->Address().isEmpty() || IPEditIP->Address().isEmpty())
        return;
    const int first = OctetValue(IPEditIP->BoxText(1));
    if (first < 128)
        IPEditMask->SetAddress(QStringLiteral("255.0.0.0"));
    else if (first < 192)
        IPEditMask->SetAddress(QStringLiteral("255.255.0.0"));
    else
        IPEditMask->SetAddress(QStringLiteral("255.255.255.0"));
}

bool TFrameDevIPCfg::Validate()
{
    AddressBoxes ip = IPEditIP->Boxes();
    // A corrected address is written back to the edit before checking, and the check then reads
    // the edit again.
    if (FixBroadcastAddress(ip))
        IPEditIP->SetAddress(AddressText(ip));
    const CheckResult r =
        ValidateIPSettings(IPEditIP->Boxes(), IPEditMask->Boxes(), IPEditGateway->Boxes(),
                           FormUDP ? FormUDP->LocalIP() : QString());
    if (r.ok())
        return true;
    ShowPageText(this, CheckMessage(r));
    return false;
}

void TFrameDevIPCfg::BtnNextClick()
{
    // While an exchange runs, further clicks do nothing.
    if (m_exchange.Active())
        return;
    g_Var.NewIP.IP_MODE = RBtnDHCP->isChecked() ? 1 : 0;
    // The address rules are those of a static address; a dynamic one has
    // nothing to check.
    if (g_Var.NewIP.IP_MODE == 0 && !Validate())
        return;
    ApplySettings();
}

void TFrameDevIPCfg::ApplySettings()
{
    IPSetting &ip = g_Var.NewIP;
    ip.LAN_IP = EditValue(IPEditIP);
    ip.LAN_NETMASK = EditValue(IPEditMask);
    ip.LAN_GATEWAY = EditValue(IPEditGateway);
    ip.DNS1 = EditValue(IPEditDNS1);
    ip.DNS2 = EditValue(IPEditDNS2);
    // When nothing differs from what was read, no exchange is run at all.
    if (SameWords(ip, g_Var.CurIP))
        Navigate(NAV_NEXT); // nothing to write
    else
        m_exchange.RunThenNext(this, IPApplyPlan(g_Var.NewIP));
}

void TFrameDevIPCfg::WndProc(TMessage &msg)
{
    // The running exchange sees each message before the base handler.
    m_exchange.Forward(msg);
    TFrameBase::WndProc(msg);
}
