// The WPS page against apsim: push button and PIN in both modes, the
// status sequences that end an attempt (configured, idle within and after
// the 100 s window, failure, the 180 s limit), events that come too early,
// and the one re-login after a request time-out.
#include "devpagehost.h"
#include "support/testutil.h"
#include "wlpages_netsupport.h"
#include "wlpages_support.h"

#include "controls/trifacebtn.h"
#include "logrecorder.h"
#include "pages/formprogress.h"
#include "pages/framewpsmethod.h"
#include "platform/system.h"
#include "platform/ttimer.h"
#include "platform_ui/dialogs.h"

#include <QApplication>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>
#include <functional>

namespace {

// Both specs name the device Alpha, so wps() and State("Alpha") read the same record in either
// mode; kClient only adds mode=client.
const QString kAP =
    QStringLiteral("name=Alpha,mac=02:00:00:00:00:0A,ip=127.0.0.2,mask=255.0.0.0,password=alpha");
const QString kClient = QStringLiteral("name=Alpha,mac=02:00:00:00:00:0A,ip=127.0.0.2,"
                                       "mask=255.0.0.0,password=alpha,mode=client");
// The device sends no status of its own: the test plays them.
const QStringList kQuiet = {"--wps-step", "60000", "--wps-result", "none"};
// A step of 20 lets the device run its own status sequence to the end quickly.
const QStringList kFast = {"--wps-step", "20"};

} // namespace

// Tests TFrameWPSMethod on its own, with a CNavCatcher as main form that records the navigation
// the page asks for.
class TestWlPagesWpsNet : public QObject {
    Q_OBJECT
    CWlDevice dev;
    // take() is compared with the codes sent since its previous call; init calls it once to drop
    // what setup produced.
    CNavCatcher nav;
    std::unique_ptr<TFrameWPSMethod> page;
    std::unique_ptr<CScopedAnswerer> answers;

    // Sets the global device mode before the device starts, logs in, then enters the page going
    // forward. A client also waits until the PIN box shows 35167498, the value its progress hint
    // later repeats. Returns false at the first step that fails.
    bool start(int mode, const QStringList &args)
    {
        g_Var.DeviceMode = mode;
        if (!dev.Start(mode == DEVICE_AP ? kAP : kClient, args, page.get()) || !dev.Login())
            return false;
        page->EnterPage(nullptr, DIR_FORWARD, 0);
        return mode == DEVICE_AP ||
               WaitUntil([&] { return page->EdtPIN->text() == "35167498"; }, 3000);
    }
    // Runs `action` inside the attempt, once the page listens to events.
    void whenListening(const std::function<void()> &action)
    {
        // BtnNext->click() returns only when the attempt ends, so work inside the attempt has to
        // come from this 5 ms timer, which the event loop serves while the attempt runs. Because
        // it is parented to the page, the timer is deleted with the page if it never fires.
        auto *poll = new QTimer(page.get());
        connect(poll, &QTimer::timeout, page.get(), [this, poll, action] {
            // WaitStatus() turns true once the page listens for status events; until then the poll
            // just retries.
            if (!page->WaitStatus())
                return;
            // deleteLater defers the deletion, so the lambda finishes, and after stop the action
            // runs exactly once.
            poll->deleteLater();
            poll->stop();
            action();
        });
        poll->start(5);
    }
    // Plays `codes` in order as status events from the device. The simulator answers each control
    // command with ok.
    void playEvents(const QList<int> &codes)
    {
        whenListening([this, codes] {
            for (int code : codes)
                QCOMPARE(dev.sim->Control(QString("event-wps %1").arg(code)), QString("ok"));
        });
    }
    // Notes the progress window's hint in `hint` while the device listens.
    void watchHint()
    {
        hint.clear();
        whenListening([this] {
            // Only a TFormProgress as the active modal widget counts; anything else leaves hint
            // empty.
            if (auto *p = qobject_cast<TFormProgress *>(QApplication::activeModalWidget()))
                hint = p->LbHint->text();
        });
    }
    QString hint;
    // Connect; true when the wizard was asked to move on without a message.
    bool connectAndSucceed()
    {
        // Exactly one NAV_NEXT must have been sent; a second code, or none, counts as failure.
        page->BtnNext->click();
        const bool moved = nav.take() == QList<WPARAM>({NAV_NEXT});
        return moved && answers->recorder.boxes.isEmpty();
    }
    // The texts of the message boxes raised since init.
    QStringList boxes() const { return BoxTexts(answers->recorder); }
    QJsonObject wps() const { return dev.State("Alpha")["wps"].toObject(); }

private slots:
    void initTestCase()
    {
        WL_REQUIRE_LOOPBACK();
        // At 0.03, the 180 s limit becomes ScaledMs(180000), which statusSequences waits out.
        SetTestTimeScale(0.03);
        SetMainForm(&nav);
    }
    // g_Var is global, so every field a test reads or changes is reset here.
    void init()
    {
        g_Var.Password = QStringLiteral("alpha");
        g_Var.NonWorking = false;
        // The surveyed network a client pairs with; pinSucceeds expects its SSID, Lobby, at the
        // device.
        g_Var.SurveyChoice = Entry("Lobby", 70, 6);
        answers = std::make_unique<CScopedAnswerer>();
        page = std::make_unique<TFrameWPSMethod>();
        page->InitPage();
        page->show();
        // Drops any navigation produced by creating and showing the page.
        nav.take();
    }
    void cleanup()
    {
        // The device stops before the page it sends to is destroyed.
        dev.Stop();
        page.reset();
        answers.reset();

        QVERIFY2(LeftoverWindows().isEmpty(), qPrintable(LeftoverWindows()));
    }

    void pushButtonSucceeds_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("requests");
        // an access point reads its configuration back 10 s after pairing
        QTest::newRow("access point") << DEVICE_AP << QStringList{"login", "wps-pbc", "get-config"};
        // A client reads its station configuration before the button request; an access point
        // reads its configuration back after pairing.
        QTest::newRow("client") << DEVICE_WBRIDGE
                                << QStringList{"login", "station-get-config", "wps-pbc"};
    }
    void pushButtonSucceeds()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, requests);
        QVERIFY(start(mode, kFast));
        CLogRecorder log;
        watchHint();
        QVERIFY(connectAndSucceed());
        QVERIFY2(hint.contains("WPS button"), qPrintable(hint));
        // Push button leaves WPSMethod at 1; the PIN tests expect 0.
        QCOMPARE(g_Var.WPSMethod, 1);
        QCOMPARE(dev.Names(), requests);
        QCOMPARE(wps()["method"].toString(), QString("pbc"));
        QCOMPARE(wps()["state"].toString(), QString("configured"));
        // RecvWPSStatus logs both status codes together with their names.
        QVERIFY(log.Lines().contains("TFrameWPSMethod::RecvWPSStatus 3=Start WSC Process"));
        QVERIFY(log.Lines().contains("TFrameWPSMethod::RecvWPSStatus 34=Configured"));
        // The attempt's time-out timer is off once pairing completes.
        QVERIFY(!page->TimerTimerout->Enabled());
    }

    void pinSucceeds_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("pinField");
        QTest::addColumn<QString>("sent");
        // An access point sends the PIN typed for the client. A client sends the SSID of the
        // surveyed network instead.
        QTest::newRow("access point: the client's PIN") << DEVICE_AP << "pin"
                                                        << "00001234";
        QTest::newRow("client: the access point's SSID") << DEVICE_WBRIDGE << "ssid"
                                                         << "Lobby";
    }
    void pinSucceeds()
    {
        QFETCH(int, mode);
        QFETCH(QString, pinField);
        QFETCH(QString, sent);
        QVERIFY(start(mode, kFast));
        page->RBtnPIN->click();
        if (mode == DEVICE_AP)
            QTest::keyClicks(page->EdtPIN, "00001234");
        // Next must be enabled once PIN mode is on and, for an access point, the eight digits are
        // typed.
        QVERIFY(page->BtnNext->isEnabled());
        watchHint();
        QVERIFY(connectAndSucceed());
        // the progress window says what to do; a client's PIN is repeated there
        QVERIFY2(hint.contains(mode == DEVICE_AP ? "PIN method" : "35167498"), qPrintable(hint));
        QCOMPARE(g_Var.WPSMethod, 0);
        QCOMPARE(wps()["method"].toString(), QString("pin"));
        QCOMPARE(wps()[pinField].toString(), sent);
        if (mode == DEVICE_AP) {
            // The typed 00001234 is stored as the number 1234, with the leading zeros gone.
            QCOMPARE(g_Var.NewProfile.EnrolleePIN, 1234u);
        } else {
            QCOMPARE(QString(g_Var.NewProfile.WL_SSID), QString("Lobby"));
            QCOMPARE(dev.State("Alpha")["station"].toObject()["ssid"].toString(), QString("Lobby"));
        }
    }

    void statusSequences_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QList<int>>("events");
        QTest::addColumn<int>("lastStartAgo"); // ms before Connect; -1: none since start
        QTest::addColumn<bool>("success");
        QTest::addColumn<bool>("readBack");
        // 300 beyond the scaled 100 s window, so an idle status arriving now falls outside it.
        const int late = ScaledMs(100000) + 300;
        // Code 3, logged as Start WSC Process, comes before idle, so the idle falls within the
        // window; success is followed by a read-back.
        QTest::newRow("idle within 100 s") << DEVICE_AP << QList<int>{3, 1} << -1 << true << true;
        QTest::newRow("idle within 100 s, client")
            << DEVICE_WBRIDGE << QList<int>{3, 4, 1} << -1 << true << true;
        QTest::newRow("idle after 100 s") << DEVICE_AP << QList<int>{1} << late << false << false;
        // Idle with no start seen at all fails, because WscStartTick stays 0.
        QTest::newRow("idle, never started") << DEVICE_AP << QList<int>{1} << -1 << false << false;
        QTest::newRow("failure") << DEVICE_AP << QList<int>{3, 5, 2} << -1 << false << false;
        // Codes 999 and 257 change nothing; 34, logged as Configured, still ends in success.
        QTest::newRow("unknown codes, then configured")
            << DEVICE_AP << QList<int>{3, 999, 257, 34} << -1 << true << true;
        // A client that reaches Configured reads nothing back.
        QTest::newRow("configured, client: no read-back")
            << DEVICE_WBRIDGE << QList<int>{34} << -1 << true << false;
        // With no events, the attempt runs until the 180 s limit and fails.
        QTest::newRow("nothing within 180 s") << DEVICE_AP << QList<int>{} << -1 << false << false;
    }
    void statusSequences()
    {
        QFETCH(int, mode);
        QFETCH(QList<int>, events);
        QFETCH(int, lastStartAgo);
        QFETCH(bool, success);
        QFETCH(bool, readBack);
        QVERIFY(start(mode, kQuiet));
        // "never" relies on the system having run for longer than the
        // (scaled) window, which a test machine has
        WscStartTick = lastStartAgo < 0 ? 0 : GetTickCount() - uint32_t(lastStartAgo);
        // The events are queued to fire once the page listens, inside the click below.
        playEvents(events);
        QElapsedTimer clock;
        clock.start();
        page->BtnNext->click();
        QCOMPARE(nav.take(), success ? QList<WPARAM>({NAV_NEXT}) : QList<WPARAM>());
        QCOMPARE(boxes(),
                 success ? QStringList() : QStringList({"Unable to connect to the device."}));
        // get-config is requested only in rows marked readBack.
        QCOMPARE(dev.Names().contains("get-config"), readBack);
        if (events.isEmpty())
            QVERIFY(clock.elapsed() >= ScaledMs(180000));
        // Whatever the outcome, the timer is stopped and no attempt is left running.
        QVERIFY(!page->TimerTimerout->Enabled());
        QVERIFY(!page->AttemptRunning());
    }

    void eventsBeforeAcceptanceAreIgnored()
    {
        // The device delays its answer to wps-pbc by 150, which leaves a gap in which an event can
        // arrive before the request is accepted.
        QVERIFY(start(DEVICE_AP, kQuiet + QStringList{"--delay-for", "wps-pbc=150"}));
        CLogRecorder log;
        auto *early = new QTimer(page.get());
        // Fires once apsim has received wps-pbc, which is inside the delay, and stops after
        // sending one event.
        connect(early, &QTimer::timeout, page.get(), [&, early] {
            if (dev.sim->Requests("wps-pbc").isEmpty())
                return;
            early->stop();
            dev.sim->Control("event-wps 34"); // before the device's answer
        });
        early->start(5);
        // The same event, played again after the page listens, is the one that counts.
        playEvents({34});
        QVERIFY(connectAndSucceed());
        // The early event is logged as ignored, and status 34 is handled only once.
        QVERIFY(log.Lines().contains("TFrameWPSMethod::WndProc ignore UM_UDP_EVENT 150, 34"));
        QCOMPARE(log.Lines().filter("RecvWPSStatus 34").size(), 1);
    }

    void requestTimeOutLogsInOnceMore_data()
    {
        QTest::addColumn<bool>("nonWorking");
        QTest::newRow("stays") << false;
        // With NonWorking set, the page moves on despite the failure.
        QTest::newRow("demonstration mode moves on") << true;
    }
    void requestTimeOutLogsInOnceMore()
    {
        QFETCH(bool, nonWorking);
        // apsim never answers wps-pbc, so the request times out.
        QVERIFY(start(DEVICE_AP, {"--silent", "wps-pbc"}));
        g_Var.NonWorking = nonWorking;
        page->BtnNext->click();
        // The failure is reported even when the page moves on.
        QCOMPARE(boxes(), QStringList({"Unable to connect to the device."}));
        QCOMPARE(nav.take(), nonWorking ? QList<WPARAM>({NAV_NEXT}) : QList<WPARAM>());
        QStringList seen = dev.Names(6);
        // The re-login's login and logout may reach the device in either order; sorting places 2
        // and 3 makes the comparison independent of that order.
        std::sort(seen.begin() + 2, seen.begin() + 4);
        QCOMPARE(seen, QStringList({"login", "wps-pbc", "login", "logout", "wps-pbc"}));
    }
};

QTEST_MAIN(TestWlPagesWpsNet)
#include "nettest_wlpages_wps.moc"
