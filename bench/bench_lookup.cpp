// The search by name on the bundled catalogue, for a text found at once, one
// found only after a slip, and one that matches nothing (every tier tried),
// beside a bare scan of the same tables: each identifier and name compared
// once with a text, the traffic of a plain exact search.
#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <string_view>

#include "bench_support.h"
#include "lookup/find_star.h"

namespace caelomap {
namespace {

struct Typed {
    const char* label;
    const char* text;
};
constexpr std::array<Typed, 3> kTexts{{
    {"exact name", "Betelgeuse"},
    {"one slip", "rigil kentarus"},
    {"no star", "Planet X"},
}};

void BM_MatchStar(benchmark::State& state) {
    static const bench::StartedProgram started;
    const Typed& typed = kTexts[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(typed.label);
    for (auto _ : state) {
        const StarMatch match = matchStar(started.p.stars, typed.text);
        benchmark::DoNotOptimize(match.star);
    }
}
BENCHMARK(BM_MatchStar)->DenseRange(0, static_cast<int>(kTexts.size()) - 1);

void BM_ScanIdentifiersAndNamesBare(benchmark::State& state) {
    static const bench::StartedProgram started;
    const StarTable& stars = started.p.stars;
    const std::string_view text = "Betelgeuse";
    for (auto _ : state) {
        int equal = 0;
        for (int k = 1; k <= stars.starCount; ++k) equal += stars.starId[k] == text;
        for (int i = 1; i <= stars.properNameCount; ++i) equal += stars.properNames[i] == text;
        benchmark::DoNotOptimize(equal);
    }
}
BENCHMARK(BM_ScanIdentifiersAndNamesBare);

}  // namespace
}  // namespace caelomap
