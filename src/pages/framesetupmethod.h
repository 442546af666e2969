// The setup method step: keep or switch the device to a dynamic address, or
// give it a static one on the next page.
#pragma once

#include "pages/framebase.h"

class QRadioButton;

class TFrameSetupMethod : public TFrameBase {
    Q_OBJECT
public:
    explicit TFrameSetupMethod(QWidget *parent = nullptr);
    void InitPage() override;

    // The host asks this to decide where Next and Back lead.
    bool StaticIPChosen() const;

    QRadioButton *RBtnSetIPDHCP = nullptr;
    QRadioButton *RBtnSetIP = nullptr;
};
