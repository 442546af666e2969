// The whole wizard through the wireless pages against apsim, driven with
// clicks and keys: an access point with a static address and WPA-PSK, saved
// and printed; an AP client joining a surveyed WEP network; and an AP client
// pairing by PIN with the access point picked on the survey.
#include "devpagehost.h"
#include "wlpages_netsupport.h"

#include "controls/centeredit.h"
#include "controls/panel.h"
#include "controls/sortlistview.h"
#include "controls/trifacebtn.h"
#include "pages/framedevipcfg.h"
#include "pages/framedevlist.h"
#include "pages/frameipeditrect.h"
#include "pages/framepassword.h"
#include "pages/framesetupmethod.h"
#include "pages/framesetwlmethod.h"
#include "pages/framesitesurvey.h"
#include "pages/framesuccess.h"
#include "pages/framewlprofconfirm.h"
#include "pages/framewlprofile.h"
#include "pages/framewlprofpsk.h"
#include "pages/framewlprofsecurity.h"
#include "pages/framewlprofssid.h"
#include "pages/framewlprofwep.h"
#include "pages/framewlprofwlmode.h"
#include "pages/framewpsmethod.h"
#include "platform/system.h"
#include "support/testutil.h"
#include "wizard/formmain.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QtTest>

namespace {

// The survey apsim reports, written to survey.json once in initTestCase and passed with --survey.
// The wizard lists the entries in the opposite order to this file: the tests below find Hall WPS
// (signal 90) in Row(0) and Cellar WEP (signal 40) in Row(1).
const QByteArray kSurvey = R"([
 {"ssid": "Cellar WEP", "bssid": "00:0B:00:00:00:01", "signal": 40, "channel": 3, "cipher": 1,
  "auth": 0, "icon_flag": 0, "wps": false},
 {"ssid": "Hall WPS", "bssid": "00:0B:00:00:00:02", "signal": 90, "channel": 6, "cipher": 3,
  "auth": 3, "icon_flag": 1, "wps": true}
])";

} // namespace

// Each test builds the whole chain anew in startAndLogIn, and cleanup tears it down again so the
// next test starts from nothing.
class TestWlPagesWizard : public QObject {
    Q_OBJECT
    QTemporaryDir tmp;
    // The simulator process. It is reset last in cleanup, after every object that talks to it is
    // gone.
    std::unique_ptr<CApsimProcess> sim;
    std::unique_ptr<CProgramDir> dir;
    std::unique_ptr<CScopedAnswerer> answers;
    std::unique_ptr<CWizardRelay> relay;
    // Built on the relay, which must already be the main form. Cleanup destroys it before the main
    // form pointer is cleared.
    std::unique_ptr<TFormUDP> engine;
    // The wizard under test. It is reset first in cleanup, so no page outlives the engine and
    // relay.
    std::unique_ptr<TFormMain> w;

    // True once the main form shows `page`. WaitUntil keeps polling up to 8000, and every caller
    // wraps the result in QVERIFY.
    bool on(TFrameBase *page)
    {
        return WaitUntil([&] { return w->CurrentPage == page; }, 8000);
    }
    // The wireless profile steps swap sub-pages inside FrameWlProfile1 while the main form's
    // CurrentPage stays on that frame, so they are tracked here instead.
    TFrameBase *sub() const { return w->FrameWlProfile1->CurrentSubPage; }
    // Sub-pages change inside one frame, so a shorter wait of 3000 is enough.
    bool onSub(TFrameBase *page)
    {
        return WaitUntil([&] { return sub() == page; }, 3000);
    }
    // Starts the device and the wizard, and logs in with `password`.
    void startAndLogIn(const QString &device, const QString &password)
    {
        // apsim runs on the loopback interface. --assign-addresses, a WPS step of 20 and the
        // survey file are added to its command line before Start.
        sim = std::make_unique<CApsimProcess>(QStringLiteral("lo"));
        sim->AddDevice(device);
        sim->AddArguments(
            {"--assign-addresses", "--wps-step", "20", "--survey", tmp.filePath("survey.json")});
        // A QVERIFY inside this helper returns only from the helper; the failure is still recorded
        // against the running test.
        QVERIFY2(sim->Start(), qPrintable(sim->ErrorString()));
        dir = std::make_unique<CProgramDir>();
        // The profile sets SkipLicense and SkipTutorial, and the first page awaited below is the
        // device list.
        dir->loadProfile("[Setting]\nSkipLicense=1\nSkipTutorial=1\n");
        answers = std::make_unique<CScopedAnswerer>();
        relay = std::make_unique<CWizardRelay>();
        // The relay becomes the main form before the engine is built on it. Cleanup clears it only
        // after the engine is gone.
        SetMainForm(relay.get());
        engine = std::make_unique<TFormUDP>(relay.get());
        // Any report of a missing adapter fails the test at once.
        engine->ShowInterfaceError = [](const QString &) { QFAIL("no adapter"); };
        w = std::make_unique<TFormMain>();
        w->show();
        QVERIFY(on(w->FrameDevList1));
        TFrameDevList *list = w->FrameDevList1;
        // Waits for the single simulated device to appear and for the search panel to hide, so
        // that Configure acts on a finished search.
        QVERIFY(WaitUntil([&] { return list->LvDevList->topLevelItemCount() == 1; }, 5000));
        QVERIFY(WaitUntil([&] { return list->PlSearch->isHidden(); }, 5000));
        list->LvDevList->setCurrentItem(list->LvDevList->topLevelItem(0));
        ClickButton(list->BtnCfg);
        QVERIFY(on(w->FramePassword1));
        // Must equal the password= field of the device spec; otherwise the wait for the setup
        // method page fails.
        w->FramePassword1->EdtPassword->setText(password);
        ClickButton(w->FramePassword1->BtnLogin);
        QVERIFY(on(w->FrameSetupMethod1));
    }
    // From the setup method page back to the survey (the device is a client).
    void toSurvey()
    {
        // For a device in client mode, Back on the setup method page leads to the site survey. The
        // wait for two rows matches the two entries of kSurvey.
        ClickButton(w->FrameSetupMethod1->BtnBack);
        QVERIFY(on(w->FrameSiteSurvey1));
        QVERIFY(WaitUntil([&] { return w->FrameSiteSurvey1->SurveyList->topLevelItemCount() == 2; },
                          5000));
    }
    // Reads the text of a PDF through the external pdftotext, which writes to stdout when given
    // "-". If the tool is missing or takes longer than 10000 ms, the result is empty or partial,
    // and the caller's contains() fails.
    QString pdfText(const QString &pdf)
    {
        QProcess p;
        p.start("pdftotext", {pdf, "-"});
        p.waitForFinished(10000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }

private slots:
    void initTestCase()
    {
        // SetTestTimeScale(0.1) scales the wizard's timings. The survey file is written once and
        // kept in tmp for all tests.
        WL_REQUIRE_LOOPBACK();
        SetTestTimeScale(0.1);
        QFile f(tmp.filePath("survey.json"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The file closes when f leaves scope, so its bytes are on disk before any apsim reads
        // them.
        f.write(kSurvey);
    }
    void cleanup()
    {
        // Teardown runs in reverse order of construction: the wizard, then the engine, the main
        // form pointer, the relay, the answerer, and last the simulator.
        w.reset();
        engine.reset();
        SetMainForm(nullptr);
        relay.reset();
        answers.reset();
        sim.reset();

        // Any window a test left open fails here, and the list of those windows becomes the
        // message.
        QVERIFY2(LeftoverWindows().isEmpty(), qPrintable(LeftoverWindows()));
    }

    void accessPointWithStaticAddressAndWpaPsk()
    {
        startAndLogIn("name=Alpha,mac=02:00:00:00:00:0A,ip=127.0.0.2,mask=255.0.0.0,"
                      "password=alpha",
                      "alpha");
        // Choosing the static address option makes Next lead to the IP configuration page.
        ClickButton(w->FrameSetupMethod1->RBtnSetIP);
        ClickButton(w->FrameSetupMethod1->BtnNext);
        QVERIFY(on(w->FrameDevIPCfg1));
        TFrameDevIPCfg *ip = w->FrameDevIPCfg1;
        // Typed keys reach only the active window, so the form is activated and awaited before the
        // address box gets focus.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        ip->IPEditIP->Box(1)->setFocus();
        ip->IPEditIP->Box(1)->selectAll();
        TypeKeys("10.20.30.40");
        ClickButton(ip->BtnNext);
        QVERIFY(on(w->FrameSetWlMethod1));
        ClickButton(w->FrameSetWlMethod1->BtnNext); // manual setup
        QVERIFY(on(w->FrameWlProfile1));

        TFrameWlProfile *c = w->FrameWlProfile1;
        QVERIFY(onSub(c->FrameWlProfSSID1));
        c->FrameWlProfSSID1->EdtSSID->setText("Alpha Net");
        ClickButton(c->FrameWlProfSSID1->BtnNext);
        QVERIFY(onSub(c->FrameWlProfWlMode1));
        // The default wireless mode is kept; the saved text below shows it as 2.4GHz 802.11 b/g/n
        // mixed mode.
        ClickButton(c->FrameWlProfWlMode1->BtnNext);
        QVERIFY(onSub(c->FrameWlProfSecurity1));
        // Index 2 is what the saved text reports as WPA-PSK and what the device stores as security
        // 2.
        c->FrameWlProfSecurity1->CmbSecurity->setCurrentIndex(2);
        ClickButton(c->FrameWlProfSecurity1->BtnNext);
        QVERIFY(onSub(c->FrameWlProfPSK1));
        c->FrameWlProfPSK1->EdtPassphrase->setText("alpha-secret");
        ClickButton(c->FrameWlProfPSK1->BtnNext);
        TFrameWlProfConfirm *confirm = c->FrameWlProfConfirm1;
        QVERIFY(onSub(confirm));
        QCOMPARE(confirm->LblIP->text(), QString("10.20.30.40"));

        // The answerer gives this path to the save dialog.
        answers->recorder.saveAnswers = {tmp.filePath("alpha.txt")};
        ClickButton(confirm->BtnSave);
        // An unreadable file gives an empty array, so both checks below fail instead of the test
        // crashing.
        const QByteArray saved = [&] {
            QFile f(tmp.filePath("alpha.txt"));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        // Lines end in CRLF and are indented with a tab. Only the head and the tail are checked,
        // so the lines in between are free.
        QVERIFY(saved.startsWith("Network Settings\r\n\tIP Address: 10.20.30.40\r\n"));
        QVERIFY(saved.endsWith("\tSSID Alpha Net\r\n"
                               "\tWireless Mode: 2.4GHz 802.11 b/g/n mixed mode\r\n"
                               "\tSecurity Mode: WPA-PSK\r\n\tWPA Mode: WPA or WPA2\r\n"
                               "\tCipher Type: TKIP and AES\r\n\tKey: alpha-secret\r\n"));
        // The print dialog is answered with true, and the output goes to a PDF that is read back
        // as text.
        answers->recorder.printAnswers = {true};
        answers->recorder.printToPdf = tmp.filePath("alpha.pdf");
        ClickButton(confirm->BtnPrint);
        QVERIFY(pdfText(tmp.filePath("alpha.pdf")).contains("Key: alpha-secret"));

        // For an access point the last button reads Configure; the client test expects Connect.
        QCOMPARE(confirm->BtnNext->text(), QString("Configure"));
        ClickButton(confirm->BtnNext);
        QVERIFY(on(w->FrameSuccess1));
        // No message box was raised on the way.
        QVERIFY(answers->recorder.boxes.isEmpty());
        // The simulator's own record of the device proves the settings were sent and not only
        // shown.
        const QJsonObject wl = sim->DeviceState("Alpha")["wireless"].toObject();
        QCOMPARE(wl["ssid"].toString(), QString("Alpha Net"));
        QCOMPARE(wl["security"].toInt(), 2);
        QCOMPARE(wl["passphrase"].toString(), QString("alpha-secret"));
        QCOMPARE(sim->DeviceState("Alpha")["ip"].toObject()["address"].toString(),
                 QString("10.20.30.40"));
    }

    void clientJoinsASurveyedWepNetwork()
    {
        // Same spec style, with mode=client, so the setup method page leads back to the survey.
        startAndLogIn("name=Beta,mac=02:00:00:00:00:0B,ip=127.0.0.3,mask=255.0.0.0,"
                      "password=beta,mode=client",
                      "beta");
        toSurvey();
        TFrameSiteSurvey *survey = w->FrameSiteSurvey1;
        // Row(1) holds Cellar WEP, which the SSID field then confirms.
        survey->SurveyList->Row(1)->setSelected(true); // weaker: the WEP network
        ClickButton(survey->BtnNext);
        QVERIFY(on(w->FrameWlProfile1));
        TFrameWlProfile *c = w->FrameWlProfile1;
        QVERIFY(onSub(c->FrameWlProfSSID1));
        QCOMPARE(c->FrameWlProfSSID1->EdtSSID->text(), QString("Cellar WEP"));
        ClickButton(c->FrameWlProfSSID1->BtnNext);
        QVERIFY(onSub(c->FrameWlProfWlMode1));
        ClickButton(c->FrameWlProfWlMode1->BtnNext);
        QVERIFY(onSub(c->FrameWlProfSecurity1));
        // The security choice comes preset from the survey entry. Its item data is 1, matching the
        // security the device stores.
        QCOMPARE(c->FrameWlProfSecurity1->CmbSecurity->currentData().toInt(), 1);
        ClickButton(c->FrameWlProfSecurity1->BtnNext);
        QVERIFY(onSub(c->FrameWlProfWEP1));
        // The key is entered in lower case; the device ends up with 0A1B2C3D4E, so it is
        // upper-cased on the way.
        c->FrameWlProfWEP1->EdtKey1->setText("0a1b2c3d4e");
        ClickButton(c->FrameWlProfWEP1->BtnNext);
        TFrameWlProfConfirm *confirm = c->FrameWlProfConfirm1;
        QVERIFY(onSub(confirm));
        // The client's confirm page hides the network information list.
        QVERIFY(!confirm->LbNetworkInfo->isVisible());
        QCOMPARE(confirm->BtnNext->text(), QString("Connect"));
        ClickButton(confirm->BtnNext);
        QVERIFY(on(w->FrameSuccess1));
        QVERIFY(answers->recorder.boxes.isEmpty());
        // A client's settings land under station, not under wireless.
        const QJsonObject st = sim->DeviceState("Beta")["station"].toObject();
        QCOMPARE(st["ssid"].toString(), QString("Cellar WEP"));
        QCOMPARE(st["security"].toInt(), 1);
        QCOMPARE(st["wep_key"].toString(), QString("0A1B2C3D4E"));
    }

    void clientPairsByPinWithTheSurveyedAccessPoint()
    {
        startAndLogIn("name=Beta,mac=02:00:00:00:00:0B,ip=127.0.0.3,mask=255.0.0.0,"
                      "password=beta,mode=client",
                      "beta");
        toSurvey();
        TFrameSiteSurvey *survey = w->FrameSiteSurvey1;
        // Row(0) holds Hall WPS, the entry with wps true in kSurvey.
        survey->SurveyList->Row(0)->setSelected(true);
        ClickButton(survey->BtnWPS);
        QVERIFY(on(w->FrameWPSMethod1));
        TFrameWPSMethod *wps = w->FrameWPSMethod1;
        QCOMPARE(wps->EdtSSID->text(), QString("Hall WPS"));
        // The PIN box fills with eight characters before PIN mode is chosen.
        QVERIFY(WaitUntil([&] { return wps->EdtPIN->text().size() == 8; }, 3000));
        ClickButton(wps->RBtnPIN);
        QVERIFY(wps->BtnNext->isEnabled());
        ClickButton(wps->BtnNext);
        QVERIFY(on(w->FrameSuccess1));
        QVERIFY(answers->recorder.boxes.isEmpty());
        // The pairing is recorded in the wps object, and the station then joins the same SSID.
        const QJsonObject state = sim->DeviceState("Beta");
        QCOMPARE(state["wps"].toObject()["ssid"].toString(), QString("Hall WPS"));
        QCOMPARE(state["station"].toObject()["ssid"].toString(), QString("Hall WPS"));
    }
};

QTEST_MAIN(TestWlPagesWizard)
#include "nettest_wlpages_wizard.moc"
