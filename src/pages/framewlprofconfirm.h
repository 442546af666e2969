// The last sub-page of the wireless profile chain: the summary of what is
// about to be written, which the user can save or print, and the profile
// exchange with the device.
#pragma once

#include "pages/framebase.h"

#include <QByteArray>
#include <QList>
#include <QPair>

class CExchange;
class QGroupBox;
class QLabel;
class QPaintDevice;
class TEllipsisLabel;

class TFrameWlProfConfirm : public TFrameBase {
    Q_OBJECT
public:
    explicit TFrameWlProfConfirm(QWidget *parent = nullptr);

    void InitPage() override;
    bool EnterPage(TFrameBase *prevPage, int direction, LPARAM arg) override;
    void WndProc(TMessage &msg) override;

    // One block of the summary: its heading and its caption/value rows.
    struct Block {
        QString Heading;
        QList<QPair<QString, QString>> Rows;
    };
    // The blocks as the page shows them (network block only when shown,
    // info rows only with a caption).
    QList<Block> Summary() const;
    // The saved file's bytes.
    QByteArray SummaryText() const;
    // Draws the printout on `device` (a printer, or a PDF writer in tests).
    void PrintSummary(QPaintDevice *device) const;
    bool NetworkBlockShown() const;

    QGroupBox *GBoxConfirm = nullptr;
    QLabel *LbNetworkInfo = nullptr;
    QLabel *LbIP = nullptr;
    QLabel *LblIP = nullptr;
    QLabel *LbMask = nullptr;
    QLabel *LblMask = nullptr;
    QLabel *LbGateway = nullptr;
    QLabel *LblGateway = nullptr;
    QLabel *LbWirelessInfo = nullptr;
    QLabel *LbSSID = nullptr;
    TEllipsisLabel *LblSSID = nullptr;
    QLabel *LbWirelessMode = nullptr;
    QLabel *LblWirelessMode = nullptr;
    QLabel *LbSecurity = nullptr;
    QLabel *LblSecurity = nullptr;
    QLabel *LbInfo1 = nullptr;
    QLabel *LblInfo1 = nullptr;
    QLabel *LbInfo2 = nullptr;
    QLabel *LblInfo2 = nullptr;
    QLabel *LbInfo3 = nullptr;
    QLabel *LblInfo3 = nullptr;
    QLabel *LbComfirmMsg = nullptr;
    TTrifaceBtn *BtnSave = nullptr;
    TTrifaceBtn *BtnPrint = nullptr;

private:
    // A caption label and its value label on one row.
    QLabel *AddCaption(const char *name, const char *text, int top);
    template <class T> T *AddValue(const char *name, int top);
    void FillPage();
    void FillSecurity();
    void LayOut();
    void BtnSaveClick();
    void BtnPrintClick();
    void BtnNextClick();

    CExchange *m_exchange = nullptr;
};
