// The choice, in access-point mode, between WPS and entering the wireless
// profile by hand.
#pragma once

#include "pages/framebase.h"

class QGroupBox;
class QLabel;
class QRadioButton;

class TFrameSetWlMethod : public TFrameBase {
    Q_OBJECT
public:
    explicit TFrameSetWlMethod(QWidget *parent = nullptr);
    void InitPage() override;
    bool EnterPage(TFrameBase *prevPage, int direction, LPARAM arg) override;

    void BtnNextClick();

    QGroupBox *GBoxSetWlMethod = nullptr;
    QLabel *LbSetWlInfo = nullptr;
    QRadioButton *RBtnManual = nullptr;
    QRadioButton *RBtnWPS = nullptr;
    QLabel *LbSetWlMsg = nullptr;
    QLabel *LbClickNext = nullptr;
};
