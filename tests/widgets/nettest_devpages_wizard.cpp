// The whole wizard from the device list to the mode change, driven with
// clicks and keys against the simulated device: find it, log in, give it a
// static address, then DHCP, then switch it to AP client.
#include "apsimprocess.h"
#include "devpagehost.h"
#include "netnstopology.h"
#include "waituntil.h"

#include "controls/centeredit.h"
#include "controls/panel.h"
#include "controls/sortlistview.h"
#include "controls/trifacebtn.h"
#include "core/globalvar.h"
#include "pages/framedevipcfg.h"
#include "pages/framedevlist.h"
#include "pages/frameipeditrect.h"
#include "pages/framepassword.h"
#include "pages/framesetupmethod.h"
#include "pages/framesetwlmethod.h"
#include "pages/framesitesurvey.h"
#include "pages/framewlmodesel.h"
#include "platform/system.h"
#include "platform_ui/dialogs.h"
#include "protocol/formudp.h"
#include "support/testutil.h"
#include "wizard/formmain.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

class TestDevPagesWizard : public QObject {
    Q_OBJECT

private slots:
    // Fails the test when any window is still open after it, and prints the list of those windows.
    void cleanup() { QVERIFY2(LeftoverWindows().isEmpty(), qPrintable(LeftoverWindows())); }

    void initTestCase()
    {
        // An empty reason means the loopback setup can run this test; any other text skips the
        // whole case.
        const QString why = CNetnsTopology::Current().SkipReason(QStringLiteral("lo"));
        if (!why.isEmpty())
            QSKIP(qPrintable(why));
        SetTestTimeScale(0.1);
    }

    void staticAddressThenDhcpThenModeChange()
    {
        CApsimProcess sim(QStringLiteral("lo"));
        sim.AddDevice("name=Alpha,mac=02:00:00:00:00:0A,ip=127.0.0.2,mask=255.0.0.0,"
                      "password=alpha,port=5450");
        sim.AddArguments({"--assign-addresses"});
        QVERIFY2(sim.Start(), qPrintable(sim.ErrorString()));
        CProgramDir dir;
        dir.loadProfile("[Setting]\nSkipLicense=1\nSkipTutorial=1\n");
        CScopedAnswerer answers;
        CWizardRelay relay;
        // The relay is made the main form before the engine and the wizard are built, and it is
        // cleared again at the end of the test.
        SetMainForm(&relay);
        TFormUDP engine(&relay);
        // If the engine reports an interface error, the test fails at once instead of waiting for
        // a page that never comes.
        engine.ShowInterfaceError = [](const QString &) { QFAIL("no adapter"); };
        TFormMain w;
        w.show();
        // on(page) waits up to 5000 ms for the wizard's CurrentPage to become that page and
        // returns false on time-out, so each QVERIFY(on(...)) fails at the first wrong step.
        auto on = [&](TFrameBase *page) {
            return WaitUntil([&] { return w.CurrentPage == page; }, 5000);
        };

        // the list: found by the search that the first entry starts
        QVERIFY(on(w.FrameDevList1));
        TFrameDevList *list = w.FrameDevList1;
        // The row is selected only once the search has found exactly one device and its panel is
        // hidden, because that is when the search is over.
        QVERIFY(WaitUntil([&] { return list->LvDevList->topLevelItemCount() == 1; }, 5000));
        QVERIFY(WaitUntil([&] { return list->PlSearch->isHidden(); }, 5000));
        list->LvDevList->setCurrentItem(list->LvDevList->topLevelItem(0));
        ClickButton(list->BtnCfg);

        QVERIFY(on(w.FramePassword1));
        // The keys typed next go to the focused widget, so the test checks that the window is
        // active and the password field has focus first.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QVERIFY(w.FramePassword1->EdtPassword->hasFocus());
        TypeKeys("alpha");
        QTest::keyClick(w.FramePassword1->EdtPassword, Qt::Key_Return);

        QVERIFY(on(w.FrameSetupMethod1));
        TFrameSetupMethod *setup = w.FrameSetupMethod1;
        // Before any change, the label shows the address the device was started with.
        QCOMPARE(setup->LblIP->text(), QString("127.0.0.2"));
        ClickButton(setup->RBtnSetIP);
        ClickButton(setup->BtnNext);

        QVERIFY(on(w.FrameDevIPCfg1));
        TFrameDevIPCfg *ipPage = w.FrameDevIPCfg1;
        w.activateWindow(); // the progress window had it
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // Typing starts in Box(1) with its text selected, so the typed address replaces the old
        // one; the gateway box is then focused the same way.
        ipPage->IPEditIP->Box(1)->setFocus();
        ipPage->IPEditIP->Box(1)->selectAll();
        TypeKeys("10.20.30.40");
        ipPage->IPEditGateway->Box(1)->setFocus();
        TypeKeys("10.0.0.1");
        ClickButton(ipPage->BtnNext);
        QVERIFY(on(w.FrameSetWlMethod1));
        // Setting the address showed no message box, and the device now holds the new address and
        // gateway while the mask stays 255.0.0.0.
        QVERIFY(answers.recorder.boxes.isEmpty());
        QJsonObject ip = sim.DeviceState("Alpha")["ip"].toObject();
        QCOMPARE(ip["address"].toString(), QString("10.20.30.40"));
        QCOMPARE(ip["netmask"].toString(), QString("255.0.0.0"));
        QCOMPARE(ip["gateway"].toString(), QString("10.0.0.1"));
        // The wizard marks the address as decided once the static setting is done.
        QCOMPARE(g_Var.IPDecided, 1);

        // back to the setup method page for DHCP
        ClickButton(w.FrameSetWlMethod1->BtnBack);
        QVERIFY(on(w.FrameDevIPCfg1));
        ClickButton(ipPage->BtnBack);
        QVERIFY(on(w.FrameSetupMethod1));
        // After going Back, the label shows the address read back from the device, not the one it
        // started with.
        QCOMPARE(setup->LblIP->text(), QString("10.20.30.40")); // as read back
        ClickButton(setup->RBtnSetIPDHCP);
        ClickButton(setup->BtnNext);
        QVERIFY(on(w.FrameSetWlMethod1));
        // Choosing DHCP shows up in the device's ip mode as "dhcp" by the time the next page
        // opens.
        QCOMPARE(sim.DeviceState("Alpha")["ip"].toObject()["mode"].toString(), QString("dhcp"));

        // and on to the mode page, by Back from the setup method page
        ClickButton(w.FrameSetWlMethod1->BtnBack);
        QVERIFY(on(w.FrameSetupMethod1));
        ClickButton(setup->BtnBack);
        QVERIFY(on(w.FrameWlModeSel1));
        // The mode page starts with AP mode checked; choosing the wireless bridge leads to the
        // site survey and sets the device mode to DEVICE_WBRIDGE.
        QVERIFY(w.FrameWlModeSel1->RBtnAPMode->isChecked());
        ClickButton(w.FrameWlModeSel1->RBtnWirelessBridge);
        ClickButton(w.FrameWlModeSel1->BtnNext);
        QVERIFY(on(w.FrameSiteSurvey1));
        QCOMPARE(sim.DeviceState("Alpha")["device_mode"].toInt(), DEVICE_WBRIDGE);
        // No message box appeared during the whole run.
        QCOMPARE(answers.recorder.boxes.size(), 0);
        // The main form is cleared while the relay it points to still exists.
        SetMainForm(nullptr);
    }
};

QTEST_MAIN(TestDevPagesWizard)
#include "nettest_devpages_wizard.moc"
