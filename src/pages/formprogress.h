// The modal "Please wait..." window that pages show while an exchange with
// the device runs (the exchanges themselves are in protocol/exchange.h).
#pragma once

#include "platform/messages.h"

#include <QDialog>
#include <functional>

class CExchange;
class QLabel;
class QProgressBar;
class TImage;
class TTimer;

constexpr int MR_OK = 1;     // exchange succeeded
constexpr int MR_CANCEL = 2; // exchange failed

class TFormProgress : public QDialog {
    Q_OBJECT
public:
    explicit TFormProgress(QWidget *parent = nullptr);
    ~TFormProgress() override;

    // Called once, on the first tick (200 ms after showing).
    void SetStepCallback(std::function<void()> step) { m_step = std::move(step); }
    void ClearTicks() { m_ticks = 0; }
    int Ticks() const { return m_ticks; }
    // Shows the window modally, centred over the window that holds `page`
    // (the main window when none), and returns 1 or 2 (0 if showing failed).
    int ShowCentered(QWidget *page);
    // Ends the modal loop with `result` (1 success, 2 failure).
    void SetModalResult(int result);
    // What the user is to do meanwhile (push a WPS button, enter a PIN),
    // below the bar; the window grows to hold it. Empty: none.
    void SetHint(const QString &text);

    TImage *ImgBG = nullptr;
    QLabel *LbWait = nullptr;
    QLabel *LbHint = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    TTimer *TimerProc = nullptr;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void TimerProcTimer();

    std::function<void()> m_step;
    int m_ticks = 0;
};

// Runs `exchange` under a new progress window centred over `page`: its first
// step on the window's first tick, its end closing the window, the window's
// own limit abandoning it. The page hands the engine's messages to the
// exchange meanwhile. True when it succeeded; without an exchange (no
// engine) the step fails. `hint` tells the user what to do meanwhile
// (TFormProgress::SetHint).
bool RunUnderProgress(QWidget *page, CExchange *exchange, const QString &hint = QString());
