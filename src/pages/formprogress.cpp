/*
 * Runs the modal "Please wait..." window that stays up while one device exchange runs, and the
 * helper that ties an exchange to it. RunUnderProgress builds the window, installs a step that
 * starts the exchange, and gives the exchange an observer that closes the window when it ends.
 * ShowCentered starts the 200 ms timer and enters the modal loop. The first tick runs the step
 * once. Later ticks animate the bar and count toward a cancel limit. The user cannot close the
 * window: only SetModalResult, called by the observer or the tick limit, ends it.
 */
#include "formprogress.h"

#include "controls/image.h"
#include "core/globalvar.h"
#include "platform/system.h"
#include "platform/ttimer.h"
#include "protocol/exchange.h"
#include "ui/formres.h"
#include "ui/widgetutility.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>

namespace {
constexpr int FORM_W = 190;
constexpr int FORM_H = 50;
constexpr int HINT_LEFT = 12;
constexpr int HINT_GAP = 8;
constexpr int TICK_MS = 200;
// Counted from the tick after the step, so the window gives up after 1500 × 200 ms.
constexpr int TICK_LIMIT = 1500; // about 300 s
} // namespace

TFormProgress::TFormProgress(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FormProgress"));
    setModal(true);
    setFixedSize(FORM_W, FORM_H);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    ImgBG = new TImage(this);
    ImgBG->setObjectName(QStringLiteral("ImgBG"));
    // Fills the whole 190×50 window.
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
    LbHint = new QLabel(this);
    LbHint->setObjectName(QStringLiteral("LbHint"));
    LbHint->setWordWrap(true);
    LbHint->setTextFormat(Qt::PlainText);
    LbHint->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LbHint->hide();
    // The timer stays off until ShowCentered, so the step cannot run before the modal loop exists.
    TimerProc = new TTimer(this, TICK_MS, false);
    TimerProc->setObjectName(QStringLiteral("TimerProc"));
    TimerProc->OnTimer = [this] { TimerProcTimer(); };

    // When g_Var.Ini is present, texts and layout from the "FormProgress" section replace the
    // captions and geometry set above.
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
    // The holder falls back to the main window when there is no page, or when the page's window is
    // this dialog itself.
    QWidget *holder = page ? page->window() : nullptr;
    if (holder == nullptr || holder == this)
        holder = qobject_cast<QWidget *>(MainForm());
    if (holder) {
        const QRect g = holder->frameGeometry();
        // Centres on the holder's frame. For example, a holder at (100,100) sized 800×600 puts
        // this 190×50 window at (405,375).
        move(g.left() + (g.width() - width()) / 2, g.top() + (g.height() - height()) / 2);
    }
    // Zeroing the count makes the next tick the one that runs the step, even when the window is
    // shown again.
    m_ticks = 0;
    TimerProc->SetEnabled(true);
    const int result = exec();
    TimerProc->SetEnabled(false);
    // Give the keyboard back to the window the page lives in; without a
    // window manager nobody else does.
    if (holder && holder->isVisible())
        holder->activateWindow();
    // Any result other than MR_OK or MR_CANCEL becomes 0.
    return result == MR_OK || result == MR_CANCEL ? result : 0;
}

void TFormProgress::SetModalResult(int result)
{
    done(result);
}

void TFormProgress::SetHint(const QString &text)
{
    LbHint->setText(text);
    // An empty text hides the label and restores the plain 50 pixel height.
    LbHint->setVisible(!text.isEmpty());
    if (text.isEmpty()) {
        setFixedSize(FORM_W, FORM_H);
        return;
    }
    // The hint spans 166 pixels, leaving a 12 pixel margin on each side.
    const int width = FORM_W - 2 * HINT_LEFT;
    const int height = LbHint->heightForWidth(width);
    LbHint->setGeometry(HINT_LEFT, FORM_H + HINT_GAP, width, height);
    // Window height is 50 + 8 + hint + 8 + 2. A hint 32 pixels high gives a 100 pixel window.
    setFixedSize(FORM_W, FORM_H + HINT_GAP + height + HINT_GAP + 2);
}

void TFormProgress::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    // Without a hint the window is exactly the picture's size, and the picture's own frame is
    // enough.
    if (LbHint->isHidden())
        return;
    // The picture frames only its own 50 pixels: the part below gets the
    // same outline, in the picture's own frame colour.
    const QImage &picture = ImgBG->Picture();
    QColor frame = palette().color(QPalette::Mid);
    // The colour is read from the picture's bottom-left pixel; the palette's Mid colour is used
    // when there is no picture.
    if (!picture.isNull())
        frame = picture.pixelColor(0, picture.height() - 1);
    QPainter painter(this);
    painter.setPen(frame);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TFormProgress::TimerProcTimer()
{
    const int next = ProgressBar1->value() + 1;
    // The bar wraps from 100 back to 0, so one pass takes 101 ticks, about 20 s.
    ProgressBar1->setValue(next > ProgressBar1->maximum() ? ProgressBar1->minimum() : next);
    if (m_ticks == 0) {
        // The step runs once, on this window's own loop.
        TimerProc->SetEnabled(false);
        m_ticks = 1;
        if (m_step)
            m_step();
        // A step that already ended the window, such as the cancel installed when there is no
        // exchange, leaves it hidden, and the timer then stays off.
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

namespace {

// Closes the window when the exchange ends.
class CProgressCloser : public IExchangeObserver {
public:
    explicit CProgressCloser(TFormProgress &progress) : m_progress(progress) {}
    void ExchangeEnded(bool succeeded) override
    {
        // Success maps to MR_OK and failure to MR_CANCEL, which is what RunUnderProgress tests
        // for.
        m_progress.SetModalResult(succeeded ? MR_OK : MR_CANCEL);
    }

private:
    TFormProgress &m_progress;
};

} // namespace

bool RunUnderProgress(QWidget *page, CExchange *exchange, const QString &hint)
{
    // The window is parented to the page's top-level window, so it stays over it.
    TFormProgress progress(page ? page->window() : nullptr);
    progress.SetHint(hint);
    CProgressCloser closer(progress);
    if (exchange == nullptr) {
        // Without an exchange the first tick cancels at once, so the call returns false after
        // about 200 ms.
        progress.SetStepCallback([&progress] { progress.SetModalResult(MR_CANCEL); });
        return progress.ShowCentered(page) == MR_OK;
    }
    exchange->SetObserver(&closer);
    progress.SetStepCallback([exchange] { exchange->Start(); });
    // The tick limit ends the window without the exchange: nothing more
    // may be sent for it.
    QObject::connect(&progress, &QDialog::finished, &progress, [exchange] { exchange->Abandon(); });
    const int result = progress.ShowCentered(page);
    // The observer is detached before `closer` leaves scope, so the exchange never holds a pointer
    // to a destroyed object.
    exchange->SetObserver(nullptr);
    return result == MR_OK;
}
