// A report-style list with a sort state that header clicks change. The list
// never sorts itself: the owner sorts on ColumnClick, reading SortColunm and
// Increase. (Do not call setSortingEnabled: QTreeView would make the header
// unclickable.)
#pragma once

#include <QHeaderView>
#include <QImage>
#include <QTreeWidget>

class TSortListView;

// The header that draws its captions and the sort arrow for its list.
class TSortHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit TSortHeader(TSortListView *list);

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;

private:
    TSortListView *m_list;
};

class TSortListView : public QTreeWidget {
    Q_OBJECT
public:
    explicit TSortListView(QWidget *parent = nullptr);
    ~TSortListView() override;

    // true ascending, false descending.
    bool Increase() const { return m_increase; }
    void SetIncrease(bool increase);
    int SortColunm() const { return m_sortColumn; }
    void SetSortColumn(int column);
    // Header clicks on this column leave the sort alone (-1: none).
    int SkipSort1() const { return m_skipSort1; }
    void SetSkipSort1(int column);
    // Arrows, copied.
    const QImage &IncBMP() const { return m_incBmp; }
    void SetIncBMP(const QImage &arrow);
    const QImage &DecBMP() const { return m_decBmp; }
    void SetDecBMP(const QImage &arrow);

    // Where the arrow and the caption of header item `column` go in `rect`.
    QRect ArrowRect(const QRect &rect, int column) const;
    QRect HeaderTextRect(const QRect &rect, int column) const;

signals:
    // After the sort state took the click; the owner sorts here.
    void ColumnClick(int column);

protected:
    virtual void HeaderClick(int column);
    virtual void DrawHeaderItem(QPainter &painter, const QRect &rect, int column) const;

private:
    friend class TSortHeader;
    void onSectionClicked(int column);
    void invalidateHeader();
    const QImage &arrow() const { return m_increase ? m_incBmp : m_decBmp; }

    bool m_increase = true;
    int m_sortColumn = 0;
    int m_skipSort1 = -1;
    QImage m_incBmp;
    QImage m_decBmp;
};
