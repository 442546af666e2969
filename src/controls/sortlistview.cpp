/*
 * Keeps a sort state (column, direction, one column that clicks leave alone) and paints the
 * header's captions and sort arrow itself instead of leaving them to the style.
 * TSortHeader::paintSection has the style draw only each section's frame and background, then
 * calls back into the list's DrawHeaderItem, which places caption and arrow through HeaderTextRect
 * and ArrowRect. Setters repaint the header only when a value changes. A click first goes through
 * HeaderClick, then ColumnClick is emitted, so a listener reads the state as it is after the
 * click.
 */
#include "sortlistview.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionHeader>
#include <algorithm>

TSortHeader::TSortHeader(TSortListView *list) : QHeaderView(Qt::Horizontal, list), m_list(list) {}

void TSortHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    // The style draws the section's frame and background; caption and arrow
    // are ours.
    QStyleOptionHeader option;
    initStyleOption(&option);
    initStyleOptionForIndex(&option, logicalIndex);
    option.rect = rect;
    // Clearing text, icon and indicator stops the style from drawing a second caption or arrow
    // beneath the ones DrawHeaderItem paints.
    option.text.clear();
    option.icon = QIcon();
    option.sortIndicator = QStyleOptionHeader::None;
    style()->drawControl(QStyle::CE_HeaderSection, &option, painter, this);
    // save and restore keep the font and pen set by DrawHeaderItem from carrying over into later
    // sections.
    painter->save();
    m_list->DrawHeaderItem(*painter, rect, logicalIndex);
    painter->restore();
}

TSortListView::TSortListView(QWidget *parent) : QTreeWidget(parent)
{
    // The header is built around this list so that paintSection can call the protected
    // DrawHeaderItem through the friend declaration.
    auto *header = new TSortHeader(this);
    setHeader(header);
    // The owner sorts; switching the view's own sorting off also makes the
    // header unclickable, so clicks are switched on afterwards.
    setSortingEnabled(false);
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(false);
    header->setStretchLastSection(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    connect(header, &QHeaderView::sectionClicked, this, &TSortListView::onSectionClicked);
}

TSortListView::~TSortListView() = default;

void TSortListView::SetIncrease(bool increase)
{
    if (increase == m_increase)
        return;
    m_increase = increase;
    invalidateHeader();
}

void TSortListView::SetSortColumn(int column)
{
    if (column == m_sortColumn)
        return;
    m_sortColumn = column;
    invalidateHeader();
}

void TSortListView::SetSkipSort1(int column)
{
    if (column == m_skipSort1)
        return;
    m_skipSort1 = column;
    // A skipped column cannot stay the sort column, so sorting moves one column to the right:
    // skipping 0 while sorting by 0 makes column 1 the sort column.
    if (column == m_sortColumn)
        SetSortColumn(column + 1);
}

void TSortListView::SetIncBMP(const QImage &arrow)
{
    if (arrow.cacheKey() == m_incBmp.cacheKey())
        return;
    m_incBmp = arrow;
    invalidateHeader();
}

void TSortListView::SetDecBMP(const QImage &arrow)
{
    if (arrow.cacheKey() == m_decBmp.cacheKey())
        return;
    m_decBmp = arrow;
    invalidateHeader();
}

void TSortListView::invalidateHeader()
{
    // Only the header's viewport is updated; the rows are not repainted.
    header()->viewport()->update();
}

void TSortListView::onSectionClicked(int column)
{
    HeaderClick(column);
    emit ColumnClick(column);
    invalidateHeader();
}

void TSortListView::HeaderClick(int column)
{
    // A click on the sort column flips the direction; a click on another column makes it the sort
    // column and keeps the current direction.
    if (column == m_skipSort1)
        return;
    if (column == m_sortColumn)
        m_increase = !m_increase;
    else
        m_sortColumn = column;
}

QRect TSortListView::ArrowRect(const QRect &r, int column) const
{
    const QImage &a = arrow();
    // right and bottom are one past the last pixel, unlike QRect::right() and bottom().
    const int right = r.left() + r.width(); // exclusive edges from here on
    const int bottom = r.top() + r.height();
    // Without an arrow the result is a zero-width rect at the right edge, so HeaderTextRect sees
    // arrowLeft equal to that edge.
    if (a.isNull() || column != m_sortColumn)
        return QRect(right, r.top(), 0, r.height());
    // Example: r at left 0, width 100, height 20, arrow 8 by 8 gives left 87, arrowRight 95, top
    // 6, bottom 14, leaving a 5-pixel margin to the right; the clamps keep the arrow inside a
    // section narrower or shorter than it.
    const int left = std::max(right - a.width() - 5, r.left());
    const int arrowRight = std::min(left + a.width(), right);
    const int top = std::max(r.top() + (r.height() - a.height()) / 2, r.top());
    const int arrowBottom = std::min(top + a.height(), bottom);
    return QRect(left, top, arrowRight - left, arrowBottom - top);
}

static Qt::Alignment columnAlignment(const QTreeWidget *list, int column)
{
    const QTreeWidgetItem *item = list->headerItem();
    // A missing header item gives no horizontal flag, which callers treat as left alignment.
    const int align = item != nullptr ? item->textAlignment(column) : 0;
    return Qt::Alignment(align) & Qt::AlignHorizontal_Mask;
}

QRect TSortListView::HeaderTextRect(const QRect &r, int column) const
{
    int left = r.left() + 5;
    int right = r.left() + r.width() - 5;
    int top = r.top();
    const int bottom = r.top() + r.height();
    // Sections 10 pixels wide or narrower leave no room inside the two 5-pixel margins, so no
    // caption is drawn.
    if (right <= left)
        return QRect();
    const QFontMetrics fm(font());
    const QString caption = headerItem() ? headerItem()->text(column) : QString();
    const int tw = fm.horizontalAdvance(caption);
    const int th = fm.height();
    const int arrowLeft = ArrowRect(r, column).left();
    const Qt::Alignment align = columnAlignment(this, column);
    // Right-aligned captions always end 2 pixels before the arrow; centred and left ones only when
    // the arrow would overlap them. Centred example: left 5, right 95, caption 40 wide ends at 70,
    // so an arrow at 87 leaves right at 95.
    if (align & Qt::AlignRight) {
        right = arrowLeft - 2;
    } else if (align & Qt::AlignHCenter) {
        if (arrowLeft < right - (right - left - tw) / 2 + 2)
            right = arrowLeft - 2;
    } else if (arrowLeft < left + tw + 2) {
        right = arrowLeft - 2;
    }
    top += (bottom - top - th) / 2;
    return QRect(left, top, std::max(right - left, 0), bottom - top);
}

void TSortListView::DrawHeaderItem(QPainter &painter, const QRect &rect, int column) const
{
    const QRect text = HeaderTextRect(rect, column);
    if (!text.isEmpty()) {
        painter.setFont(font());
        painter.setPen(header()->palette().color(QPalette::ButtonText));
        Qt::Alignment align = columnAlignment(this, column);
        // With no horizontal flag the caption is set to left, so visualAlignment mirrors it in
        // right-to-left layouts.
        if (!(align & (Qt::AlignRight | Qt::AlignHCenter)))
            align |= Qt::AlignLeft;
        const Qt::Alignment flags = QStyle::visualAlignment(layoutDirection(), align);
        const QString caption = headerItem() ? headerItem()->text(column) : QString();
        // Eliding to the rect's width ends a caption squeezed by the arrow with an ellipsis
        // instead of running under the arrow.
        const QString shown = painter.fontMetrics().elidedText(caption, Qt::ElideRight,
                                                               text.width(), Qt::TextExpandTabs);
        painter.drawText(text, int(flags | Qt::AlignTop) | Qt::TextSingleLine | Qt::TextExpandTabs,
                         shown);
    }
    const QImage &a = arrow();
    if (a.isNull() || column != m_sortColumn)
        return;
    const QRect target = ArrowRect(rect, column);
    // The source rectangle has the target's size, so an arrow clamped by ArrowRect is cropped
    // rather than scaled.
    painter.drawImage(target.topLeft(), a, QRect(QPoint(0, 0), target.size()));
}
