/*
 * Builds a borderless 600 x 450 launcher: a background picture with picture buttons for the
 * wizard, the guides, registration and exit. The constructor places every control, then loads its
 * texts and picture, and loads the profile layout last, so profile positions win over the built-in
 * rectangles. Only the normal faces are decoded at start-up. Hover faces and sub-menu pictures
 * wait as closures in m_hiddenPictures, and LoadHiddenPictures runs them once, on the first
 * pointer entry or press on a filtered control, or when the sub-menu opens. The engine's and the
 * pages' messages are relayed to the wizard window.
 */
#include "formautorun.h"

#include "controls/image.h"
#include "controls/kximage.h"
#include "controls/trifacebtn.h"
#include "core/debug.h"
#include "core/globalvar.h"
#include "platform/shell.h"
#include "platform/system.h"
#include "platform/ttimer.h"
#include "platform_ui/dialogs.h"
#include "platform_ui/findwindow.h"
#include "ui/formres.h"
#include "ui/widgetutility.h"
#include "wizard/formmain.h"

// Points at the first instance built; the destructor clears it only when it is still that
// instance.
TFormAutorun *FormAutorun = nullptr;

namespace {
// All menu items share this x. Opening the sub-menu moves the items below it down by
// SUBMENU_SHIFT, for example BtnProductReg from y 230 to 278, which clears the second sub-item's
// bottom at 248 + 21 = 269.
constexpr int MENU_LEFT = 378;
constexpr int SUBMENU_SHIFT = 48;
} // namespace

TFormAutorun::TFormAutorun(QWidget *parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    if (FormAutorun == nullptr)
        FormAutorun = this;
    setObjectName(QStringLiteral("FormAutorun"));
    setFixedSize(600, 450);
    CenterOnScreen(this);

    ImgBG = new TImage(this);
    ImgBG->setObjectName(QStringLiteral("ImgBG"));
    ImgBG->setGeometry(0, 0, 600, 450);
    // The background is filtered for window dragging and, like the menu buttons, for the first
    // entry or press that loads the deferred pictures.
    ImgBG->installEventFilter(this);
    BtnSetupWizard = menuButton("BtnSetupWizard", QRect(MENU_LEFT, 150, 197, 32),
                                "ImgBtnSetupWizardN", "ImgBtnSetupWizardD");
    BtnUG = menuButton("BtnUG", QRect(MENU_LEFT, 190, 197, 31), "ImgBtnUGN", "ImgBtnUGD");
    BtnUG_UG = subItem("BtnUG_UG", QRect(MENU_LEFT, 224, 197, 21), "ImgBtnUG_UGN", "ImgBtnUG_UGD");
    BtnUG_QIG =
        subItem("BtnUG_QIG", QRect(MENU_LEFT, 248, 197, 21), "ImgBtnUG_QIGN", "ImgBtnUG_QIGD");
    BtnProductReg = menuButton("BtnProductReg", QRect(MENU_LEFT, 230, 197, 30), "ImgBtnProductRegN",
                               "ImgBtnProductRegD");
    BtnExit = menuButton("BtnExit", QRect(MENU_LEFT, 268, 197, 31), "ImgBtnExitN", "ImgBtnExitD");
    TimerInstAcrobat = new TTimer(this, 2000, false);
    TimerInstAcrobat->setObjectName(QStringLiteral("TimerInstAcrobat"));
    TimerInstAcrobat->OnTimer = [this] { TimerInstAcrobatTimer(); };

    connect(BtnSetupWizard, &QPushButton::clicked, this, &TFormAutorun::BtnSetupWizardClick);
    connect(BtnUG, &QPushButton::clicked, this, &TFormAutorun::BtnUGClick);
    connect(BtnUG_UG, &TImage::clicked, this, &TFormAutorun::BtnUG_UGClick);
    connect(BtnUG_QIG, &TImage::clicked, this, &TFormAutorun::BtnUG_QIGClick);
    connect(BtnProductReg, &QPushButton::clicked, this, &TFormAutorun::BtnProductRegClick);
    connect(BtnExit, &QPushButton::clicked, this, &TFormAutorun::BtnExitClick);

    setWindowTitle(g_Var.AppTitle);
    // Texts and layout are read only when a profile is loaded, each under its own lock on the
    // shared file.
    if (g_Var.Ini) {
        CIniLock lock(*g_Var.Ini);
        LoadTexts(this, objectName(), lock.file());
    }
    if (FormRes)
        ImgBG->SetPicture(FormRes->Picture(QStringLiteral("ImgBGAutorun")));
    if (g_Var.Ini) {
        CIniLock lock(*g_Var.Ini);
        LoadLayout(this, objectName(), lock.file());
    }
}

TFormAutorun::~TFormAutorun()
{
    if (FormAutorun == this)
        FormAutorun = nullptr;
}

// Makes a shaped menu button: its outline follows the normal face, with magenta as the see-through
// colour. The hover face is queued and serves for both the hover and the pressed state. The
// closure keeps the raw `over` pointer, so that name must outlive it; every caller here passes a
// string literal.
TTrifaceBtn *TFormAutorun::menuButton(const char *name, const QRect &rect, const char *normal,
                                      const char *over)
{
    auto *b = new TTrifaceBtn(this);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(rect);
    b->setFocusPolicy(Qt::NoFocus);
    if (FormRes)
        b->SetFace(FormRes->Picture(QString::fromLatin1(normal)));
    b->SetTransColor(QColor(255, 0, 255));
    b->SetAutoShape(true);
    b->installEventFilter(this);
    // The closure uses FormRes unchecked; LoadHiddenPictures checks it before running any closure.
    m_hiddenPictures.append([b, over] {
        const QImage overFace = FormRes->Picture(QString::fromLatin1(over));
        b->SetFaceOver(overFace);
        b->SetFaceDown(overFace);
    });
    return b;
}

// Makes a sub-menu item that starts hidden. Its two state pictures come from two hidden picture
// controls, which m_slotPictures keeps. The lambda copies the array, so the two pointers outlive
// this call's local array.
TKxImage *TFormAutorun::subItem(const char *name, const QRect &rect, const char *normal,
                                const char *over)
{
    auto *item = new TKxImage(this);
    item->setObjectName(QString::fromLatin1(name));
    item->setGeometry(rect);
    item->setCursor(Qt::PointingHandCursor);
    // The state pictures live in hidden picture controls, as the slots refer
    // to picture controls rather than to pictures.
    TImage *states[2];
    for (TImage *&slot : states) {
        slot = new TImage(this);
        slot->hide();
        m_slotPictures.append(slot);
    }
    item->SetImageSource(ksrcImage);
    item->SetImage(1, states[1]);
    item->SetImage0(states[0]);
    item->SetMouseOverEffect(true);
    item->hide();
    m_hiddenPictures.append([item, states, normal, over] {
        states[0]->SetPicture(FormRes->Picture(QString::fromLatin1(normal)));
        states[1]->SetPicture(FormRes->Picture(QString::fromLatin1(over)));
        // Index 0 is selected only after both pictures are set, so the item shows its normal state
        // once shown.
        item->SetImageIndex(0);
    });
    return item;
}

// With no resource holder nothing runs and the queue is kept for a later call. Otherwise the queue
// is taken out and emptied before any closure runs, so each closure runs at most once, and a
// re-entry finds nothing.
void TFormAutorun::LoadHiddenPictures()
{
    // The first frame shows the menu's normal faces only; the others are
    // decoded when the pointer first comes near them.
    if (FormRes == nullptr)
        return;
    const QList<std::function<void()>> pending = std::move(m_hiddenPictures);
    m_hiddenPictures.clear();
    for (const auto &load : pending)
        load();
}

bool TFormAutorun::event(QEvent *e)
{
    // A message the dispatcher consumes does not reach normal widget handling.
    if (DispatchMessageEvent(e, this))
        return true;
    return QWidget::event(e);
}

void TFormAutorun::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    LogPrintf("TFormAutorun::FormShow()");
}

// Only these four message kinds are passed on, and only while a wizard exists. Others, and any
// that come before the wizard is made, are dropped.
void TFormAutorun::WndProc(TMessage &msg)
{
    switch (msg.Msg) {
    case UM_NAVIGATE:
    case UM_UDP_REPLY:
    case UM_UDP_TIMEOUT:
    case UM_UDP_EVENT:
        if (FormMain)
            SendMessage(FormMain, msg.Msg, msg.WParam, msg.LParam);
        break;
    default:
        break;
    }
}

// m_wizard owns a wizard made here, so it lives as long as this window. The launcher is hidden
// while the wizard runs modally. An MR_EXIT result closes the launcher; any other result shows it
// again.
void TFormAutorun::BtnSetupWizardClick()
{
    // The wizard window is made when first opened, not at start-up: a user
    // who only reads the guide never pays for its pages.
    if (FormMain == nullptr)
        m_wizard = std::make_unique<TFormMain>();
    hide();
    const int result = FormMain->exec();
    if (result == MR_EXIT)
        close();
    else
        show();
}

// Pictures load before the sub-items can appear. The buttons below move relative to their current
// positions, so each close undoes the matching open, also after the profile has moved them.
void TFormAutorun::BtnUGClick()
{
    LoadHiddenPictures();
    m_subMenuOpen = !m_subMenuOpen;
    const int shift = m_subMenuOpen ? SUBMENU_SHIFT : -SUBMENU_SHIFT;
    BtnProductReg->move(BtnProductReg->x(), BtnProductReg->y() + shift);
    BtnExit->move(BtnExit->x(), BtnExit->y() + shift);
    BtnUG_UG->setVisible(m_subMenuOpen);
    BtnUG_QIG->setVisible(m_subMenuOpen);
}

void TFormAutorun::BtnUG_UGClick()
{
    // Result 2 shows the ER_FILE_UG message. Result 3 offers the reader installer, unless the
    // timer is already running from an earlier offer. Other results do nothing here.
    const int result = g_Var.OpenUserGuide();
    if (result == 2) {
        ShowMessageBox(this, g_Var.MessageText(Msg::ER_FILE_UG), g_Var.MsgTitle,
                       MB_OK | MB_ICONINFORMATION);
    } else if (result == 3 && !TimerInstAcrobat->Enabled()) {
        const QString question = g_Var.MessageText(Msg::MSG_InstAcrobat);
        if (ShowMessageBox(this, question, g_Var.MsgTitle, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
        // A ShellExecute result above 32 counts as started. The process is kept for installerOpen,
        // and the first check comes 10 seconds later.
        if (!g_Var.AcrobatReader.isEmpty() &&
            ShellExecute(QStringLiteral("open"), g_Var.AcrobatReader) > 32) {
            m_installerProcess = LastStartedProcess();
            TimerInstAcrobat->SetInterval(10000);
            TimerInstAcrobat->SetEnabled(true);
        } else {
            ShowMessageBox(this, g_Var.MessageText(Msg::ER_FILE_Acrobat), g_Var.MsgTitle,
                           MB_OK | MB_ICONINFORMATION);
        }
    }
}

// Where other programs' windows cannot be seen (Wayland), the installer's
// process stands in for its window.
bool TFormAutorun::installerOpen() const
{
    // The window title is searched where windows can be found; otherwise the started process is
    // checked.
    if (CanFindWindows())
        return FindTopLevelWindow(g_Var.AcrobatReaderTitle);
    return IsProcessRunning(m_installerProcess);
}

// While the installer is open, the checks come every second and the count is left as it is. Each
// check that finds it closed adds one, and the post-increment passes at the fourth: counts 0, 1
// and 2 fail and 3 passes. That check stops the timer, resets the count and opens the guide again.
void TFormAutorun::TimerInstAcrobatTimer()
{
    if (installerOpen()) {
        TimerInstAcrobat->SetInterval(1000);
        return;
    }
    if (m_installerTicks++ >= 3) {
        TimerInstAcrobat->SetEnabled(false);
        m_installerTicks = 0;
        g_Var.OpenUserGuide();
    }
}

void TFormAutorun::BtnUG_QIGClick()
{
    // "QIG" is the fallback path when the profile has no such key.
    const QString path =
        g_Var.ReadString(QStringLiteral("Product"), QStringLiteral("QIG"), QStringLiteral("QIG"));
    ShellExecute(QStringLiteral("explore"), path);
}

void TFormAutorun::BtnProductRegClick()
{
    const QString address =
        g_Var.ReadString(QStringLiteral("Product"), QStringLiteral("ProductReg"), QString());
    // Nothing opens when the profile gives no address.
    if (!address.isEmpty())
        ShellExecute(QStringLiteral("open"), address);
}

void TFormAutorun::BtnExitClick()
{
    close();
}

bool TFormAutorun::eventFilter(QObject *watched, QEvent *event)
{
    // Background drags are consumed. Every other event goes on to normal handling after possibly
    // loading the deferred pictures.
    if (watched == ImgBG && DragWindowByBackground(event, this))
        return true;
    if (event->type() == QEvent::Enter || event->type() == QEvent::MouseButtonPress)
        LoadHiddenPictures();
    return QWidget::eventFilter(watched, event);
}
