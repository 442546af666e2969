// The profile exchange of the confirmation page against apsim: as access
// point and as client, login first, one re-login after a time-out, the
// read-back, and the failure message with and without demonstration mode.
#include "devpagehost.h"
#include "support/testutil.h"
#include "wlpages_netsupport.h"
#include "wlpages_support.h"

#include "controls/trifacebtn.h"
#include "logrecorder.h"
#include "pages/framewlprofconfirm.h"
#include "platform/system.h"
#include "platform_ui/dialogs.h"

#include <QJsonArray>
#include <QtTest>

namespace {

// The access point listens on port 5450, while the client device Beta is started in client mode.
const QString kAP = QStringLiteral(
    "name=Alpha,mac=02:00:00:00:00:0A,ip=127.0.0.2,mask=255.0.0.0,password=alpha,port=5450");
const QString kClient = QStringLiteral(
    "name=Beta,mac=02:00:00:00:00:0B,ip=127.0.0.3,mask=255.0.0.0,password=alpha,mode=client");

} // namespace

class TestWlPagesConfirmNet : public QObject {
    Q_OBJECT
    CWlDevice dev;
    // Gets the page's navigation requests, because initTestCase makes it the main form for the
    // whole case.
    CNavCatcher nav;
    std::unique_ptr<TFrameWlProfConfirm> page;
    // A fresh page and answerer are made for each test, so recorded boxes and page state do not
    // carry over between tests.
    std::unique_ptr<CScopedAnswerer> answers;

    // Texts of the message boxes the answerer recorded during the current test.
    QStringList boxes() const { return BoxTexts(answers->recorder); }

private slots:
    void initTestCase()
    {
        WL_REQUIRE_LOOPBACK();
        SetTestTimeScale(0.05);
        SetMainForm(&nav);
    }
    void init()
    {
        g_Var.Password = QStringLiteral("alpha");
        g_Var.NonWorking = false;
        answers = std::make_unique<CScopedAnswerer>();
        page = std::make_unique<TFrameWlProfConfirm>();
        page->InitPage();
        page->show();
        // Drops any navigation from InitPage and show, so each test sees only the navigation its
        // own click causes.
        nav.take();
    }
    void cleanup()
    {
        // The device is stopped before the page it sends to is destroyed.
        dev.Stop();
        page.reset();
        answers.reset();

        QVERIFY2(LeftoverWindows().isEmpty(), qPrintable(LeftoverWindows()));
    }

    void accessPointProfileIsWrittenAndReadBack()
    {
        QVERIFY(dev.Start(kAP, {}, page.get()));
        // The third SetTestProfile argument shows up as the device's security value: 2 here and 1
        // in the client test.
        SetTestProfile(DEVICE_AP, 1, 2);
        page->EnterPage(nullptr, DIR_FORWARD, 0);
        CLogRecorder log;
        // One click logs in, writes the profile, reads it back, and moves to the next page with no
        // message box.
        page->BtnNext->click();
        QCOMPARE(nav.take(), QList<WPARAM>({NAV_NEXT}));
        QVERIFY(boxes().isEmpty());
        QCOMPARE(dev.Names(), QStringList({"login", "set-wireless", "get-config"}));
        QVERIFY(log.Lines().contains("DEVICE_AP"));
        const QJsonObject w = dev.State("Alpha")["wireless"].toObject();
        QCOMPARE(w["ssid"].toString(), QString("Home & Garden"));
        QCOMPARE(w["security"].toInt(), 2);
        QCOMPARE(w["wpa_mode"].toInt(), 1);
        QCOMPARE(w["wpa_cipher"].toInt(), 1);
        QCOMPARE(w["passphrase"].toString(), QString("office fifty"));
        // The read-back fills CurProfile with what the device now holds.
        QCOMPARE(QString(g_Var.CurProfile.WL_SSID), QString("Home & Garden")); // read back
    }

    void clientProfileGoesToTheStation()
    {
        QVERIFY(dev.Start(kClient, {}, page.get()));
        QVERIFY(dev.Login());
        SetTestProfile(DEVICE_WBRIDGE, 1, 1);
        page->EnterPage(nullptr, DIR_FORWARD, 0);
        CLogRecorder log;
        page->BtnNext->click();
        QCOMPARE(nav.take(), QList<WPARAM>({NAV_NEXT}));
        QCOMPARE(dev.Names(), QStringList({"login", "set-station", "get-config"}));
        // A non-AP mode sends the profile as set-station, and the log says so.
        QVERIFY(log.Lines().contains("not DEVICE_AP"));
        const QJsonObject s = dev.State("Beta")["station"].toObject();
        QCOMPARE(s["ssid"].toString(), QString("Home & Garden"));
        QCOMPARE(s["security"].toInt(), 1);
        QCOMPARE(s["wep_key"].toString(), QString("ABCDEF0123456789ABCDEF0123"));
        QCOMPARE(s["wep_key_len"].toInt(), 1);
    }

    // Each row gives the simulator's arguments, the demonstration flag and the request names the
    // device should see.
    void failuresShowOneMessage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("nonWorking");
        QTest::addColumn<QStringList>("requests");
        QTest::newRow("refused") << QStringList{"--refuse", "set-wireless"} << false
                                 << QStringList{"login", "set-wireless"};
        // logout and login leave together for two different device ports
        QTest::newRow("silent: one re-login")
            << QStringList{"--silent", "set-wireless"} << false
            << QStringList{"login", "set-wireless", "login", "logout", "set-wireless"};
        // Even when the write succeeds, a missing read-back still counts as a failure.
        QTest::newRow("no read-back") << QStringList{"--silent", "get-config"} << false
                                      << QStringList{"login", "set-wireless", "get-config"};
        // Same refusal as the first row, but demonstration mode still moves to the next page after
        // the message.
        QTest::newRow("demonstration mode moves on")
            << QStringList{"--refuse", "set-wireless"} << true
            << QStringList{"login", "set-wireless"};
    }
    void failuresShowOneMessage()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, nonWorking);
        QFETCH(QStringList, requests);
        QVERIFY(dev.Start(kAP, args, page.get()));
        QVERIFY(dev.Login());
        g_Var.NonWorking = nonWorking;
        SetTestProfile(DEVICE_AP, 1, 0);
        page->EnterPage(nullptr, DIR_FORWARD, 0);
        page->BtnNext->click();
        // Every row shows exactly one message, with OK and the information icon.
        QCOMPARE(boxes(), QStringList({"Unable to connect to the device."}));
        QCOMPARE(answers->recorder.boxes[0].flags, unsigned(MB_OK | MB_ICONINFORMATION));
        QCOMPARE(nav.take(), nonWorking ? QList<WPARAM>({NAV_NEXT}) : QList<WPARAM>());
        QStringList seen = dev.Names(requests.size() + 1);
        // In the five-name row, the login and logout come in no fixed order; sorting names 2 and 3
        // puts "login" before "logout", which matches the expected list.
        if (seen.size() == 5)
            std::sort(seen.begin() + 2, seen.begin() + 4);
        QCOMPARE(seen, requests);
        // the profile stays as entered, so Next may be pressed again
        QCOMPARE(QString(g_Var.NewProfile.WL_SSID), QString("Home & Garden"));
    }
};

QTEST_MAIN(TestWlPagesConfirmNet)
#include "nettest_wlpages_confirm.moc"
