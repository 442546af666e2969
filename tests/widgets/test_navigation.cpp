// The wizard host: the page switch, the Next and Back tables, the exit
// question and the relay of engine messages.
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
#include "pages/framewlprofconfirm.h"
#include "pages/framewlprofile.h"
#include "pages/framewlprofsecurity.h"
#include "pages/framewlprofssid.h"
#include "pages/framewlprofwep.h"
#include "pages/framewlprofwlmode.h"
#include "pages/framewpsmethod.h"
#include "platform_ui/dialogs.h"
#include "protocol/formudp.h"
#include "support/testutil.h"
#include "ui/widgetutility.h"
#include "wizard/formmain.h"

#include "controls/trifacebtn.h"

#include <QAbstractTextDocumentLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextLayout>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

// Records the calls the switch makes, and refuses when told to.
class SpyPage : public TFrameBase {
public:
    // Each hook records the page name, the other page's name ("-" for null) and, for Enter, the
    // direction and argument. Visibility is logged as 1 or 0 from !isHidden, so the log shows
    // whether the switch shows or hides a page before or after each hook. m_log is a reference, so
    // the list must outlive the page.
    SpyPage(QWidget *parent, QStringList &log, const QString &name) : TFrameBase(parent), m_log(log)
    {
        setObjectName(name);
    }
    bool refuseEnter = false;
    bool refuseLeave = false;
    bool EnterPage(TFrameBase *p, int d, LPARAM a) override
    {
        m_log << objectName() + ".Enter(" + (p ? p->objectName() : "-") + "," + QString::number(d) +
                     "," + QString::number(a) + ") visible=" + QString::number(!isHidden());
        // The refusal is tested first, so a refusing page never reaches TFrameBase::EnterPage.
        return !refuseEnter && TFrameBase::EnterPage(p, d, a);
    }
    void AfterEnterPage(TFrameBase *p, int, LPARAM) override
    {
        m_log << objectName() + ".AfterEnter(" + (p ? p->objectName() : "-") +
                     ") visible=" + QString::number(!isHidden());
    }
    bool LeavePage(TFrameBase *n, int d, LPARAM a) override
    {
        m_log << objectName() + ".Leave(" + (n ? n->objectName() : "-") + ")";
        // As with Enter, a refusal skips TFrameBase::LeavePage.
        return !refuseLeave && TFrameBase::LeavePage(n, d, a);
    }
    void AfterLeavePage(TFrameBase *n, int, LPARAM) override
    {
        m_log << objectName() + ".AfterLeave(" + (n ? n->objectName() : "-") +
                     ") visible=" + QString::number(!isHidden());
    }

private:
    QStringList &m_log;
};

} // namespace

// The relay and engine live for the whole test case. The answerer and wizard are rebuilt for each
// test, and the program directory is rebuilt with each wizard.
class TestNavigation : public QObject {
    Q_OBJECT
    std::unique_ptr<CProgramDir> dir;
    std::unique_ptr<CWizardRelay> relay;
    std::unique_ptr<TFormUDP> engine;
    std::unique_ptr<TFormMain> wizard;
    std::unique_ptr<CScopedAnswerer> answers;

    // Valid only between init and cleanup, or after a makeWizard call inside a test.
    TFormMain &w() { return *wizard; }
    // Two rounds of event processing run, so that work posted while the first round runs, such as
    // a page passing itself on, also completes.
    void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    // The globals are reset before the wizard is built, so every wizard starts from the same
    // DeviceMode, IPDecided and WlMethod. The default profile names license.txt, which is written
    // into the new directory first.
    void makeWizard(const QByteArray &profile = "[Product]\nLicense=license.txt\n")
    {
        // The previous wizard is destroyed before its program directory and profile are replaced.
        wizard.reset();
        dir = std::make_unique<CProgramDir>();
        dir->write(QStringLiteral("license.txt"), "Terms.");
        dir->loadProfile(profile);
        g_Var.IPDecided = 0;
        g_Var.WlMethod = 0;
        g_Var.DeviceMode = DEVICE_AP;
        wizard = std::make_unique<TFormMain>();
        settle(); // the creation's posted Next
    }

private slots:
    // The relay becomes the main form before the engine is built on it. The engine's
    // interface-error hook is replaced by a lambda that does nothing, so no error is shown.
    void initTestCase()
    {
        // No adapter matches: the pages' exchanges find no socket and send nothing.
        qputenv("APSETUP_INTERFACES", "no-such-adapter");
        relay = std::make_unique<CWizardRelay>();
        SetMainForm(relay.get());
        engine = std::make_unique<TFormUDP>(relay.get());
        engine->ShowInterfaceError = [](const QString &) {};
    }
    // The answerer is in place before the wizard is built, so any message box raised during
    // construction is already answered and recorded.
    void init()
    {
        answers = std::make_unique<CScopedAnswerer>();
        makeWizard();
    }
    // Teardown runs in the reverse order of init: the wizard first, then the answerer, then the
    // check for leftover windows.
    void cleanup()
    {
        wizard.reset();
        answers.reset();

        QVERIFY2(LeftoverWindows().isEmpty(), qPrintable(LeftoverWindows()));
    }

    // Of all the wizard's TFrameBase children, exactly one, the licence, may be visible after
    // start-up. The window and page sizes are fixed.
    void firstPageIsTheLicenceAndEveryPageStartsHidden()
    {
        QCOMPARE(w().CurrentPage, static_cast<TFrameBase *>(w().FrameLicense1));
        QVERIFY(!w().FrameLicense1->isHidden());
        int shown = 0;
        for (QObject *o : w().children())
            if (auto *p = qobject_cast<TFrameBase *>(o))
                shown += p->isHidden() ? 0 : 1;
        QCOMPARE(shown, 1);
        QCOMPARE(w().size(), QSize(600, 450));
        QCOMPARE(w().FrameDevList1->geometry(), QRect(0, 105, 600, 324));
    }

    // The first switch has no current page, so only Enter and AfterEnter run: Enter sees the page
    // hidden and AfterEnter sees it shown. A later switch runs Leave(old), Enter(new, still
    // hidden), AfterLeave(old, already hidden), then AfterEnter(new, shown). A forward switch
    // records the old page as the new page's ReturnPage.
    void switchCallsInOrderAndRefusalsStop()
    {
        QStringList log;
        auto *a = new SpyPage(&w(), log, "A");
        auto *b = new SpyPage(&w(), log, "B");
        a->hide();
        b->hide();
        // With no current page, the first ShowPage has nothing to leave.
        w().CurrentPage = nullptr;
        QVERIFY(w().ShowPage(a, DIR_FORWARD, 7));
        QCOMPARE(log, QStringList({"A.Enter(-,0,7) visible=0", "A.AfterEnter(-) visible=1"}));
        log.clear();
        QVERIFY(w().ShowPage(b, DIR_FORWARD, 0));
        QCOMPARE(log, QStringList({"A.Leave(B)", "B.Enter(A,0,0) visible=0",
                                   "A.AfterLeave(B) visible=0", "B.AfterEnter(A) visible=1"}));
        QCOMPARE(b->ReturnPage, static_cast<TFrameBase *>(a));
        log.clear();
        QVERIFY(w().ShowPage(b, DIR_FORWARD, 0)); // same page: nothing happens
        QVERIFY(log.isEmpty());

        b->refuseLeave = true;
        // A refused Leave returns false before the target's Enter is called. The old page stays
        // current and visible.
        QVERIFY(!w().ShowPage(a, DIR_BACKWARD, 0));
        QCOMPARE(log, QStringList({"B.Leave(A)"})); // the target is not asked
        QCOMPARE(w().CurrentPage, static_cast<TFrameBase *>(b));
        b->refuseLeave = false;
        a->refuseEnter = true;
        log.clear();
        QVERIFY(!w().ShowPage(a, DIR_BACKWARD, 0));
        QCOMPARE(w().CurrentPage, static_cast<TFrameBase *>(b));
        QVERIFY(!b->isHidden());
        // leaving backward cleared B's ReturnPage even though the move failed
        QCOMPARE(b->ReturnPage, static_cast<TFrameBase *>(nullptr));
        a->refuseEnter = false;
        // A was first entered with no predecessor, so its ReturnPage is null, and a backward entry
        // does not set it.
        QVERIFY(w().ShowPage(a, DIR_BACKWARD, 0));
        // entered backward: A keeps the ReturnPage of its earlier forward entry
        QCOMPARE(a->ReturnPage, static_cast<TFrameBase *>(nullptr));
        // The current page is put back on a real wizard page rather than left on a spy page.
        w().CurrentPage = w().FrameLicense1;
    }

    // mode is the DeviceMode, which the row names call ap (1) or bridge (2). staticIP picks which
    // address radio on the setup page is checked. "settles" marks rows where Next must also set
    // IPDecided to 1 and copy the current IP and SSID into the new ones. Rows whose target is
    // their source expect Next to stay put.
    void nextTable_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("ipDecided");
        QTest::addColumn<bool>("staticIP");
        QTest::addColumn<int>("wlMethod");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("settles");
        // settles defaults to false, so only the rows that settle need to pass it.
        auto row = [](const char *name, const char *from, int mode, int ip, bool st, int wl,
                      const char *to, bool settles = false) {
            QTest::newRow(name) << QString(from) << mode << ip << st << wl << QString(to)
                                << settles;
        };
        row("tutorial", "FrameTutorial1", 1, 0, false, 0, "FrameTutorial21");
        row("tutorial2", "FrameTutorial21", 1, 0, false, 0, "FrameDevList1");
        row("devlist", "FrameDevList1", 1, 0, false, 0, "FramePassword1");
        row("password", "FramePassword1", 1, 0, false, 0, "FrameSetupMethod1");
        row("modesel ap", "FrameWlModeSel1", 1, 0, false, 0, "FrameSetupMethod1");
        row("modesel bridge", "FrameWlModeSel1", 2, 0, false, 0, "FrameSiteSurvey1");
        row("setup static", "FrameSetupMethod1", 1, 0, true, 0, "FrameDevIPCfg1");
        row("setup dhcp ap", "FrameSetupMethod1", 1, 0, false, 0, "FrameSetWlMethod1", true);
        row("setup dhcp bridge", "FrameSetupMethod1", 2, 0, false, 0, "FrameWlProfile1", true);
        row("setup settled ap", "FrameSetupMethod1", 1, 1, true, 0, "FrameSetWlMethod1");
        row("setup settled bridge", "FrameSetupMethod1", 2, 1, true, 0, "FrameWlProfile1");
        row("setup advanced", "FrameSetupMethod1", 1, 2, false, 0, "FrameSetupMethod1");
        row("ipcfg ap", "FrameDevIPCfg1", 1, 0, true, 0, "FrameSetWlMethod1", true);
        row("ipcfg bridge", "FrameDevIPCfg1", 2, 0, true, 0, "FrameWlProfile1", true);
        row("wlmethod wps", "FrameSetWlMethod1", 1, 1, false, 0, "FrameWPSMethod1");
        row("wlmethod manual ap", "FrameSetWlMethod1", 1, 1, false, 1, "FrameWlProfile1");
        row("wlmethod manual bridge", "FrameSetWlMethod1", 2, 1, false, 1, "FrameSiteSurvey1");
        row("wlmethod other", "FrameSetWlMethod1", 1, 1, false, 2, "FrameSetWlMethod1");
        row("survey profile", "FrameSiteSurvey1", 2, 1, false, 1, "FrameWlProfile1");
        row("survey wps", "FrameSiteSurvey1", 2, 1, false, 0, "FrameWPSMethod1");
        row("survey manual", "FrameSiteSurvey1", 2, 1, false, 2, "FrameSetupMethod1");
        row("survey other", "FrameSiteSurvey1", 2, 1, false, 5, "FrameSiteSurvey1");
        row("wps", "FrameWPSMethod1", 1, 1, false, 0, "FrameSuccess1");
        row("success", "FrameSuccess1", 1, 1, false, 0, "FrameSetupMethod1");
    }
    // The source is brought up first, and only then are the globals and radio set, so the values
    // Next reads are the row's.
    void nextTable()
    {
        QFETCH(QString, from);
        QFETCH(int, mode);
        QFETCH(int, ipDecided);
        QFETCH(bool, staticIP);
        QFETCH(int, wlMethod);
        QFETCH(QString, to);
        QFETCH(bool, settles);
        auto *source = w().findChild<TFrameBase *>(from);
        QVERIFY(source);
        // Entering backward makes the source current and visible without recording a ReturnPage on
        // it.
        w().ShowPage(source, DIR_BACKWARD, 0);
        settle();
        w().CurrentPage = source; // pages that pass themselves on must not move us
        g_Var.DeviceMode = mode;
        g_Var.IPDecided = ipDecided;
        g_Var.WlMethod = wlMethod;
        (staticIP ? w().FrameSetupMethod1->RBtnSetIP : w().FrameSetupMethod1->RBtnSetIPDHCP)
            ->setChecked(true);
        // The current and new values are set to distinct sentinels, so a copy from current to new
        // is visible after Next.
        g_Var.CurIP.LAN_IP = 0x0A000002;
        g_Var.NewIP.LAN_IP = 0;
        std::strcpy(g_Var.CurProfile.WL_SSID, "current");
        std::strcpy(g_Var.NewProfile.WL_SSID, "new");

        w().GoNext(0);
        QCOMPARE(w().CurrentPage->objectName(), to);
        // ReturnPage is compared only when Next actually moved.
        if (to != from)
            QCOMPARE(w().CurrentPage->ReturnPage, source);
        // For "setup dhcp ap", IPDecided goes from 0 to 1, NewIP.LAN_IP becomes 0x0A000002, and
        // NewProfile.WL_SSID becomes "current". Rows that do not settle must leave all three as
        // set.
        QCOMPARE(g_Var.IPDecided, settles ? 1 : ipDecided);
        QCOMPARE(g_Var.NewIP.LAN_IP, settles ? 0x0A000002u : 0u);
        QCOMPARE(QString(g_Var.NewProfile.WL_SSID), QString(settles ? "current" : "new"));
    }

    // direction is how Back is expected to enter the target. Only "wps ap" expects a forward
    // entry, which makes the source the target's ReturnPage.
    void backTable_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("staticIP");
        QTest::addColumn<int>("wlMethod");
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("direction");
        auto row = [](const char *name, const char *from, int mode, bool st, int wl, const char *to,
                      int dir = DIR_BACKWARD) {
            QTest::newRow(name) << QString(from) << mode << st << wl << QString(to) << dir;
        };
        row("tutorial2", "FrameTutorial21", 1, false, 0, "FrameTutorial1");
        row("devlist", "FrameDevList1", 1, false, 0, "FrameTutorial21");
        row("password", "FramePassword1", 1, false, 0, "FrameDevList1");
        row("modesel", "FrameWlModeSel1", 1, false, 0, "FrameDevList1");
        row("setup ap", "FrameSetupMethod1", 1, false, 0, "FrameWlModeSel1");
        row("setup bridge", "FrameSetupMethod1", 2, false, 0, "FrameSiteSurvey1");
        row("ipcfg", "FrameDevIPCfg1", 1, true, 0, "FrameSetupMethod1");
        row("wlmethod static", "FrameSetWlMethod1", 1, true, 0, "FrameDevIPCfg1");
        row("wlmethod dhcp", "FrameSetWlMethod1", 1, false, 0, "FrameSetupMethod1");
        row("survey", "FrameSiteSurvey1", 2, false, 0, "FrameWlModeSel1");
        row("profile ap", "FrameWlProfile1", 1, false, 1, "FrameSetWlMethod1");
        row("profile survey", "FrameWlProfile1", 2, false, 1, "FrameSiteSurvey1");
        row("profile manual static", "FrameWlProfile1", 2, true, 2, "FrameDevIPCfg1");
        row("profile manual dhcp", "FrameWlProfile1", 2, false, 2, "FrameSetupMethod1");
        row("profile other", "FrameWlProfile1", 2, false, 0, "FrameWlProfile1");
        row("wps ap", "FrameWPSMethod1", 1, false, 0, "FrameSetWlMethod1", DIR_FORWARD);
        row("wps bridge", "FrameWPSMethod1", 2, false, 0, "FrameSiteSurvey1");
        row("success", "FrameSuccess1", 1, false, 0, "FrameWlModeSel1");
    }
    // The target's ReturnPage is cleared first. A backward entry must then leave it null, and a
    // forward entry must set it to the source.
    void backTable()
    {
        QFETCH(QString, from);
        QFETCH(int, mode);
        QFETCH(bool, staticIP);
        QFETCH(int, wlMethod);
        QFETCH(QString, to);
        QFETCH(int, direction);
        auto *source = w().findChild<TFrameBase *>(from);
        w().ShowPage(source, DIR_BACKWARD, 0);
        settle();
        w().CurrentPage = source;
        // Putting the container on its first sub-page makes Back leave the container instead of
        // stepping back a sub-page.
        if (source == w().FrameWlProfile1) // the container sits on its first sub-page
            w().FrameWlProfile1->ShowSubPage(w().FrameWlProfile1->FrameWlProfSSID1, DIR_FORWARD);
        g_Var.DeviceMode = mode;
        g_Var.WlMethod = wlMethod;
        (staticIP ? w().FrameSetupMethod1->RBtnSetIP : w().FrameSetupMethod1->RBtnSetIPDHCP)
            ->setChecked(true);
        auto *target = w().findChild<TFrameBase *>(to);
        target->ReturnPage = nullptr;
        w().GoBack(0);
        QCOMPARE(w().CurrentPage->objectName(), to);
        if (to != from)
            QCOMPARE(target->ReturnPage,
                     direction == DIR_FORWARD ? source : static_cast<TFrameBase *>(nullptr));
    }

    // setResult(0) comes first, so MR_BACK can only come from this GoBack. The page does not
    // change, and closing is left to the dialog result.
    void backOnLicenceOrFirstTutorialClosesTheWizard()
    {
        for (TFrameBase *page : {static_cast<TFrameBase *>(w().FrameLicense1),
                                 static_cast<TFrameBase *>(w().FrameTutorial1)}) {
            w().CurrentPage = page;
            w().setResult(0);
            w().GoBack(0);
            QCOMPARE(w().result(), int(MR_BACK));
            QCOMPARE(w().CurrentPage, page);
        }
    }

    // In AP mode with WlMethod 1, Next from the wireless-method page enters the profile container
    // at its SSID sub-page. From security, mode 1 leads to the WEP sub-page and mode 0 goes
    // straight to confirmation. Back returns along whichever path was taken.
    void profileContainerWalksItsSubPages()
    {
        TFrameWlProfile *c = w().FrameWlProfile1;
        w().CurrentPage = w().FrameSetWlMethod1;
        g_Var.DeviceMode = DEVICE_AP;
        g_Var.WlMethod = 1;
        w().GoNext(0);
        QCOMPARE(w().CurrentPage, static_cast<TFrameBase *>(c));
        QCOMPARE(c->CurrentSubPage, static_cast<TFrameBase *>(c->FrameWlProfSSID1));
        w().GoNext(0);
        QCOMPARE(c->CurrentSubPage, static_cast<TFrameBase *>(c->FrameWlProfWlMode1));
        w().GoNext(0);
        QCOMPARE(c->CurrentSubPage, static_cast<TFrameBase *>(c->FrameWlProfSecurity1));
        g_Var.NewProfile.WL_SECURITY_MODE = 7; // unknown security: no move
        w().GoNext(0);
        QCOMPARE(c->CurrentSubPage, static_cast<TFrameBase *>(c->FrameWlProfSecurity1));
        g_Var.NewProfile.WL_SECURITY_MODE = 1;
        w().GoNext(0);
        QCOMPARE(c->CurrentSubPage, static_cast<TFrameBase *>(c->FrameWlProfWEP1));
        w().GoNext(0);
        QCOMPARE(c->CurrentSubPage, static_cast<TFrameBase *>(c->FrameWlProfConfirm1));
        QCOMPARE(w().CurrentPage, static_cast<TFrameBase *>(c));
        // Back retraces exactly the sub-pages passed
        w().GoBack(0);
        QCOMPARE(c->CurrentSubPage, static_cast<TFrameBase *>(c->FrameWlProfWEP1));
        w().GoBack(0);
        QCOMPARE(c->CurrentSubPage, static_cast<TFrameBase *>(c->FrameWlProfSecurity1));
        g_Var.NewProfile.WL_SECURITY_MODE = 0;
        w().GoNext(0);
        QCOMPARE(c->CurrentSubPage, static_cast<TFrameBase *>(c->FrameWlProfConfirm1));
        w().GoBack(0);
        QCOMPARE(c->CurrentSubPage, static_cast<TFrameBase *>(c->FrameWlProfSecurity1));
        w().GoNext(0);
        // The first Next goes from security to confirmation because mode is 0. The second leaves
        // the container, because the globals still select AP mode with WlMethod 1.
        w().GoNext(0); // the confirmation lets the host leave
        QCOMPARE(w().CurrentPage, static_cast<TFrameBase *>(w().FrameSuccess1));
        // entering the container forward again starts over at the SSID
        w().ShowPage(w().FrameSetWlMethod1, DIR_FORWARD, 0);
        w().GoNext(0);
        QCOMPARE(c->CurrentSubPage, static_cast<TFrameBase *>(c->FrameWlProfSSID1));
        QVERIFY(c->FrameWlProfConfirm1->isHidden());
        // back from the first sub-page leaves the container
        w().GoBack(0);
        QCOMPARE(w().CurrentPage, static_cast<TFrameBase *>(w().FrameSetWlMethod1));
    }

    // Next is disabled and GoNext stays on the licence until the accept box is clicked. The click
    // lands near the box's left edge at mid-height.
    void licenceRefusesForwardUntilAccepted()
    {
        QVERIFY(!w().FrameLicense1->BtnNext->isEnabled());
        w().GoNext(0);
        QCOMPARE(w().CurrentPage, static_cast<TFrameBase *>(w().FrameLicense1));
        QVERIFY(!g_Var.LicenseAccepted);
        QTest::mouseClick(w().FrameLicense1->ChkAccept, Qt::LeftButton, {},
                          QPoint(8, w().FrameLicense1->ChkAccept->height() / 2));
        QVERIFY(w().FrameLicense1->BtnNext->isEnabled());
        w().GoNext(0);
        QCOMPARE(w().CurrentPage, static_cast<TFrameBase *>(w().FrameTutorial1));
        QVERIFY(g_Var.LicenseAccepted);
        // after one acceptance the licence page passes itself on
        w().GoBack(0);
        // With no current page and the tutorial hidden, the expected end state can only come from
        // the GoNext below and the events it posts.
        w().CurrentPage = nullptr;
        w().FrameTutorial1->hide();
        w().GoNext(0);
        settle();
        QCOMPARE(w().CurrentPage, static_cast<TFrameBase *>(w().FrameTutorial1));
    }

    // SkipLicense marks the licence accepted and passes on to the tutorial. With no licence named,
    // or a licence file that is missing, the tutorial also comes first, but acceptance stays
    // false. SkipTutorial as well starts at the device list.
    void skipSettingsPassPagesOn_data()
    {
        QTest::addColumn<QByteArray>("profile");
        QTest::addColumn<QString>("first");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("skip licence")
            << QByteArray("[Product]\nLicense=license.txt\n[Setting]\nSkipLicense=1\n")
            << "FrameTutorial1" << true;
        QTest::newRow("no licence named") << QByteArray("") << "FrameTutorial1" << false;
        QTest::newRow("licence missing")
            << QByteArray("[Product]\nLicense=gone.txt\n") << "FrameTutorial1" << false;
        QTest::newRow("skip both")
            << QByteArray("[Setting]\nSkipLicense=1\nSkipTutorial=1\n") << "FrameDevList1" << true;
    }
    void skipSettingsPassPagesOn()
    {
        QFETCH(QByteArray, profile);
        QFETCH(QString, first);
        QFETCH(bool, accepted);
        makeWizard(profile);
        // Five settle rounds run, because each page that passes itself on may post another move.
        for (int i = 0; i < 5; ++i)
            settle();
        QCOMPARE(w().CurrentPage->objectName(), first);
        QCOMPARE(g_Var.LicenseAccepted, accepted);
        // Only the skip-both row starts on the device list. Its Back passes backward through the
        // skipped tutorials and the licence until the wizard's result is MR_BACK.
        if (first == "FrameDevList1") {
            // backward through the tutorials and the licence closes the wizard
            w().setResult(0);
            w().GoBack(0);
            for (int i = 0; i < 5; ++i)
                settle();
            QCOMPARE(w().result(), int(MR_BACK));
        }
    }

    void licenceLoadsRtfAsRichTextAndOtherFilesAsPlainText()
    {
        TFrameLicense *page = w().FrameLicense1;
        const QString rtf = dir->write(
            "l.rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red0\\green0\\blue0;}"
                     "\\f0\\fs24 Plain {\\b Bold} caf\\'e9 \\u8364? end\\par Second}");
        page->LoadLicense(rtf);
        QCOMPARE(page->REdtLicense->toPlainText(),
                 QString::fromUtf8("Plain Bold café € end\nSecond"));
        QTextCursor cur(page->REdtLicense->document());
        cur.setPosition(8);
        QVERIFY(cur.charFormat().fontWeight() == QFont::Bold);
        // A file not named .rtf is shown literally, braces and backslashes included.
        const QString txt = dir->write("l.txt", "{not rtf} \\b plain");
        page->LoadLicense(txt);
        QCOMPARE(page->REdtLicense->toPlainText(), QString("{not rtf} \\b plain"));
    }

    void licenceLinesKeepClearOfEachOther()
    {
        // The sample licence as shipped: no line's descenders may touch the
        // next line's capitals, so every line of text is its own band of ink.
        // In the program's own font.
        const QFont before = QApplication::font();
        UseWizardFont();
        // The wizard is rebuilt after the font is set, so its pages use the program's font.
        makeWizard();
        TFrameLicense *page = w().FrameLicense1;
        QFile sample(SOURCE_DIR "/resources/sample/license.rtf");
        QVERIFY(sample.open(QIODevice::ReadOnly));
        page->LoadLicense(dir->write("sample.rtf", sample.readAll()));
        w().show();
        settle();
        QWidget *view = page->REdtLicense->viewport();
        const QImage img = view->grab().toImage();
        // A row counts as blank when every pixel in it has a lightness of at least 160.
        const auto blankRow = [&](int y) {
            for (int x = 0; x < img.width(); ++x)
                if (QColor(img.pixel(x, y)).lightness() < 160)
                    return false;
            return true;
        };
        // Between a line's baseline and the top of the next line's capitals
        // at least one row of pixels stays blank.
        QTextDocument *doc = page->REdtLicense->document();
        // Block rectangles are in document coordinates, so subtracting the scroll value maps them
        // to viewport rows.
        const int scroll = page->REdtLicense->verticalScrollBar()->value();
        int pairs = 0;
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
            const qreal top = doc->documentLayout()->blockBoundingRect(b).top() - scroll;
            const qreal cap = QFontMetricsF(b.charFormat().font()).capHeight();
            // Only wrapped lines inside a block are paired; the lines of different blocks are not
            // compared.
            for (int i = 0; i + 1 < b.layout()->lineCount(); ++i) {
                const QTextLine line = b.layout()->lineAt(i);
                const QTextLine next = b.layout()->lineAt(i + 1);
                const int from = qCeil(top + line.y() + line.ascent());
                // Example: a baseline at 20.3 gives from = 21. A next baseline of 38.6 with a cap
                // height of 9.2 gives to = 29. Rows 22 to 28 are then searched for a blank one.
                const int to = qFloor(top + next.y() + next.ascent() - cap);
                // A pair running past the grabbed viewport cannot be checked, so the rest of that
                // block is skipped.
                if (to >= img.height())
                    break;
                bool gap = false;
                for (int y = from + 1; y < to && !gap; ++y)
                    gap = blankRow(y);
                QVERIFY2(gap, qPrintable(QString("lines at %1 and %2 touch").arg(from).arg(to)));
                ++pairs;
            }
        }
        QApplication::setFont(before);
        // At least four pairs must have been checked, so a licence that barely wraps cannot pass
        // by default.
        QVERIFY(pairs >= 4);
    }

    // A caption key with the suffix _BRIDGE wins in bridge mode, while AP mode falls back to the
    // plain key. On the setup page, the _DHCP key applies with DHCP chosen at entry. Clicking the
    // static radio restores the designed caption.
    void captionsThatFollowTheModeOrChoice()
    {
        makeWizard("[TFrameSuccess]\nLbSuccess2=Done.\nLbSuccess2_BRIDGE=Joined.\n"
                   "[TFrameSetupMethod]\nLbClickNext_DHCP=Click Configure.\n"
                   "[TFramePassword]\nLbDefPswd=(blank)\n");
        TFrameSuccess *success = w().FrameSuccess1;
        g_Var.DeviceMode = DEVICE_AP; // no key of its own: the page's caption
        success->EnterPage(nullptr, DIR_FORWARD, 0);
        QCOMPARE(success->LbSuccess2->text(), QString("Done."));
        g_Var.DeviceMode = DEVICE_WBRIDGE;
        success->EnterPage(nullptr, DIR_FORWARD, 0);
        QCOMPARE(success->LbSuccess2->text(), QString("Joined."));
        TFrameSetupMethod *method = w().FrameSetupMethod1;
        method->EnterPage(nullptr, DIR_FORWARD, 0);
        QCOMPARE(method->LbClickNext->text(), QString("Click Configure."));
        method->RBtnSetIP->click();
        QCOMPARE(method->LbClickNext->text(), QString("Click Next to continue"));
        w().FramePassword1->EnterPage(nullptr, DIR_FORWARD, 0);
        QCOMPARE(w().FramePassword1->LbDefPswd->text(), QString("(blank)"));
    }

    // A No answer leaves the result at 0. Yes sets MR_EXIT. The single question is checked for its
    // text and its Yes/No flags.
    void exitAsksAndOnlyNoKeepsTheWizard()
    {
        answers->recorder.boxAnswers = {IDNO};
        w().setResult(0);
        SendMessage(&w(), UM_NAVIGATE, NAV_EXIT, 0);
        QCOMPARE(w().result(), 0);
        QCOMPARE(answers->recorder.boxes.size(), 1);
        QCOMPARE(answers->recorder.boxes[0].text, QString("Do you want to exit the Setup Wizard?"));
        QCOMPARE(answers->recorder.boxes[0].flags, unsigned(MB_YESNO));
        answers->recorder.boxAnswers = {IDYES};
        SendMessage(&w(), UM_NAVIGATE, NAV_EXIT, 0);
        QCOMPARE(w().result(), int(MR_EXIT));
    }

    void engineMessagesReachThePageShown()
    {
        // Catcher records every message its WndProc receives, so the test can count what the
        // wizard relays.
        struct Catcher : TFrameBase {
            QList<TMessage> got;
            void WndProc(TMessage &m) override { got << m; }
        };
        // The page is parented to the wizard, so it is destroyed with it.
        auto *page = new Catcher;
        page->setParent(&w());
        w().CurrentPage = page;
        SendMessage(&w(), UM_UDP_REPLY, 6, 1);
        SendMessage(&w(), UM_UDP_TIMEOUT, 2, 0);
        SendMessage(&w(), UM_UDP_EVENT, 150, 34);
        // This fourth message is none of the three UDP kinds, and only those three may reach the
        // page.
        SendMessage(&w(), 0x9000, 1, 1);
        QCOMPARE(page->got.size(), 3);
        QCOMPARE(page->got[2].Msg, UM_UDP_EVENT);
        QCOMPARE(page->got[2].LParam, LPARAM(34));
        // The current page is moved back to a designed page instead of staying on the catcher.
        w().CurrentPage = w().FrameLicense1;
    }

    // Captions from a section named after the page class change that page only, so the tutorial
    // keeps "Next". The [TFrameLicense] section appears twice, and its second copy is not read, so
    // BtnBack keeps "Back". Layout sections are named FormMain_<page object name>_CtrlPos and
    // FormMain_<page object name>_Visible, and the group box title is still padded.
    void profileReplacesACaptionOnOnePageOnly()
    {
        makeWizard(
            "[Product]\nLicense=license.txt\n[TFrameLicense]\nBtnNext=Agree\n"
            "[TFrameLicense]\nBtnBack=ignored\n[FormMain_FrameDevList1_CtrlPos]\nBtnExit=30,280\n"
            "[FormMain_FrameSuccess1_Visible]\nBtnExit=0\n");
        QCOMPARE(w().FrameLicense1->BtnNext->text(), QString("Agree"));
        QCOMPARE(w().FrameLicense1->BtnBack->text(), QString("Back"));
        QCOMPARE(w().FrameTutorial1->BtnNext->text(), QString("Next"));
        QCOMPARE(w().FrameLicense1->GBoxLicense->title(), QString(" License Agreement "));
        QCOMPARE(w().FrameDevList1->BtnExit->pos(), QPoint(30, 280));
        QVERIFY(w().FrameSuccess1->BtnExit->isHidden());
    }
};

// QTEST_MAIN supplies main, and the moc include is needed for the Q_OBJECT class declared in this
// file.
QTEST_MAIN(TestNavigation)
#include "test_navigation.moc"
