// The wireless mode sub-page of the wireless profile chain.
#pragma once

#include "pages/framebase.h"

class QComboBox;
class QGroupBox;
class QLabel;

class TFrameWlProfWlMode : public TFrameBase {
    Q_OBJECT
public:
    explicit TFrameWlProfWlMode(QWidget *parent = nullptr);

    void InitPage() override;
    bool EnterPage(TFrameBase *prevPage, int direction, LPARAM arg) override;

    QGroupBox *GBoxWirelessMode = nullptr;
    QLabel *LbMode = nullptr;
    QComboBox *CmbMode = nullptr;

private:
    // Writes the selected mode value, or MODE_BGN when none is selected, into the new profile and
    // navigates on.
    void BtnNextClick();
};
