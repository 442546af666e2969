/*
 * Shows message boxes under the profile's MsgTitle and runs a page's device exchange under a
 * progress display. CPageExchange marks the exchange as current only while Run is in progress, so
 * Forward delivers messages to it then and drops them at any other time.
 */
#include "devpage.h"

#include "core/globalvar.h"
#include "platform_ui/dialogs.h"
#include "protocol/formudp.h"

#include <memory>

void ShowPageText(QWidget *page, const QString &text)
{
    ShowMessageBox(page, text, g_Var.MsgTitle, MB_OK | MB_ICONINFORMATION);
}

void ShowPageMessage(QWidget *page, const MsgText &message)
{
    ShowPageText(page, g_Var.MessageText(message));
}

void ShowConnectError(QWidget *page)
{
    ShowPageMessage(page, Msg::ER_CONNECT);
}

bool CPageExchange::Run(QWidget *page, CGuardedExchange::Plan plan)
{
    // Without FormUDP no exchange is built, and a null pointer goes to RunUnderProgress.
    std::unique_ptr<CGuardedExchange> exchange;
    if (FormUDP)
        exchange = std::make_unique<CGuardedExchange>(FormUDP->Session(), std::move(plan));
    m_current = exchange.get();
    m_running = true;
    const bool ok = RunUnderProgress(page, exchange.get());
    m_running = false;
    m_current = nullptr;
    return ok;
}

// On failure the connect error is shown and the page stays, unless the profile's NonWorking
// setting is on; in that case navigation to the next page is posted anyway.
void CPageExchange::RunThenNext(QWidget *page, CGuardedExchange::Plan plan)
{
    if (!Run(page, std::move(plan))) {
        ShowConnectError(page);
        if (!g_Var.NonWorking)
            return;
    }
    PostMessage(MainForm(), UM_NAVIGATE, NAV_NEXT, 0);
}

void CPageExchange::Forward(const TMessage &msg)
{
    if (m_current)
        m_current->HandleMessage(msg);
}
