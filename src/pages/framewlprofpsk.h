// The pre-shared key sub-page of the wireless profile chain.
#pragma once

#include "pages/framebase.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

class TFrameWlProfPSK : public TFrameBase {
    Q_OBJECT
public:
    explicit TFrameWlProfPSK(QWidget *parent = nullptr);

    void InitPage() override;
    bool EnterPage(TFrameBase *prevPage, int direction, LPARAM arg) override;
    void AfterEnterPage(TFrameBase *prevPage, int direction, LPARAM arg) override;

    QGroupBox *GBoxPSK = nullptr;
    QLabel *LbWPAMode = nullptr;
    QComboBox *CmbWPAMode = nullptr;
    QLabel *LbPassphrase = nullptr;
    QLineEdit *EdtPassphrase = nullptr;
    QLabel *LbCipher = nullptr;
    QLabel *LbCipherValue = nullptr;

private:
    // Sets LbCipherValue from the selected WPA mode; runs on every combo change and on forward
    // entry.
    void CmbWPAModeSelect();
    // Validates the key and stores mode, key and cipher in the new profile before moving on.
    void BtnNextClick();
};
