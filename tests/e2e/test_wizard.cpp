// The whole program as its user drives it, from the launcher to the success
// page and out, against two simulated devices in the two-adapters topology:
// Alpha behind a0 on that adapter's subnet, Beta behind a1 on another one.
// Each path checks what the user saw (pages, message boxes) and what the
// device ended up with (apsim's state). CTest runs every row and function in
// a process and a namespace of its own, as every run of the program starts
// afresh.
#include "apsimprocess.h"
#include "netnstopology.h"
#include "support/testutil.h"
#include "support/wizarduser.h"
#include "waituntil.h"

#include "autorun/formautorun.h"
#include "core/globalvar.h"
#include "platform/system.h"
#include "protocol/formudp.h"

#include <QComboBox>
#include <QFile>
#include <QJsonObject>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

// Alpha as apsim takes it, one comma-separated key=value list. Its password is the device name in
// lower case, which logIn relies on when it types device.toLower().
const QString kAlpha = QStringLiteral("name=Alpha,mac=02:00:00:00:00:0A,ip=192.168.1.1,"
                                      "mask=255.255.255.0,password=alpha,ssid=Alpha-WLAN");
const QString kBeta = QStringLiteral("name=Beta,mac=02:00:00:00:00:0B,ip=172.16.5.1,"
                                     "mask=255.255.255.0,password=beta,ssid=Beta-WLAN");
// Both simulators get these arguments; start() appends each test's own flags after them.
const QStringList kDeviceArgs = {"--assign-addresses", "--wps-step", "20"};

// Message box texts, compared word for word with what CWizardUser records in Boxes(), so they must
// match the program's wording exactly.
const QString kExit = QStringLiteral("Do you want to exit the Setup Wizard?");
const QString kLoginFailed =
    QStringLiteral("Unable to log in to the device. Check the password and try again.");
const QString kConnectFailed = QStringLiteral("Unable to connect to the device.");

// A wireless profile as the user enters it; empty fields keep what the
// page offers. `option` is the WEP authentication or the WPA mode.
struct Profile {
    // Every field defaults to empty, so table rows can brace-initialise only the leading fields:
    // {"Lobby", "2.4 GHz 802.11n only", "None"} leaves keyLength, key and option empty.
    QString ssid = {};
    QString mode = {};
    QString security = {};
    QString keyLength = {};
    QString key = {};
    QString option = {};
};

// The "path=value" expectations ("ip/mode=dhcp") that a device's state
// does not meet.
QStringList Mismatches(const QJsonObject &state, const QStringList &expected)
{
    // Each unmet expectation gives one message, so one comparison lists every difference at once.
    QStringList out;
    for (const QString &e : expected) {
        // The path is the text before the first '=' and the value is everything after it, so a
        // value may itself contain '='.
        const QString path = e.section(QLatin1Char('='), 0, 0);
        const QString want = e.section(QLatin1Char('='), 1);
        // The walk starts at the whole state and descends one object per path segment. A missing
        // key gives an undefined value whose string is empty, so "ip/mode=dhcp" against a state
        // without "ip" reports ip/mode is "", not "dhcp".
        QJsonValue v = state;
        for (const QString &key : path.split(QLatin1Char('/')))
            v = v.toObject().value(key);
        // Comparing through QVariant strings makes a JSON number 1 equal "1" and a boolean false
        // equal "false".
        if (v.toVariant().toString() != want)
            out << QStringLiteral("%1 is \"%2\", not \"%3\"")
                       .arg(path, v.toVariant().toString(), want);
    }
    return out;
}

} // namespace

// The real wizard runs in this process and CWizardUser drives it, while two apsim processes play
// the devices. Each test function calls start() first, and cleanup() drops the user and both
// simulators afterwards.
class TestWizard : public QObject {
    Q_OBJECT

    CNetnsTopology topology = CNetnsTopology::Current();
    // start() replaces the folder, so every test function gets a fresh one.
    std::unique_ptr<CProgramDir> dir;
    // start() builds these in order: index 0 is Alpha on segment 0 and index 1 is Beta on segment
    // 1.
    std::unique_ptr<CApsimProcess> sims[2]; // Alpha, Beta
    std::unique_ptr<CWizardUser> user;

    // Any name other than "Alpha" selects index 1, Beta's simulator.
    CApsimProcess &sim(const QString &device) { return *sims[device == "Alpha" ? 0 : 1]; }
    // Empty when the device's state meets every "path=value".
    QString mismatches(const QString &device, const QStringList &expected)
    {
        // With "; " joining the messages, a QCOMPARE against an empty QString prints every unmet
        // expectation in a single failure.
        return Mismatches(sim(device).DeviceState(device), expected).join("; ");
    }
    // The names of the requests the device received, in the order it received them, for the counts
    // and tail comparisons below.
    QStringList requests(const QString &device)
    {
        QStringList names;
        for (const QJsonObject &r : sim(device).Requests())
            names << r["name"].toString();
        return names;
    }

    // The program with the shipped profile and licence, and both devices.
    bool start(const QStringList &alphaArgs = {}, const QStringList &betaArgs = {},
               bool nonWorking = false)
    {
        dir = std::make_unique<CProgramDir>();
        // The shipped profile and the sample licence come from the source tree. If either cannot
        // be opened, start fails before any simulator runs.
        QFile profile(QStringLiteral(SOURCE_DIR "/resources/profiles/setup-wizard.ini"));
        QFile licence(QStringLiteral(SOURCE_DIR "/resources/sample/license.rtf"));
        if (!profile.open(QIODevice::ReadOnly) || !licence.open(QIODevice::ReadOnly))
            return false;
        QByteArray ini = profile.readAll();
        // Demonstration mode is switched on by editing the profile text, so this only takes effect
        // while the shipped profile contains exactly "NonWorking=0".
        if (nonWorking)
            ini.replace("NonWorking=0", "NonWorking=1");
        dir->write(QStringLiteral("license.rtf"), licence.readAll());
        dir->loadProfile(ini);
        for (int i = 0; i < 2; ++i) {
            const NetSegment &s = topology.Segments().value(i);
            sims[i] = std::make_unique<CApsimProcess>(s.Interface, s.Namespace);
            sims[i]->AddDevice(i == 0 ? kAlpha : kBeta);
            sims[i]->AddArguments(kDeviceArgs + (i == 0 ? alphaArgs : betaArgs));
            // A simulator that fails to start ends start() with its error logged. cleanup() then
            // stops any simulator that did start.
            if (!sims[i]->Start()) {
                qWarning("apsim: %s", qPrintable(sims[i]->ErrorString()));
                return false;
            }
        }
        user = std::make_unique<CWizardUser>();
        return true;
    }

    // Opens the wizard, runs `script` in it and checks that the launcher
    // closed after the message boxes `boxes`; false when anything failed.
    bool run(const std::function<void()> &script, const QStringList &boxes)
    {
        // QVERIFY and QCOMPARE return from the function that encloses them. Wrapping them in this
        // lambda lets run() report the outcome as a bool through currentTestFailed().
        [&] {
            QVERIFY(user->OpenWizard(script));
            // A failure inside the script is already recorded, so the launcher and box checks are
            // skipped rather than adding a second failure.
            if (QTest::currentTestFailed())
                return; // the script said why
            QVERIFY(!user->Launcher().isVisible());
            // The boxes are joined with " / " into one string, so both their order and their count
            // must match, and a mismatch shows the whole sequence.
            QCOMPARE(user->Boxes().join(" / "), boxes.join(" / "));
        }();
        return !QTest::currentTestFailed();
    }

    // Steps of the user, each from the page where the last one ended.
    bool toDeviceList()
    {
        CWizardUser &u = *user;
        // The steps chain with &&, so the first failing wait or click ends the path and the
        // caller's QVERIFY reports it. The licence must be accepted before Next, and two tutorial
        // pages follow it.
        return u.WaitForPage("FrameLicense1") && u.Click("ChkAccept") && u.Click("BtnNext") &&
               u.WaitForPage("FrameTutorial1") && u.Click("BtnNext") &&
               u.WaitForPage("FrameTutorial21") && u.Click("BtnNext") &&
               u.WaitForPage("FrameDevList1");
    }
    bool pick(const QString &device)
    {
        CWizardUser &u = *user;
        return u.PickRow("LvDevList", device) && u.Click("BtnCfg") &&
               u.WaitForPage("FramePassword1");
    }
    bool typePassword(const QString &password)
    {
        return user->Type("EdtPassword", password) && user->Click("BtnLogin");
    }
    bool logIn(const QString &device)
    {
        return toDeviceList() && pick(device) && typePassword(device.toLower()) &&
               user->WaitForPage("FrameSetupMethod1");
    }
    // "" DHCP, else "address mask gateway".
    bool setAddress(const QString &address)
    {
        CWizardUser &u = *user;
        // The radio choice decides whether FrameDevIPCfg1 appears: DHCP goes straight on, while a
        // static address passes through the address page.
        if (address.isEmpty())
            return u.Click("RBtnSetIPDHCP") && u.Click("BtnNext");
        const QStringList a = address.split(' ');
        return u.Click("RBtnSetIP") && u.Click("BtnNext") && u.WaitForPage("FrameDevIPCfg1") &&
               u.TypeAddress("IPEditIP", a[0]) && u.TypeAddress("IPEditMask", a[1]) &&
               u.TypeAddress("IPEditGateway", a[2]) && u.Click("BtnNext");
    }
    bool manualSetup()
    {
        CWizardUser &u = *user;
        return u.WaitForPage("FrameSetWlMethod1") && u.Click("RBtnManual") && u.Click("BtnNext");
    }
    // From the SSID sub-page to the confirmation, which must show the SSID
    // and offer `next` ("Configure" or "Connect").
    bool enterProfile(const Profile &p, const QString &next)
    {
        CWizardUser &u = *user;
        // An empty item keeps what the page offers, so only the fields the Profile sets are
        // changed.
        auto choose = [&u](const QString &combo, const QString &item) {
            return item.isEmpty() || u.Choose(combo, item);
        };
        // The SSID is typed only when one is given. client-survey-pick leaves it empty to keep the
        // SSID that the survey filled in.
        if (!u.WaitForPage("FrameWlProfSSID1") || (!p.ssid.isEmpty() && !u.Type("EdtSSID", p.ssid)))
            return false;
        // The SSID is read back from the field, so the confirmation check also covers an SSID the
        // page filled in.
        const QString ssid = u.Text("EdtSSID");
        if (!u.Click("BtnNext") || !u.WaitForPage("FrameWlProfWlMode1") ||
            !choose("CmbMode", p.mode) || !u.Click("BtnNext") ||
            !u.WaitForPage("FrameWlProfSecurity1") || !choose("CmbSecurity", p.security))
            return false;
        // The security the page actually shows, not p.security, picks the next sub-page. With
        // p.security empty, the page's own choice decides.
        const QString security = u.Control<QComboBox>("CmbSecurity")->currentText();
        if (!u.Click("BtnNext"))
            return false;
        // WEP and WPA-PSK each add one key sub-page. Any other security, such as "None", goes
        // straight to the confirmation.
        if (security == "WEP" &&
            !(u.WaitForPage("FrameWlProfWEP1") && choose("CmbWEP", p.keyLength) &&
              u.Type("EdtKey1", p.key) && choose("CmbAuthen", p.option) && u.Click("BtnNext")))
            return false;
        if (security == "WPA-PSK" &&
            !(u.WaitForPage("FrameWlProfPSK1") && choose("CmbWPAMode", p.option) &&
              u.Type("EdtPassphrase", p.key) && u.Click("BtnNext")))
            return false;
        return u.WaitForPage("FrameWlProfConfirm1") && u.Shows("LblSSID", ssid) &&
               u.Shows("LblSecurity", security) && u.Shows("BtnNext", next);
    }
    bool configureProfile(const Profile &p)
    {
        // The last Next presses the confirmation's "Configure", which sends the profile.
        return manualSetup() && enterProfile(p, "Configure") && user->Click("BtnNext");
    }
    // "" push button, else the client's PIN.
    bool wps(const QString &pin)
    {
        CWizardUser &u = *user;
        // Push button is what the page offers without a click; only the PIN method needs its radio
        // button and a typed PIN.
        return u.WaitForPage("FrameSetWlMethod1") && u.Click("RBtnWPS") && u.Click("BtnNext") &&
               u.WaitForPage("FrameWPSMethod1") &&
               (pin.isEmpty() || (u.Click("RBtnPIN") && u.Type("EdtPIN", pin))) &&
               u.Click("BtnNext");
    }
    // From the setup method page of an access point: make it an AP client.
    bool toSurvey()
    {
        CWizardUser &u = *user;
        // On an access point's setup method page, Back leads to mode selection, and bridge mode
        // then leads to the site survey.
        return u.Click("BtnBack") && u.WaitForPage("FrameWlModeSel1") &&
               u.Click("RBtnWirelessBridge") && u.Click("BtnNext") &&
               u.WaitForPage("FrameSiteSurvey1");
    }
    bool finish()
    {
        // Exit answers the exit question, which is why every successful run expects kExit as its
        // last box.
        return user->WaitForPage("FrameSuccess1") &&
               user->Shows("LbSuccess1", "Congratulations!") && user->Exit();
    }

    // The paths that end on the success page; steps run from the setup
    // method page after logging in to `device`.
    struct Path {
        // The tag names the data row in the test output.
        const char *tag;
        const char *device;
        // The steps take the test by reference, since lambdas in a static table cannot capture
        // this.
        std::function<bool(TestWizard &)> steps;
        QStringList expected; // "path=value" of the device's state
    };
    static const QList<Path> &paths()
    {
        // The table is built once, on the first call. successPaths_data and successPaths index the
        // same rows.
        static const QList<Path> table = {
            {"ap-dhcp-wpapsk",
             "Beta",
             [](TestWizard &t) {
                 // DHCP, then a WPA-PSK profile; the mode is left empty to keep the page's choice.
                 return t.setAddress("") &&
                        t.configureProfile(
                            {"Office", "", "WPA-PSK", "", "correct horse battery", "WPA2 Only"});
             },
             {"ip/mode=dhcp", "wireless/ssid=Office", "wireless/wireless_mode=9",
              "wireless/security=2", "wireless/wpa_mode=1", "wireless/wpa_cipher=1",
              "wireless/passphrase=correct horse battery"}},
            {"ap-static-wep",
             "Alpha",
             [](TestWizard &t) {
                 // A static address on Alpha's own subnet. The expectations require the WEP key
                 // stored in upper case although it is typed in lower case.
                 return t.setAddress("192.168.1.50 255.255.255.0 192.168.1.254") &&
                        t.configureProfile({"Shop", "2.4 GHz 802.11b/g mixed mode", "WEP",
                                            "128 bit", "0123456789abcdef0123456789", "Shared"});
             },
             {"ip/mode=static", "ip/address=192.168.1.50", "ip/gateway=192.168.1.254",
              "source_address=192.168.1.50", "wireless/ssid=Shop", "wireless/wireless_mode=0",
              "wireless/security=1", "wireless/wep_key_len=1",
              "wireless/wep_key=0123456789ABCDEF0123456789", "wireless/auth=1"}},
            {"ap-static-foreign-subnet-none",
             "Beta",
             [](TestWizard &t) {
                 // With security None there is no key sub-page, so the profile needs only three
                 // fields.
                 return t.setAddress("172.16.5.20 255.255.255.0 172.16.5.254") &&
                        t.configureProfile({"Lobby", "2.4 GHz 802.11n only", "None"});
             },
             {"ip/mode=static", "ip/address=172.16.5.20", "ip/gateway=172.16.5.254",
              "source_address=172.16.5.20", "wireless/ssid=Lobby", "wireless/wireless_mode=6",
              "wireless/security=0"}},
            {"ap-wps-push-button",
             "Alpha",
             [](TestWizard &t) { return t.setAddress("") && t.wps(""); },
             {"ip/mode=dhcp", "wps/method=pbc", "wps/state=configured"}},
            {"ap-wps-pin",
             "Beta",
             [](TestWizard &t) {
                 return t.setAddress("172.16.5.30 255.255.0.0 172.16.0.1") && t.wps("00001234");
             },
             {"ip/address=172.16.5.30", "ip/netmask=255.255.0.0", "wps/method=pin",
              "wps/pin=00001234", "wps/state=configured"}},
            {"client-survey-pick",
             "Alpha",
             [](TestWizard &t) {
                 CWizardUser &u = *t.user;
                 // Picking a survey row fills the SSID page; Shows checks it before enterProfile,
                 // which leaves the SSID as it is.
                 return t.toSurvey() && u.PickRow("SurveyList", "HomeNet-5F", 1) &&
                        u.Click("BtnNext") && u.WaitForPage("FrameWlProfSSID1") &&
                        u.Shows("EdtSSID", "HomeNet-5F") &&
                        t.enterProfile({"", "", "", "", "sesame-street-12", ""}, "Connect") &&
                        u.Click("BtnNext");
             },
             {"device_mode=2", "station/ssid=HomeNet-5F", "station/security=2",
              "station/wpa_mode=1", "station/wpa_cipher=1", "station/passphrase=sesame-street-12"}},
            {"client-manual-entry",
             "Beta",
             [](TestWizard &t) {
                 CWizardUser &u = *t.user;
                 // BtnManual leaves the survey for manual entry, which returns to the setup method
                 // page so the address is set first.
                 return t.toSurvey() && u.Click("BtnManual") &&
                        u.WaitForPage("FrameSetupMethod1") && t.setAddress("") &&
                        t.enterProfile({"Hidden-Net", "", "WEP", "64 bit", "abcde", "Open"},
                                       "Connect") &&
                        u.Click("BtnNext");
             },
             {"device_mode=2", "ip/mode=dhcp", "station/ssid=Hidden-Net", "station/security=1",
              "station/wep_key_len=0", "station/wep_key=abcde", "station/auth=0"}},
            {"client-wps-station-pin",
             "Alpha",
             [](TestWizard &t) {
                 CWizardUser &u = *t.user;
                 // This runs while the dialog opened by BtnSelect is up. Its QVERIFYs return only
                 // from this lambda, and their failures are still recorded for the test.
                 auto chooseInSurvey = [&u](QDialog &) {
                     QVERIFY(u.PickRow("SurveyList", "HomeNet-5F", 1));
                     QVERIFY(u.Click("BtnSelect"));
                 };
                 // The first pick fills EdtSSID with CoffeeShop_Guest, and the selection dialog
                 // then replaces it. That is why the expected wps/ssid is HomeNet-5F.
                 return t.toSurvey() && u.PickRow("SurveyList", "CoffeeShop_Guest", 1) &&
                        u.Click("BtnWPS") && u.WaitForPage("FrameWPSMethod1") &&
                        u.Shows("LbDevPINCode", "35167498") && u.Click("RBtnPIN") &&
                        u.Shows("EdtSSID", "CoffeeShop_Guest") &&
                        u.ClickOpening("BtnSelect", chooseInSurvey) &&
                        u.Shows("EdtSSID", "HomeNet-5F") && u.Click("BtnNext");
             },
             {"device_mode=2", "wps/method=pin", "wps/ssid=HomeNet-5F", "wps/state=configured"}},
        };
        return table;
    }

private slots:
    void initTestCase()
    {
        // Every path needs both segments, so the whole class is skipped outside the two-adapters
        // topology.
        const QString why = topology.SkipReason(QStringLiteral("two-adapters"));
        if (!why.isEmpty())
            QSKIP(qPrintable(why));
        // Without this, Qt quits the application when the last window closes, and wizard windows
        // close during each test.
        QApplication::setQuitOnLastWindowClosed(false);
        SetTestTimeScale(0.05);
    }
    void cleanup()
    {
        // The user and its wizard go before the simulators they talk to.
        user.reset();
        for (auto &s : sims)
            s.reset();
    }

    void successPaths_data()
    {
        // Each row carries only an index, because the path data, lambdas included, stays in
        // paths().
        QTest::addColumn<int>("row");
        for (int i = 0; i < paths().size(); ++i)
            QTest::newRow(paths()[i].tag) << i;
    }
    void successPaths()
    {
        QFETCH(int, row);
        const Path &path = paths()[row];
        QVERIFY(start());
        // On failure the function returns early, so the device state is not checked after a broken
        // path.
        if (!run(
                [&] {
                    QVERIFY(logIn(path.device));
                    QVERIFY(path.steps(*this));
                    QVERIFY(finish());
                },
                {kExit}))
            return;
        // The state is read only after the wizard has closed, so it shows everything the path
        // sent.
        QCOMPARE(mismatches(path.device, path.expected), QString());
    }

    // Back out of one device to the list, then the other device: the login
    // must reach the device chosen now.
    void otherDeviceAfterBack()
    {
        QVERIFY(start());
        // loggedIn is kept outside the script, so a login that never reaches FrameSetupMethod1 is
        // reported on its own and not hidden among later failures.
        bool loggedIn = false;
        QVERIFY(user->OpenWizard([&] {
            // Back from the setup method page leads to mode selection, and Back again leads to the
            // device list.
            QVERIFY(logIn("Alpha") && user->Click("BtnBack") &&
                    user->WaitForPage("FrameWlModeSel1"));
            QVERIFY(user->Click("BtnBack") && user->WaitForPage("FrameDevList1"));
            QVERIFY(pick("Beta") && typePassword("beta"));
            // A plain wait instead of QVERIFY lets a timed-out login still fall through, so the
            // script ends and loggedIn reports it.
            loggedIn = user->WaitForPage("FrameSetupMethod1", 2000);
            if (loggedIn)
                QVERIFY(user->Shows("LblIP", "172.16.5.1") && setAddress("") &&
                        configureProfile({"Two", "", "None"}) && finish());
        }));
        QVERIFY(loggedIn);
        // Only the exit box appears, so the login to Beta succeeded at its first try.
        QCOMPARE(user->Boxes(), QStringList({kExit}));
        QCOMPARE(mismatches("Beta", {"ip/mode=dhcp", "wireless/ssid=Two"}), QString());
    }

    void wrongPassword()
    {
        QVERIFY(start());
        if (!run(
                [&] {
                    // A misspelt password must bring up the login failure box and leave the user
                    // on the password page.
                    QVERIFY(toDeviceList() && pick("Alpha") && typePassword("alpah"));
                    QCOMPARE(user->Boxes(), QStringList({kLoginFailed}));
                    QCOMPARE(user->Page(), QString("FramePassword1"));
                    QVERIFY(typePassword("alpha") && user->WaitForPage("FrameSetupMethod1"));
                    QVERIFY(user->Shows("LblIP", "192.168.1.1"));
                    QVERIFY(user->Exit());
                },
                {kLoginFailed, kExit}))
            return;
        // The first login the simulator recorded must carry the wrong-password outcome.
        QCOMPARE(sim("Alpha").Requests("login").value(0)["outcome"].toString(),
                 QString("wrong-password"));
    }

    // The device hears the DHCP request but never answers it: one re-login
    // and resend, then the message; the device keeps its static address.
    void deviceSilent()
    {
        // Only Beta is silent, and only for set-ip.
        QVERIFY(start({}, {"--silent", "set-ip"}));
        if (!run(
                [&] {
                    QVERIFY(logIn("Beta") && setAddress(""));
                    // After the failure message, the wizard stays on the setup method page.
                    QCOMPARE(user->Page(), QString("FrameSetupMethod1"));
                    QVERIFY(user->Exit());
                },
                {kConnectFailed, kExit}))
            return;
        QCOMPARE(mismatches("Beta", {"ip/mode=static"}), QString());
        // Two set-ip requests: the first one, and the resend after the re-login.
        QCOMPARE(requests("Beta").count("set-ip"), 2);
    }

    // The device takes the profile and is gone before its answer leaves:
    // the user is told that the wizard could not connect.
    void deviceLostMidExchange()
    {
        // Delaying Alpha's set-wireless answer by 500 leaves time to stop the simulator after the
        // request arrives but before its reply leaves.
        QVERIFY(start({"--delay-for", "set-wireless=500"}));
        QTimer unplug;
        // Polls every 5 ms and stops the simulator once, as soon as a set-wireless request is
        // recorded.
        connect(&unplug, &QTimer::timeout, this, [&] {
            if (!sim("Alpha").Requests("set-wireless").isEmpty()) {
                unplug.stop();
                sim("Alpha").Stop();
            }
        });
        if (!run(
                [&] {
                    QVERIFY(logIn("Alpha") && setAddress("") && manualSetup() &&
                            enterProfile({"Cafe", "", "None"}, "Configure"));
                    unplug.start(5);
                    QVERIFY(user->Click("BtnNext"));
                    // After the connect failure, the wizard stays on the confirmation page.
                    QCOMPARE(user->Page(), QString("FrameWlProfConfirm1"));
                    QVERIFY(user->Exit());
                },
                {kConnectFailed, kExit}))
            return;
        QVERIFY(!sim("Alpha").Running());
        // The device took the profile before it went away, so Cafe is in its state despite the
        // message.
        QCOMPARE(mismatches("Alpha", {"wireless/ssid=Cafe"}), QString());
    }

    // The device ends the session on its own; the next exchange logs in
    // again before it sends the profile.
    void connectTimeoutEvent()
    {
        QVERIFY(start());
        if (!run(
                [&] {
                    QVERIFY(logIn("Beta") && setAddress("") && manualSetup() &&
                            enterProfile({"Night", "", "None"}, "Configure"));
                    // The simulator ends the session itself. The test waits until the engine has
                    // seen the logout before it presses Next.
                    QCOMPARE(sim("Beta").Control("event-timeout"), QString("ok"));
                    QVERIFY(WaitUntil([&] { return !user->Engine().LoggedIn(); }, 5000));
                    QVERIFY(user->Click("BtnNext"));
                    QVERIFY(finish());
                },
                {kExit}))
            return;
        QCOMPARE(mismatches("Beta", {"wireless/ssid=Night"}), QString());
        const QStringList seen = requests("Beta");
        // From the last set-ip on, the session ended after get-config, so a login must come before
        // set-wireless.
        QCOMPARE(seen.mid(seen.lastIndexOf("set-ip")),
                 QStringList({"set-ip", "get-config", "login", "set-wireless", "get-config"}));
    }

    void wpsFailure()
    {
        QVERIFY(start({"--wps-result", "fail"}));
        if (!run(
                [&] {
                    QVERIFY(logIn("Alpha") && setAddress("") && wps(""));
                    // After a failed WPS run, the wizard stays on the WPS page.
                    QCOMPARE(user->Page(), QString("FrameWPSMethod1"));
                    QVERIFY(user->Exit());
                },
                {kConnectFailed, kExit}))
            return;
        QCOMPARE(mismatches("Alpha", {"wps/method=pbc", "wps/state=failed"}), QString());
    }

    // Demonstration mode: Configure with no device chosen, and every failed
    // exchange moves on after its message; no device is touched. (Nothing
    // read, the IP record keeps its reset DHCP mode: that choice sends
    // nothing.)
    void demonstrationMode()
    {
        QVERIFY(start({}, {}, true));
        if (!run(
                [&] {
                    // Configure with no device row picked and an empty password. In demonstration
                    // mode the login fails and the wizard moves on after the message.
                    QVERIFY(toDeviceList() && user->Click("BtnCfg") &&
                            user->WaitForPage("FramePassword1") && typePassword(""));
                    QVERIFY(user->WaitForPage("FrameSetupMethod1") && setAddress(""));
                    QVERIFY(configureProfile({"Demo", "", "None"}));
                    QVERIFY(finish());
                },
                {kLoginFailed, kConnectFailed, kExit}))
            return;
        // Neither device was touched: each keeps its static mode, its own "<name>-WLAN" SSID and
        // no login.
        for (const QString device : {"Alpha", "Beta"})
            QCOMPARE(mismatches(device, {"ip/mode=static", "wireless/ssid=" + device + "-WLAN",
                                         "logged_in=false"}),
                     QString());
    }
};

QTEST_MAIN(TestWizard)
#include "test_wizard.moc"
