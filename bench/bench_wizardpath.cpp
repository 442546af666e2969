// The wizard's access-point path as its user takes it, against apsim on
// loopback, with every wait at its full length: the search, the login, a
// static address, a WPA-PSK profile, the confirmation and the success page.
// For each action it takes the time from the click until the program shows
// the next page (the search: until it ends), and reports their sum against
// the program's deliberate pauses on the way: the 4000 ms search, the 200 ms
// before each progress window's first step (login, address, profile) and the
// 3000 ms pauses after the address and after the profile. The user's own
// time (typing, choosing) is left out. scripts/run-benchmarks.sh runs it in
// a network namespace of its own.
#include "apsimprocess.h"
#include "support/testutil.h"
#include "support/wizarduser.h"
#include "waituntil.h"

#include "core/globalvar.h"
#include "protocol/iphelp.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <benchmark/benchmark.h>
#include <functional>

namespace {

constexpr int kSearchMs = 4000;
constexpr int kFirstStepMs = 200;
constexpr int kSettleMs = 3000;

// When each named widget was first shown and first hidden.
class CShowClock : public QObject {
public:
    explicit CShowClock(const QElapsedTimer &clock) : m_clock(clock)
    {
        qApp->installEventFilter(this);
    }
    ~CShowClock() override { qApp->removeEventFilter(this); }
    qint64 Shown(const QString &name) const { return m_shown.value(name, -1); }
    qint64 Hidden(const QString &name) const { return m_hidden.value(name, -1); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const auto type = event->type();
        if ((type == QEvent::Show || type == QEvent::Hide) && watched->isWidgetType()) {
            auto &when = type == QEvent::Show ? m_shown : m_hidden;
            if (!when.contains(watched->objectName()))
                when.insert(watched->objectName(), m_clock.elapsed());
        }
        return false;
    }

private:
    const QElapsedTimer &m_clock;
    QHash<QString, qint64> m_shown;
    QHash<QString, qint64> m_hidden;
};

// The user's waits of one run, in ms: each against its deliberate pause.
struct Waits {
    double total = 0;  // click on Setup Wizard to the success page
    double waited = 0; // sum of the waits below
    double pauses = 0;
    double search = 0;  // beyond the search's 4000 ms
    double login = 0;   // beyond 200 ms
    double address = 0; // beyond 3200 ms
    double profile = 0; // beyond 3200 ms
    double pages = 0;   // the plain page changes
};

class CPathRun {
public:
    CPathRun() : m_shows(m_clock) { m_clock.start(); }

    // Runs the path once; false (see the warnings) when it did not get
    // through.
    bool Run(Waits &w)
    {
        CProgramDir dir;
        QFile profile(QStringLiteral(SOURCE_DIR "/resources/profiles/setup-wizard.ini"));
        QFile licence(QStringLiteral(SOURCE_DIR "/resources/sample/license.rtf"));
        if (!profile.open(QIODevice::ReadOnly) || !licence.open(QIODevice::ReadOnly))
            return false;
        dir.write(QStringLiteral("license.rtf"), licence.readAll());
        dir.loadProfile(profile.readAll());
        CApsimProcess sim(QStringLiteral("lo"));
        sim.AddDevice("name=Alpha,mac=02:00:00:00:00:0A,ip=127.0.0.2,mask=255.0.0.0,"
                      "password=alpha");
        sim.AddArguments({"--assign-addresses"});
        if (!sim.Start()) {
            qWarning("apsim: %s", qPrintable(sim.ErrorString()));
            return false;
        }
        CWizardUser user;
        bool through = false;
        const qint64 start = m_clock.elapsed();
        user.OpenWizard([&] { through = Path(user, w); });
        w.total = double(m_shows.Shown("FrameSuccess1") - start);
        w.waited = w.search + w.login + w.address + w.profile + w.pages;
        w.pauses = kSearchMs + 3 * kFirstStepMs + 2 * kSettleMs;
        // what each wait took beyond its pause (page changes have none)
        w.search -= kSearchMs;
        w.login -= kFirstStepMs;
        w.address -= kFirstStepMs + kSettleMs;
        w.profile -= kFirstStepMs + kSettleMs;
        return through;
    }

private:
    // `action`, then the time until `ready` has been shown; false when it
    // was not within the wait.
    bool Until(const std::function<bool()> &action, const QString &ready, double &waited)
    {
        const qint64 since = m_clock.elapsed();
        if (!action() || !WaitUntil([&] { return m_shows.Shown(ready) >= 0; }, 60000))
            return false;
        waited += double(m_shows.Shown(ready) - since);
        return true;
    }

    bool Path(CWizardUser &u, Waits &w)
    {
        auto click = [&u](const char *name) { return [&u, name] { return u.Click(name); }; };
        auto none = [] { return true; };
        if (!Until(none, "FrameLicense1", w.pages) || !u.Click("ChkAccept") ||
            !Until(click("BtnNext"), "FrameTutorial1", w.pages) ||
            !Until(click("BtnNext"), "FrameTutorial21", w.pages) ||
            !Until(click("BtnNext"), "FrameDevList1", w.pages))
            return false;
        // the search starts as the list page is entered and ends when its
        // panel goes
        const qint64 listShown = m_shows.Shown("FrameDevList1");
        if (!WaitUntil([&] { return m_shows.Hidden("PlSearch") > listShown; }, 60000))
            return false;
        w.search += double(m_shows.Hidden("PlSearch") - listShown);
        return u.PickRow("LvDevList", "Alpha") &&
               Until(click("BtnCfg"), "FramePassword1", w.pages) &&
               u.Type("EdtPassword", "alpha") &&
               Until(click("BtnLogin"), "FrameSetupMethod1", w.login) && u.Click("RBtnSetIP") &&
               Until(click("BtnNext"), "FrameDevIPCfg1", w.pages) &&
               u.TypeAddress("IPEditIP", "10.20.30.40") &&
               u.TypeAddress("IPEditMask", "255.0.0.0") &&
               u.TypeAddress("IPEditGateway", "10.0.0.1") &&
               Until(click("BtnNext"), "FrameSetWlMethod1", w.address) && u.Click("RBtnManual") &&
               Until(click("BtnNext"), "FrameWlProfSSID1", w.pages) &&
               u.Type("EdtSSID", "Office") &&
               Until(click("BtnNext"), "FrameWlProfWlMode1", w.pages) &&
               Until(click("BtnNext"), "FrameWlProfSecurity1", w.pages) &&
               u.Choose("CmbSecurity", "WPA-PSK") &&
               Until(click("BtnNext"), "FrameWlProfPSK1", w.pages) &&
               u.Type("EdtPassphrase", "correct horse battery") &&
               Until(click("BtnNext"), "FrameWlProfConfirm1", w.pages) &&
               Until(click("BtnNext"), "FrameSuccess1", w.profile) && u.Exit();
    }

    QElapsedTimer m_clock;
    CShowClock m_shows;
};

void BM_WizardPath(benchmark::State &state)
{
    AdapterList.SetRestriction({QStringLiteral("lo")}); // never another interface
    Waits sum;
    for (auto _ : state) {
        Waits w;
        if (!CPathRun().Run(w)) {
            state.SkipWithError("the path did not get through (needs root in a namespace)");
            return;
        }
        state.SetIterationTime(w.total / 1000.0);
        for (auto [to, from] : {std::pair{&sum.total, w.total},
                                {&sum.waited, w.waited},
                                {&sum.search, w.search},
                                {&sum.login, w.login},
                                {&sum.address, w.address},
                                {&sum.profile, w.profile},
                                {&sum.pages, w.pages}})
            *to += from;
        sum.pauses = w.pauses;
    }
    const double n = double(state.iterations());
    state.counters["waited_ms"] = sum.waited / n;
    state.counters["pauses_ms"] = sum.pauses;
    state.counters["beyond_ms"] = sum.waited / n - sum.pauses;
    state.counters["search_beyond_ms"] = sum.search / n;
    state.counters["login_beyond_ms"] = sum.login / n;
    state.counters["address_beyond_ms"] = sum.address / n;
    state.counters["profile_beyond_ms"] = sum.profile / n;
    state.counters["pages_ms"] = sum.pages / n;
}

} // namespace

BENCHMARK(BM_WizardPath)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The application lives in main: the test pointing device goes with it
// before the library's statics do.
int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
