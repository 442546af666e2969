// The site survey page and the WPS survey dialog against apsim: login
// first, the list as the device sends it, time-outs and refusals, and the
// dialog's WPS-only list returning the chosen SSID.
#include "support/testutil.h"
#include "wlpages_netsupport.h"
#include "wlpages_support.h"

#include "controls/panel.h"
#include "controls/trifacebtn.h"
#include "pages/formwpssurvey.h"
#include "pages/framesitesurvey.h"
#include "pages/framewpsmethod.h"
#include "platform/system.h"
#include "platform_ui/dialogs.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A client device named Bridge with password pw, which init sets as g_Var.Password.
const QString kClient = QStringLiteral(
    "name=Bridge,mac=02:00:00:00:00:0B,ip=127.0.0.3,mask=255.0.0.0,password=pw,mode=client");

// Four networks with two of them WPS. The page lists them by falling signal: Loud WPS 95, Office
// 60, Lab 40, Quiet 15.
const QByteArray kSurvey = R"([
 {"ssid": "Quiet", "bssid": "00:0A:00:00:00:01", "signal": 15, "channel": 11, "cipher": 0,
  "auth": 0, "icon_flag": 0, "wps": false},
 {"ssid": "Loud WPS", "bssid": "00:0A:00:00:00:02", "signal": 95, "channel": 1, "cipher": 3,
  "auth": 3, "icon_flag": 1, "wps": true, "highlighted": true},
 {"ssid": "Office", "bssid": "00:0A:00:00:00:03", "signal": 60, "channel": 6, "cipher": 4,
  "auth": 7, "icon_flag": 1, "wps": true},
 {"ssid": "Lab", "bssid": "00:0A:00:00:00:04", "signal": 40, "channel": 3, "cipher": 1,
  "auth": 1, "icon_flag": 0, "wps": false}
])";

// Collects the text of column c for each row, top to bottom.
QStringList column(const TSurveyListView *list, int c)
{
    QStringList out;
    for (int r = 0; r < list->topLevelItemCount(); ++r)
        out << list->Row(r)->text(c);
    return out;
}

} // namespace

class TestWlPagesSurveyNet : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    CWlDevice dev;
    CNavCatcher nav;
    std::unique_ptr<TFrameSiteSurvey> page;
    std::unique_ptr<CScopedAnswerer> answers;

    // The survey file option goes before each test's own arguments.
    bool start(const QStringList &args, QObject *target)
    {
        return dev.Start(kClient, QStringList{"--survey", dir.filePath("survey.json")} + args,
                         target);
    }
    // Waits up to 5000 ms until the search panel is hidden and Refresh is enabled again.
    bool surveyShown()
    {
        return WaitUntil(
            [&] { return page->BtnRefresh->isEnabled() && page->PlSearch->isHidden(); }, 5000);
    }

private slots:
    void initTestCase()
    {
        WL_REQUIRE_LOOPBACK();
        SetTestTimeScale(0.05);
        SetMainForm(&nav);
        // The survey file is written once for the whole case; the temporary folder lives as long
        // as the test object.
        QFile f(dir.filePath("survey.json"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(kSurvey);
    }
    void init()
    {
        g_Var.Password = QStringLiteral("pw");
        g_Var.NonWorking = false;
        g_Var.DeviceMode = DEVICE_WBRIDGE;
        answers = std::make_unique<CScopedAnswerer>();
        page = std::make_unique<TFrameSiteSurvey>();
        page->InitPage();
        page->show();
    }
    void cleanup()
    {
        dev.Stop();
        page.reset();
        answers.reset();

        QVERIFY2(LeftoverWindows().isEmpty(), qPrintable(LeftoverWindows()));
    }

    void logsInFirstThenListsTheNetworks()
    {
        // The 200 ms delay keeps the survey running long enough to see the search panel and the
        // disabled Refresh button.
        QVERIFY(start({"--delay-for", "survey=200"}, page.get()));
        page->EnterPage(nullptr, DIR_FORWARD, 0);
        // logged in, the survey is under way
        QVERIFY(WaitUntil([&] { return page->PlSearch->isVisible(); }, 3000));
        QVERIFY(!page->BtnRefresh->isEnabled());
        QVERIFY(surveyShown());
        QCOMPARE(dev.Names(), QStringList({"login", "survey"}));
        TSurveyListView *list = page->SurveyList;
        QCOMPARE(column(list, ColSSID), QStringList({"Loud WPS", "Office", "Lab", "Quiet"}));
        // Lab's auth 1 shows an empty cell and Quiet's auth 0 shows OPEN; the encryption column
        // maps cipher 3, 4, 1 and 0 to AES, TKIP/AES, WEP and Not Use.
        QCOMPARE(column(list, ColAuthentication),
                 QStringList({"WPA2-PSK", "WPA/WPA2", "", "OPEN"}));
        QCOMPARE(column(list, ColEncryption), QStringList({"AES", "TKIP/AES", "WEP", "Not Use"}));
        QCOMPARE(column(list, ColBSSID).first(), QString("00:0A:00:00:00:02"));
        // The row marked "highlighted" in the file is the first row, and it keeps that flag.
        QVERIFY(list->Row(0)->Entry().Highlighted);
        QCOMPARE(list->Row(0)->ImageIndex(ColType), 3);
        QCOMPARE(list->Row(3)->ImageIndex(ColSignal), 4);
        QVERIFY(page->BtnWPS->isEnabled());
        // Next stays disabled until a row is selected.
        QVERIFY(!page->BtnNext->isEnabled());
        // Refresh asks again (already logged in)
        page->BtnRefresh->click();
        QVERIFY(surveyShown());
        // Being logged in already, Refresh sends only another survey and fills the same four rows.
        QCOMPARE(dev.Names(), QStringList({"login", "survey", "survey"}));
        QCOMPARE(list->topLevelItemCount(), 4);
        list->Row(1)->setSelected(true);
        page->BtnNext->click();
        QCOMPARE(nav.take(), QList<WPARAM>({NAV_NEXT}));
        // Row 1 is Office, so the choice takes its SSID and its auth 7 from the file.
        QCOMPARE(QString(g_Var.SurveyChoice.SSID), QString("Office"));
        QCOMPARE(int(g_Var.SurveyChoice.Auth), 7);
    }

    void unansweredSurveyShowsTheLastResults()
    {
        // An unanswered survey leaves an empty list, shows no message, and keeps the WPS button
        // enabled.
        QVERIFY(start({"--silent", "survey"}, page.get()));
        QVERIFY(dev.Login());
        page->EnterPage(nullptr, DIR_FORWARD, 0);
        QVERIFY(surveyShown());
        QCOMPARE(page->SurveyList->topLevelItemCount(), 0);
        QVERIFY(page->BtnWPS->isEnabled());
        QVERIFY(answers->recorder.boxes.isEmpty());
    }

    void refusedLoginStartsNoSurvey()
    {
        g_Var.Password = QStringLiteral("wrong");
        QVERIFY(start({}, page.get()));
        page->EnterPage(nullptr, DIR_FORWARD, 0);
        QVERIFY(dev.sim->WaitForRequests(
            1, [](const QJsonObject &r) { return r["name"] == "login"; }, 3000));
        // Waits past a scaled 7000 ms so any late survey would show up, then checks that only the
        // login was sent.
        PumpEvents(ScaledMs(7000) + 300);
        QCOMPARE(dev.Names(), QStringList({"login"}));
        QVERIFY(page->PlSearch->isHidden());
        QVERIFY(page->BtnRefresh->isEnabled());
        QCOMPARE(page->SurveyList->topLevelItemCount(), 0);
    }

    void dialogListsWpsAccessPointsAndReturnsTheChoice()
    {
        TFrameWPSMethod wps;
        wps.InitPage();
        wps.show();
        // Here the WPS page, not the survey page, receives the device's messages.
        QVERIFY(start({}, &wps));
        QVERIFY(dev.Login());
        g_Var.SurveyChoice = SurveyEntry{};
        wps.EnterPage(nullptr, DIR_FORWARD, 0);
        // Waits until the page has filled in the PIN field with the expected value.
        QVERIFY(WaitUntil([&] { return wps.EdtPIN->text() == "35167498"; }, 3000));
        wps.RBtnPIN->click();
        QVERIFY(!wps.BtnNext->isEnabled()); // no SSID yet
        QStringList listed;
        QStringList auth;
        // Queued before the click so it runs from the event loop while the dialog is open; it
        // always presses Select so that the dialog closes and the outer click returns.
        QTimer::singleShot(0, &wps, [&] {
            TFormWPSSurvey *dialog = wps.SurveyDialog();
            QVERIFY(dialog);
            TFrameWPSSiteSurvey *frame = dialog->FrameWPSSiteSurvey1;
            const bool filled =
                WaitUntil([&] { return frame->SurveyList->topLevelItemCount() > 0; }, 5000);
            listed = column(frame->SurveyList, ColSSID);
            auth = column(frame->SurveyList, ColAuthentication);
            if (filled)
                frame->SurveyList->Row(1)->setSelected(true);
            dialog->BtnSelect->click();
        });
        wps.BtnSelect->click();
        QVERIFY(wps.SurveyDialog() == nullptr);
        // The dialog lists only the WPS entries, and shows Office's auth 7 as an empty cell where
        // the page showed WPA/WPA2.
        QCOMPARE(listed, QStringList({"Loud WPS", "Office"}));
        QCOMPARE(auth, QStringList({"WPA2-PSK", ""})); // no WPA/WPA2 in the dialog
        QCOMPARE(wps.EdtSSID->text(), QString("Office"));
        QVERIFY(wps.BtnNext->isEnabled());
        // The WPS page reads the station config before the survey that the dialog asks for.
        QCOMPARE(dev.Names(), QStringList({"login", "station-get-config", "survey"}));
    }
};

QTEST_MAIN(TestWlPagesSurveyNet)
#include "nettest_wlpages_survey.moc"
