/*
 * Runs the setup wizard as a frameless modal dialog that holds every page and moves between them.
 * Navigation is driven by messages: the pages, and the constructor itself, post UM_NAVIGATE with
 * next, back or exit, and WndProc turns it into GoNext, GoBack or ExitRequest. UDP replies,
 * timeouts and events are forwarded only to the current page. GoNext and GoBack choose the target
 * from the current page and the shared g_Var state. ShowPage then asks both pages for consent
 * before swapping them. Page texts and layout come from the profile before the pages initialise,
 * and the destructor closes every page.
 */
#include "formmain.h"

#include "controls/image.h"
#include "core/globalvar.h"
#include "pages/framedevipcfg.h"
#include "pages/framedevlist.h"
#include "pages/framelicense.h"
#include "pages/framepassword.h"
#include "pages/framesetupmethod.h"
#include "pages/framesetwlmethod.h"
#include "pages/framesitesurvey.h"
#include "pages/framesuccess.h"
#include "pages/frametutorial.h"
#include "pages/framewlmodesel.h"
#include "pages/framewlprofile.h"
#include "pages/framewpsmethod.h"
#include "platform_ui/dialogs.h"
#include "ui/formres.h"
#include "ui/widgetutility.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>

// Set by the first TFormMain constructed and cleared by that one when it is destroyed.
TFormMain *FormMain = nullptr;

namespace {
// Every page fills the same area below the 105 pixel header, and its object name is the key the
// profile loaders use for it.
template <class T> T *makePage(QWidget *parent, const char *name)
{
    auto *page = new T(parent);
    page->setObjectName(QString::fromLatin1(name));
    page->setGeometry(0, 105, PAGE_WIDTH, PAGE_HEIGHT);
    return page;
}
} // namespace

TFormMain::TFormMain(QWidget *parent) : QDialog(parent, Qt::Window | Qt::FramelessWindowHint)
{
    if (FormMain == nullptr)
        FormMain = this;
    setObjectName(QStringLiteral("FormMain"));
    setModal(true);
    setFixedSize(600, 450);
    // The fixed size is set first because CenterOnScreen centres the window's current size.
    CenterOnScreen(this);

    ImgBG = new TImage(this);
    ImgBG->setObjectName(QStringLiteral("ImgBG"));
    ImgBG->setGeometry(0, 0, 600, 450);
    // The filter watches the background's mouse moves so the frameless window can be dragged by
    // its background.
    ImgBG->installEventFilter(this);
    // The product's title in the header band; a product whose own header
    // picture carries its name hides or moves it through the profile.
    LbTitle = new QLabel(g_Var.AppTitle, this);
    LbTitle->setObjectName(QStringLiteral("LbTitle"));
    LbTitle->setGeometry(28, 22, 440, 40);
    LbTitle->setTextFormat(Qt::PlainText);
    // Mouse events pass through the title to the background, so the window can also be dragged
    // from over the title.
    LbTitle->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont titleFont = LbTitle->font();
    titleFont.setPixelSize(22);
    titleFont.setBold(true);
    LbTitle->setFont(titleFont);
    QPalette titlePalette = LbTitle->palette();
    titlePalette.setColor(QPalette::WindowText, Qt::white);
    LbTitle->setPalette(titlePalette);
    // The pages are created after the background, so they stack above it.
    FrameDevList1 = makePage<TFrameDevList>(this, "FrameDevList1");
    FrameLicense1 = makePage<TFrameLicense>(this, "FrameLicense1");
    FrameTutorial1 = makePage<TFrameTutorial>(this, "FrameTutorial1");
    FramePassword1 = makePage<TFramePassword>(this, "FramePassword1");
    FrameSetupMethod1 = makePage<TFrameSetupMethod>(this, "FrameSetupMethod1");
    FrameDevIPCfg1 = makePage<TFrameDevIPCfg>(this, "FrameDevIPCfg1");
    FrameWlProfile1 = makePage<TFrameWlProfile>(this, "FrameWlProfile1");
    FrameSetWlMethod1 = makePage<TFrameSetWlMethod>(this, "FrameSetWlMethod1");
    FrameWPSMethod1 = makePage<TFrameWPSMethod>(this, "FrameWPSMethod1");
    FrameSuccess1 = makePage<TFrameSuccess>(this, "FrameSuccess1");
    FrameWlModeSel1 = makePage<TFrameWlModeSel>(this, "FrameWlModeSel1");
    FrameSiteSurvey1 = makePage<TFrameSiteSurvey>(this, "FrameSiteSurvey1");
    FrameTutorial21 = makePage<TFrameTutorial2>(this, "FrameTutorial21");

    setWindowTitle(g_Var.AppTitle);
    if (g_Var.Ini) {
        CIniLock lock(*g_Var.Ini);
        // The texts are read under the profile's lock, which is released at the end of the block.
        LoadTexts(this, objectName(), lock.file());
    }
    if (FormRes)
        ImgBG->SetPicture(FormRes->Picture(QStringLiteral("ImgBGMain")));
    if (g_Var.Ini) {
        CIniLock lock(*g_Var.Ini);
        LoadLayout(this, objectName(), lock.file());
    }
    // Each page initialises once, in pages() order, and starts hidden; no page is current until
    // the posted navigation arrives.
    for (TFrameBase *page : pages()) {
        page->InitPage();
        page->hide();
    }
    CurrentPage = nullptr;
    // Posted rather than called, so the first page is shown from the event loop once construction
    // is finished; with no current page, GoNext picks the licence page.
    PostMessage(this, UM_NAVIGATE, NAV_NEXT, 0);
}

TFormMain::~TFormMain()
{
    // Each page gets ClosePage here, while the member pointers are still valid and before Qt
    // deletes the child pages.
    for (TFrameBase *page : pages())
        page->ClosePage();
    if (FormMain == this)
        FormMain = nullptr;
}

QList<TFrameBase *> TFormMain::pages() const
{
    // Creation order; initialisation and closing follow it.
    return {FrameDevList1,     FrameLicense1,  FrameTutorial1,  FramePassword1,
            FrameSetupMethod1, FrameDevIPCfg1, FrameWlProfile1, FrameSetWlMethod1,
            FrameWPSMethod1,   FrameSuccess1,  FrameWlModeSel1, FrameSiteSurvey1,
            FrameTutorial21};
}

bool TFormMain::event(QEvent *e)
{
    // Messages that DispatchMessageEvent recognises are consumed here; every other event gets the
    // dialog's normal handling.
    if (DispatchMessageEvent(e, this))
        return true;
    return QDialog::event(e);
}

void TFormMain::WndProc(TMessage &msg)
{
    switch (msg.Msg) {
    case UM_NAVIGATE:
        // An unknown WParam is ignored; LParam is passed through to the target page as its
        // argument.
        if (msg.WParam == NAV_EXIT)
            ExitRequest();
        else if (msg.WParam == NAV_NEXT)
            GoNext(msg.LParam);
        else if (msg.WParam == NAV_BACK)
            GoBack(msg.LParam);
        break;
    case UM_UDP_REPLY:
    case UM_UDP_TIMEOUT:
    case UM_UDP_EVENT:
        // Device traffic goes to whichever page is showing and is dropped when no page is showing.
        if (CurrentPage)
            SendMessage(CurrentPage, msg.Msg, msg.WParam, msg.LParam);
        break;
    default:
        break;
    }
}

bool TFormMain::ShowPage(TFrameBase *target, int direction, LPARAM arg)
{
    TFrameBase *current = CurrentPage;
    // Showing the current page again succeeds without any callbacks.
    if (target == current)
        return true;
    // The current page may refuse to leave, and then the target may refuse to enter; either
    // refusal keeps the current page showing and returns false.
    if (current && !current->LeavePage(target, direction, arg))
        return false;
    if (target && !target->EnterPage(current, direction, arg))
        return false;
    // Hiding comes before showing, and each After callback runs once its page is in its new state,
    // so it sees the final visibility.
    if (current) {
        current->hide();
        current->AfterLeavePage(target, direction, arg);
    }
    if (target) {
        target->show();
        target->AfterEnterPage(current, direction, arg);
    }
    // CurrentPage changes only after every callback, so during the callbacks it still names the
    // old page.
    CurrentPage = target;
    return true;
}

void TFormMain::ExitRequest()
{
    const QString text = g_Var.MessageText(Msg::MSG_Exit);
    // Any answer other than No ends the dialog with MR_EXIT.
    if (ShowMessageBox(this, text, g_Var.MsgTitle, MB_YESNO) != IDNO)
        done(MR_EXIT);
}

bool TFormMain::StaticIPChosen() const
{
    return FrameSetupMethod1->StaticIPChosen();
}

// Marks the IP step as done and makes the current address and profile the new ones; later passes
// through the setup method page then skip the static IP page.
void TFormMain::SettleIPStep()
{
    g_Var.IPDecided = 1;
    g_Var.NewIP = g_Var.CurIP;
    g_Var.NewProfile = g_Var.CurProfile;
}

TFrameBase *TFormMain::WirelessStart() const
{
    // For an AP device, wireless setup starts with choosing a method; other modes go straight to
    // the profile page.
    if (g_Var.DeviceMode == DEVICE_AP)
        return FrameSetWlMethod1;
    return FrameWlProfile1;
}

void TFormMain::GoNext(LPARAM arg)
{
    TFrameBase *p = CurrentPage;
    TFrameBase *target = nullptr;
    if (p == nullptr) {
        // From no page the wizard starts at the licence, and the opening chain then runs licence,
        // tutorial, second tutorial, device list, password, setup method.
        target = FrameLicense1;
    } else if (p == FrameLicense1) {
        target = FrameTutorial1;
    } else if (p == FrameTutorial1) {
        target = FrameTutorial21;
    } else if (p == FrameTutorial21) {
        target = FrameDevList1;
    } else if (p == FrameDevList1) {
        target = FramePassword1;
    } else if (p == FramePassword1) {
        target = FrameSetupMethod1;
    } else if (p == FrameWlModeSel1) {
        target = g_Var.DeviceMode == DEVICE_AP ? static_cast<TFrameBase *>(FrameSetupMethod1)
                                               : FrameSiteSurvey1;
    } else if (p == FrameSetupMethod1) {
        // While IPDecided is 0, a static IP choice goes to the IP page, and any other choice
        // settles the step on the spot. Once the step is settled, the IP page is skipped; any
        // other IPDecided value leaves the wizard where it is.
        if (g_Var.IPDecided == 0 && StaticIPChosen()) {
            target = FrameDevIPCfg1;
        } else if (g_Var.IPDecided == 0) {
            SettleIPStep();
            target = WirelessStart();
        } else if (g_Var.IPDecided == 1) {
            target = WirelessStart();
        }
    } else if (p == FrameDevIPCfg1) {
        SettleIPStep();
        target = WirelessStart();
    } else if (p == FrameSetWlMethod1) {
        // WlMethod 0 goes to the WPS method page, and 1 goes to the profile page for an AP or to
        // the survey otherwise; any other value stays on this page.
        if (g_Var.WlMethod == 0)
            target = FrameWPSMethod1;
        else if (g_Var.WlMethod == 1)
            target = g_Var.DeviceMode == DEVICE_AP ? static_cast<TFrameBase *>(FrameWlProfile1)
                                                   : FrameSiteSurvey1;
    } else if (p == FrameSiteSurvey1) {
        if (g_Var.WlMethod == 1)
            target = FrameWlProfile1;
        else if (g_Var.WlMethod == 0)
            target = FrameWPSMethod1;
        else if (g_Var.WlMethod == 2)
            target = FrameSetupMethod1;
    } else if (p == FrameWlProfile1) {
        // The profile page first steps through its own sub-pages; the success page follows only
        // when StepSubPage reports true.
        if (FrameWlProfile1->StepSubPage(true))
            target = FrameSuccess1;
    } else if (p == FrameWPSMethod1) {
        target = FrameSuccess1;
    } else if (p == FrameSuccess1) {
        target = FrameSetupMethod1;
    }
    if (target)
        ShowPage(target, DIR_FORWARD, arg);
}

void TFormMain::GoBack(LPARAM arg)
{
    TFrameBase *p = CurrentPage;
    TFrameBase *target = nullptr;
    int direction = DIR_BACKWARD;
    // Back from the licence page or the first tutorial ends the dialog with MR_BACK instead of
    // changing page.
    if (p == FrameLicense1 || p == FrameTutorial1) {
        done(MR_BACK);
        return;
    }
    if (p == FrameTutorial21) {
        target = FrameTutorial1;
    } else if (p == FrameDevList1) {
        target = FrameTutorial21;
    } else if (p == FramePassword1 || p == FrameWlModeSel1) {
        target = FrameDevList1;
    } else if (p == FrameSetupMethod1) {
        target = g_Var.DeviceMode == DEVICE_AP ? static_cast<TFrameBase *>(FrameWlModeSel1)
                                               : FrameSiteSurvey1;
    } else if (p == FrameDevIPCfg1) {
        target = FrameSetupMethod1;
    } else if (p == FrameSetWlMethod1) {
        // Goes back to the IP page only when a static address was chosen.
        target = StaticIPChosen() ? static_cast<TFrameBase *>(FrameDevIPCfg1) : FrameSetupMethod1;
    } else if (p == FrameSiteSurvey1) {
        target = FrameWlModeSel1;
    } else if (p == FrameWlProfile1) {
        // Back on the profile page first steps back through its sub-pages; the page itself changes
        // only when StepSubPage(false) returns true.
        if (!FrameWlProfile1->StepSubPage(false))
            return;
        if (g_Var.DeviceMode == DEVICE_AP)
            target = FrameSetWlMethod1;
        else if (g_Var.WlMethod == 1)
            target = FrameSiteSurvey1;
        else if (g_Var.WlMethod == 2)
            target =
                StaticIPChosen() ? static_cast<TFrameBase *>(FrameDevIPCfg1) : FrameSetupMethod1;
    } else if (p == FrameWPSMethod1) {
        if (g_Var.DeviceMode == DEVICE_AP) {
            target = FrameSetWlMethod1;
            direction = DIR_FORWARD; // entered as if going forward: it resets itself
        } else {
            target = FrameSiteSurvey1;
        }
    } else if (p == FrameSuccess1) {
        target = FrameWlModeSel1;
    }
    if (target)
        ShowPage(target, direction, arg);
}

bool TFormMain::eventFilter(QObject *watched, QEvent *event)
{
    // Only events on the background picture may start a drag; other watched objects get the
    // dialog's normal filtering.
    if (watched == ImgBG && DragWindowByBackground(event, this))
        return true;
    return QDialog::eventFilter(watched, event);
}

void TFormMain::closeEvent(QCloseEvent *event)
{
    // Closing the window (Alt+F4, the window manager) asks like Exit does.
    event->ignore();
    // The close is always refused here, and ExitRequest may then end the dialog through done.
    ExitRequest();
}

void TFormMain::keyPressEvent(QKeyEvent *event)
{
    // Escape would reject the dialog behind the pages' back.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    // Every other key, Enter included, keeps QDialog's own handling.
    QDialog::keyPressEvent(event);
}
