#include "formprogress.h"

#include "controls/image.h"
#include "core/globalvar.h"
#include "platform/system.h"
#include "platform/ttimer.h"
#include "protocol/formudp.h"
#include "ui/formres.h"
#include "ui/widgetutility.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>

namespace {
constexpr int TICK_MS = 200;
constexpr int TICK_LIMIT = 1500; // about 300 s
constexpr unsigned kLogoutGapMs = 100;
} // namespace

TFormProgress::TFormProgress(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FormProgress"));
    setModal(true);
    setFixedSize(190, 50);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    ImgBG = new TImage(this);
    ImgBG->setObjectName(QStringLiteral("ImgBG"));
    ImgBG->setGeometry(0, 0, 190, 50);
    LbWait = new QLabel(QStringLiteral("Please wait..."), this);
    LbWait->setObjectName(QStringLiteral("LbWait"));
    LbWait->setGeometry(12, 6, 166, 16);
    QFont bold = LbWait->font();
    bold.setBold(true);
    LbWait->setFont(bold);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(12, 27, 166, 14);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setTextVisible(false);
    TimerProc = new TTimer(this, TICK_MS, false);
    TimerProc->setObjectName(QStringLiteral("TimerProc"));
    TimerProc->OnTimer = [this] { TimerProcTimer(); };

    setWindowTitle(g_Var.AppTitle);
    if (g_Var.Ini) {
        CIniLock lock(*g_Var.Ini);
        LoadTexts(this, objectName(), lock.file());
        LoadLayout(this, objectName(), lock.file());
    }
    if (FormRes)
        ImgBG->SetPicture(FormRes->Picture(QStringLiteral("ImgBGProgress")));
}

TFormProgress::~TFormProgress() = default;

int TFormProgress::ShowCentered(QWidget *page)
{
    QWidget *holder = page ? page->window() : nullptr;
    if (holder == nullptr || holder == this)
        holder = qobject_cast<QWidget *>(MainForm());
    if (holder) {
        const QRect g = holder->frameGeometry();
        move(g.left() + (g.width() - width()) / 2, g.top() + (g.height() - height()) / 2);
    }
    m_ticks = 0;
    TimerProc->SetEnabled(true);
    const int result = exec();
    TimerProc->SetEnabled(false);
    // Give the keyboard back to the window the page lives in; without a
    // window manager nobody else does.
    if (holder && holder->isVisible())
        holder->activateWindow();
    return result == MR_OK || result == MR_CANCEL ? result : 0;
}

void TFormProgress::SetModalResult(int result)
{
    done(result);
}

void TFormProgress::TimerProcTimer()
{
    const int next = ProgressBar1->value() + 1;
    ProgressBar1->setValue(next > ProgressBar1->maximum() ? ProgressBar1->minimum() : next);
    if (m_ticks == 0) {
        // The step runs once, on this window's own loop.
        TimerProc->SetEnabled(false);
        m_ticks = 1;
        if (m_step)
            m_step();
        if (isVisible())
            TimerProc->SetEnabled(true);
        return;
    }
    if (++m_ticks > TICK_LIMIT)
        SetModalResult(MR_CANCEL);
}

void TFormProgress::keyPressEvent(QKeyEvent *event)
{
    // Neither Escape nor Alt+F4 may close the window: only the exchange does.
    event->accept();
}

void TFormProgress::closeEvent(QCloseEvent *event)
{
    event->ignore();
}

CGuardedExchange::CGuardedExchange(QWidget *page, Plan plan) : m_page(page), m_plan(std::move(plan))
{
    if (!m_plan.afterAccepted)
        m_plan.afterAccepted = [] {
            WaitWithMessages(3000);
            if (FormUDP)
                FormUDP->SendGetConfig(15000);
        };
}

CGuardedExchange::~CGuardedExchange()
{
    delete m_progress;
}

bool CGuardedExchange::Run()
{
    m_reloginAllowed = true;
    m_progress = new TFormProgress(m_page ? m_page->window() : nullptr);
    m_progress->SetStepCallback([this] { Step(); });
    const int result = m_progress->ShowCentered(m_page);
    delete m_progress;
    m_progress = nullptr;
    return result == MR_OK;
}

void CGuardedExchange::Finish(int result)
{
    if (m_progress)
        m_progress->SetModalResult(result);
}

void CGuardedExchange::Step()
{
    if (FormUDP && FormUDP->LoggedIn()) {
        m_plan.send();
    } else if (m_reloginAllowed && FormUDP) {
        m_reloginAllowed = false;
        FormUDP->SendLogin(5000);
    } else {
        Finish(MR_CANCEL);
    }
}

bool CGuardedExchange::HandleMessage(const TMessage &msg)
{
    if (!Active() || (msg.Msg != UM_UDP_REPLY && msg.Msg != UM_UDP_TIMEOUT))
        return false;
    const int state = int(msg.WParam);
    const bool own = m_plan.requestStates.count(state) != 0;
    if (msg.Msg == UM_UDP_REPLY) {
        if (own) {
            if (msg.LParam != 0)
                m_plan.afterAccepted();
            else
                Finish(MR_CANCEL);
        } else if (state == WAIT_LOGIN) {
            if (msg.LParam != 0)
                Step();
            else
                Finish(MR_CANCEL);
        } else if (state == WAIT_GET_CONFIG) {
            if (m_plan.afterReadBack)
                m_plan.afterReadBack();
            Finish(MR_OK);
        }
        return true;
    }
    if (own && m_reloginAllowed) {
        m_reloginAllowed = false;
        if (m_plan.logoutBeforeRelogin) {
            FormUDP->SendLogout(0);
            // The logout goes to the session's port, the login to 5432; sent
            // back to back the device may read the login first and then end
            // the new session with the old logout.
            WaitRealTime(kLogoutGapMs);
        }
        FormUDP->SendLogin(5000);
    } else if (own || state == WAIT_LOGIN || state == WAIT_GET_CONFIG) {
        Finish(MR_CANCEL);
    }
    return true;
}
