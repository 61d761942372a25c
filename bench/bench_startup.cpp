// Headless start to first chart as a whole process (exec, the dynamic loader,
// the catalogue, the first chart with its grid, the end of the run), beside a
// bare process of the same libraries doing nothing, the same bare process
// loading the catalogue and drawing the chart in plain code, and /bin/true.
// bench/startup.sh runs them interleaved and reports the ratios.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "bench_support.h"

extern char** environ;

namespace caelomap {
namespace {

// Runs `argv` in `folder` with its output going nowhere; false when it could
// not be run or did not end with status 0.
bool runProcess(std::vector<std::string> argv, const std::filesystem::path& folder) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    std::vector<char*> args;
    for (std::string& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    pid_t child = 0;
    const int failed = posix_spawn(&child, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) return false;
    int status = 0;
    if (waitpid(child, &status, 0) != child) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void timeProcess(benchmark::State& state, const std::vector<std::string>& argv) {
    for (auto _ : state) {
        if (!runProcess(argv, bench::kBundledData)) {
            state.SkipWithError(("cannot run " + argv[0]).c_str());
            break;
        }
    }
}

void BM_ProcessHeadlessFirstChart(benchmark::State& state) {
    timeProcess(state, {CAELOMAP_BINARY, "--headless"});
}
BENCHMARK(BM_ProcessHeadlessFirstChart)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_ProcessBareSameLibraries(benchmark::State& state) {
    timeProcess(state, {CAELOMAP_BARE_PROCESS});
}
BENCHMARK(BM_ProcessBareSameLibraries)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The bare process loading the catalogue and drawing the chart in plain
// code, on the same field.
void BM_ProcessBareFirstChart(benchmark::State& state) {
    const bench::StartedProgram started;
    const ChartState& s = started.p.state;
    auto text = [](float value) {
        std::array<char, 32> digits{};
        std::snprintf(digits.data(), digits.size(), "%.9g", static_cast<double>(value));
        return std::string(digits.data());
    };
    timeProcess(state, {CAELOMAP_BARE_PROCESS, "--first-chart", text(s.centreRaHours),
                        text(s.centreDecDeg), text(s.fieldWidthDeg), text(s.degToRad)});
}
BENCHMARK(BM_ProcessBareFirstChart)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_ProcessBareTrue(benchmark::State& state) { timeProcess(state, {"/bin/true"}); }
BENCHMARK(BM_ProcessBareTrue)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace caelomap
