// The device pages against the simulated device over loopback: what each
// page makes the device do, and what the user sees when the device says no
// or stays silent.
#include "apsimprocess.h"
#include "devpagehost.h"
#include "messagerecorder.h"
#include "netnstopology.h"
#include "support/testutil.h"
#include "waituntil.h"

#include "controls/centeredit.h"
#include "controls/panel.h"
#include "controls/sortlistview.h"
#include "controls/trifacebtn.h"
#include "core/globalvar.h"
#include "core/utility.h"
#include "pages/framedevipcfg.h"
#include "pages/framedevlist.h"
#include "pages/frameipeditrect.h"
#include "pages/framepassword.h"
#include "pages/framesetupmethod.h"
#include "pages/framewlmodesel.h"
#include "platform/system.h"
#include "platform_ui/dialogs.h"
#include "protocol/formudp.h"

#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

namespace {

// Alpha has a password and Beta has none; each device listens on its own port.
const QString kAlpha = QStringLiteral(
    "name=Alpha,mac=02:00:00:00:00:0A,ip=127.0.0.2,mask=255.0.0.0,password=alpha,port=5450");
const QString kBeta =
    QStringLiteral("name=beta,mac=02:00:00:00:00:0B,ip=127.0.0.3,mask=255.0.0.0,port=5451");
const QString kConnect = QStringLiteral("Unable to connect to the device.");
// Kept letter for letter as the message box text the pages show.
const QString kLogin = QStringLiteral("Unable to login the deivce.");

// The request names in the order the device logged them.
QStringList Names(const QList<QJsonObject> &requests)
{
    QStringList out;
    for (const QJsonObject &r : requests)
        out << r[QStringLiteral("name")].toString();
    return out;
}

} // namespace

// Each test gets a new page host and message answerer from init(); the simulated device and the
// UDP engine are created only in start(), so each test can pass its own device options.
class TestDevPagesNet : public QObject {
    Q_OBJECT
    std::unique_ptr<CScopedAnswerer> answers;
    std::unique_ptr<CPageHost> host;
    std::unique_ptr<TFormUDP> engine;
    std::unique_ptr<CApsimProcess> sim;

    QStringList boxTexts() const { return BoxTexts(answers->recorder); }
    void click(QAbstractButton *b) { ClickButton(b); }
    // What the device logged after `from` requests, without discovery.
    QStringList received(int from = 0) const
    {
        // Requests named exactly "discover" are dropped; any other name is kept, since the
        // lookahead rejects only a full match.
        return Names(sim->Requests().mid(from)).filter(QRegularExpression("^(?!discover$)"));
    }
    QJsonObject alpha() const { return sim->DeviceState("Alpha"); }

    // The device arguments and specs go to the simulator on loopback. The engine reports to the
    // host, which passes replies on to the page. Interface errors are silenced so no dialog opens.
    // It returns false only when the simulator fails to start.
    bool start(const QStringList &args = {}, const QStringList &devices = {kAlpha})
    {
        sim = std::make_unique<CApsimProcess>(QStringLiteral("lo"));
        for (const QString &d : devices)
            sim->AddDevice(d);
        sim->AddArguments(args);
        if (!sim->Start())
            return false;
        engine = std::make_unique<TFormUDP>(host.get());
        engine->ShowInterfaceError = [](const QString &) {};
        return true;
    }
    // Finds Alpha and logs in as the password page does, so that CurIP holds
    // what the device reported.
    bool loginToAlpha()
    {
        // While logging in, the engine reports to the recorder, which waits for each expected
        // reply; the host becomes the target again afterwards so pages receive the replies.
        CMessageRecorder replies;
        engine->SetTarget(&replies);
        engine->SendDiscover(4000, true);
        // The end of discovery is marked by the timeout message of the discovery wait.
        replies.Take(UM_UDP_TIMEOUT, WAIT_DISCOVER, 3000);
        std::vector<DeviceInfo> list;
        engine->CopyDeviceList(list);
        for (const DeviceInfo &d : list)
            if (QString(d.DevName) == "Alpha")
                g_Var.Device = d;
        g_Var.Password = QStringLiteral("alpha");
        engine->SendLogin(5000);
        const auto login = replies.Take(UM_UDP_REPLY, WAIT_LOGIN, 3000);
        engine->SendGetConfig(15000);
        const auto config = replies.Take(UM_UDP_REPLY, WAIT_GET_CONFIG, 3000);
        engine->SetTarget(host.get());
        // Success needs a login reply with LParam not zero, plus a configuration reply.
        return login && login->LParam != 0 && config;
    }

private slots:
    void initTestCase()
    {
        // With no usable loopback setup every test is skipped.
        const QString why = CNetnsTopology::Current().SkipReason(QStringLiteral("lo"));
        if (!why.isEmpty())
            QSKIP(qPrintable(why));
        SetTestTimeScale(0.1);
    }
    // g_Var is shared by every page and test, so the settings the pages read are reset before each
    // test.
    void init()
    {
        g_Var.NonWorking = false;
        g_Var.IPDecided = 0;
        g_Var.Password.clear();
        answers = std::make_unique<CScopedAnswerer>();
        host = std::make_unique<CPageHost>();
    }
    void cleanup()
    {
        // The page host goes first, then the engine, the simulator and the answerer; after that,
        // no window may remain open.
        host.reset();
        engine.reset();
        sim.reset();
        answers.reset();

        QVERIFY2(LeftoverWindows().isEmpty(), qPrintable(LeftoverWindows()));
    }

    void deviceListSearchesListsAndTakesTheDevice()
    {
        QVERIFY(start({}, {kAlpha, kBeta}));
        // Entering forward starts a search at once, so the search panel shows and both buttons are
        // disabled until it ends.
        auto *page = host->Show<TFrameDevList>();
        QVERIFY(!page->PlSearch->isHidden());
        QVERIFY(!page->BtnRefresh->isEnabled() && !page->BtnCfg->isEnabled());
        QVERIFY(WaitUntil([&] { return page->PlSearch->isHidden(); }, 5000));
        QVERIFY(page->BtnRefresh->isEnabled());
        QVERIFY(!page->BtnCfg->isEnabled());
        TSortListView *list = page->LvDevList;
        QCOMPARE(list->topLevelItemCount(), 2);
        QVERIFY(page->LbNoDevice->isHidden());
        QTreeWidgetItem *beta = list->findItems("beta", Qt::MatchExactly).value(0);
        QVERIFY(beta);
        QCOMPARE(beta->text(1), QString("02:00:00:00:00:0B"));
        list->setCurrentItem(beta);
        QVERIFY(page->BtnCfg->isEnabled());

        // a new search drops the selection and the list
        click(page->BtnRefresh);
        QVERIFY(!page->BtnCfg->isEnabled());
        QCOMPARE(list->topLevelItemCount(), 0);
        QVERIFY(WaitUntil([&] { return page->PlSearch->isHidden(); }, 5000));
        QCOMPARE(sim->Requests("discover").size(), 4); // two searches, two devices
        list->setCurrentItem(list->findItems("beta", Qt::MatchExactly).value(0));
        // A value that must be cleared when a device is taken.
        g_Var.CurIP.LAN_IP = 9;
        click(page->BtnCfg);
        QCOMPARE(host->Navigations(), QList<WPARAM>{NAV_NEXT});
        QCOMPARE(FormatMAC(g_Var.Device.MacAddr), QString("02:00:00:00:00:0B"));
        QCOMPARE(QString(g_Var.Device.DevName), QString("beta"));
        QCOMPARE(g_Var.CurIP.LAN_IP, 0u);

        // back to the page: the list stays, no new search
        host->Enter(DIR_BACKWARD);
        QVERIFY(page->PlSearch->isHidden());
        QCOMPARE(list->topLevelItemCount(), 2);

        // forward again while a search still runs (Back, then Next at once):
        // a fresh search, not the old one's results
        host->Enter(DIR_FORWARD);
        QVERIFY(!page->PlSearch->isHidden());
        host->Enter(DIR_FORWARD);
        QCOMPARE(list->topLevelItemCount(), 0);
        QVERIFY(WaitUntil([&] { return page->PlSearch->isHidden(); }, 5000));
        QCOMPARE(list->topLevelItemCount(), 2);
        // Four searches so far (the first entry, Refresh and two forward entries), each answered
        // by both devices: 4 × 2 = 8.
        QCOMPARE(sim->Requests("discover").size(), 8);
    }

    void passwordLogsInAndReadsTheConfiguration()
    {
        QVERIFY(start());
        QVERIFY(loginToAlpha());
        // CurIP is cleared so the address checked below must come from the page's own read.
        g_Var.ResetIPSetting(g_Var.CurIP);
        // Logging out first, and waiting until the device has seen it, makes the page do a full
        // login.
        engine->SendLogout(0);
        QVERIFY(sim->WaitForRequests(
            1, [](const QJsonObject &r) { return r["name"] == "logout"; }, 3000));
        const int before = int(sim->Requests().size());
        auto *page = host->Show<TFramePassword>();
        QTest::keyClicks(page->EdtPassword, "alpha");
        click(page->BtnLogin);
        QCOMPARE(host->Navigations(), QList<WPARAM>{NAV_NEXT});
        QVERIFY(answers->recorder.boxes.isEmpty());
        QCOMPARE(received(before), QStringList({"login", "get-config"}));
        QCOMPARE(FormatIP(g_Var.CurIP.LAN_IP), QString("127.0.0.2"));
        QCOMPARE(g_Var.DeviceMode, DEVICE_AP);
        QVERIFY(engine->LoggedIn());
    }

    void passwordFailures_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("nonWorking");
        QTest::addColumn<QStringList>("requests");
        // Each row gives simulator options, the typed password, the NonWorking setting and the
        // requests the device must log.
        QTest::newRow("wrong password") << QStringList{"--wrong-password-delay", "0"} << "wrong"
                                        << false << QStringList{"login"};
        QTest::newRow("device silent")
            << QStringList{"--silent", "login"} << "alpha" << false << QStringList{"login"};
        QTest::newRow("configuration not read") << QStringList{"--silent", "get-config"} << "alpha"
                                                << false << QStringList{"login", "get-config"};
        QTest::newRow("non-working moves on") << QStringList{"--wrong-password-delay", "0"}
                                              << "wrong" << true << QStringList{"login"};
    }
    void passwordFailures()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, password);
        QFETCH(bool, nonWorking);
        QFETCH(QStringList, requests);
        QVERIFY(start(args));
        // Discovery is waited for by polling WaitRunning instead of through a recorder; exactly
        // one device must answer.
        QVERIFY(engine->SendDiscover(4000, true));
        QVERIFY(WaitUntil([&] { return !engine->WaitRunning(); }, 3000));
        std::vector<DeviceInfo> list;
        engine->CopyDeviceList(list);
        QCOMPARE(int(list.size()), 1);
        g_Var.Device = list[0];
        g_Var.NonWorking = nonWorking;
        auto *page = host->Show<TFramePassword>();
        // The window has to be active so the focus check at the end is meaningful.
        QVERIFY(QTest::qWaitForWindowActive(&host->window));
        QTest::keyClicks(page->EdtPassword, password);
        click(page->BtnLogin);
        // Every failure shows the same login message, even when it is the configuration read that
        // failed.
        QCOMPARE(boxTexts(), QStringList{kLogin});
        QCOMPARE(received(), requests);
        // With NonWorking set, the page moves on despite the failure.
        QCOMPARE(host->Navigations(), nonWorking ? QList<WPARAM>{NAV_NEXT} : QList<WPARAM>{});
        QCOMPARE(page->EdtPassword->text(), password); // kept for another try
        QCOMPARE(g_Var.Password, password);
        QCOMPARE(host->window.focusWidget(), page->EdtPassword);
    }

    void secondLoginAfterAFailedRead()
    {
        QVERIFY(start({"--silent", "get-config"}));
        // Login works but the configuration read gets no answer, so the helper reports failure.
        QVERIFY(!loginToAlpha());
        QVERIFY(engine->LoggedIn()); // the login itself went through
        auto *page = host->Show<TFramePassword>();
        // The page fills in the password kept from the earlier try.
        QCOMPARE(page->EdtPassword->text(), QString("alpha"));
        click(page->BtnLogin);
        QCOMPARE(boxTexts(), QStringList{kLogin});
        // The second click logs in again rather than reusing the first login.
        QCOMPARE(sim->Requests("login").size(), 2);
    }

    void dynamicAddressIsApplied()
    {
        QVERIFY(start());
        QVERIFY(loginToAlpha());
        const int before = int(sim->Requests().size());
        auto *page = host->Show<TFrameSetupMethod>();
        QCOMPARE(page->LblIP->text(), QString("127.0.0.2"));
        click(page->BtnNext);
        QCOMPARE(host->Navigations(), QList<WPARAM>{NAV_NEXT});
        // Applying the setting is followed by reading the configuration back.
        QCOMPARE(received(before), QStringList({"set-ip", "get-config"}));
        // only the mode travels
        QCOMPARE(sim->Requests("set-ip").first()["payload"].toString(), QString("300101"));
        QCOMPARE(alpha()["ip"].toObject()["mode"].toString(), QString("dhcp"));
        QCOMPARE(g_Var.CurIP.IP_MODE, 1u); // read back
    }

    void dynamicAddressAlreadyOnSendsNothing()
    {
        // The device already uses a dynamic address.
        QVERIFY(start({}, {kAlpha + ",dhcp=yes"}));
        QVERIFY(loginToAlpha());
        const int before = int(sim->Requests().size());
        auto *page = host->Show<TFrameSetupMethod>();
        click(page->BtnNext);
        QCOMPARE(host->Navigations(), QList<WPARAM>{NAV_NEXT});
        // Events are run for a while so that any stray request would have time to reach the device
        // before the check.
        PumpEvents(200);
        QCOMPARE(received(before), QStringList());
    }

    void refusedSetting_data()
    {
        QTest::addColumn<bool>("nonWorking");
        QTest::newRow("page stays") << false;
        QTest::newRow("non-working moves on") << true;
    }
    void refusedSetting()
    {
        QFETCH(bool, nonWorking);
        QVERIFY(start({"--refuse", "set-ip"}));
        QVERIFY(loginToAlpha());
        g_Var.NonWorking = nonWorking;
        auto *page = host->Show<TFrameSetupMethod>();
        click(page->BtnNext);
        // A refused setting shows the connect message, not the login one.
        QCOMPARE(boxTexts(), QStringList{kConnect});
        QCOMPARE(host->Navigations(), nonWorking ? QList<WPARAM>{NAV_NEXT} : QList<WPARAM>{});
        // The chosen dynamic mode is kept for another try, while the device stays static.
        QCOMPARE(g_Var.NewIP.IP_MODE, 1u);
        QCOMPARE(alpha()["ip"].toObject()["mode"].toString(), QString("static"));
        // The only get-config is the one from the login, so no read-back followed the refusal.
        QVERIFY(sim->Requests("get-config").size() == 1); // no read-back
    }

    void staticAddressIsAppliedAndReadBackFromTheNewAddress()
    {
        QVERIFY(start({"--assign-addresses"}));
        QVERIFY(loginToAlpha());
        g_Var.NewIP = g_Var.CurIP;
        const int before = int(sim->Requests().size());
        auto *page = host->Show<TFrameDevIPCfg>();
        QVERIFY(QTest::qWaitForWindowActive(&host->window));
        QCOMPARE(page->IPEditIP->Address(), QString("127.0.0.2"));
        // Typing starts in the first box with its text selected; focus then moves across the boxes
        // as the dots are typed.
        page->IPEditIP->Box(1)->setFocus();
        page->IPEditIP->Box(1)->selectAll();
        TypeKeys("10.20.30.40");
        page->IPEditMask->SetAddress("255.255.255.0");
        page->IPEditGateway->SetAddress("10.20.30.1");
        click(page->BtnNext);
        // Any box shown is listed in the failure text.
        QVERIFY2(answers->recorder.boxes.isEmpty(), qPrintable(boxTexts().join('|')));
        QCOMPARE(host->Navigations(), QList<WPARAM>{NAV_NEXT});
        QCOMPARE(received(before), QStringList({"set-ip", "get-config"}));
        const QJsonObject state = alpha();
        const QJsonObject ip = state["ip"].toObject();
        QCOMPARE(ip["mode"].toString(), QString("static"));
        QCOMPARE(ip["address"].toString(), QString("10.20.30.40"));
        QCOMPARE(ip["netmask"].toString(), QString("255.255.255.0"));
        QCOMPARE(ip["gateway"].toString(), QString("10.20.30.1"));
        QCOMPARE(state["source_address"].toString(), QString("10.20.30.40"));
        // the read-back found the device at its new address
        QCOMPARE(FormatIP(g_Var.CurIP.LAN_IP), QString("10.20.30.40"));
        QCOMPARE(FormatIP(g_Var.CurIP.LAN_GATEWAY), QString("10.20.30.1"));
    }

    void ipPageFailures_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("nonWorking");
        QTest::addColumn<QStringList>("requests");
        QTest::newRow("refused") << QStringList{"--refuse", "set-ip"} << false
                                 << QStringList{"set-ip"};
        QTest::newRow("silent, one re-login") << QStringList{"--silent", "set-ip"} << true
                                              << QStringList{"set-ip", "login", "logout", "set-ip"};
    }
    void ipPageFailures()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, nonWorking);
        QFETCH(QStringList, requests);
        QVERIFY(start(args));
        QVERIFY(loginToAlpha());
        g_Var.NonWorking = nonWorking;
        g_Var.NewIP = g_Var.CurIP;
        const int before = int(sim->Requests().size());
        auto *page = host->Show<TFrameDevIPCfg>();
        // Because the rules reject the address, the box appears before anything is sent.
        page->IPEditIP->SetAddress("127.0.0.2"); // refused by the rules: not sent
        click(page->BtnNext);
        QCOMPARE(boxTexts(), QStringList{"The IP Address entered is invalid."});
        // The boxes are cleared so the second check sees only the box from the second try.
        answers->recorder.boxes.clear();
        page->IPEditIP->SetAddress("10.0.0.7");
        click(page->BtnNext);
        QCOMPARE(boxTexts(), QStringList{kConnect});
        QStringList seen = received(before);
        // logout and login leave together for two different device ports
        std::sort(seen.begin() + 1, seen.begin() + std::min<int>(3, seen.size()));
        QCOMPARE(seen, requests);
        QCOMPARE(host->Navigations(), nonWorking ? QList<WPARAM>{NAV_NEXT} : QList<WPARAM>{});
        // Neither try changed the device's address.
        QCOMPARE(alpha()["ip"].toObject()["address"].toString(), QString("127.0.0.2"));
        QCOMPARE(FormatIP(g_Var.NewIP.LAN_IP), QString("10.0.0.7")); // kept as entered
    }

    void unchangedAddressSendsNothing()
    {
        // an address the rules accept, unlike the loopback ones
        QVERIFY(start({"--assign-addresses"},
                      {kAlpha + ",ip=10.9.8.7,mask=255.255.255.0,gateway=10.9.8.1"}));
        QVERIFY(loginToAlpha());
        // The values on the page equal what the device reported, so Next has nothing to change.
        g_Var.NewIP = g_Var.CurIP;
        const int before = int(sim->Requests().size());
        auto *page = host->Show<TFrameDevIPCfg>();
        click(page->BtnNext);
        QCOMPARE(host->Navigations(), QList<WPARAM>{NAV_NEXT});
        PumpEvents(200);
        QCOMPARE(received(before), QStringList());
    }

    void modeIsReadOnForwardEntry()
    {
        QVERIFY(start({}, {kAlpha + ",mode=client"}));
        QVERIFY(loginToAlpha());
        auto *page = host->Show<TFrameWlModeSel>();
        QVERIFY(page->RBtnAPMode->isChecked()); // until the device answers
        QVERIFY(WaitUntil([&] { return page->RBtnWirelessBridge->isChecked(); }, 3000));
        // Forward entry asks the device for its mode exactly once.
        QCOMPARE(sim->Requests("get-mode").size(), 1);
    }

    void modeChangeIsWrittenAndReadBack()
    {
        QVERIFY(start());
        QVERIFY(loginToAlpha());
        const int before = int(sim->Requests().size());
        // Entered backward, no mode is read, so the AP choice is checked from the start.
        auto *page = host->Show<TFrameWlModeSel>(DIR_BACKWARD);
        QVERIFY(page->RBtnAPMode->isChecked());
        click(page->RBtnWirelessBridge);
        click(page->BtnNext);
        QVERIFY(answers->recorder.boxes.isEmpty());
        QCOMPARE(host->Navigations(), QList<WPARAM>{NAV_NEXT});
        QCOMPARE(received(before), QStringList({"set-mode", "get-config"}));
        // The device took the new mode, and the read-back brought it into g_Var.
        QCOMPARE(alpha()["device_mode"].toInt(), DEVICE_WBRIDGE);
        QCOMPARE(g_Var.DeviceMode, DEVICE_WBRIDGE);
        QVERIFY(page->RBtnWirelessBridge->isChecked());

        // Back logs out before the device list shows
        click(page->BtnBack);
        QVERIFY(sim->WaitForRequests(
            1, [](const QJsonObject &r) { return r["name"] == "logout"; }, 3000));
        QVERIFY(WaitUntil([&] { return !alpha()["logged_in"].toBool(); }, 3000));
        // Navigations accumulate over the test: the earlier Next, then Back.
        QCOMPARE(host->Navigations(), QList<WPARAM>({NAV_NEXT, NAV_BACK}));
    }

    void silentModeChangeGetsOneReloginThenFails()
    {
        // set-mode is never answered.
        QVERIFY(start({"--silent", "set-mode"}));
        QVERIFY(loginToAlpha());
        const int before = int(sim->Requests().size());
        auto *page = host->Show<TFrameWlModeSel>(DIR_BACKWARD);
        click(page->RBtnWirelessBridge);
        click(page->BtnNext);
        QCOMPARE(boxTexts(), QStringList{kConnect});
        // the re-login goes without a logout first
        QCOMPARE(received(before), QStringList({"set-mode", "login", "set-mode"}));
        // After the second silent try the page stays and shows the connect message.
        QVERIFY(host->Navigations().isEmpty());
        QCOMPARE(g_Var.DeviceMode, DEVICE_WBRIDGE); // the choice stays
        // so Next again moves on without sending
        click(page->BtnNext);
        QCOMPARE(host->Navigations(), QList<WPARAM>{NAV_NEXT});
        PumpEvents(200);
        // The second Next added no request, so the count stays at the three from the first try.
        QCOMPARE(received(before).size(), 3);
    }
};

// QTEST_MAIN creates the application object and runs each private slot as a test, with init and
// cleanup around each one.
QTEST_MAIN(TestDevPagesNet)
#include "nettest_devpages.moc"
