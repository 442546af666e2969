/*
 * Provides the device discovery page. Refresh, or any forward entry, empties the list, has the
 * engine broadcast a discovery and shows "Searching...". The search ends on the engine's
 * UM_UDP_TIMEOUT or, failing that, on a 10 s fallback timer. Either way the engine's device list
 * is copied into rows in discovery order. Selecting a row enables Configure, which stores the
 * device in g_Var.Device, resets the current and new IP settings and profiles, and moves on. With
 * g_Var.NonWorking set, Configure is available without any device.
 */
#include "framedevlist.h"

#include "controls/panel.h"
#include "controls/sortlistview.h"
#include "controls/trifacebtn.h"
#include "core/globalvar.h"
#include "core/utility.h"
#include "platform/ttimer.h"
#include "protocol/exchange.h"
#include "protocol/formudp.h"
#include "ui/formres.h"

#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>
#include <vector>

namespace {

constexpr int SEARCH_FALLBACK_MS = 10000;

constexpr int ROW_HEIGHT = 18;

// Grid lines between the cells of the report, and rows of a readable height.
class TGridDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // Rows are at least 18 pixels high, taller when the style asks for more.
        size.setHeight(std::max(size.height(), ROW_HEIGHT));
        return size;
    }
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        painter->save();
        painter->setPen(QColor(226, 226, 226));
        const QRect r = option.rect;
        painter->drawLine(r.bottomLeft(), r.bottomRight());
        // Each cell draws only its bottom and right edges, and neighbouring cells together form
        // the grid.
        painter->drawLine(r.topRight(), r.bottomRight());
        painter->restore();
    }
};

} // namespace

TDevListItem::TDevListItem(const DeviceInfo &info) : Info(info)
{
    setText(0, QString::fromUtf8(info.DevName));
    // The item keeps its own copy of the DeviceInfo in Info.
    setText(1, FormatMAC(info.MacAddr));
}

bool TDevListItem::operator<(const QTreeWidgetItem &other) const
{
    // Outside a tree the first column is compared.
    const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
    // Comparison ignores case, so "alpha" sorts before "Beta".
    return text(column).compare(other.text(column), Qt::CaseInsensitive) < 0;
}

TFrameDevList::TFrameDevList(QWidget *parent) : TFrameBase(parent)
{
    CreateBackground();
    GBoxDevList = CreateGroupBox(QStringLiteral("GBoxDevList"), QString(), QRect(20, 8, 560, 272));
    LbDevListInfo =
        CreateLabel(GBoxDevList, QStringLiteral("LbDevListInfo"),
                    QStringLiteral("Search for device on the network"), QRect(16, 14, 400, 18));
    QFont bold = LbDevListInfo->font();
    bold.setBold(true);
    LbDevListInfo->setFont(bold);

    LvDevList = new TSortListView(GBoxDevList);
    LvDevList->setObjectName(QStringLiteral("LvDevList"));
    LvDevList->setGeometry(16, 38, 528, 190);
    LvDevList->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("MAC Address")});
    LvDevList->setColumnWidth(0, 300);
    LvDevList->setColumnWidth(1, 168);
    LvDevList->setSelectionMode(QAbstractItemView::SingleSelection);
    LvDevList->setSelectionBehavior(QAbstractItemView::SelectRows);
    LvDevList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LvDevList->setAllColumnsShowFocus(true);
    // Rows come in discovery order: no column shows a sort arrow until the
    // user sorts by it.
    LvDevList->SetSortColumn(-1);
    LvDevList->setItemDelegate(new TGridDelegate(LvDevList));
    // The selection stays visible when the list loses the focus.
    QPalette pal = LvDevList->palette();
    for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        pal.setColor(QPalette::Inactive, role, pal.color(QPalette::Active, role));
    LvDevList->setPalette(pal);

    PlSearch = new TPanel(GBoxDevList);
    PlSearch->setObjectName(QStringLiteral("PlSearch"));
    PlSearch->setText(QStringLiteral("Searching..."));
    PlSearch->SetColor(Qt::white);
    PlSearch->SetBevelOuter(bvNone);
    // The panel covers the list except its top 24 pixels and a 1 pixel border.
    PlSearch->setGeometry(LvDevList->geometry().adjusted(1, 24, -1, -1));
    PlSearch->hide();

    LbNoDevice = CreateLabel(GBoxDevList, QStringLiteral("LbNoDevice"),
                             QStringLiteral("No device found. Check the cable and the power, and "
                                            "that no firewall blocks UDP port 5433."),
                             LvDevList->geometry().adjusted(8, 32, -8, 0), true);
    LbNoDevice->setFixedHeight(32);
    LbNoDevice->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Clicks pass through the notice to the list under it.
    LbNoDevice->setAttribute(Qt::WA_TransparentForMouseEvents);
    LbNoDevice->hide();

    BtnRefresh = new TTrifaceBtn(GBoxDevList);
    BtnRefresh->setObjectName(QStringLiteral("BtnRefresh"));
    BtnRefresh->setText(QStringLiteral("Refresh"));
    BtnRefresh->setGeometry(459, 238, 85, 21);
    BtnRefresh->setFocusPolicy(Qt::NoFocus);

    CreateStandardButtons(QStringLiteral("Exit"), QStringLiteral("Back"),
                          QStringLiteral("Configure"));
    BtnCfg = BtnNext;
    BtnCfg->setObjectName(QStringLiteral("BtnCfg"));
    // Removes the base's Navigate(NAV_NEXT) connection; Configure runs BtnCfgClick instead.
    BtnCfg->disconnect(this);
    BtnCfg->setEnabled(false);

    TimerSearch = new TTimer(this, SEARCH_FALLBACK_MS, false);
    TimerSearch->setObjectName(QStringLiteral("TimerSearch"));
    TimerSearch->OnTimer = [this] { TimerSearchTimer(); };

    connect(BtnRefresh, &QPushButton::clicked, this, [this] { BtnRefreshClick(); });
    connect(BtnCfg, &QPushButton::clicked, this, [this] { BtnCfgClick(); });
    connect(LvDevList, &QTreeWidget::itemSelectionChanged, this, [this] { LvDevListSelectItem(); });
    connect(LvDevList, &TSortListView::ColumnClick, this,
            [this](int column) { LvDevListColumnClick(column); });
}

void TFrameDevList::InitPage()
{
    SkinBackground();
    SkinButton(BtnExit);
    SkinButton(BtnBack);
    SkinButton(BtnRefresh);
    SkinButton(BtnCfg);
    if (FormRes) {
        LvDevList->SetIncBMP(FormRes->IncBMP());
        LvDevList->SetDecBMP(FormRes->DecBMP());
    }
    // A search left running from before is stopped without reading results.
    TimerSearch->SetEnabled(false);
    PlSearch->hide();
    EmptyList();
    TFrameBase::InitPage();
}

void TFrameDevList::ClosePage()
{
    EmptyList();
    TFrameBase::ClosePage();
}

bool TFrameDevList::EnterPage(TFrameBase *prevPage, int direction, LPARAM arg)
{
    // Not BtnRefresh->click(): the button is disabled while a search runs,
    // and a forward entry always starts a fresh search.
    if (direction == DIR_FORWARD)
        BtnRefreshClick();
    return TFrameBase::EnterPage(prevPage, direction, arg);
}

void TFrameDevList::WndProc(TMessage &msg)
{
    // The engine's discovery wait normally ends the search; the timer is
    // only the fallback.
    if (msg.Msg == UM_UDP_TIMEOUT && TimerSearch->Enabled())
        TimerSearchTimer();
    TFrameBase::WndProc(msg);
}

void TFrameDevList::EmptyList()
{
    BtnCfg->setEnabled(false);
    LbNoDevice->hide();
    // Repainting is suspended while every item is removed.
    LvDevList->setUpdatesEnabled(false);
    LvDevList->clear(); // the items own their device copies
    LvDevList->setUpdatesEnabled(true);
}

void TFrameDevList::BtnRefreshClick()
{
    EmptyList();
    // Without a usable adapter the engine has shown its message already.
    if (FormUDP == nullptr || !FormUDP->SendDiscover(kDiscoverWaitMs, true))
        return;
    BtnRefresh->setEnabled(false);
    PlSearch->show();
    PlSearch->raise();
    TimerSearch->SetEnabled(true);
}

void TFrameDevList::TimerSearchTimer()
{
    // Stopped first, so each search ends exactly once.
    TimerSearch->SetEnabled(false);
    std::vector<DeviceInfo> found;
    if (FormUDP)
        FormUDP->CopyDeviceList(found);
    // A sort the user chose earlier is dropped, so the new rows keep discovery order.
    LvDevList->SetSortColumn(-1);
    for (const DeviceInfo &info : found)
        LvDevList->addTopLevelItem(new TDevListItem(info));
    BtnRefresh->setEnabled(true);
    PlSearch->hide();
    // The no-device notice shows only for an empty result.
    LbNoDevice->setVisible(found.empty());
    LbNoDevice->raise();
    if (g_Var.NonWorking)
        BtnCfg->setEnabled(true);
}

void TFrameDevList::LvDevListSelectItem()
{
    if (!g_Var.NonWorking)
        BtnCfg->setEnabled(!LvDevList->selectedItems().isEmpty());
}

void TFrameDevList::LvDevListColumnClick(int column)
{
    Q_UNUSED(column); // the list has taken the click into its sort state
    // The list has already updated its column and direction from the click; this applies them.
    LvDevList->sortItems(LvDevList->SortColunm(),
                         LvDevList->Increase() ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void TFrameDevList::BtnCfgClick()
{
    const QList<QTreeWidgetItem *> selected = LvDevList->selectedItems();
    if (!selected.isEmpty())
        g_Var.Device = static_cast<TDevListItem *>(selected.first())->Info;
    else if (!g_Var.NonWorking)
        return;
    g_Var.ResetIPSetting(g_Var.CurIP);
    g_Var.ResetIPSetting(g_Var.NewIP);
    g_Var.ResetAPProfile(g_Var.CurProfile);
    // All four settings are reset so the following pages start from defaults rather than from a
    // device chosen earlier.
    g_Var.ResetAPProfile(g_Var.NewProfile);
    Navigate(NAV_NEXT);
}
