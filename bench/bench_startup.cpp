// Start-up of the program against a minimal Qt Widgets program that shows
// one 600 x 450 window: the time from starting the process to its window
// being shown, and the peak memory (VmHWM) shortly after. Needs a display
// (scripts/run-benchmarks.sh runs it under Xvfb, in a network namespace).
// The wizard notes "TFormAutorun::FormShow()" in its debug log; the
// reference writes a marker file; both are polled.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

std::string slurp(const std::string &path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

long peakKb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return -1;
}

struct Program {
    std::string exe;
    std::string marker; // file polled for `text`
    std::string text;
    std::vector<std::string> args;
};

// A throw-away program folder: the wizard reads its profile and log switch
// beside its own file.
Program wizard()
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
    return {dir + "/setup-wizard", dir + "/setup-wizard.Log", "TFormAutorun::FormShow()", {}};
}

Program minimal()
{
    const std::string marker = "/tmp/bench-startup-minimal.marker";
    return {MINIMAL_PROGRAM, marker, "shown", {marker}};
}

void run(benchmark::State &state, const Program &p)
{
    long peak = 0;
    for (auto _ : state) {
        std::ofstream(p.marker, std::ios::trunc).flush(); // empty log switch / marker
        std::vector<char *> argv{const_cast<char *>(p.exe.c_str())};
        for (const std::string &a : p.args)
            argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        pid_t pid = 0;
        const auto start = Clock::now();
        if (posix_spawn(&pid, p.exe.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("cannot start the program");
            return;
        }
        bool shown = false;
        while (!shown && Clock::now() - start < std::chrono::seconds(20)) {
            shown = slurp(p.marker).find(p.text) != std::string::npos;
            if (!shown)
                std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        std::this_thread::sleep_for(std::chrono::milliseconds(300)); // let it settle
        peak = std::max(peak, peakKb(pid));
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        if (!shown) {
            state.SkipWithError("the window was never shown (is there a display?)");
            return;
        }
        state.SetIterationTime(seconds);
    }
    state.counters["peak_rss_kb"] = double(peak);
}

void BM_StartupWizard(benchmark::State &state)
{
    run(state, wizard());
}
void BM_StartupMinimalQt(benchmark::State &state)
{
    run(state, minimal());
}

} // namespace

// Interleaved so a busy moment of the machine hits both alike.
BENCHMARK(BM_StartupMinimalQt)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_StartupWizard)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

BENCHMARK_MAIN();
