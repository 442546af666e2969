// The password step: log in to the device picked on the list and read its
// whole configuration, under the progress window.
#pragma once

#include "pages/framebase.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class CLoginExchange;

class TFramePassword : public TFrameBase {
    Q_OBJECT
public:
    explicit TFramePassword(QWidget *parent = nullptr);
    void InitPage() override;
    bool EnterPage(TFrameBase *prevPage, int direction, LPARAM arg) override;
    void AfterEnterPage(TFrameBase *prevPage, int direction, LPARAM arg) override;
    void WndProc(TMessage &msg) override;

    void BtnLoginClick();

    QGroupBox *GBoxPassword = nullptr;
    QLabel *LbPassword = nullptr;
    QLineEdit *EdtPassword = nullptr;
    QLabel *LbInfo1 = nullptr;
    QLabel *LbDefPswd = nullptr;
    // The page's Next, named BtnLogin.
    TTrifaceBtn *BtnLogin = nullptr;

private:
    CLoginExchange *m_login = nullptr; // while a login runs
    bool m_running = false;
};
