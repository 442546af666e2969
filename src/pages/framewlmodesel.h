// The wireless mode step: the device works as an access point or as an AP
// client. A change is written to the device at once.
#pragma once

#include "pages/devpage.h"
#include "pages/framebase.h"

class QGroupBox;
class QLabel;
class QRadioButton;

class TFrameWlModeSel : public TFrameBase {
    Q_OBJECT
public:
    explicit TFrameWlModeSel(QWidget *parent = nullptr);
    void InitPage() override;
    bool EnterPage(TFrameBase *prevPage, int direction, LPARAM arg) override;
    void AfterEnterPage(TFrameBase *prevPage, int direction, LPARAM arg) override;
    void WndProc(TMessage &msg) override;

    void BtnNextClick();
    void BtnBackClick();
    // The radio buttons follow g_Var.DeviceMode.
    void ShowMode();

    QGroupBox *GBoxWlModeSel = nullptr;
    QRadioButton *RBtnAPMode = nullptr;
    QLabel *LbAPModeInfo = nullptr;
    TImage *Image1 = nullptr;
    TImage *Image2 = nullptr;
    QRadioButton *RBtnWirelessBridge = nullptr;
    QLabel *LbWirelessBridgeInfo = nullptr;
    QLabel *Label1 = nullptr;

private:
    void SetMode(int mode);

    CPageExchange m_exchange;
};
