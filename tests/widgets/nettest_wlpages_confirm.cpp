// The profile exchange of the confirmation page against apsim: as access
// point and as client, login first, one re-login after a time-out, the
// read-back, and the failure message with and without demonstration mode.
#include "wlpages_netsupport.h"
#include "wlpages_support.h"

#include "controls/trifacebtn.h"
#include "logrecorder.h"
#include "pages/framewlprofconfirm.h"
#include "platform/dialogs.h"
#include "platform/system.h"

#include <QJsonArray>
#include <QtTest>

namespace {

const QString kAP = QStringLiteral(
    "name=Alpha,mac=02:00:00:00:00:0A,ip=127.0.0.2,mask=255.0.0.0,password=alpha,port=5450");
const QString kClient = QStringLiteral(
    "name=Beta,mac=02:00:00:00:00:0B,ip=127.0.0.3,mask=255.0.0.0,password=alpha,mode=client");

void setProfile(int mode, int security)
{
    g_Var.DeviceMode = mode;
    g_Var.WlMethod = 1;
    _tag_AP_ROFIILE &p = g_Var.NewProfile;
    p = _tag_AP_ROFIILE{};
    std::strcpy(p.WL_SSID, "Garden & Pond");
    p.WL_MODE = 9;
    p.WL_SECURITY_MODE = uint32_t(security);
    p.WL_WEPKEY_LEN = 0;
    p.WL_WEPKEY_INDEX = 1;
    std::strcpy(p.WL_WEPKEY, "0A1B2C3D4E");
    p.WL_AUTH_MODE = 1;
    p.WL_WPA_MODE = 1;
    p.WL_WPA_CIPHER = 1;
    std::strcpy(p.WL_WPA_PSK, "correct horse");
}

} // namespace

class TestWlPagesConfirmNet : public QObject {
    Q_OBJECT
    CWlDevice dev;
    CNavCatcher nav;
    std::unique_ptr<TFrameWlProfConfirm> page;
    std::unique_ptr<CScopedAnswerer> answers;

    QStringList boxes() const
    {
        QStringList out;
        for (const auto &b : answers->recorder.boxes)
            out << b.text;
        return out;
    }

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
        nav.take();
    }
    void cleanup()
    {
        dev.Stop();
        page.reset();
        answers.reset();
    }

    void accessPointProfileIsWrittenAndReadBack()
    {
        QVERIFY(dev.Start(kAP, {}, page.get()));
        setProfile(DEVICE_AP, 2);
        page->EnterPage(nullptr, DIR_FORWARD, 0);
        CLogRecorder log;
        page->BtnNext->click();
        QCOMPARE(nav.take(), QList<WPARAM>({NAV_NEXT}));
        QVERIFY(boxes().isEmpty());
        QCOMPARE(dev.Names(), QStringList({"login", "set-wireless", "get-config"}));
        QVERIFY(log.Lines().contains("DEVICE_AP"));
        const QJsonObject w = dev.State("Alpha")["wireless"].toObject();
        QCOMPARE(w["ssid"].toString(), QString("Garden & Pond"));
        QCOMPARE(w["security"].toInt(), 2);
        QCOMPARE(w["wpa_mode"].toInt(), 1);
        QCOMPARE(w["wpa_cipher"].toInt(), 1);
        QCOMPARE(w["passphrase"].toString(), QString("correct horse"));
        QCOMPARE(QString(g_Var.CurProfile.WL_SSID), QString("Garden & Pond")); // read back
    }

    void clientProfileGoesToTheStation()
    {
        QVERIFY(dev.Start(kClient, {}, page.get()));
        QVERIFY(dev.Login());
        setProfile(DEVICE_WBRIDGE, 1);
        page->EnterPage(nullptr, DIR_FORWARD, 0);
        CLogRecorder log;
        page->BtnNext->click();
        QCOMPARE(nav.take(), QList<WPARAM>({NAV_NEXT}));
        QCOMPARE(dev.Names(), QStringList({"login", "set-station", "get-config"}));
        QVERIFY(log.Lines().contains("not DEVICE_AP"));
        const QJsonObject s = dev.State("Beta")["station"].toObject();
        QCOMPARE(s["ssid"].toString(), QString("Garden & Pond"));
        QCOMPARE(s["security"].toInt(), 1);
        QCOMPARE(s["wep_key"].toString(), QString("0A1B2C3D4E"));
        QCOMPARE(s["auth"].toInt(), 1);
    }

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
        QTest::newRow("no read-back") << QStringList{"--silent", "get-config"} << false
                                      << QStringList{"login", "set-wireless", "get-config"};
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
        setProfile(DEVICE_AP, 0);
        page->EnterPage(nullptr, DIR_FORWARD, 0);
        page->BtnNext->click();
        QCOMPARE(boxes(), QStringList({"Unable to connect to the device."}));
        QCOMPARE(answers->recorder.boxes[0].flags, unsigned(MB_OK | MB_ICONINFORMATION));
        QCOMPARE(nav.take(), nonWorking ? QList<WPARAM>({NAV_NEXT}) : QList<WPARAM>());
        QStringList seen = dev.Names(requests.size() + 1);
        if (seen.size() == 5)
            std::sort(seen.begin() + 2, seen.begin() + 4);
        QCOMPARE(seen, requests);
        // the profile stays as entered, so Next may be pressed again
        QCOMPARE(QString(g_Var.NewProfile.WL_SSID), QString("Garden & Pond"));
    }
};

QTEST_MAIN(TestWlPagesConfirmNet)
#include "nettest_wlpages_confirm.moc"
