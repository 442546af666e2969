// The WPS step: pairs by push button or PIN, as an access point (the user
// types the client's PIN) or as an AP client (the device's own PIN is shown
// and the access point to join is named), and follows the device's WPS
// status events to success or failure.
#pragma once

#include "pages/framebase.h"

#include <cstdint>
#include <memory>

class CGuardedExchange;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class TFormWPSSurvey;
class TTimer;

// Tick count of the last "Start WSC Process" any attempt saw (0: none since
// the program started).
extern uint32_t WscStartTick;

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
    bool WaitStatus() const { return m_waitStatus; }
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
    void SendWPSRequest();
    void RecvWPSStatus(long code);
    void ReadBackAfter(unsigned ms);
    void TimerTimeroutTimer();
    void EndAttempt(int result);

    std::unique_ptr<CGuardedExchange> m_exchange;
    bool m_waitStatus = false;
    TFormWPSSurvey *m_surveyDialog = nullptr;
};
