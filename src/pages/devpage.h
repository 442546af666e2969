// Pieces the device pages share: their information boxes and the exchanges
// they run under the progress window.
#pragma once

#include "pages/formprogress.h"

#include <QString>

class QWidget;

// An information box with the profile's message title and an OK button.
void ShowPageText(QWidget *page, const QString &text);
// The same with the profile's text for `key` (section "Message").
void ShowPageMessage(QWidget *page, const QString &key, const QString &text);
// "Unable to connect to the device.": how every failed exchange ends.
void ShowConnectError(QWidget *page);

// The IP-apply request: g_Var.NewIP with a 32 s wait; after the device
// accepted it a pause and the read-back of the configuration.
CGuardedExchange::Plan IPApplyPlan();

// The exchange a page runs, reachable from the page's message handler while
// it runs.
class CPageExchange {
public:
    // Runs `plan` under a new progress window over `page`; true on success.
    bool Run(QWidget *page, CGuardedExchange::Plan plan);
    // Runs `plan` and asks for the next page when it succeeded; a failure
    // shows ER_CONNECT and moves on only when NonWorking is set.
    void RunThenNext(QWidget *page, CGuardedExchange::Plan plan);
    bool Active() const { return m_current != nullptr; }
    // Hands the engine's notifications to the running exchange, if any.
    void Forward(const TMessage &msg);

private:
    CGuardedExchange *m_current = nullptr;
};
