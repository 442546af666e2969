// The WEP key sub-page of the wireless profile chain.
#pragma once

#include "pages/framebase.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

class TFrameWlProfWEP : public TFrameBase {
    Q_OBJECT
public:
    explicit TFrameWlProfWEP(QWidget *parent = nullptr);

    void InitPage() override;
    bool EnterPage(TFrameBase *prevPage, int direction, LPARAM arg) override;
    void AfterEnterPage(TFrameBase *prevPage, int direction, LPARAM arg) override;

    QGroupBox *GBoxWEP = nullptr;
    QLabel *LbWEP = nullptr;
    QComboBox *CmbWEP = nullptr;
    QLabel *LbWEPKey = nullptr;
    QLineEdit *EdtKey1 = nullptr;
    QLabel *LbAuthen = nullptr;
    QComboBox *CmbAuthen = nullptr;

private:
    // Sets the key's maximum length from the selected key length and clears the key; runs on combo
    // change and on forward entry.
    void CmbWEPSelect();
    // Validates the key, then stores length, key and authentication mode before navigating on.
    void BtnNextClick();
};
