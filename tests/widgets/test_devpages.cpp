// The device pages without a device: the IP page's rules and the choices
// that must not send anything. The engine has no working socket here; every
// request it would send is recorded instead.
#include "devpagehost.h"

#include "controls/centeredit.h"
#include "controls/image.h"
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
#include "pages/framewlmodesel.h"
#include "platform/shell.h"
#include "platform/ttimer.h"
#include "platform_ui/dialogs.h"
#include "protocol/cudpsocket.h"
#include "protocol/formudp.h"
#include "protocol/packet.h"
#include "support/testutil.h"
#include "ui/widgetutility.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

namespace {
// Packs four octets with the first one in the top byte. For example, ip(192, 168, 1, 20) is
// 0xC0A80114. This matches the form in which the tests compare g_Var addresses.
constexpr uint32_t ip(int a, int b, int c, int d)
{
    return uint32_t(a) << 24 | uint32_t(b) << 16 | uint32_t(c) << 8 | uint32_t(d);
}
} // namespace

class TestDevPages : public QObject {
    Q_OBJECT
    std::unique_ptr<CPageHost> host;
    // Records every message box raised while it exists, with its text and flags, in
    // recorder.boxes.
    std::unique_ptr<CScopedAnswerer> answers;
    std::unique_ptr<TFormUDP> engine;
    QList<int> sent; // command of every request that left
    // Counts the engine's ShowInterfaceError calls; init resets it for each test.
    int interfaceErrors = 0;

    QStringList boxTexts() const { return BoxTexts(answers->recorder); }
    void click(QAbstractButton *b) { ClickButton(b); }

private slots:
    // Set once before any test, so every engine built in init reads the same interface setting.
    void initTestCase() { qputenv("APSETUP_INTERFACES", "no-such-adapter"); }
    // Pages read and write the global g_Var. Each field a test depends on is reset here so that no
    // test sees values left by another. The answerer, host and engine are then rebuilt, and the
    // engine is given the host.
    void init()
    {
        g_Var.NonWorking = false;
        g_Var.IPDecided = 0;
        g_Var.DeviceMode = DEVICE_AP;
        g_Var.Password.clear();
        g_Var.ResetIPSetting(g_Var.CurIP);
        g_Var.ResetIPSetting(g_Var.NewIP);
        answers = std::make_unique<CScopedAnswerer>();
        host = std::make_unique<CPageHost>();
        engine = std::make_unique<TFormUDP>(host.get());
        interfaceErrors = 0;
        engine->ShowInterfaceError = [this](const QString &) { ++interfaceErrors; };
        sent.clear();
        // Records the command byte of every outgoing packet. Most tests assert the list stays
        // empty, meaning the page sent nothing.
        engine->PacketSent = [this](const uint8_t *p, size_t, const CUDPSocket *) {
            sent << p[OFF_COMMAND];
        };
        // The adapter the device answered on: an unopened socket that sends
        // nothing, marked as the last one that received.
        auto socket = std::make_unique<CUDPSocket>();
        socket->LocalIP = QStringLiteral("192.168.1.10");
        CUDPSocket *adapter = socket.get();
        engine->AttachSocket(std::move(socket));
        engine->UDPSocketRead(adapter);
        QCOMPARE(engine->LocalIP(), QString("192.168.1.10"));
    }
    void cleanup()
    {
        // Tears down the host, then the engine, then the answerer, before the leftover-window
        // check.
        host.reset();
        engine.reset();
        answers.reset();

        QVERIFY2(LeftoverWindows().isEmpty(), qPrintable(LeftoverWindows()));
    }

    void ipRules_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("gateway");
        QTest::addColumn<QString>("message"); // empty: accepted
        QTest::addColumn<QString>("shown");   // the address edit afterwards
        const QString badIP = "The IP Address entered is invalid.";
        const QString badMask = "The Subnet Mask entered is invalid.";
        const QString badGw = "The Default Gateway entered is invalid.";
        // Each row defaults the expected address edit to the entered address. An empty message
        // means Next is expected to accept.
        auto row = [](const char *name, const char *a, const char *m, const char *g,
                      const QString &msg, const char *shown = "") {
            QTest::newRow(name) << QString(a) << QString(m) << QString(g) << msg
                                << QString(*shown ? shown : a);
        };
        row("valid", "192.168.1.20", "255.255.255.0", "192.168.1.1", "");
        row("broadcast fixed up", "10.0.0.255", "255.0.0.0", "", "", "10.0.0.254");
        row("empty gateway", "192.168.1.20", "255.255.255.0", "", "");
        row("/30 mask", "192.168.1.5", "255.255.255.252", "", "");
        row("empty", "", "", "", badIP);
        row("address box empty", "192.168..20", "255.255.255.0", "", badIP);
        row("zero", "0.0.0.0", "255.0.0.0", "", badIP);
        row("loopback", "127.0.0.1", "255.0.0.0", "", badIP);
        row("multicast", "224.0.0.1", "255.0.0.0", "", badIP);
        row("mask box empty before host part", "192.168.1.0", "255.255..0", "", badMask);
        row("mask holes", "192.168.1.20", "255.255.0.255", "", badMask);
        row("mask all ones", "192.168.1.20", "255.255.255.255", "", badMask);
        row("network address", "192.168.1.0", "255.255.255.0", "", badIP);
        // Same /30 block as the row above. .7 is the block's last address, so it is rejected.
        row("broadcast of a /30", "192.168.1.7", "255.255.255.252", "", badIP);
        row("local host", "192.168.1.10", "255.255.255.0", "",
            "The IP Address is the same as local host IP.");
        row("gateway box empty", "192.168.1.20", "255.255.255.0", "192.168..1", badGw);
        row("gateway elsewhere", "192.168.1.20", "255.255.0.0", "192.169.1.1", badGw);
        row("gateway other subnet", "192.168.1.20", "255.255.255.0", "192.168.2.1", badGw);
        row("gateway broadcast", "192.168.1.20", "255.255.255.0", "192.168.1.255", badGw);
        row("gateway network", "192.168.1.20", "255.255.255.0", "192.168.1.0", badGw);
    }
    void ipRules()
    {
        QFETCH(QString, address);
        QFETCH(QString, mask);
        QFETCH(QString, gateway);
        QFETCH(QString, message);
        QFETCH(QString, shown);
        // Shows the page through the host in the default direction; the page fields filled here
        // are then checked on Next.
        auto *page = host->Show<TFrameDevIPCfg>();
        page->IPEditIP->SetAddress(address);
        page->IPEditMask->SetAddress(mask);
        page->IPEditGateway->SetAddress(gateway);
        // What the page will store; equal to the current values, so an
        // accepted entry moves on without an exchange.
        g_Var.CurIP = IPSetting{0,
                                AddressValue(SplitAddress(shown)),
                                AddressValue(SplitAddress(mask)),
                                AddressValue(SplitAddress(gateway)),
                                0,
                                0};
        // Next runs the page's checks on the three edits.
        click(page->BtnNext);
        // Expects the address edit to read the normalised form of the expected value, or an empty
        // string when that value is empty.
        QCOMPARE(page->IPEditIP->Address(),
                 shown.isEmpty() ? QString() : QString(AddressText(SplitAddress(shown))));
        QVERIFY(sent.isEmpty());
        if (message.isEmpty()) {
            QVERIFY2(answers->recorder.boxes.isEmpty(), qPrintable(boxTexts().join('|')));
            // On acceptance there is exactly one forward navigation. NewIP takes the same LAN
            // address as CurIP, and the address mode is 0 (a fixed address).
            QCOMPARE(host->Navigations(), QList<WPARAM>{NAV_NEXT});
            QCOMPARE(g_Var.NewIP.LAN_IP, g_Var.CurIP.LAN_IP);
            QCOMPARE(g_Var.NewIP.IP_MODE, 0u);
        } else {
            QCOMPARE(boxTexts(), QStringList{message});
            // On rejection there is exactly one box, which is information-only with an OK button,
            // and the page does not navigate.
            QCOMPARE(answers->recorder.boxes[0].flags, MB_OK | MB_ICONINFORMATION);
            QVERIFY(host->Navigations().isEmpty());
        }
    }

    void ipPageFillsFromNewIPOnForwardEntryOnly()
    {
        // The all-ones gateway and the zero first DNS server both show as empty edits; the second
        // DNS server shows as 8.8.8.8.
        g_Var.NewIP =
            IPSetting{0, ip(10, 1, 2, 3), ip(255, 0, 0, 0), 0xFFFFFFFF, 0, ip(8, 8, 8, 8)};
        auto *page = host->Show<TFrameDevIPCfg>();
        QCOMPARE(page->IPEditIP->Address(), QString("10.1.2.3"));
        QCOMPARE(page->IPEditMask->Address(), QString("255.0.0.0"));
        QCOMPARE(page->IPEditGateway->Address(), QString()); // all ones: no gateway
        QCOMPARE(page->IPEditDNS1->Address(), QString());
        QCOMPARE(page->IPEditDNS2->Address(), QString("8.8.8.8"));
        QVERIFY(page->IPEditIP->isEnabled());
        // The first DNS edit and the DHCP choice are hidden unless something shows them.
        QVERIFY(page->IPEditDNS1->isHidden() && page->RBtnDHCP->isHidden());
        page->IPEditIP->SetAddress("10.1.2.4");
        // A backward entry keeps what the user typed. A forward entry reloads the edits from
        // NewIP.
        host->Enter(DIR_BACKWARD);
        QCOMPARE(page->IPEditIP->Address(), QString("10.1.2.4"));
        host->Enter(DIR_FORWARD);
        QCOMPARE(page->IPEditIP->Address(), QString("10.1.2.3"));
    }

    void untouchedIPPageSendsNothing()
    {
        // The device reports no gateway as 0; the empty edit must read the same.
        g_Var.CurIP = IPSetting{0, ip(192, 168, 1, 20), ip(255, 255, 255, 0), 0, 0, 0};
        g_Var.NewIP = g_Var.CurIP;
        auto *page = host->Show<TFrameDevIPCfg>();
        click(page->BtnNext);
        QCOMPARE(host->Navigations(), QList<WPARAM>{NAV_NEXT});
        QVERIFY(sent.isEmpty());
        // The stored gateway stays 0, matching what the device reported.
        QCOMPARE(g_Var.NewIP.LAN_GATEWAY, 0u);
    }

    void dynamicChoiceOnTheIPPageSkipsTheAddressRules()
    {
        g_Var.CurIP.IP_MODE = 1;
        g_Var.NewIP = g_Var.CurIP;
        auto *page = host->Show<TFrameDevIPCfg>();
        // The DHCP choice is hidden by default, so it must be shown before it can be clicked.
        page->RBtnDHCP->show();
        click(page->RBtnDHCP);
        QVERIFY(!page->IPEditIP->isEnabled() && !page->IPEditMask->isEnabled());
        // With the dynamic choice, Next raises no box even though the address edits hold nothing
        // valid. It stores address mode 1 and moves on.
        click(page->BtnNext);
        QVERIFY(answers->recorder.boxes.isEmpty());
        QCOMPARE(g_Var.NewIP.IP_MODE, 1u);
        QCOMPARE(host->Navigations(), QList<WPARAM>{NAV_NEXT});
        QVERIFY(sent.isEmpty());
    }

    void maskSuggestion_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("suggested");
        QTest::newRow("class A") << "10.1.1.1"
                                 << ""
                                 << "255.0.0.0";
        QTest::newRow("127") << "127.0.0.9"
                             << ""
                             << "255.0.0.0";
        QTest::newRow("class B low") << "128.0.0.1"
                                     << ""
                                     << "255.255.0.0";
        QTest::newRow("class B") << "172.16.0.5"
                                 << ""
                                 << "255.255.0.0";
        QTest::newRow("class B high") << "191.1.1.1"
                                      << ""
                                      << "255.255.0.0";
        QTest::newRow("class C") << "192.168.1.1"
                                 << ""
                                 << "255.255.255.0";
        QTest::newRow("above") << "230.1.1.1"
                               << ""
                               << "255.255.255.0";
        QTest::newRow("mask kept") << "10.1.1.1"
                                   << "255.255.255.0"
                                   << "255.255.255.0";
        QTest::newRow("no address") << ""
                                    << ""
                                    << "";
    }
    void maskSuggestion()
    {
        QFETCH(QString, address);
        QFETCH(QString, mask);
        QFETCH(QString, suggested);
        g_Var.NewIP = IPSetting{
            0, AddressValue(SplitAddress(address)), AddressValue(SplitAddress(mask)), 0, 0, 0};
        auto *page = host->Show<TFrameDevIPCfg>();
        // Focus changes take effect only in an active window.
        QVERIFY(QTest::qWaitForWindowActive(&host->window));
        page->IPEditIP->Box(1)->setFocus();
        // Moving focus from an address box into the mask's third box is what fills in the
        // suggestion.
        page->IPEditMask->Box(2)->setFocus();
        QCOMPARE(page->IPEditMask->Address(), suggested);
    }

    void setupMethodShowsTheCurrentAddress_data()
    {
        QTest::addColumn<uint32_t>("gateway");
        QTest::addColumn<QString>("shown");
        QTest::newRow("gateway") << ip(10, 0, 0, 1) << "10.0.0.1";
        QTest::newRow("zero") << 0u << "";
        QTest::newRow("all ones") << 0xFFFFFFFFu << "";
    }
    // The address and mask labels show dotted text even when the value is 0. A gateway of 0 or all
    // ones shows as an empty label.
    void setupMethodShowsTheCurrentAddress()
    {
        QFETCH(uint32_t, gateway);
        QFETCH(QString, shown);
        g_Var.CurIP = IPSetting{0, 0, ip(255, 0, 0, 0), gateway, 0, 0};
        auto *page = host->Show<TFrameSetupMethod>();
        QCOMPARE(page->LblIP->text(), QString("0.0.0.0"));
        QCOMPARE(page->LblMask->text(), QString("255.0.0.0"));
        QCOMPARE(page->LblGateway->text(), shown);
        // The labels are drawn in the grey 79, 79, 79.
        QCOMPARE(page->LblIP->palette().color(QPalette::WindowText), QColor(79, 79, 79));
    }

    void setupMethodChoiceAndCaption()
    {
        // Loads a profile in which the Next caption for the DHCP choice reads "Apply"; other
        // choices keep "Next".
        CProgramDir dir;
        dir.loadProfile("[TFrameSetupMethod]\nBtnNext_DHCP=Apply\n");
        auto *page = host->Show<TFrameSetupMethod>();
        QVERIFY(page->RBtnSetIPDHCP->isChecked());
        QCOMPARE(page->BtnNext->text(), QString("Apply"));
        click(page->RBtnSetIP);
        QCOMPARE(page->BtnNext->text(), QString("Next"));
        // A backward entry keeps the static choice and its caption. A forward entry returns to the
        // DHCP choice.
        host->Enter(DIR_BACKWARD);
        QVERIFY(page->StaticIPChosen());
        QCOMPARE(page->BtnNext->text(), QString("Next"));
        host->Enter(DIR_FORWARD);
        QVERIFY(page->RBtnSetIPDHCP->isChecked());
        QCOMPARE(page->BtnNext->text(), QString("Apply"));
        for (QRadioButton *r : {page->RBtnSetWireless, page->RBtnWebUI, page->RBtnSetAdvance})
            QVERIFY(r->isHidden());
        // a choice the profile shows besides the two leaves the caption alone
        page->RBtnWebUI->show();
        click(page->RBtnWebUI);
        QCOMPARE(page->BtnNext->text(), QString("Apply"));
        click(page->RBtnSetIPDHCP);
        QCOMPARE(page->BtnNext->text(), QString("Apply"));
        // Clears the profile so that later tests see no loaded texts.
        dir.loadProfile("");
    }

    void setupMethodChoicesThatSendNothing()
    {
        g_Var.CurIP = IPSetting{1, ip(192, 168, 0, 9), ip(255, 255, 255, 0), 0, 0, 0};
        std::strcpy(g_Var.CurProfile.WL_SSID, "current");
        std::strcpy(g_Var.NewProfile.WL_SSID, "new");
        QStringList opened;
        // Replaces the shell open call with one that records the verb and target. The previous
        // hooks are restored at the end.
        const ShellHooks previous =
            SetShellHooks({nullptr, [&](const QString &verb, const QString &target) {
                               opened << verb + " " + target;
                               return SHELL_OK;
                           }});
        auto *page = host->Show<TFrameSetupMethod>();

        // the device already takes its address by DHCP
        g_Var.IPDecided = 5;
        // With the DHCP choice, Next clears IPDecided, copies CurIP's LAN address into NewIP, and
        // moves on.
        click(page->BtnNext);
        QCOMPARE(g_Var.IPDecided, 0);
        QCOMPARE(g_Var.NewIP.LAN_IP, g_Var.CurIP.LAN_IP);
        QCOMPARE(host->Navigations(), QList<WPARAM>{NAV_NEXT});

        page->RBtnWebUI->show();
        click(page->RBtnWebUI);
        click(page->BtnNext);
        QCOMPARE(opened, QStringList{"open http://192.168.0.9/"});
        QCOMPARE(host->Navigations().size(), 1); // the page stays

        page->RBtnSetWireless->show();
        click(page->RBtnSetWireless);
        click(page->BtnNext);
        // The wireless choice sets IPDecided to 1 and copies the current SSID over the new one.
        // The advanced choice at the next step sets it to 2.
        QCOMPARE(g_Var.IPDecided, 1);
        QCOMPARE(QString(g_Var.NewProfile.WL_SSID), QString("current"));

        page->RBtnSetAdvance->show();
        click(page->RBtnSetAdvance);
        click(page->BtnNext);
        QCOMPARE(g_Var.IPDecided, 2);
        QCOMPARE(host->Navigations(), QList<WPARAM>({NAV_NEXT, NAV_NEXT, NAV_NEXT}));
        QVERIFY(sent.isEmpty());
        SetShellHooks(previous);
    }

    void wirelessMethodPage()
    {
        CProgramDir dir;
        // Sets only the access-point message in the [String] section.
        dir.loadProfile("[String]\nSetWlMethod_AP_MODE_MSG=ap text\n");
        auto *page = host->Show<TFrameSetWlMethod>();
        QCOMPARE(page->LbSetWlMsg->text(), QString("ap text"));
        QVERIFY(page->RBtnManual->isChecked());
        click(page->BtnNext);
        // The manual choice stores 1, and the WPS choice stores 0.
        QCOMPARE(g_Var.WlMethod, 1);
        click(page->RBtnWPS);
        click(page->BtnNext);
        QCOMPARE(g_Var.WlMethod, 0);
        host->Enter(DIR_BACKWARD); // Back keeps the choice
        QVERIFY(page->RBtnWPS->isChecked());
        g_Var.DeviceMode = DEVICE_WBRIDGE; // no bridge text in the profile
        // A forward entry resets the choice to manual and reloads the message for the current
        // mode. The bridge mode has no text in the profile, so the message becomes empty.
        host->Enter(DIR_FORWARD);
        QVERIFY(page->RBtnManual->isChecked());
        QCOMPARE(page->LbSetWlMsg->text(), QString());
        QCOMPARE(host->Navigations(), QList<WPARAM>({NAV_NEXT, NAV_NEXT}));
        dir.loadProfile("");
    }

    void modePageMirrorsTheDeviceMode()
    {
        g_Var.DeviceMode = DEVICE_WBRIDGE;
        // A backward entry runs the page's InitPage, which the test expects to set DeviceMode to
        // AP.
        auto *page = host->Show<TFrameWlModeSel>(DIR_BACKWARD);
        QCOMPARE(g_Var.DeviceMode, DEVICE_AP); // set by InitPage
        QVERIFY(page->RBtnAPMode->isChecked());
        g_Var.DeviceMode = DEVICE_WBRIDGE; // as a configuration reply stores it
        // A configuration reply makes the page read DeviceMode again and check the bridge choice.
        SendMessage(page, UM_UDP_REPLY, WAIT_GET_CONFIG, 1);
        QVERIFY(page->RBtnWirelessBridge->isChecked() && !page->RBtnAPMode->isChecked());
        g_Var.DeviceMode = 7;
        // With mode 7, a backward entry leaves the bridge choice as it was.
        host->Enter(DIR_BACKWARD);
        QVERIFY(page->RBtnWirelessBridge->isChecked());
        QVERIFY(sent.isEmpty()); // a backward entry reads nothing
        host->Enter(DIR_FORWARD);
        // A forward entry sends exactly one configuration request.
        QCOMPARE(sent, QList<int>{CMD_GET_CONFIG});
        QCOMPARE(page->Image1->Picture().size(), QSize(132, 84));
        QVERIFY(!page->Image2->Picture().isNull());
    }

    void modePageNextWithTheSameModeAndBack()
    {
        auto *page = host->Show<TFrameWlModeSel>(DIR_BACKWARD);
        // Next with the mode unchanged moves on without sending anything.
        click(page->BtnNext);
        QVERIFY(sent.isEmpty());
        QCOMPARE(host->Navigations(), QList<WPARAM>{NAV_NEXT});
        click(page->BtnBack);
        // Back sends a logout and navigates back.
        QCOMPARE(sent, QList<int>{CMD_LOGOUT});
        QCOMPARE(host->Navigations(), QList<WPARAM>({NAV_NEXT, NAV_BACK}));
    }

    void passwordPageFieldAndNote()
    {
        g_Var.Password = "first";
        // The edit is expected to start from g_Var.Password.
        auto *page = host->Show<TFramePassword>();
        QVERIFY(QTest::qWaitForWindowActive(&host->window));
        host->Enter(DIR_FORWARD); // focus is given once the window shows
        QCOMPARE(page->EdtPassword->text(), QString("first"));
        QVERIFY(page->EdtPassword->hasFocus());
        QCOMPARE(page->EdtPassword->echoMode(), QLineEdit::Password);
        QCOMPARE(page->LbDefPswd->text(), QString("( default password is blank.  )"));
        // Nineteen characters are typed and only 16 are kept, so the edit is capped at 16.
        QTest::keyClicks(page->EdtPassword, "x1234567890abcdefgh");
        QCOMPARE(page->EdtPassword->text().size(), 16);
        host->Enter(DIR_BACKWARD);
        QCOMPARE(page->EdtPassword->text().size(), 16);
        host->Enter(DIR_FORWARD);
        // A forward entry resets the edit to g_Var.Password, discarding the typed text.
        QCOMPARE(page->EdtPassword->text(), QString("first"));
        QVERIFY(sent.isEmpty());
    }

    void deviceListWithoutAdapter()
    {
        auto *page = host->Show<TFrameDevList>();
        // The interface setting made in initTestCase makes the engine report one interface error
        // when the page is shown.
        QCOMPARE(interfaceErrors, 1);
        QVERIFY(page->PlSearch->isHidden());
        QVERIFY(page->BtnRefresh->isEnabled());
        QVERIFY(!page->BtnCfg->isEnabled());
        QVERIFY(!page->TimerSearch->Enabled());
        QCOMPARE(page->LvDevList->topLevelItemCount(), 0);
        QVERIFY(page->LbNoDevice->isHidden()); // no search ran: the engine said why
        // The configure button is disabled, so clicking it does not navigate.
        click(page->BtnCfg);
        QVERIFY(host->Navigations().isEmpty());
    }

    void deviceListNonWorkingMovesOnWithoutADevice()
    {
        g_Var.NonWorking = true;
        auto *page = host->Show<TFrameDevList>();
        // Called directly, standing in for a search that ended with nothing found.
        page->TimerSearchTimer(); // a search that found nothing
        QVERIFY(page->BtnCfg->isEnabled());
        // the list says so, with the usual causes, in one line over the list
        QVERIFY(page->LbNoDevice->isVisibleTo(page));
        // The no-device text is expected to include 5433.
        QVERIFY(page->LbNoDevice->text().contains("5433"));
        QVERIFY(page->LvDevList->geometry().contains(page->LbNoDevice->geometry()));
        const QFont before = QApplication::font();
        // Switches the application font to the wizard's font, checks that the text fits the
        // label's width on one line, then restores the original font.
        UseWizardFont();
        QVERIFY(QFontMetrics(QApplication::font()).horizontalAdvance(page->LbNoDevice->text()) <=
                page->LbNoDevice->width());
        QApplication::setFont(before);
        g_Var.CurIP.LAN_IP = 5;
        g_Var.NewIP.IP_MODE = 0;
        std::strcpy(g_Var.Device.DevName, "kept");
        // In this mode, configure keeps the device name, sets CurIP's LAN address to 0 and NewIP's
        // address mode to 1, then moves on.
        click(page->BtnCfg);
        QCOMPARE(host->Navigations(), QList<WPARAM>{NAV_NEXT});
        QCOMPARE(QString(g_Var.Device.DevName), QString("kept"));
        QCOMPARE(g_Var.CurIP.LAN_IP, 0u);
        QCOMPARE(g_Var.NewIP.IP_MODE, 1u);
    }

    void deviceListSortsByTheClickedColumn()
    {
        auto *page = host->Show<TFrameDevList>();
        TSortListView *list = page->LvDevList;
        const char *names[] = {"beta", "Alpha", "gamma"};
        for (int i = 0; i < 3; ++i) {
            DeviceInfo d;
            std::strcpy(d.DevName, names[i]);
            // Last MAC bytes are 3, 2 and 1 in discovery order, so column 1 starts with ...:03.
            d.MacAddr[5] = uint8_t(3 - i);
            list->addTopLevelItem(new TDevListItem(d));
        }
        auto order = [&](int column) {
            QStringList out;
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                out << list->topLevelItem(i)->text(column);
            return out;
        };
        QCOMPARE(order(1).first(), QString("00:00:00:00:00:03"));
        QHeaderView *header = list->header();
        // Each click waits longer than the double-click interval.
        auto clickHeader = [&](int column) {
            // apart enough not to make a double click
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                              QPoint(header->sectionPosition(column) + 20, header->height() / 2),
                              QApplication::doubleClickInterval() + 10);
        };
        // in discovery order no column shows a sort arrow
        QImage arrow(9, 5, QImage::Format_RGB32);
        arrow.fill(Qt::black);
        list->SetIncBMP(arrow);
        // The descending arrow is the ascending one mirrored. arrowShown tells whether either is
        // in use through the arrow rectangle's width.
        list->SetDecBMP(arrow.mirrored());
        const auto arrowShown = [&](int column) {
            return list->ArrowRect(QRect(0, 0, 100, 20), column).width() > 0;
        };
        QVERIFY(!arrowShown(0) && !arrowShown(1));
        // Selects beta, to check that the selection follows the item through the sorts.
        list->setCurrentItem(list->topLevelItem(0)); // beta
        clickHeader(0);                              // sorted by name, ascending
        QCOMPARE(order(0), QStringList({"Alpha", "beta", "gamma"}));
        QVERIFY(arrowShown(0) && !arrowShown(1));
        clickHeader(0); // the sorted column: the direction flips
        QCOMPARE(order(0), QStringList({"gamma", "beta", "Alpha"}));
        clickHeader(0);
        QCOMPARE(order(0), QStringList({"Alpha", "beta", "gamma"}));
        // After asc, desc, asc on column 0 the direction is ascending, so the MACs sort 01, 02,
        // 03.
        clickHeader(1); // the direction in force stays
        QCOMPARE(order(1),
                 QStringList({"00:00:00:00:00:01", "00:00:00:00:00:02", "00:00:00:00:00:03"}));
        QCOMPARE(list->selectedItems().first()->text(0), QString("beta"));
        QVERIFY(page->BtnCfg->isEnabled());
        // Configure copies the selected item's device name into g_Var.Device.
        click(page->BtnCfg);
        QCOMPARE(QString(g_Var.Device.DevName), QString("beta"));
    }
};

QTEST_MAIN(TestDevPages)
#include "test_devpages.moc"
