// The site-survey list that both survey views show (the wizard page and the
// WPS dialog's frame): rows that own a copy of their SurveyEntry, the seven
// columns, the row compare, the owner-drawn rows on yellow and white bands,
// and the frame logic around it (survey request, login first, fill).
#pragma once

#include "controls/sortlistview.h"
#include "core/records.h"
#include "pages/framebase.h"

#include <QTreeWidgetItem>
#include <vector>

class QGroupBox;
class TPanel;
class TTrifaceBtn;

// The dialog lists WPS access points only and names fewer authentications.
enum class SurveyTexts { Page, WPSDialog };

enum SurveyColumn {
    ColType,
    ColSSID,
    ColChannel,
    ColSignal,
    ColEncryption,
    ColAuthentication,
    ColBSSID,
    SurveyColumnCount
};

class TSurveyItem : public QTreeWidgetItem {
public:
    TSurveyItem(const SurveyEntry &entry, SurveyTexts texts);

    const SurveyEntry &Entry() const { return m_entry; }
    // Index in ImgsType of the cell's picture; -1 for none.
    int ImageIndex(int column) const;
    // Sorting goes through the list's SurveyListCompare.
    bool operator<(const QTreeWidgetItem &other) const override;

private:
    SurveyEntry m_entry;
};

QString SurveyCipherText(int cipher);
QString SurveyAuthText(int auth, SurveyTexts texts);
// 0 open, 1 open with the icon flag, 2 secured, 3 secured with the flag.
int SurveyTypeImage(const SurveyEntry &entry);
// 4 (0-19 %) to 8 (80 % and more).
int SurveySignalImage(int signal);

class TSurveyListView : public TSortListView {
    Q_OBJECT
public:
    TSurveyListView(SurveyTexts texts, QWidget *parent);

    // Adds a row for each entry, in the given order, then sorts once.
    void FillSurveyList(const std::vector<SurveyEntry> &entries);
    // Frees every row and its entry.
    void ClearSurvey();
    // Sorts by SortColunm and Increase.
    void SortRows();
    // -1, 0 or +1, negated when sorting descending.
    int SurveyListCompare(const TSurveyItem *item1, const TSurveyItem *item2) const;
    // The entry of the selected row; null when none.
    const SurveyEntry *SelectedEntry() const;
    TSurveyItem *Row(int index) const;

    int RowHeight() const;
    // The colour of the band behind row `row` (counted from the list's top).
    static QColor BandColor(int row);

protected:
    void paintEvent(QPaintEvent *event) override;
    void drawRow(QPainter *painter, const QStyleOptionViewItem &option,
                 const QModelIndex &index) const override;

private:
    // Where the band of the first visible row starts; false: no bands.
    bool FirstBand(int &top, int &row, int &height) const;
    void SurveyListCustomDraw(QPainter &painter) const;
    void SurveyListDrawItem(QPainter &painter, const TSurveyItem *item, const QRect &row) const;
    void DrawGrid(QPainter &painter) const;
    void SubItemTextOut(QPainter &painter, const QString &text, const QRect &cell,
                        int column) const;
    Qt::Alignment ColumnAlignment(int column) const;

    SurveyTexts m_texts;
};

// What the two survey views share: the group box with the list, the
// "Searching..." panel and the Refresh button, and the survey exchange.
class TSurveyFrameBase : public TFrameBase {
    Q_OBJECT
public:
    TSurveyFrameBase(SurveyTexts texts, const QString &groupTitle, QWidget *parent);
    ~TSurveyFrameBase() override;

    // Logs in first when needed (the login reply restarts the survey).
    void StartSurvey();
    void ShowSurvey();
    void ClearSurvey();
    void WndProc(TMessage &msg) override;

    QGroupBox *GroupBox1 = nullptr;
    TSurveyListView *SurveyList = nullptr;
    TPanel *PlSearch = nullptr;
    TTrifaceBtn *BtnRefresh = nullptr;

protected:
    // Places the group box, the list inside it (leaving `roomBelow` pixels
    // at the bottom of the box) and the panel over the list.
    void PlaceList(const QRect &groupBox, int roomBelow = 0);
    // The engine's entries this view lists.
    virtual void CopyEntries(std::vector<SurveyEntry> &entries) const = 0;
    // After the list was filled.
    virtual void SurveyShown() {}
    virtual void BtnRefreshClick() = 0;
};
