// The setup method step: keep or switch the device to a dynamic address, or
// give it a static one on the next page.
#pragma once

#include "pages/devpage.h"
#include "pages/framebase.h"

class QGroupBox;
class QLabel;
class QRadioButton;

class TFrameSetupMethod : public TFrameBase {
    Q_OBJECT
public:
    explicit TFrameSetupMethod(QWidget *parent = nullptr);
    void InitPage() override;
    bool EnterPage(TFrameBase *prevPage, int direction, LPARAM arg) override;
    void WndProc(TMessage &msg) override;

    // The host asks this to decide where Next and Back lead.
    bool StaticIPChosen() const;

    void BtnNextClick();

    QGroupBox *GBoxSetupMethod = nullptr;
    QLabel *LbCurrentIP = nullptr;
    QLabel *LbIP = nullptr;
    QLabel *LblIP = nullptr;
    QLabel *LbMask = nullptr;
    QLabel *LblMask = nullptr;
    QLabel *LbGateway = nullptr;
    QLabel *LblGateway = nullptr;
    QRadioButton *RBtnSetIPDHCP = nullptr;
    QLabel *LbDHCPInfo = nullptr;
    QRadioButton *RBtnSetIP = nullptr;
    QLabel *LbSetIPInfo = nullptr;
    QRadioButton *RBtnSetWireless = nullptr;
    QRadioButton *RBtnWebUI = nullptr;
    QRadioButton *RBtnSetAdvance = nullptr;
    QLabel *LbClickNext = nullptr;

private:
    void SetNextCaption();
    void ApplyDHCP();
    QLabel *CreateValueLabel(const QString &name, const QRect &rect);

    CPageExchange m_exchange;
    QString m_clickNext; // the hint as designed or as the profile names it
};
