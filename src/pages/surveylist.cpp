/*
 * Builds the site-survey list shared by the survey views. TSurveyListView turns each SurveyEntry
 * into a TSurveyItem holding a copy of the entry and its cell texts; sorting calls each item's
 * operator<, which defers to the list's SurveyListCompare using the sort column and direction kept
 * by TSortListView. Painting is layered: paintEvent fills alternating bands, the base view then
 * draws the rows through drawRow, which paints selection, pictures and elided text itself, and the
 * grid goes on top. TSurveyFrameBase sends the survey through a CRequestExchange and fills the
 * list when WndProc sees the reply or time-out message.
 */
#include "surveylist.h"

#include "controls/panel.h"
#include "controls/trifacebtn.h"
#include "core/globalvar.h"
#include "core/utility.h"
#include "pages/wlhelpers.h"
#include "protocol/exchange.h"
#include "protocol/formudp.h"
#include "ui/formres.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cstring>

namespace {

// kColumns is indexed by SurveyColumn, so its order must match that enum.
struct ColumnSpec {
    const char *Caption;
    int Width;
    Qt::Alignment Align;
};

// The first column has no caption; it shows only the type picture.
const ColumnSpec kColumns[SurveyColumnCount] = {
    {"", 30, Qt::AlignLeft},
    {"SSID", 115, Qt::AlignLeft},
    {"Channel", 50, Qt::AlignHCenter},
    {"Signal", 60, Qt::AlignLeft},
    {"Encryption", 70, Qt::AlignHCenter},
    {"Authentication", 80, Qt::AlignHCenter},
    {"BSSID", 110, Qt::AlignLeft},
};

// Selection border and fill, the odd band and the grid lines.
const QColor kSelectPen(152, 181, 226);
const QColor kSelectBrush(229, 236, 248);
const QColor kBandOdd(255, 255, 225);
const QColor kGrid(216, 216, 216);

// Three-way compare giving -1, 0 or 1 as a sort result.
template <class T> int sign(T a, T b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

// Case-insensitive for ASCII letters only, like the platform's compare.
int compareFolded(const QString &a, const QString &b)
{
    // Only A-Z are folded; other characters compare by UTF-16 code unit, so "é" and "É" differ.
    const auto fold = [](QChar c) {
        const char16_t u = c.unicode();
        return u >= 'A' && u <= 'Z' ? char16_t(u + ('a' - 'A')) : u;
    };
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = fold(a.at(i));
        const char16_t y = fold(b.at(i));
        if (x != y)
            return x < y ? -1 : 1;
    }
    // Equal prefixes: the shorter string sorts first, so "net" comes before "net2".
    return sign(a.size(), b.size());
}

} // namespace

QString SurveyCipherText(int cipher)
{
    static const char *const names[] = {"Not Use", "WEP", "TKIP", "AES", "TKIP/AES"};
    // Cipher codes outside 0..4 give an empty cell.
    return cipher >= 0 && cipher < 5 ? QString::fromLatin1(names[cipher]) : QString();
}

QString SurveyAuthText(int auth, SurveyTexts texts)
{
    // Indexed by the device's authentication code; code 1 has an empty name.
    static const char *const names[] = {"OPEN", "",     "WPA-PSK", "WPA2-PSK", "WPA-PSK/WPA2-PSK",
                                        "WPA",  "WPA2", "WPA/WPA2"};
    // The WPS dialog names codes 0..4 only, so 5..7 show empty there.
    const int known = texts == SurveyTexts::Page ? 8 : 5;
    return auth >= 0 && auth < known ? QString::fromLatin1(names[auth]) : QString();
}

int SurveyTypeImage(const SurveyEntry &entry)
{
    // For example Auth 3 with IconFlag 0 gives picture 2.
    return (entry.IconFlag != 0 ? 1 : 0) + (entry.Auth != 0 ? 2 : 0);
}

// Integer division by 20, then clamp: 55 gives 2, picture 6; 100 gives 5, clamped to 4, picture 8;
// -10 truncates to 0, picture 4.
int SurveySignalImage(int signal)
{
    // A negative strength from the device still shows a signal icon.
    return 4 + std::clamp(signal / 20, 0, 4);
}

// ---- rows ----

TSurveyItem::TSurveyItem(const SurveyEntry &entry, SurveyTexts texts) : m_entry(entry)
{
    // Cell texts serve both the drawing and the text compares; column 0 keeps no text.
    setText(ColSSID, FieldString(entry.SSID));
    setText(ColChannel, QString::number(entry.Channel));
    // A strength of 72 shows as "72%".
    setText(ColSignal, QString::asprintf("%d%%", int(entry.Signal)));
    setText(ColEncryption, SurveyCipherText(entry.Cipher));
    setText(ColAuthentication, SurveyAuthText(entry.Auth, texts));
    setText(ColBSSID, FormatMAC(entry.BSSID));
}

// A picture is drawn before the cell's text, which moves right to make room.
int TSurveyItem::ImageIndex(int column) const
{
    if (column == ColType)
        return SurveyTypeImage(m_entry);
    if (column == ColSignal)
        return SurveySignalImage(m_entry.Signal);
    return -1;
}

bool TSurveyItem::operator<(const QTreeWidgetItem &other) const
{
    // The compare reads the list's sort column and direction, so the item must belong to a
    // TSurveyListView.
    const auto *list = static_cast<const TSurveyListView *>(treeWidget());
    // SurveyListCompare already negates for descending order, so an ascending sort gives the
    // list's chosen direction.
    return list->SurveyListCompare(this, static_cast<const TSurveyItem *>(&other)) < 0;
}

// ---- the list ----

TSurveyListView::TSurveyListView(SurveyTexts texts, QWidget *parent)
    : TSortListView(parent), m_texts(texts)
{
    setObjectName(QStringLiteral("SurveyList"));
    setColumnCount(SurveyColumnCount);
    QTreeWidgetItem *head = headerItem();
    for (int c = 0; c < SurveyColumnCount; ++c) {
        head->setText(c, QString::fromLatin1(kColumns[c].Caption));
        head->setTextAlignment(c, kColumns[c].Align | Qt::AlignVCenter);
        // Widths come from kColumns; the user may resize them afterwards.
        header()->resizeSection(c, kColumns[c].Width);
    }
    header()->setSectionsMovable(false);
    header()->setSectionResizeMode(QHeaderView::Interactive);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAllColumnsShowFocus(true);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Set the column first: moving the skipped column away from the sort
    // column would otherwise pick column 1.
    SetSortColumn(ColSignal);
    // Descending on the signal column puts the strongest network first.
    SetIncrease(false);
    SetSkipSort1(ColType);
    // Without FormRes no sort arrows are set.
    if (FormRes) {
        SetIncBMP(FormRes->IncBMP());
        SetDecBMP(FormRes->DecBMP());
    }
    connect(this, &TSortListView::ColumnClick, this, [this](int column) {
        // Clicks on the picture column leave the order as it is.
        if (column > 0)
            SortRows();
    });
}

int TSurveyListView::RowHeight() const
{
    // One pixel more than the picture height makes room for the grid line at each row's bottom; 16
    // is used without FormRes.
    return (FormRes ? FormRes->ImgsType().Height() : 16) + 1;
}

QColor TSurveyListView::BandColor(int row)
{
    // Row 0 is white, row 1 yellow, and so on alternately.
    return row % 2 != 0 ? kBandOdd : QColor(Qt::white);
}

void TSurveyListView::FillSurveyList(const std::vector<SurveyEntry> &entries)
{
    const int height = RowHeight();
    for (const SurveyEntry &entry : entries) {
        auto *item = new TSurveyItem(entry, m_texts);
        for (int c = 0; c < SurveyColumnCount; ++c)
            item->setSizeHint(c, QSize(kColumns[c].Width, height));
        addTopLevelItem(item);
    }
    // Rows are added in entry order, then put in order once by the current column.
    SortRows();
}

void TSurveyListView::ClearSurvey()
{
    // clear deletes the rows and with them their entry copies.
    clear();
}

// The column passed to sortItems plays no part; operator< reads SortColunm itself.
void TSurveyListView::SortRows()
{
    // Ascending by the items' operator<, which applies our own direction.
    sortItems(0, Qt::AscendingOrder);
}

TSurveyItem *TSurveyListView::Row(int index) const
{
    // Null when index is out of range.
    return static_cast<TSurveyItem *>(topLevelItem(index));
}

const SurveyEntry *TSurveyListView::SelectedEntry() const
{
    const QList<QTreeWidgetItem *> selected = selectedItems();
    // Points into the selected row's copy, valid until the list is cleared or refilled.
    return selected.isEmpty() ? nullptr : &static_cast<TSurveyItem *>(selected.first())->Entry();
}

int TSurveyListView::SurveyListCompare(const TSurveyItem *item1, const TSurveyItem *item2) const
{
    const int c = SortColunm();
    int result = 0;
    // Column 0 compares text(0), which is empty for every row, so all rows compare equal.
    if (c <= 0) {
        result = compareFolded(item1->text(0), item2->text(0));
    } else {
        const SurveyEntry &a = item1->Entry();
        const SurveyEntry &b = item2->Entry();
        switch (c) {
        case ColChannel:
            // Channels compare as unsigned numbers.
            result = sign(uint32_t(a.Channel), uint32_t(b.Channel));
            break;
        case ColSignal:
            // Numeric, so 9 % sorts below 10 %, unlike a text compare of "9%" and "10%".
            result = sign(a.Signal, b.Signal);
            break;
        case ColBSSID: {
            // Byte order of the six address bytes, which matches the order of their hex text.
            const int d = std::memcmp(a.BSSID, b.BSSID, sizeof a.BSSID);
            result = d < 0 ? -1 : (d > 0 ? 1 : 0);
            break;
        }
        default:
            // The remaining columns compare their shown text, ignoring ASCII case.
            result = compareFolded(item1->text(c), item2->text(c));
        }
    }
    // Initially descending, so a larger signal gives -1 and sorts first.
    return Increase() ? result : -result;
}

Qt::Alignment TSurveyListView::ColumnAlignment(int column) const
{
    // Keeps only the horizontal part of the header's alignment.
    return Qt::Alignment(headerItem()->textAlignment(column)) & Qt::AlignHorizontal_Mask;
}

// ---- drawing ----

void TSurveyListView::paintEvent(QPaintEvent *event)
{
    {
        // Bands paint in their own painter scope, closed before the base view paints its rows on
        // top.
        QPainter painter(viewport());
        SurveyListCustomDraw(painter);
    }
    TSortListView::paintEvent(event);
    QPainter painter(viewport());
    // The grid comes last so its lines stay above bands and selection fills.
    DrawGrid(painter);
}

bool TSurveyListView::FirstBand(int &top, int &row, int &height) const
{
    // The row under the viewport's top-left corner; its top is negative when it is partly scrolled
    // out.
    const QModelIndex first = indexAt(QPoint(0, 0));
    if (first.isValid()) {
        const QRect r = visualRect(first);
        top = r.top();
        row = first.row();
        height = r.height();
    } else {
        // No rows: start just below the header with the picture height.
        if (!FormRes || FormRes->ImgsType().Count() == 0)
            return false;
        // With no rows, bands still fill the viewport, so the empty list shows striped rows.
        top = 2;
        row = 0;
        height = FormRes->ImgsType().Height() + 1;
    }
    // A zero height would make the band and grid loops step by nothing, so it means no bands.
    return height > 0;
}

void TSurveyListView::SurveyListCustomDraw(QPainter &painter) const
{
    int top = 0;
    int row = 0;
    int height = 0;
    if (!FirstBand(top, row, height))
        return;
    // The bands end with the last column, as the rows and the grid do.
    const int left = header()->sectionViewportPosition(0);
    // The summed section widths; with horizontal scrolling left is negative.
    const int width = header()->length();
    // The row counter carries on from the first visible row, so colours stay with their rows while
    // scrolling.
    for (; top < viewport()->height(); top += height, ++row)
        painter.fillRect(QRect(left, top, width, height), BandColor(row));
}

// The grid lines of a report list: every column's right edge and every
// row's bottom line, down to the end of the list area.
void TSurveyListView::DrawGrid(QPainter &painter) const
{
    painter.setPen(kGrid);
    const int left = header()->sectionViewportPosition(0);
    const int right = left + header()->length();
    const int bottom = viewport()->height();
    int x = left;
    for (int c = 0; c < SurveyColumnCount; ++c) {
        x += header()->sectionSize(c);
        // Each column's edge is drawn at its last pixel, which the cell rectangles in
        // SurveyListDrawItem leave free.
        painter.drawLine(x - 1, 0, x - 1, bottom);
    }
    int top = 0;
    int row = 0;
    int height = 0;
    if (!FirstBand(top, row, height))
        return;
    // One line at the last pixel of each band, the pixel added by RowHeight.
    for (int y = top + height - 1; y < bottom; y += height)
        painter.drawLine(left, y, right - 1, y);
}

void TSurveyListView::drawRow(QPainter *painter, const QStyleOptionViewItem &,
                              const QModelIndex &index) const
{
    const auto *item = static_cast<const TSurveyItem *>(itemFromIndex(index));
    if (item == nullptr)
        return;
    // The style option is ignored; the row spans all sections from the first column's left edge.
    const int left = header()->sectionViewportPosition(0);
    const QRect visual = visualRect(index);
    const QRect row(left, visual.top(), header()->length(), visual.height());
    // save and restore keep this row's pen, font and clip from reaching the next row.
    painter->save();
    SurveyListDrawItem(*painter, item, row);
    painter->restore();
}

void TSurveyListView::SurveyListDrawItem(QPainter &painter, const TSurveyItem *item,
                                         const QRect &row) const
{
    const int rowBottom = row.top() + row.height(); // exclusive
    if (item->isSelected()) {
        // The fill stops a pixel above the row's bottom, keeping the grid line visible; the border
        // is one pixel shorter still, inside the fill.
        painter.fillRect(QRect(row.left(), row.top(), row.width(), row.height() - 1), kSelectBrush);
        painter.setPen(kSelectPen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect(row.left(), row.top(), row.width() - 1, row.height() - 2));
    }
    // Highlighted entries are drawn in blue.
    painter.setPen(item->Entry().Highlighted ? QColor(0, 0, 255) : QColor(Qt::black));
    painter.setFont(font());
    int cellLeft = row.left() + 1;
    for (int c = 0; c < SurveyColumnCount; ++c) {
        const int width = header()->sectionSize(c);
        // Each cell is one pixel narrower and shorter than its section and row, leaving the grid
        // pixels free.
        QRect cell(cellLeft, row.top(), width - 1, rowBottom - 1 - row.top());
        cellLeft += width;
        // Columns resized down to nothing are skipped.
        if (cell.width() <= 0 || cell.height() <= 0)
            continue;
        const int image = item->ImageIndex(c);
        if (image >= 0 && FormRes) {
            const TImageList &images = FormRes->ImgsType();
            painter.save();
            // The clip keeps a picture in a narrow column from spilling into the next.
            painter.setClipRect(cell);
            images.Draw(painter, cell.left() + 1, cell.top(), image);
            painter.restore();
            // The text starts one pixel past the picture.
            cell.setLeft(cell.left() + images.Width() + 1);
        }
        SubItemTextOut(painter, item->text(c), cell, c);
    }
}

void TSurveyListView::SubItemTextOut(QPainter &painter, const QString &text, const QRect &cell,
                                     int column) const
{
    if (text.isEmpty())
        return;
    const QFontMetrics fm(painter.font());
    // Five pixels of padding on each side.
    QRect r = cell.adjusted(5, 0, -5, 0);
    // Moves the top down by half the spare height: a 17-pixel cell and a 13-pixel font give 2.
    r.setTop(r.top() + (cell.height() - fm.height()) / 2);
    if (r.width() <= 0 || r.height() <= 0)
        return;
    Qt::Alignment align = ColumnAlignment(column);
    // Columns set to neither right nor centre draw left-aligned.
    if (!(align & (Qt::AlignRight | Qt::AlignHCenter)))
        align |= Qt::AlignLeft;
    // Swaps left and right for right-to-left layouts.
    const Qt::Alignment flags = QStyle::visualAlignment(layoutDirection(), align);
    // Elided with the same tab expansion used when drawing, so the measured width matches the
    // drawn text.
    const QString shown = fm.elidedText(text, Qt::ElideRight, r.width(), Qt::TextExpandTabs);
    painter.drawText(r, int(flags | Qt::AlignTop) | Qt::TextSingleLine | Qt::TextExpandTabs, shown);
}

// ---- the frame logic ----

TSurveyFrameBase::TSurveyFrameBase(SurveyTexts texts, const QString &groupTitle, QWidget *parent)
    : TFrameBase(parent)
{
    // A starting geometry; PlaceList sets the final one.
    GroupBox1 = CreateGroupBox(QStringLiteral("GroupBox1"), groupTitle, QRect(20, 8, 560, 272));
    SurveyList = new TSurveyListView(texts, GroupBox1);
    PlSearch = new TPanel(GroupBox1);
    PlSearch->setObjectName(QStringLiteral("PlSearch"));
    PlSearch->setText(QStringLiteral("Searching..."));
    PlSearch->SetColor(Qt::white);
    PlSearch->SetBevelOuter(bvNone);
    // Hidden until a survey starts.
    PlSearch->hide();
    BtnRefresh = CreateButton(QStringLiteral("BtnRefresh"), QStringLiteral("Refresh"), QRect());
    connect(BtnRefresh, &QPushButton::clicked, this, [this] { BtnRefreshClick(); });
}

TSurveyFrameBase::~TSurveyFrameBase() = default;

void TSurveyFrameBase::PlaceList(const QRect &groupBox, int roomBelow)
{
    GroupBox1->setGeometry(groupBox);
    // 10-pixel margins at the sides, 20 at the top for the title and 10 plus roomBelow at the
    // bottom: a 560 x 272 box gives a 540 x 242 list.
    SurveyList->setGeometry(10, 20, groupBox.width() - 20, groupBox.height() - 30 - roomBelow);
    const QRect list = SurveyList->geometry();
    // Centres the 140 x 30 panel over the list.
    PlSearch->setGeometry(list.left() + (list.width() - 140) / 2,
                          list.top() + (list.height() - 30) / 2, 140, 30);
    // Keeps the panel above the list, which was created before it.
    PlSearch->raise();
}

void TSurveyFrameBase::StartSurvey()
{
    // Without FormUDP nothing happens and the button stays as it was.
    if (FormUDP == nullptr)
        return;
    // A login first when needed; its reply starts the survey again.
    CRequestExchange survey(
        FormUDP->Session(),
        [this](int wait) {
            // Refresh stays disabled until ShowSurvey enables it again.
            BtnRefresh->setEnabled(false);
            ClearSurvey();
            PlSearch->show();
            FormUDP->SendSiteSurvey(wait);
        },
        kSurveyWaitMs, WAIT_SITE_SURVEY);
    survey.Start();
}

void TSurveyFrameBase::ShowSurvey()
{
    std::vector<SurveyEntry> entries;
    // Each view decides which of the engine's entries it lists.
    CopyEntries(entries);
    // A stray time-out after a reply must not list the networks twice.
    if (SurveyList->topLevelItemCount() > 0)
        ClearSurvey();
    SurveyList->FillSurveyList(entries);
    BtnRefresh->setEnabled(true);
    PlSearch->hide();
    SurveyShown();
}

void TSurveyFrameBase::ClearSurvey()
{
    SurveyList->ClearSurvey();
}

void TSurveyFrameBase::WndProc(TMessage &msg)
{
    if (msg.Msg == UM_UDP_REPLY) {
        // A login reply with a nonzero LParam starts the survey again; with zero nothing is
        // restarted here.
        if (msg.WParam == WAIT_SITE_SURVEY)
            ShowSurvey();
        else if (msg.WParam == WAIT_LOGIN && msg.LParam != 0)
            StartSurvey();
    } else if (msg.Msg == UM_UDP_TIMEOUT) {
        // Any time-out shows whatever entries are held, ending the "Searching..." state.
        ShowSurvey();
    }
    // The base frame still receives every message.
    TFrameBase::WndProc(msg);
}
