// The closing page of the wizard.
#pragma once

#include "pages/framebase.h"

class QGroupBox;
class QLabel;

class TFrameSuccess : public TFrameBase {
    Q_OBJECT
public:
    explicit TFrameSuccess(QWidget *parent = nullptr);
    void InitPage() override;
    bool EnterPage(TFrameBase *prevPage, int direction, LPARAM arg) override;

    QGroupBox *GBoxSuccess = nullptr;
    QLabel *LbSuccess1 = nullptr;
    QLabel *LbSuccess2 = nullptr;

private:
    QString m_success2; // the caption as designed or as the profile names it
};
