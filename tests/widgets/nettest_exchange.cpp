// The guarded exchange on its IP-apply instance, against apsim over loopback:
// login first when needed, one re-login after a time-out, the read-back.
#include "apsimprocess.h"
#include "messagerecorder.h"
#include "netnstopology.h"
#include "support/testutil.h"

#include "core/globalvar.h"
#include "core/utility.h"
#include "pages/formprogress.h"
#include "platform/system.h"
#include "protocol/exchange.h"
#include "protocol/formudp.h"

#include <QJsonObject>
#include <QtTest>
#include <memory>

namespace {

const QString kDevice = QStringLiteral(
    "name=Alpha,mac=02:00:00:00:00:0A,ip=127.0.0.2,mask=255.0.0.0,password=alpha,port=5450");

// Stands for a page: hands the engine's notifications to the exchange.
class Page : public QWidget, public IMessageHandler {
public:
    // Points to an exchange only while runIpApply runs it; while it is null, the page drops the
    // messages it gets.
    CGuardedExchange *exchange = nullptr;
    void WndProc(TMessage &m) override
    {
        if (exchange)
            exchange->HandleMessage(m);
    }
    // Message events go to WndProc and so to the exchange; every other event goes on to QWidget.
    bool event(QEvent *e) override { return DispatchMessageEvent(e, this) || QWidget::event(e); }
};

// Names of the requests the device logged, once `count` of them arrived.
QStringList names(const CApsimProcess &sim, int count)
{
    // Waits for up to 3000 ms for `count` requests and ignores whether they all came. The count
    // also includes requests that the filter then drops, which is why each caller passes one more
    // than the number of names it compares.
    sim.WaitForRequests(
        count, [](const QJsonObject &) { return true; }, 3000);
    QStringList out;
    for (const QJsonObject &r : sim.Requests())
        out << r[QStringLiteral("name")].toString();
    return out.filter(QRegularExpression(QStringLiteral("^(login|logout|set-ip|get-config)$")));
}

} // namespace

class TestExchange : public QObject {
    Q_OBJECT
    Page page;
    // Both are created again in each start() and released in cleanup, the engine before the
    // simulator.
    std::unique_ptr<TFormUDP> engine;
    std::unique_ptr<CApsimProcess> sim;

    // Starts the simulator, makes a discovery on a recorder, and waits for the discovery time-out
    // message. It succeeds only if exactly one device was found; that device becomes g_Var.Device
    // and the page becomes the engine's target again.
    bool start(const QStringList &args)
    {
        sim = std::make_unique<CApsimProcess>(QStringLiteral("lo"));
        sim->AddDevice(kDevice);
        sim->AddArguments(args);
        if (!sim->Start())
            return false;
        engine = std::make_unique<TFormUDP>(&page);
        engine->ShowInterfaceError = [](const QString &) {};
        CMessageRecorder found;
        engine->SetTarget(&found);
        engine->SendDiscover(4000, true);
        if (!found.Take(UM_UDP_TIMEOUT, WAIT_DISCOVER, 5000))
            return false;
        engine->SetTarget(&page);
        std::vector<DeviceInfo> list;
        engine->CopyDeviceList(list);
        if (list.size() != 1)
            return false;
        g_Var.Device = list[0];
        return true;
    }

    // The reply goes to a temporary recorder, and the page is made the target again whichever way
    // it ends; a nonzero LParam in the login reply means the login was accepted.
    bool login()
    {
        CMessageRecorder replies;
        engine->SetTarget(&replies);
        engine->SendLogin(5000);
        const auto m = replies.Take(UM_UDP_REPLY, WAIT_LOGIN, 3000);
        engine->SetTarget(&page);
        return m && m->LParam != 0;
    }

    // The exchange lives on the stack, so page.exchange is cleared before it is destroyed, and the
    // page never holds a pointer to it after this returns.
    bool runIpApply()
    {
        CGuardedExchange exchange(engine->Session(), IPApplyPlan(g_Var.NewIP));
        page.exchange = &exchange;
        const bool ok = RunUnderProgress(&page, &exchange);
        page.exchange = nullptr;
        return ok;
    }

private slots:
    void initTestCase()
    {
        const QString why = CNetnsTopology::Current().SkipReason(QStringLiteral("lo"));
        if (!why.isEmpty())
            QSKIP(qPrintable(why));
        SetTestTimeScale(0.05);
    }
    void init()
    {
        g_Var.Password = QStringLiteral("alpha");
        g_Var.NewIP = IPSetting{};
        g_Var.NewIP.IP_MODE = 0;
        g_Var.NewIP.LAN_IP = 0x7F000009; // 127.0.0.9
        g_Var.NewIP.LAN_NETMASK = 0xFF000000;
    }
    void cleanup()
    {
        engine.reset();
        sim.reset();

        QVERIFY2(LeftoverWindows().isEmpty(), qPrintable(LeftoverWindows()));
    }

    void logsInFirstThenSetsAndReadsBack()
    {
        QVERIFY(start({}));
        // Discovery alone does not log in, so the exchange must send the login itself.
        QVERIFY(!engine->LoggedIn());
        QVERIFY(runIpApply());
        QCOMPARE(names(*sim, 4), QStringList({"login", "set-ip", "get-config"}));
        const QJsonObject ip = sim->DeviceState("Alpha")["ip"].toObject();
        QCOMPARE(ip["address"].toString(), QString("127.0.0.9"));
        QCOMPARE(ip["mode"].toString(), QString("static"));
        QCOMPARE(FormatIP(g_Var.CurIP.LAN_IP), QString("127.0.0.9")); // read back
    }

    void silentDeviceGetsOneReloginThenFails()
    {
        // After an explicit login, the unanswered set-ip costs the one re-login (logout, login,
        // set-ip), and a second silence ends the exchange as failed.
        QVERIFY(start({"--silent", "set-ip"}));
        QVERIFY(login());
        QVERIFY(!runIpApply());
        // the logout reaches the device before the fresh login
        QCOMPARE(names(*sim, 6), QStringList({"login", "set-ip", "logout", "login", "set-ip"}));
    }

    void notLoggedInUsesTheOneReloginUpFront()
    {
        QVERIFY(start({"--silent", "set-ip"}));
        // Without an earlier login, the login the exchange sends first uses up the one re-login,
        // so a single unanswered set-ip fails with no further login.
        QVERIFY(!runIpApply());
        QCOMPARE(names(*sim, 3), QStringList({"login", "set-ip"}));
    }

    void refusedLoginEndsWithoutTheRequest()
    {
        QVERIFY(start({}));
        // With a wrong password, the login is refused once, nothing is retried, and set-ip is
        // never sent.
        g_Var.Password = QStringLiteral("wrong");
        QVERIFY(!runIpApply());
        QVERIFY(sim->Requests("set-ip").isEmpty());
        QCOMPARE(sim->Requests("login").size(), 1);
    }

    void refusedSettingFailsAtOnce()
    {
        QVERIFY(start({"--refuse", "set-ip"}));
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!runIpApply());
        // A refused set-ip fails straight away, and no read-back is asked for.
        QVERIFY(clock.elapsed() < 1500); // no waiting for a time-out
        QVERIFY(sim->Requests("get-config").isEmpty());
    }
};

QTEST_MAIN(TestExchange)
#include "nettest_exchange.moc"
