/*
 * Builds the wireless profile container's six sub-pages as its children and runs them as a small
 * wizard inside one host page. ShowSubPage does the enter, hide, show and after-enter handshake
 * and records CurrentSubPage. StepSubPage picks the next sub-page from the current one, and after
 * the security page from g_Var.NewProfile.WL_SECURITY_MODE, then tells the host whether it may
 * leave the container. InitPage and ClosePage reach every sub-page before the base class runs, and
 * WndProc passes UDP messages to the shown sub-page.
 */
#include "framewlprofile.h"

#include "core/globalvar.h"
#include "pages/framewlprofconfirm.h"
#include "pages/framewlprofpsk.h"
#include "pages/framewlprofsecurity.h"
#include "pages/framewlprofssid.h"
#include "pages/framewlprofwep.h"
#include "pages/framewlprofwlmode.h"

namespace {
// Parents a new sub-page to the container, gives it an object name, and sizes it to fill the whole
// page area.
template <class T> T *makeSubPage(QWidget *parent, const char *name)
{
    auto *page = new T(parent);
    page->setObjectName(QString::fromLatin1(name));
    page->setGeometry(0, 0, PAGE_WIDTH, PAGE_HEIGHT);
    return page;
}
} // namespace

TFrameWlProfile::TFrameWlProfile(QWidget *parent) : TFrameBase(parent)
{
    FrameWlProfSSID1 = makeSubPage<TFrameWlProfSSID>(this, "FrameWlProfSSID1");
    FrameWlProfSecurity1 = makeSubPage<TFrameWlProfSecurity>(this, "FrameWlProfSecurity1");
    FrameWlProfWEP1 = makeSubPage<TFrameWlProfWEP>(this, "FrameWlProfWEP1");
    FrameWlProfPSK1 = makeSubPage<TFrameWlProfPSK>(this, "FrameWlProfPSK1");
    FrameWlProfConfirm1 = makeSubPage<TFrameWlProfConfirm>(this, "FrameWlProfConfirm1");
    FrameWlProfWlMode1 = makeSubPage<TFrameWlProfWlMode>(this, "FrameWlProfWlMode1");
}

// Fixed list used by InitPage and ClosePage; it is not the navigation order, which StepSubPage
// encodes.
QList<TFrameBase *> TFrameWlProfile::subPages() const
{
    return {FrameWlProfSSID1, FrameWlProfSecurity1, FrameWlProfWEP1,
            FrameWlProfPSK1,  FrameWlProfConfirm1,  FrameWlProfWlMode1};
}

void TFrameWlProfile::InitPage()
{
    for (TFrameBase *page : subPages()) {
        page->InitPage();
        // Every sub-page starts hidden, so only the one ShowSubPage picks later becomes visible.
        page->hide();
    }
    TFrameBase::InitPage();
}

void TFrameWlProfile::ClosePage()
{
    for (TFrameBase *page : subPages())
        page->ClosePage();
    TFrameBase::ClosePage();
}

void TFrameWlProfile::AfterEnterPage(TFrameBase *prevPage, int direction, LPARAM arg)
{
    // Only a forward entry restarts the chain at the SSID page; on a backward entry the sub-page
    // shown last stays current.
    if (direction == DIR_FORWARD)
        ShowSubPage(FrameWlProfSSID1, DIR_FORWARD);
    TFrameBase::AfterEnterPage(prevPage, direction, arg);
}

void TFrameWlProfile::WndProc(TMessage &msg)
{
    // UDP replies, timeouts and events reach the current sub-page synchronously before the
    // container's own handling; other messages are not passed on.
    if (CurrentSubPage &&
        (msg.Msg == UM_UDP_REPLY || msg.Msg == UM_UDP_TIMEOUT || msg.Msg == UM_UDP_EVENT))
        SendMessage(CurrentSubPage, msg.Msg, msg.WParam, msg.LParam);
    TFrameBase::WndProc(msg);
}

bool TFrameWlProfile::ShowSubPage(TFrameBase *page, int direction)
{
    TFrameBase *old = CurrentSubPage;
    // A sub-page can refuse entry; then nothing is hidden and CurrentSubPage keeps the old page.
    if (!page->EnterPage(old, direction, 0))
        return false;
    // Re-showing the current sub-page skips the hide, which would otherwise leave it invisible.
    if (old && old != page) {
        old->hide();
        old->AfterLeavePage(page, direction, 0);
    }
    page->show();
    page->repaint();
    page->AfterEnterPage(old, direction, 0);
    CurrentSubPage = page;
    return true;
}

bool TFrameWlProfile::StepSubPage(bool forward)
{
    TFrameBase *current = CurrentSubPage;
    if (current == nullptr)
        return true;
    if (forward) {
        if (!current->LeavePage(nullptr, DIR_FORWARD, 0))
            return false;
        TFrameBase *next = nullptr;
        // Example: on the security page with WL_SECURITY_MODE 1, LeavePage succeeds, the WEP page
        // is shown and false tells the host to stay; a mode outside 0..2 returns false with
        // nothing shown.
        if (current == FrameWlProfSSID1) {
            next = FrameWlProfWlMode1;
        } else if (current == FrameWlProfWlMode1) {
            next = FrameWlProfSecurity1;
        } else if (current == FrameWlProfSecurity1) {
            switch (g_Var.NewProfile.WL_SECURITY_MODE) {
            case 0:
                next = FrameWlProfConfirm1;
                break;
            case 1:
                next = FrameWlProfWEP1;
                break;
            case 2:
                next = FrameWlProfPSK1;
                break;
            default:
                return false;
            }
        } else if (current == FrameWlProfWEP1 || current == FrameWlProfPSK1) {
            next = FrameWlProfConfirm1;
        } else if (current == FrameWlProfConfirm1) {
            // Forward from the confirmation sub-page is the only forward case that lets the host
            // leave.
            return true;
        }
        if (next)
            ShowSubPage(next, DIR_FORWARD);
        // Moving inside the container keeps the host on this page.
        return false;
    }
    // Backward goes to the sub-page in ReturnPage, not to a fixed predecessor.
    TFrameBase *remembered = current->ReturnPage;
    if (!current->LeavePage(nullptr, DIR_BACKWARD, 0))
        return false;
    // From the SSID page, or with no remembered page, the host may leave backward.
    if (remembered == nullptr || current == FrameWlProfSSID1)
        return true;
    ShowSubPage(remembered, DIR_BACKWARD);
    return false;
}
