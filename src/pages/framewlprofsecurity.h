// The security sub-page of the wireless profile chain: none, WEP or
// WPA-PSK, which decides the next sub-page.
#pragma once

#include "pages/framebase.h"

class QComboBox;
class QGroupBox;
class QLabel;

class TFrameWlProfSecurity : public TFrameBase {
    Q_OBJECT
public:
    explicit TFrameWlProfSecurity(QWidget *parent = nullptr);

    void InitPage() override;
    bool EnterPage(TFrameBase *prevPage, int direction, LPARAM arg) override;

    // The security value a surveyed network suggests.
    static int SecurityForSurvey(int cipher, int auth);

    QGroupBox *GBoxSecurity = nullptr;
    QLabel *LbSecurity = nullptr;
    QComboBox *CmbSecurity = nullptr;

private:
    void BtnNextClick();
};
