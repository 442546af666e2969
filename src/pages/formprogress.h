// The modal "Please wait..." window that pages show while an exchange with
// the device runs, and the guarded exchange most of them run under it.
#pragma once

#include "platform/messages.h"

#include <QDialog>
#include <functional>
#include <set>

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

    TImage *ImgBG = nullptr;
    QLabel *LbWait = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    TTimer *TimerProc = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void TimerProcTimer();

    std::function<void()> m_step;
    int m_ticks = 0;
};

// A request to the device made safe: log in first when needed, on a time-out
// log in again once and resend, and read the configuration back after the
// device accepted it. The page forwards the engine's messages while Active().
class CGuardedExchange {
public:
    struct Plan {
        // Sends the request (with its wait).
        std::function<void()> send;
        // The request states whose replies and time-outs are the request's.
        std::set<int> requestStates;
        // After the device accepted the request; the default pauses 3000 ms
        // and reads the configuration back (15000 ms).
        std::function<void()> afterAccepted;
        // After the configuration came back; the default does nothing more.
        std::function<void()> afterReadBack;
        // Log out (without waiting) before logging in again after a time-out.
        bool logoutBeforeRelogin = true;
    };

    CGuardedExchange(QWidget *page, Plan plan);
    ~CGuardedExchange();

    // Runs the exchange under a new progress window; true when it succeeded.
    bool Run();
    bool Active() const { return m_progress != nullptr; }
    // Handles UM_UDP_REPLY / UM_UDP_TIMEOUT; false for other messages or
    // when no exchange runs.
    bool HandleMessage(const TMessage &msg);
    // Ends the exchange (1 success, 2 failure).
    void Finish(int result);
    TFormProgress *Progress() const { return m_progress; }

private:
    void Step();

    QWidget *m_page;
    Plan m_plan;
    TFormProgress *m_progress = nullptr;
    bool m_reloginAllowed = false;
};
