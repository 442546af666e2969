// The WPS step: pairs by push button or PIN, as an access point (the user
// types the client's PIN) or as an AP client (the device's own PIN is shown
// and the access point to join is named), and follows the device's WPS
// status events to success or failure.
#pragma once

#include "pages/framebase.h"
#include "protocol/exchange.h"

#include <cstdint>
#include <memory>

class CWpsAttempt;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class TFormWPSSurvey;
class TTimer;

class TFrameWPSMethod : public TFrameBase {
    Q_OBJECT
public:
    explicit TFrameWPSMethod(QWidget *parent = nullptr);
    ~TFrameWPSMethod() override;

    void InitPage() override;
    bool EnterPage(TFrameBase *prevPage, int direction, LPARAM arg) override;
    void WndProc(TMessage &msg) override;

    void updateinfo();
    // One attempt under the progress window; true on success.
    bool RunWPS();
    bool AttemptRunning() const;
    bool WaitStatus() const;
    TFormWPSSurvey *SurveyDialog() const { return m_surveyDialog; }

    QGroupBox *GBoxWPSMethod = nullptr;
    QRadioButton *RBtnPBC = nullptr;
    QLabel *LbPBCInfo = nullptr;
    QRadioButton *RBtnPIN = nullptr;
    QLabel *LbSSID = nullptr;
    QLineEdit *EdtSSID = nullptr;
    TTrifaceBtn *BtnSelect = nullptr;
    QLabel *LbDevPIN = nullptr;
    QLineEdit *EdtPIN = nullptr;
    QLabel *LbDevPINCode = nullptr;
    QLabel *LbPINInfo = nullptr;
    QLabel *LbWPSMethodMsg = nullptr;
    TTimer *TimerTimerout = nullptr;

private:
    void LoadModeTexts(bool apMode);
    void PlaceControls(bool apMode);
    void BtnNextClick();
    void BtnSelectClick();
    // What the progress window asks of the user during the attempt.
    QString WaitHint() const;

    std::unique_ptr<CWpsAttempt> m_attempt;
    bool m_running = false;
    TFormWPSSurvey *m_surveyDialog = nullptr;
};
