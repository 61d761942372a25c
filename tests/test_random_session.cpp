// A long random session from a fixed seed: every key of both binding tables,
// every prompt with good and bad entries, clicks and idle runs, then Q. The
// run must end by Q with no error, and after every key the stored star
// positions and the crosshair must lie where the chart can hold them.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/session.h"
#include "core/program.h"
#include "headless_harness.h"
#include "platform/backends/headless_backend.h"
#include "platform/backends/key_script.h"
#include "program_rig.h"

namespace caelomap {
namespace {

namespace fs = std::filesystem;

constexpr int kChartRight = 639;
constexpr int kChartBottom = 334;
constexpr std::size_t kPrintedJobBytes = 30122 + 1;
constexpr std::size_t kMaxViolationsKept = 10;

// The headless backend, checking the run's positions each time a key is
// taken (the empty polls of idle runs and waits are not checked). The polls
// between the steps of a grid are plain polls, which end the run when the
// script is used up.
class WatchingBackend : public HeadlessBackend {
public:
    using HeadlessBackend::HeadlessBackend;

    void watch(const Program& p) { program_ = &p; }
    const std::vector<std::string>& violations() const { return violations_; }
    long checks() const { return checks_; }

    KeyToken pollKey(const ScreenServices& screen) override {
        KeyToken key = HeadlessBackend::pollKey(screen);
        if (!key.empty() && program_) checkPositions(*program_);
        return key;
    }
    KeyToken pollKeyBetweenSteps(const ScreenServices& screen) override { return pollKey(screen); }

private:
    void checkPositions(const Program& p) {
        ++checks_;
        const StarTable& t = p.stars;
        if (!t.allocated()) return;
        for (int i = 1; i <= t.starCount; ++i) {
            const int x = t.starScreenX[i];
            const int y = t.starScreenY[i];
            const bool off = x == -1 && y == -1;
            const bool inside = x >= 1 && x <= kChartRight && y >= 1 && y <= kChartBottom;
            if (!off && !inside)
                report("star " + std::to_string(i) + " at " + std::to_string(x) + "," +
                       std::to_string(y));
        }
        const ChartState& s = p.state;
        if (!(s.crossX >= 0 && s.crossX < kScreenWidth && s.crossY >= 0 &&
              s.crossY < kScreenHeight))
            report("crosshair at " + std::to_string(s.crossX) + "," + std::to_string(s.crossY));
    }
    void report(const std::string& what) {
        if (violations_.size() < kMaxViolationsKept)
            violations_.push_back("after key " + std::to_string(checks_) + ": " + what);
    }

    const Program* program_ = nullptr;
    std::vector<std::string> violations_;
    long checks_ = 0;
};

// Builds the script; no Q or q anywhere before the closing keys.
class RandomScript {
public:
    explicit RandomScript(std::uint32_t seed) : random_(seed) {}

    KeyScript build(int tokens) {
        while (static_cast<int>(script_.size()) < tokens) addAction();
        addClosingKeys();
        return std::move(script_);
    }

private:
    int pick(int n) { return static_cast<int>(random_() % static_cast<std::uint32_t>(n)); }
    template <typename T, std::size_t N>
    const T& pickFrom(const T (&items)[N]) {
        return items[pick(static_cast<int>(N))];
    }

    void key(KeyToken token) { script_.push_back(KeyScriptStep::keyStep(std::move(token))); }
    void extended(ScanCode scan) { key(extendedKey(scan)); }
    void type(const std::string& text) {
        for (char c : text) key(KeyToken(1, c));
    }
    void enter() { key(KeyToken(1, '\r')); }
    void esc() { key(KeyToken(1, '\x1b')); }

    // One entry of a number prompt: mostly sensible values, often not.
    // Two Spaces stop automatic motion even with the grid on: a grid being
    // drawn takes the first one between its circles, and the motion goes on
    // to the next step, whose own poll takes the second.
    void stopLongOperation() {
        key(KeyToken(1, ' '));
        key(KeyToken(1, ' '));
    }

    void numberEntry(bool width) {
        static const char* const oddEntries[] = {"1e38",  "-0",  "1e999", "abc", "",      "-1e38",
                                                 "1e-40", "nan", "inf",   " 7 ", "1.5.2", "--1",
                                                 "+",     ".",   "3e",    "1,5"};
        static const char* const widths[] = {"90", "120", "180", "200", "360",
                                             "45", "60",  "30",  "400", "1e6"};
        static const char* const places[] = {"0",   "11.15", "23.99", "-12", "50",
                                             "-90", "90",    "5.5",   "48"};
        const bool odd = pick(4) == 0;
        const char* text = odd ? pickFrom(oddEntries) : width ? pickFrom(widths) : pickFrom(places);
        type(text);
        if (pick(6) == 0) key(KeyToken(1, '\b'));
        enter();
        // A refused entry is asked for again: answer it.
        if (odd) {
            type(width ? "120" : "10");
            enter();
        }
    }

    void constellationPrompt(ScanCode which) {
        extended(which);
        static const char* const names[] = {"UMA", "ORI", "cas", "CYG", "LEO",
                                            "SCO", "XYZ", "CRU", "AND"};
        switch (pick(6)) {
            case 0: esc(); break;
            case 1:
                enter();
                if (pick(2)) enter();
                esc();
                break;  // the list, paged
            case 2:
                type("U");
                key(KeyToken(1, '\b'));
                type("MA");
                key(KeyToken(1, ' '));
                type("A");
                break;
            case 3:
                extended(kScanUp);
                type("OR");
                esc();
                break;  // a beep, then cancelled
            default: type(pickFrom(names)); break;
        }
    }

    void starPrompt() {
        extended(kScanF8);
        static const char* const ids[] = {"ALPUMA", "alpori",   "BETORI",
                                          "ZZZZZZ", "12\b3456", "GAMCAS"};
        switch (pick(4)) {
            case 0: esc(); break;
            case 1:
                type("AB");
                enter();
                break;
            default: type(pickFrom(ids)); break;
        }
    }

    // "/" or Ctrl-F: names, designations, a slip, nothing found, cancelled.
    void findPrompt() {
        key(KeyToken(1, pick(2) ? '/' : '\x06'));
        static const char* const texts[] = {"betelgeuse", "alpha ori",   "pi3 ori", "sirus",
                                            "xyzzy",      "51 and",      "hr 8485", "al",
                                            "\xE0 Ori",   "\xCE\xB1 Ori"};
        switch (pick(4)) {
            case 0: esc(); break;
            case 1:
                type("ab");
                key(KeyToken(1, '\b'));
                key(KeyToken(1, '\b'));
                enter();
                break;  // emptied: cancelled
            default:
                type(pickFrom(texts));
                if (pick(4) == 0) key(KeyToken(1, '\b'));
                enter();
                break;
        }
    }

    void addAction() {
        static const ScanCode plainExtended[] = {
            kScanF2,   kScanF3,   kScanF4,   kScanF6, kScanHome, kScanDel,  kScanAltF2,
            kScanPgUp, kScanPgDn, kScanPgDn, kScanUp, kScanDown, kScanLeft, kScanRight};
        static const char plainKeys[] = {'\r', ' ', '1', '2', 'H', 'h', 'R',  'r',
                                         'S',  's', 'Z', 'z', 'x', '7', '\b', '\t'};
        switch (pick(40)) {
            case 0:
            case 1:
                key(KeyToken(1, pick(2) ? 'W' : 'w'));
                numberEntry(true);
                break;
            case 2:
                extended(kScanF5);
                numberEntry(false);
                numberEntry(false);
                numberEntry(true);
                break;
            case 3: constellationPrompt(kScanF7); break;
            case 4: constellationPrompt(kScanF9); break;
            case 5: constellationPrompt(kScanF10); break;
            case 6: starPrompt(); break;
            case 7:  // help, a wait long enough for the blinking prompt, any key
                extended(kScanF1);
                if (pick(3) == 0) script_.push_back(KeyScriptStep::idleStep(3000 + pick(4000)));
                key(KeyToken(1, pick(2) ? 'x' : ' '));
                break;
            case 8:  // automatic motion for a few steps
                key(KeyToken(1, pick(2) ? 'M' : 'm'));
                script_.push_back(KeyScriptStep::idleStep(pick(4)));
                if (pick(2)) key(KeyToken(1, 'x'));
                stopLongOperation();
                break;
            case 9: key(KeyToken(1, pick(2) ? 'P' : 'p')); break;
            case 10: extended(kScanAltF1); break;
            case 11:
            case 12:
            case 13:
                script_.push_back(
                    KeyScriptStep::clickStep(pick(kScreenWidth), pick(kScreenHeight)));
                break;
            case 14: script_.push_back(KeyScriptStep::idleStep(1 + pick(30))); break;
            case 15:  // the grid, stopped part of the way
                extended(kScanF4);
                if (pick(2)) key(KeyToken(1, ' '));
                break;
            case 16:
            case 17:
            case 18:
            case 19:
            case 20:
            case 21: key(KeyToken(1, pickFrom(plainKeys))); break;
            case 22: findPrompt(); break;
            default: extended(pickFrom(plainExtended)); break;
        }
    }

    // Whatever prompt or wait is open gets answered or cancelled, then Q:
    // the number prompts take "0" and Enter (which also cancels the star
    // prompt), Esc ends the constellation prompt with a repaint whose grid
    // the Spaces stop, and the Spaces stop automatic motion. In the command
    // loop each of these keys does no harm.
    void addClosingKeys() {
        for (int prompt = 0; prompt < 3; ++prompt) {
            for (int i = 0; i < 80; ++i) key(KeyToken(1, '\b'));
            type("0");
            enter();
        }
        for (int round = 0; round < 2; ++round) {
            stopLongOperation();
            esc();
        }
        stopLongOperation();
        key(KeyToken(1, 'Q'));
        extended(kScanF3);  // never reached when Q ends the run
    }

    std::mt19937 random_;
    KeyScript script_;
};

struct SessionCase {
    std::uint32_t seed;
    bool mouse;
};

void PrintTo(const SessionCase& c, std::ostream* out) {
    *out << "seed " << c.seed << (c.mouse ? " with mouse" : " without mouse");
}

// One test per seed, so that the sessions run side by side under ctest.
class RandomSession : public ::testing::TestWithParam<SessionCase> {};

TEST_P(RandomSession, EndsByQWithEveryPositionInsideTheChart) {
    constexpr int kTokensPerRun = 25000;
    const SessionCase c = GetParam();
    testing::TempFolder work;
    testing::CurrentFolder inWork(work.path());
    testing::ProgramRig<WatchingBackend> rig(testing::bundledCatalogue(),
                                             work.path() / "printer.out",
                                             RandomScript(c.seed).build(kTokensPerRun), c.mouse);
    WatchingBackend& backend = rig.backend;
    Program& p = rig.p;
    backend.watch(p);
    std::ostringstream errors;

    EXPECT_EQ(runProgram(p, errors), 0);
    EXPECT_EQ(errors.str(), "");
    EXPECT_TRUE(p.quitRequested) << "the run must end by Q, not by running out of keys";
    EXPECT_FALSE(backend.scriptUsedUp());
    EXPECT_GT(backend.checks(), kTokensPerRun / 2);
    EXPECT_TRUE(backend.violations().empty()) << ::testing::PrintToString(backend.violations());

    const auto printed =
        fs::exists(work.path() / "printer.out") ? fs::file_size(work.path() / "printer.out") : 0;
    EXPECT_GT(printed, 0u) << "some P reached the printer";
    EXPECT_EQ(printed % kPrintedJobBytes, 0u) << "whole jobs only";
    EXPECT_FALSE(fs::exists(work.path() / "CAELOMAP.T1$"));
    EXPECT_FALSE(fs::exists(work.path() / "CAELOMAP.T2$"));
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomSession,
                         ::testing::Values(SessionCase{20261222, true}, SessionCase{4242, false},
                                           SessionCase{7, true}, SessionCase{1999, false}),
                         [](const ::testing::TestParamInfo<SessionCase>& seedCase) {
                             return "seed" + std::to_string(seedCase.param.seed) +
                                    (seedCase.param.mouse ? "_mouse" : "");
                         });

}  // namespace
}  // namespace caelomap
