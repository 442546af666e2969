// The IP configuration step: a static address, mask and gateway for the
// device, checked and written to it.
#pragma once

#include "pages/devpage.h"
#include "pages/framebase.h"

class QGroupBox;
class QLabel;
class QRadioButton;
class TFrameIPEditRect;

class TFrameDevIPCfg : public TFrameBase {
    Q_OBJECT
public:
    explicit TFrameDevIPCfg(QWidget *parent = nullptr);
    void InitPage() override;
    bool EnterPage(TFrameBase *prevPage, int direction, LPARAM arg) override;
    void WndProc(TMessage &msg) override;

    void BtnNextClick();
    void IPEditMaskEnter();

    QGroupBox *GBoxCfg = nullptr;
    QLabel *LbCfgInfo = nullptr;
    QLabel *LbIP = nullptr;
    TFrameIPEditRect *IPEditIP = nullptr;
    QLabel *LbMask = nullptr;
    TFrameIPEditRect *IPEditMask = nullptr;
    QLabel *LbGateway = nullptr;
    TFrameIPEditRect *IPEditGateway = nullptr;
    QLabel *LbDNS1 = nullptr;
    TFrameIPEditRect *IPEditDNS1 = nullptr;
    QLabel *LbDNS2 = nullptr;
    TFrameIPEditRect *IPEditDNS2 = nullptr;
    QLabel *LbStaticIPInfo = nullptr;
    QRadioButton *RBtnDHCP = nullptr;
    QRadioButton *RBtnStatic = nullptr;
    QLabel *LbClickNext = nullptr;

private:
    TFrameIPEditRect *CreateAddressRow(QLabel *&label, const QString &name, const QString &caption,
                                       const QPoint &at);
    void RBtnDHCPClick();
    // The first rule the entries break, with its message shown; true when
    // they pass.
    bool Validate();
    void ApplySettings();

    CPageExchange m_exchange;
};
