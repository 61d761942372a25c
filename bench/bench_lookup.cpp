// One search of "/" on the bundled catalogue, as the prompt makes it: the
// table of searchable names gathered from every layer, then the matcher,
// for a name found at once, a designation, a text found only after a slip,
// and one that matches nothing (every tier tried); beside a bare scan of
// the same table in plain code.
#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <string_view>

#include "bench_support.h"
#include "core/chart_layer.h"
#include "lookup/name_search.h"

namespace caelomap {
namespace {

struct Typed {
    const char* label;
    const char* text;
};
constexpr std::array<Typed, 4> kTexts{{
    {"exact name", "Betelgeuse"},
    {"designation", "\xCE\xBF\xC2\xB2 Eri"},
    {"one slip", "rigil kentarus"},
    {"no star", "Planet X"},
}};

void BM_Search(benchmark::State& state) {
    static const bench::StartedProgram started;
    const Typed& typed = kTexts[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(typed.label);
    for (auto _ : state) {
        const SearchNames names = collectSearchNames(started.p);
        const NameMatch match = matchName(names, typed.text);
        benchmark::DoNotOptimize(match.ref);
    }
}
BENCHMARK(BM_Search)->DenseRange(0, static_cast<int>(kTexts.size()) - 1);

// Baseline: the same table gathered, then every entry folded as the search
// folds it and compared with the folded text, and when none is equal the
// edit distance to each within the slips allowed; the closest (the first of
// equals) wins. No designation keys, no tiers, no ties: the ratio is an
// upper bound on what the search's rules cost.
int scanBare(const SearchNames& names, std::string_view typed) {
    const std::string folded = foldForMatching(typed);
    std::vector<std::string> entries;
    entries.reserve(names.size());
    for (const SearchName& name : names) entries.push_back(foldForMatching(name.text));
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i] == folded) return static_cast<int>(i);
    const int allowed = slipsAllowed(folded.size());
    int best = allowed + 1;
    int winner = -1;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const int d = editDistance(folded, entries[i], allowed);
        if (d < best) {
            best = d;
            winner = static_cast<int>(i);
        }
    }
    return winner;
}

void BM_ScanBare(benchmark::State& state) {
    static const bench::StartedProgram started;
    const Typed& typed = kTexts[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(typed.label);
    for (auto _ : state) {
        const SearchNames names = collectSearchNames(started.p);
        benchmark::DoNotOptimize(scanBare(names, typed.text));
    }
}
BENCHMARK(BM_ScanBare)->DenseRange(0, static_cast<int>(kTexts.size()) - 1);

}  // namespace
}  // namespace caelomap
