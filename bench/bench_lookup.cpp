// The search by name on the bundled catalogue, for a text found at once, one
// found only after a slip, and one that matches nothing (every tier tried),
// beside a bare search of the same tables in plain code.
#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "bench_support.h"
#include "catalogue/catalogue_records.h"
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

// Baseline: the search's two essential tiers in plain code over the same
// tables: every proper name and identifier folded as the search folds them,
// compared with the folded text, and when none is equal the edit distance to
// each within the slips allowed; the closest (the first of equals) wins.
// Fewer candidates than the search's (which spells out every designation
// too), so the ratio is an upper bound on its overhead. Checked to find the
// same star.
int searchBare(const StarTable& stars, std::string_view typed) {
    struct Candidate {
        std::string folded;
        int star;
    };
    std::vector<Candidate> candidates;
    for (int i = 1; i <= stars.properNameCount; ++i) {
        const std::string& line = stars.properNames[i];
        if (line.size() <= kStarIdLength) continue;
        const int star = findStar(stars, std::string_view(line).substr(0, kStarIdLength));
        candidates.push_back({foldForMatching(std::string_view(line).substr(kStarIdLength)), star});
    }
    for (int k = 1; k <= stars.starCount; ++k)
        candidates.push_back({foldForMatching(stars.starId[k]), k});
    const std::string folded = foldForMatching(typed);
    for (const Candidate& c : candidates)
        if (c.folded == folded) return c.star;
    const int allowed = slipsAllowed(folded.size());
    int best = allowed + 1, winner = 0;
    for (const Candidate& c : candidates) {
        const int d = editDistance(folded, c.folded, allowed);
        if (d < best) {
            best = d;
            winner = c.star;
        }
    }
    return winner;
}

void BM_SearchBare(benchmark::State& state) {
    static const bench::StartedProgram started;
    const StarTable& stars = started.p.stars;
    const Typed& typed = kTexts[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(typed.label);
    int found = 0;
    for (auto _ : state) {
        found = searchBare(stars, typed.text);
        benchmark::DoNotOptimize(found);
    }
    if (found != matchStar(stars, typed.text).star)
        state.SkipWithError("the bare search finds another star than the search");
}
BENCHMARK(BM_SearchBare)->DenseRange(0, static_cast<int>(kTexts.size()) - 1);

}  // namespace
}  // namespace caelomap
