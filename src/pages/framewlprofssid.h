// The SSID sub-page of the wireless profile chain.
#pragma once

#include "pages/framebase.h"

class QGroupBox;
class QLabel;
class QLineEdit;

class TFrameWlProfSSID : public TFrameBase {
    Q_OBJECT
public:
    explicit TFrameWlProfSSID(QWidget *parent = nullptr);

    void InitPage() override;
    bool EnterPage(TFrameBase *prevPage, int direction, LPARAM arg) override;
    void AfterEnterPage(TFrameBase *prevPage, int direction, LPARAM arg) override;

    QGroupBox *GBoxSSID = nullptr;
    QLabel *LbSSID = nullptr;
    QLineEdit *EdtSSID = nullptr;

private:
    // Validates the SSID, reports a failure and returns focus to the edit; on success stores it
    // and clears the channel fields.
    void BtnNextClick();
};
