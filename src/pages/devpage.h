// Pieces the device pages share: their information boxes and the exchanges
// they run under the progress window.
#pragma once

#include "pages/formprogress.h"
#include "protocol/exchange.h"

#include <QString>

struct MsgText;

class QWidget;

// An information box with the profile's message title and an OK button.
void ShowPageText(QWidget *page, const QString &text);
// The same with the profile's text for `key` (section "Message").
void ShowPageMessage(QWidget *page, const MsgText &message);
// "Unable to connect to the device.": how every failed exchange ends.
void ShowConnectError(QWidget *page);

// The exchange a page runs, reachable from the page's message handler while
// it runs.
class CPageExchange {
public:
    // Runs `plan` with the wizard's session under a new progress window
    // over `page`; true on success.
    bool Run(QWidget *page, CGuardedExchange::Plan plan);
    // Runs `plan` and asks for the next page when it succeeded; a failure
    // shows ER_CONNECT and moves on only when NonWorking is set.
    void RunThenNext(QWidget *page, CGuardedExchange::Plan plan);
    bool Active() const { return m_running; }
    // Hands the engine's notifications to the running exchange, if any.
    void Forward(const TMessage &msg);

private:
    CExchange *m_current = nullptr;
    bool m_running = false;
};
