// The device list step: search the LAN, list the devices that answered and
// take the one picked on to the password page.
#pragma once

#include "core/records.h"
#include "pages/framebase.h"

#include <QTreeWidgetItem>

class QGroupBox;
class QLabel;
class TPanel;
class TSortListView;
class TTimer;

// A row of the list; it owns its copy of the device found.
class TDevListItem : public QTreeWidgetItem {
public:
    explicit TDevListItem(const DeviceInfo &info);
    // The sort compares the sorted column's text, ignoring case.
    bool operator<(const QTreeWidgetItem &other) const override;

    DeviceInfo Info;
};

class TFrameDevList : public TFrameBase {
    Q_OBJECT
public:
    explicit TFrameDevList(QWidget *parent = nullptr);
    void InitPage() override;
    void ClosePage() override;
    bool EnterPage(TFrameBase *prevPage, int direction, LPARAM arg) override;
    void WndProc(TMessage &msg) override;

    void BtnRefreshClick();
    void TimerSearchTimer();
    void BtnCfgClick();

    QGroupBox *GBoxDevList = nullptr;
    QLabel *LbDevListInfo = nullptr;
    TSortListView *LvDevList = nullptr;
    TTrifaceBtn *BtnRefresh = nullptr;
    TPanel *PlSearch = nullptr;
    // Over the empty list after a search that found nothing: the usual causes.
    QLabel *LbNoDevice = nullptr;
    // The page's Next, named BtnCfg.
    TTrifaceBtn *BtnCfg = nullptr;
    TTimer *TimerSearch = nullptr;

private:
    void EmptyList();
    void LvDevListSelectItem();
    void LvDevListColumnClick(int column);
};
