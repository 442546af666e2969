// Start-up as a user sees it: the program against a minimal Qt Widgets
// program that shows one 600 x 450 window, from exec to the first frame on
// the screen, with the CPU time spent to that frame and the peak memory.
//
// The benchmark starts its own X server (Xvfb with -noreset, so no launch
// pays for a server reset) and watches it through the Damage extension: the
// first damage after a launch is that program's first frame, drawn by
// either program alike. The programs run in alternating pairs (A B B A ...)
// so a busy moment of the machine hits both; the figures are the min, median
// and max of the per-pair ratios.
//
// Run inside a network namespace of its own (scripts/run-benchmarks.sh uses
// unshare --net); the programs see APSETUP_INTERFACES=lo as well.
//
//   bench_startup [benchmark flags]      the pairs (BENCH_STARTUP_PAIRS, 20)
//   bench_startup --profile DIR          each program once under callgrind,
//                                        instructions to the first frame
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <net/if.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <time.h>
#include <unistd.h>
#include <vector>
#include <xcb/damage.h>
#include <xcb/xcb.h>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Only loopback in sight: the programs under test must not reach a network.
bool NetworkConfined()
{
    struct if_nameindex *list = if_nameindex();
    if (list == nullptr)
        return false;
    bool confined = true;
    for (const struct if_nameindex *i = list; i->if_index != 0; ++i)
        confined = confined && std::strcmp(i->if_name, "lo") == 0;
    if_freenameindex(list);
    return confined;
}

long PeakRssKb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return -1;
}

double CpuMs(clockid_t clock)
{
    timespec ts{};
    if (clock_gettime(clock, &ts) != 0)
        return -1;
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// `env` empty: the benchmark's own environment.
pid_t Spawn(const std::vector<std::string> &args, const std::vector<std::string> &env,
            const posix_spawn_file_actions_t *actions = nullptr)
{
    std::vector<char *> argv, envp;
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string &e : env)
        envp.push_back(const_cast<char *>(e.c_str()));
    envp.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], actions, nullptr, argv.data(),
                     env.empty() ? environ : envp.data()) != 0)
        return -1;
    return pid;
}

void Stop(pid_t pid, int signal = SIGKILL)
{
    if (pid <= 0)
        return;
    kill(pid, signal);
    waitpid(pid, nullptr, 0);
}

// An X server of the benchmark's own, and a connection that sees every
// drawing on its screen.
class Display {
public:
    Display()
    {
        int pipeFd[2];
        if (pipe(pipeFd) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, pipeFd[0]);
        m_server = Spawn({"Xvfb", "-displayfd", std::to_string(pipeFd[1]), "-noreset", "-nolisten",
                          "tcp", "-screen", "0", "1024x768x24"},
                         {}, &actions);
        posix_spawn_file_actions_destroy(&actions);
        close(pipeFd[1]);
        // The number and its newline come in two writes: closing the pipe
        // before the newline is through kills the server.
        std::string number;
        char c = 0;
        pollfd p{pipeFd[0], POLLIN, 0};
        while (m_server > 0 && c != '\n' && poll(&p, 1, 10000) == 1 && read(pipeFd[0], &c, 1) == 1)
            number += c;
        if (c == '\n')
            m_name = ':' + std::to_string(std::atoi(number.c_str()));
        close(pipeFd[0]);
        if (!m_name.empty())
            connect();
    }
    ~Display()
    {
        if (m_conn != nullptr)
            xcb_disconnect(m_conn);
        Stop(m_server, SIGTERM); // lets it remove its socket and lock file
    }
    Display(const Display &) = delete;
    Display &operator=(const Display &) = delete;

    bool Ok() const { return m_conn != nullptr; }
    const std::string &Name() const { return m_name; }

    // Forgets every drawing so far (the previous program's windows going away).
    void Settle()
    {
        std::this_thread::sleep_for(milliseconds(150));
        free(xcb_get_input_focus_reply(m_conn, xcb_get_input_focus(m_conn), nullptr));
        while (xcb_generic_event_t *e = xcb_poll_for_event(m_conn))
            free(e);
    }

    // Waits for the next drawing on the screen; false after `limit`.
    bool WaitFrame(Clock::duration limit)
    {
        const auto end = Clock::now() + limit;
        for (;;) {
            while (xcb_generic_event_t *e = xcb_poll_for_event(m_conn)) {
                const bool damage = (e->response_type & 0x7F) == m_damageEvent;
                free(e);
                if (damage)
                    return true;
            }
            const auto left = std::chrono::duration_cast<milliseconds>(end - Clock::now()).count();
            if (left <= 0 || xcb_connection_has_error(m_conn))
                return false;
            pollfd p{xcb_get_file_descriptor(m_conn), POLLIN, 0};
            poll(&p, 1, int(left));
        }
    }

private:
    void connect()
    {
        xcb_connection_t *c = nullptr;
        // The server may take a moment to accept its first client.
        for (int i = 0; i < 100; ++i) {
            c = xcb_connect(m_name.c_str(), nullptr);
            if (!xcb_connection_has_error(c))
                break;
            xcb_disconnect(c);
            c = nullptr;
            std::this_thread::sleep_for(milliseconds(50));
        }
        if (c == nullptr)
            return;
        const xcb_query_extension_reply_t *ext = xcb_get_extension_data(c, &xcb_damage_id);
        auto *version =
            xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), nullptr);
        if (ext == nullptr || !ext->present || version == nullptr) {
            free(version);
            xcb_disconnect(c);
            return;
        }
        free(version);
        m_damageEvent = ext->first_event + XCB_DAMAGE_NOTIFY;
        // Damage of the root window includes drawing in every window on it.
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        xcb_damage_create(c, xcb_generate_id(c), root, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
        xcb_flush(c);
        m_conn = c;
    }

    pid_t m_server = -1;
    std::string m_name;
    xcb_connection_t *m_conn = nullptr;
    int m_damageEvent = -1;
};

struct Program {
    std::vector<std::string> args;
};

// A throw-away program folder: the wizard reads its profile beside its own
// file. No log switch: the log is off, as for a user.
Program Wizard()
{
    static std::string dir;
    if (dir.empty()) {
        char tmpl[] = "/tmp/bench-startup-XXXXXX";
        dir = mkdtemp(tmpl);
        const std::string copy = "cp '" WIZARD_PROGRAM "' '" + dir + "/setup-wizard'";
        if (std::system(copy.c_str()) != 0)
            std::abort();
        std::ofstream(dir + "/setup-wizard.ini") << "[Product]\nShortName=BenchStartup\n";
    }
    return {{dir + "/setup-wizard"}};
}

Program Minimal()
{
    return {{MINIMAL_PROGRAM}};
}

std::vector<std::string> ProgramEnvironment(const Display &display)
{
    std::vector<std::string> env{"DISPLAY=" + display.Name(), "QT_QPA_PLATFORM=xcb",
                                 "APSETUP_INTERFACES=lo", "HOME=/tmp"};
    static std::string runtime;
    if (runtime.empty()) {
        char tmpl[] = "/tmp/bench-startup-runtime-XXXXXX"; // made 0700, as Qt wants it
        runtime = mkdtemp(tmpl);
    }
    env.push_back("XDG_RUNTIME_DIR=" + runtime);
    if (const char *path = std::getenv("PATH"))
        env.push_back(std::string("PATH=") + path);
    return env;
}

struct Sample {
    double ms = 0;    // exec to the first frame
    double cpuMs = 0; // CPU time of all its threads to that frame
    double rssKb = 0; // VmHWM shortly after
};

bool Launch(Display &display, const Program &p, Sample &out)
{
    display.Settle();
    const auto start = Clock::now();
    const pid_t pid = Spawn(p.args, ProgramEnvironment(display));
    if (pid < 0)
        return false;
    clockid_t cpu{};
    const bool haveCpu = clock_getcpuclockid(pid, &cpu) == 0;
    const bool drawn = display.WaitFrame(std::chrono::seconds(20));
    const auto frame = Clock::now();
    out.cpuMs = haveCpu ? CpuMs(cpu) : -1;
    out.ms = std::chrono::duration<double, std::milli>(frame - start).count();
    // What the program takes right after its first frame (the wizard loads
    // its dialog font then) belongs to its start-up memory too.
    std::this_thread::sleep_for(milliseconds(300));
    out.rssKb = double(PeakRssKb(pid));
    Stop(pid);
    return drawn;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void Report(benchmark::State &state, const char *name, const std::vector<double> &ours,
            const std::vector<double> &ref)
{
    std::vector<double> ratios;
    for (size_t i = 0; i < ours.size(); ++i)
        ratios.push_back(ours[i] / ref[i]);
    state.counters[std::string(name)] = Median(ours);
    state.counters[std::string(name) + "_ref"] = Median(ref);
    state.counters[std::string(name) + "_ratio_min"] =
        *std::min_element(ratios.begin(), ratios.end());
    state.counters[std::string(name) + "_ratio"] = Median(ratios);
    state.counters[std::string(name) + "_ratio_max"] =
        *std::max_element(ratios.begin(), ratios.end());
}

void BM_StartupPairs(benchmark::State &state)
{
    if (!NetworkConfined()) {
        state.SkipWithError("run inside a network namespace of its own (unshare --net)");
        return;
    }
    Display display;
    if (!display.Ok()) {
        state.SkipWithError("cannot start Xvfb with the Damage extension");
        return;
    }
    const char *env = std::getenv("BENCH_STARTUP_PAIRS");
    const int pairs = std::max(1, env ? std::atoi(env) : 20);
    const Program wizard = Wizard(), minimal = Minimal();
    Sample w, m;
    for (auto _ : state) {
        // One pair first to fill the caches, not counted.
        if (!Launch(display, wizard, w) || !Launch(display, minimal, m)) {
            state.SkipWithError("no frame drawn");
            return;
        }
        std::vector<double> ms, msRef, cpu, cpuRef, rss, rssRef;
        for (int i = 0; i < pairs; ++i) {
            const bool wizardFirst = i % 2 == 0; // A B, B A, A B ...
            const bool ok = wizardFirst ? Launch(display, wizard, w) && Launch(display, minimal, m)
                                        : Launch(display, minimal, m) && Launch(display, wizard, w);
            if (!ok) {
                state.SkipWithError("no frame drawn");
                return;
            }
            if (std::getenv("BENCH_STARTUP_VERBOSE"))
                std::fprintf(
                    stderr, "pair %2d: %6.1f / %6.1f ms, cpu %6.1f / %6.1f ms, %6.0f / %6.0f KiB\n",
                    i, w.ms, m.ms, w.cpuMs, m.cpuMs, w.rssKb, m.rssKb);
            ms.push_back(w.ms), msRef.push_back(m.ms);
            cpu.push_back(w.cpuMs), cpuRef.push_back(m.cpuMs);
            rss.push_back(w.rssKb), rssRef.push_back(m.rssKb);
        }
        state.SetIterationTime(Median(ms) / 1e3);
        Report(state, "frame_ms", ms, msRef);
        Report(state, "cpu_ms", cpu, cpuRef);
        Report(state, "rss_kb", rss, rssRef);
        state.counters["pairs"] = pairs;
    }
}

// ---- --profile: instructions to the first frame under callgrind ----

// Total instructions of a callgrind dump ("summary: N" or "totals: N").
double Instructions(const std::string &file)
{
    std::ifstream in(file);
    std::string line;
    double total = -1;
    while (std::getline(in, line))
        if (line.rfind("summary:", 0) == 0 || line.rfind("totals:", 0) == 0)
            total = std::atof(line.c_str() + line.find(':') + 1);
    return total;
}

// The dump callgrind writes on the first flush of a window's backing store,
// the moment both programs hand their first frame to the X server.
double ProfileOne(Display &display, const Program &p, const std::string &out)
{
    std::remove((out + ".1").c_str());
    std::vector<std::string> args{"valgrind", "--tool=callgrind", "--quiet",
                                  "--dump-before=QBackingStore::flush*",
                                  "--callgrind-out-file=" + out};
    args.insert(args.end(), p.args.begin(), p.args.end());
    display.Settle();
    const pid_t pid = Spawn(args, ProgramEnvironment(display));
    const bool drawn = pid > 0 && display.WaitFrame(std::chrono::seconds(120));
    std::this_thread::sleep_for(milliseconds(500));
    Stop(pid);
    return drawn ? Instructions(out + ".1") : -1;
}

int Profile(const std::string &dir)
{
    if (!NetworkConfined()) {
        std::fprintf(stderr, "run inside a network namespace of its own (unshare --net)\n");
        return 1;
    }
    Display display;
    if (!display.Ok()) {
        std::fprintf(stderr, "cannot start Xvfb with the Damage extension\n");
        return 1;
    }
    const double wizard = ProfileOne(display, Wizard(), dir + "/callgrind.wizard");
    const double minimal = ProfileOne(display, Minimal(), dir + "/callgrind.minimal");
    std::printf("instructions to the first frame: program %.1f M, minimal program %.1f M, "
                "%.2f x\n",
                wizard / 1e6, minimal / 1e6, wizard / minimal);
    std::printf("profiles: %s/callgrind.wizard.1, %s/callgrind.minimal.1 (callgrind_annotate)\n",
                dir.c_str(), dir.c_str());
    return wizard > 0 && minimal > 0 ? 0 : 1;
}

} // namespace

BENCHMARK(BM_StartupPairs)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--profile") == 0)
        return Profile(argv[2]);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
