/*
 * Shows the network and wireless settings about to be written. The user can save or print them,
 * and Next writes the wireless profile to the device under a progress dialog. Forward entry fills
 * the labels from g_Var.NewIP and g_Var.NewProfile, then lays them out, hiding the network block
 * when NetworkBlockShown is false. Summary reads the label texts back as blocks of caption/value
 * rows, so saved and printed text match the page. While the write runs, m_exchange points at it
 * and WndProc passes messages to it.
 */
#include "framewlprofconfirm.h"

#include "controls/ellipsislabel.h"
#include "controls/trifacebtn.h"
#include "core/debug.h"
#include "core/globalvar.h"
#include "core/utility.h"
#include "pages/formprogress.h"
#include "pages/wlhelpers.h"
#include "platform_ui/dialogs.h"
#include "protocol/exchange.h"
#include "protocol/formudp.h"

#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QSaveFile>
#include <QStyle>
#include <algorithm>
#include <memory>

namespace {
constexpr int CAPTION_LEFT = 40;
constexpr int VALUE_LEFT = 180;
constexpr int ROW_STEP = 18;
constexpr int ROW_HEIGHT = 16;
constexpr int HEADING_TOP = 18;
constexpr int WIRELESS_BELOW_NETWORK = 73;
constexpr int PRINT_HEADING_X = 100;
constexpr int PRINT_ROW_X = 200;
constexpr int PRINT_BLOCK_GAP = 100;
constexpr qreal PRINT_MARGIN_MM = 20;

// The last value row holds the key: a 64-digit hexadecimal key or a long
// passphrase is wider than the row, so it continues on a second line (broken
// anywhere, keys have no spaces) instead of being cut off.
class CKeyLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent *) override
    {
        // The first line sits where a one-row label centres its text, level
        // with the caption beside it.
        QRect area = contentsRect();
        // Example: with a 13-pixel-high font the text moves down (16 - 13 + 1) / 2 = 2 pixels; a
        // font taller than ROW_HEIGHT gives a negative offset, which max clamps to 0.
        area.setTop(area.top() + std::max(0, (ROW_HEIGHT - fontMetrics().height() + 1) / 2));
        QPainter painter(this);
        style()->drawItemText(&painter, area, Qt::AlignLeft | Qt::AlignTop | Qt::TextWrapAnywhere,
                              palette(), isEnabled(), text(), foregroundRole());
    }
};
} // namespace

QLabel *TFrameWlProfConfirm::AddCaption(const char *name, const char *text, int top)
{
    // Captions end 6 pixels before the value column: 180 - 40 - 6 = 134 pixels wide.
    return CreateLabel(GBoxConfirm, QString::fromLatin1(name), QString::fromLatin1(text),
                       QRect(CAPTION_LEFT, top, VALUE_LEFT - CAPTION_LEFT - 6, ROW_HEIGHT));
}

template <class T> T *TFrameWlProfConfirm::AddValue(const char *name, int top)
{
    auto *label = new T(GBoxConfirm);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    // Values span x = 180 to 540, 360 pixels wide. PlainText keeps an SSID or key that contains
    // markup from being drawn as rich text.
    label->setGeometry(VALUE_LEFT, top, 540 - VALUE_LEFT, ROW_HEIGHT);
    return label;
}

TFrameWlProfConfirm::TFrameWlProfConfirm(QWidget *parent) : TFrameBase(parent)
{
    CreateBackground();
    GBoxConfirm = CreateGroupBox(QStringLiteral("GBoxConfirm"),
                                 QStringLiteral("Confirm New Settings"), QRect(20, 8, 560, 272));
    // Rows sit 18 pixels apart below the heading at 18: IP at 36, Mask at 54 and Gateway at 72.
    // The wireless heading goes at 18 + 73 = 91; LayOut sets these positions again on each forward
    // entry.
    int y = HEADING_TOP;
    LbNetworkInfo = CreateLabel(GBoxConfirm, QStringLiteral("LbNetworkInfo"),
                                QStringLiteral("Network Settings"), QRect(20, y, 300, ROW_HEIGHT));
    LbIP = AddCaption("LbIP", "IP Address:", y += ROW_STEP);
    LblIP = AddValue<QLabel>("LblIP", y);
    LbMask = AddCaption("LbMask", "Subnet:", y += ROW_STEP);
    LblMask = AddValue<QLabel>("LblMask", y);
    LbGateway = AddCaption("LbGateway", "Gateway:", y += ROW_STEP);
    LblGateway = AddValue<QLabel>("LblGateway", y);
    y = HEADING_TOP + WIRELESS_BELOW_NETWORK;
    LbWirelessInfo =
        CreateLabel(GBoxConfirm, QStringLiteral("LbWirelessInfo"),
                    QStringLiteral("Wireless Settings"), QRect(20, y, 300, ROW_HEIGHT));
    LbSSID = AddCaption("LbSSID", "SSID", y += ROW_STEP);
    LblSSID = AddValue<TEllipsisLabel>("LblSSID", y);
    LblSSID->SetEllipsisEnd(true);
    LbWirelessMode = AddCaption("LbWirelessMode", "Wireless Mode:", y += ROW_STEP);
    LblWirelessMode = AddValue<QLabel>("LblWirelessMode", y);
    LbSecurity = AddCaption("LbSecurity", "Security Mode:", y += ROW_STEP);
    LblSecurity = AddValue<QLabel>("LblSecurity", y);
    LbInfo1 = AddCaption("LbInfo1", "", y += ROW_STEP);
    LblInfo1 = AddValue<QLabel>("LblInfo1", y);
    LbInfo2 = AddCaption("LbInfo2", "", y += ROW_STEP);
    LblInfo2 = AddValue<QLabel>("LblInfo2", y);
    LbInfo3 = AddCaption("LbInfo3", "", y += ROW_STEP);
    LblInfo3 = AddValue<CKeyLabel>("LblInfo3", y);
    // The key label covers its own row and the next, 18 + 16 = 34 pixels, so the wrapped second
    // line has room.
    LblInfo3->resize(LblInfo3->width(), ROW_STEP + ROW_HEIGHT);
    for (QLabel *heading : {LbNetworkInfo, LbWirelessInfo}) {
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
    }
    LbComfirmMsg = CreateLabel(GBoxConfirm, QStringLiteral("LbComfirmMsg"),
                               QStringLiteral("Save or print your configuration settings "
                                              "(recommended)"),
                               QRect(20, 232, 340, 30), true);
    BtnSave =
        CreateButton(QStringLiteral("BtnSave"), QStringLiteral("Save"), QRect(390, 246, 85, 21));
    BtnPrint =
        CreateButton(QStringLiteral("BtnPrint"), QStringLiteral("Print"), QRect(485, 246, 85, 21));
    CreateStandardButtons();
    connect(BtnSave, &QPushButton::clicked, this, [this] { BtnSaveClick(); });
    connect(BtnPrint, &QPushButton::clicked, this, [this] { BtnPrintClick(); });
    OnClick(BtnNext, this, [this] { BtnNextClick(); });
}

void TFrameWlProfConfirm::InitPage()
{
    SkinBackground();
    for (TTrifaceBtn *b : {BtnSave, BtnPrint, BtnExit, BtnBack, BtnNext})
        SkinButton(b);
    TFrameBase::InitPage();
}

bool TFrameWlProfConfirm::EnterPage(TFrameBase *prevPage, int direction, LPARAM arg)
{
    // Only forward entry refills and re-lays the page; coming back from a later page shows the
    // labels unchanged.
    if (direction == DIR_FORWARD) {
        FillPage();
        LayOut();
    }
    return TFrameBase::EnterPage(prevPage, direction, arg);
}

bool TFrameWlProfConfirm::NetworkBlockShown() const
{
    // The network rows are shown for access point mode and for manual entry (WlMethod 2), and
    // hidden for every other case.
    return g_Var.DeviceMode == DEVICE_AP || g_Var.WlMethod == 2;
}

void TFrameWlProfConfirm::FillPage()
{
    // The three info rows are cleared first because FillSecurity fills only as many rows as the
    // security mode has; with no security, all three stay empty.
    for (QLabel *l : {LbInfo1, LblInfo1, LbInfo2, LblInfo2, LbInfo3, LblInfo3})
        l->clear();
    LblIP->setText(FormatIP(g_Var.NewIP.LAN_IP));
    LblMask->setText(FormatIP(g_Var.NewIP.LAN_NETMASK));
    LblGateway->setText(FormatIP(g_Var.NewIP.LAN_GATEWAY));
    const _tag_AP_ROFIILE &p = g_Var.NewProfile;
    LblSSID->setText(FieldString(p.WL_SSID));
    // WL_MODE picks an option name counted from WirlessMode_BG, so WL_MODE 2 shows
    // OptionNames[WirlessMode_BG + 2]; any value above 9 shows an empty text.
    LblWirelessMode->setText(p.WL_MODE <= 9 ? g_Var.OptionNames[WirlessMode_BG + int(p.WL_MODE)]
                                            : QString());
    FillSecurity();
    const bool ap = g_Var.DeviceMode == DEVICE_AP;
    BtnNext->setText(ap ? PageText("BtnNext_AP", "Configure")
                        : PageText("BtnNext_BRIDGE", "Connect"));
    LbWirelessInfo->setText(ap ? PageText("LbWirelessInfo_AP", "Wireless Settings")
                               : PageText("LbWirelessInfo_BRIDGE", "Wireless Profile"));
}

void TFrameWlProfConfirm::FillSecurity()
{
    const _tag_AP_ROFIILE &p = g_Var.NewProfile;
    // Maps a value to one of count names starting at first; a value at or past count gives an
    // empty text, so WL_AUTH_MODE 3 with count 3 shows nothing.
    const auto name = [](int first, int count, uint32_t value) {
        return value < uint32_t(count) ? g_Var.OptionNames[first + int(value)] : QString();
    };
    struct Info {
        const char *Key;
        const char *Default;
        QString Value;
    };
    // Sets the security name and fills info rows in order, one per Info entry; only three rows
    // exist, and each case here passes at most three.
    const auto show = [this](const QString &security, std::initializer_list<Info> rows) {
        LblSecurity->setText(security);
        const QList<QPair<QLabel *, QLabel *>> labels = {
            {LbInfo1, LblInfo1}, {LbInfo2, LblInfo2}, {LbInfo3, LblInfo3}};
        int i = 0;
        for (const Info &row : rows) {
            // Captions come from PageText with the designed text as default; values are shown as
            // given.
            labels[i].first->setText(PageText(row.Key, row.Default));
            labels[i++].second->setText(row.Value);
        }
    };
    // Mode 0 is none, 1 is WEP and 2 is WPA-PSK, as the option names show; any other value leaves
    // the security name and all info rows blank.
    switch (p.WL_SECURITY_MODE) {
    case 0:
        show(g_Var.OptionNames[SecurityNone], {});
        break;
    case 1:
        show(g_Var.OptionNames[SecurityWEP],
             {{"LbWEPMode", "WEP Key Length:", name(WEP64, 2, p.WL_WEPKEY_LEN)},
              {"LbAuthen", "Authentication:", name(AuthenOpen, 3, p.WL_AUTH_MODE)},
              {"LbKey", "Key:", FieldString(p.WL_WEPKEY)}});
        break;
    case 2:
        show(g_Var.OptionNames[SecurityWPAPSK],
             {{"LbWPAMode", "WPA Mode:", name(WPA_WPA, 3, p.WL_WPA_MODE)},
              {"LbCipher", "Cipher Type:", name(CipherTKIP, 3, p.WL_WPA_CIPHER)},
              {"LbKey", "Key:", FieldString(p.WL_WPA_PSK)}});
        break;
    default:
        show(QString(), {});
        break;
    }
}

void TFrameWlProfConfirm::LayOut()
{
    const bool network = NetworkBlockShown();
    for (QWidget *w : {static_cast<QWidget *>(LbNetworkInfo), static_cast<QWidget *>(LbIP),
                       static_cast<QWidget *>(LblIP), static_cast<QWidget *>(LbMask),
                       static_cast<QWidget *>(LblMask), static_cast<QWidget *>(LbGateway),
                       static_cast<QWidget *>(LblGateway)})
        w->setVisible(network);
    // Example: with the network block shown, the wireless heading goes 73 below the network
    // heading (18 to 91) and its rows follow at 109, 127 and so on to 199. When the block is
    // hidden, the wireless heading takes its place at 18 and its rows start at 36.
    int y = LbNetworkInfo->y() + (network ? WIRELESS_BELOW_NETWORK : 0);
    LbWirelessInfo->move(LbWirelessInfo->x(), y);
    const QList<QPair<QLabel *, QLabel *>> rows = {
        {LbSSID, LblSSID},         {LbWirelessMode, LblWirelessMode},
        {LbSecurity, LblSecurity}, {LbInfo1, LblInfo1},
        {LbInfo2, LblInfo2},       {LbInfo3, LblInfo3}};
    for (const auto &[caption, value] : rows) {
        y += ROW_STEP;
        caption->move(caption->x(), y);
        value->move(value->x(), y);
    }
}

QList<TFrameWlProfConfirm::Block> TFrameWlProfConfirm::Summary() const
{
    QList<Block> blocks;
    // The network block is left out exactly when LayOut hides it, so saved and printed text match
    // what the page shows.
    if (NetworkBlockShown())
        blocks << Block{LbNetworkInfo->text(),
                        {{LbIP->text(), LblIP->text()},
                         {LbMask->text(), LblMask->text()},
                         {LbGateway->text(), LblGateway->text()}}};
    Block wireless{LbWirelessInfo->text(),
                   {{LbSSID->text(), LblSSID->text()},
                    {LbWirelessMode->text(), LblWirelessMode->text()},
                    {LbSecurity->text(), LblSecurity->text()}}};
    for (const auto &[caption, value] : {QPair<QLabel *, QLabel *>{LbInfo1, LblInfo1},
                                         QPair<QLabel *, QLabel *>{LbInfo2, LblInfo2},
                                         QPair<QLabel *, QLabel *>{LbInfo3, LblInfo3}})
        if (!caption->text().isEmpty())
            wireless.Rows << qMakePair(caption->text(), value->text());
    blocks << wireless;
    return blocks;
}

QByteArray TFrameWlProfConfirm::SummaryText() const
{
    QString text;
    for (const Block &block : Summary()) {
        // Each heading is followed by tab-indented "caption value" rows, with CRLF line ends, and
        // the whole text is encoded as UTF-8.
        text += block.Heading + QStringLiteral("\r\n");
        for (const auto &[caption, value] : block.Rows)
            text += QStringLiteral("\t%1 %2\r\n").arg(caption, value);
    }
    return text.toUtf8();
}

void TFrameWlProfConfirm::PrintSummary(QPaintDevice *device) const
{
    QPainter painter(device);
    QFont f = font();
    f.setPointSize(10);
    // Keys are printed to be typed again: no ligatures ("fi" stays two letters).
    f.setStyleStrategy(QFont::PreferNoShaping);
    painter.setFont(f);
    // Metrics are taken for the print device so line spacing follows its resolution. The fixed x
    // offsets and block gap are in device units, so their printed size depends on that resolution.
    const QFontMetrics fm(f, device);
    const auto line = [&](int x, int &y, const QString &text) {
        // drawText places text on its baseline, so the ascent is added to put the line's top at y;
        // y then moves down one line height.
        painter.drawText(QPoint(x, y + fm.ascent()), text);
        y += fm.height();
    };
    int y = 0;
    for (const Block &block : Summary()) {
        // Each block starts 100 units below where the previous one ended, and the first starts 100
        // below the top.
        y += PRINT_BLOCK_GAP;
        line(PRINT_HEADING_X, y, block.Heading);
        for (const auto &[caption, value] : block.Rows)
            line(PRINT_ROW_X, y, QStringLiteral("%1 %2").arg(caption, value));
    }
}

void TFrameWlProfConfirm::BtnSaveClick()
{
    const QString name =
        GetSaveFileName(this, QStringLiteral("txt"), QStringLiteral("Text File(*.txt)"));
    // An empty name ends the save without writing anything.
    if (name.isEmpty())
        return;
    // Written beside the target and renamed over it: a failed save keeps
    // the file that was there.
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly)) {
        LogPrintf("TFrameWlProfConfirm::BtnSaveClick() FAIL open %s", qPrintable(name));
        return;
    }
    // The write's result is not checked here: QSaveFile records a write error, and commit then
    // returns false without replacing the target.
    file.write(SummaryText());
    if (!file.commit())
        LogPrintf("TFrameWlProfConfirm::BtnSaveClick() FAIL write %s", qPrintable(name));
}

void TFrameWlProfConfirm::BtnPrintClick()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(g_Var.AppTitle);
    // The summary is drawn from the page's printable corner: margins keep it
    // clear of the paper's edge on printers that would print to it.
    printer.setPageMargins(
        QMarginsF(PRINT_MARGIN_MM, PRINT_MARGIN_MM, PRINT_MARGIN_MM, PRINT_MARGIN_MM),
        QPageLayout::Millimeter);
    // Nothing is printed unless the dialog is accepted.
    if (!RunPrintDialog(this, &printer))
        return;
    PrintSummary(&printer);
}

void TFrameWlProfConfirm::BtnNextClick()
{
    // The plan writes g_Var.NewProfile; its second argument is true for every device mode except
    // access point.
    std::unique_ptr<CGuardedExchange> exchange;
    if (FormUDP)
        exchange = std::make_unique<CGuardedExchange>(
            FormUDP->Session(), WirelessPlan(g_Var.NewProfile, g_Var.DeviceMode != DEVICE_AP));
    // m_exchange is set only for the duration of RunUnderProgress, so WndProc can forward device
    // messages meanwhile. It is cleared before the unique_ptr frees the exchange when this method
    // returns.
    m_exchange = exchange.get();
    const bool ok = RunUnderProgress(this, exchange.get());
    m_exchange = nullptr;
    if (ok) {
        Navigate(NAV_NEXT);
        return;
    }
    // On failure the error is shown and the page stays, except in demonstration mode, where it
    // moves on anyway.
    ShowInfoMessage(this, Msg::ER_CONNECT);
    if (g_Var.NonWorking)
        Navigate(NAV_NEXT);
}

void TFrameWlProfConfirm::WndProc(TMessage &msg)
{
    // Messages reach the exchange only while one is running; the base handler sees all of them.
    if (m_exchange)
        m_exchange->HandleMessage(msg);
    TFrameBase::WndProc(msg);
}
