// The golden outputs: every key script of tests/golden/golden_runs.cpp gives
// the pages, screenshot, text dump, state and print job whose hashes
// tests/golden/goldens.txt holds, and the command-line and in-process runs
// agree on what they show.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <set>
#include <string>

#include "golden/golden_runs.h"
#include "process_runner.h"

namespace caelomap {

namespace testing {
// A failure names the script by its name and keys, not by its bytes.
void PrintTo(const GoldenScript& script, std::ostream* out) {
    *out << script.name << " (" << script.keyScript() << (script.mouse ? ", mouse" : "")
         << (script.options.empty() ? "" : ", " + script.options) << ")";
}
}  // namespace testing

namespace {

using testing::GoldenHashes;
using testing::GoldenScript;

// The hash comes back as 16 lower-case hex digits. The empty text yields the algorithm's start
// value, since no byte is mixed in.
TEST(GoldenHash, Fnv1a64OfKnownTexts) {
    // clang-format off
    const struct { const char* text; const char* hash; } kCases[] = {
        {"",       "cbf29ce484222325"},
        {"a",      "af63dc4c8601ec8c"},
        {"foobar", "85944171f73967e8"},
    };
    // clang-format on
    for (const auto& c : kCases) EXPECT_EQ(testing::hashText(c.text), c.hash) << c.text;
    // The string is built with an explicit length because a literal holding only a NUL would
    // convert to an empty string, and the check would compare two equal texts.
    EXPECT_NE(testing::hashText(std::string(1, '\0')), testing::hashText(""))
        << "a NUL byte is hashed like any other";
}

TEST(GoldenFile, ReadsItsOwnFormatBackAndRefusesMalformedLines) {
    // The last hash has leading zeros, so the round trip also shows that they are kept.
    const std::map<std::string, GoldenHashes> goldens = {
        {"first_chart", {{"page0", "0123456789abcdef"}, {"text", "fedcba9876543210"}}},
        {"print", {{"print", "00000000000000ff"}}}};
    EXPECT_EQ(testing::parseGoldenFile(testing::formatGoldenFile(goldens)), goldens);
    // The refused lines have a field too few, a field too many, and the same script and output
    // named twice, even with different hashes.
    EXPECT_THROW(testing::parseGoldenFile("first_chart page0\n"), std::runtime_error);
    EXPECT_THROW(testing::parseGoldenFile("first_chart page0 1 2\n"), std::runtime_error);
    EXPECT_THROW(testing::parseGoldenFile("a b 1\na b 2\n"), std::runtime_error);
}

// Both directions are needed: the first loop finds scripts without goldens and collects the names,
// the second uses them to find entries left behind by a removed or renamed script.
TEST(GoldenFile, HoldsExactlyTheScriptsOfTheTable) {
    const auto goldens = testing::parseGoldenFile(testing::readWholeFile(testing::goldenFile()));
    std::set<std::string> names;
    for (const GoldenScript& script : testing::goldenScripts()) {
        EXPECT_TRUE(names.insert(script.name).second) << script.name << " named twice";
        EXPECT_TRUE(goldens.contains(script.name)) << script.name << " has no golden outputs";
    }
    for (const auto& [name, hashes] : goldens)
        EXPECT_TRUE(names.contains(name)) << name << " in the golden file has no script";
}

class GoldenOutputs : public ::testing::TestWithParam<GoldenScript> {};

TEST_P(GoldenOutputs, MatchTheGoldenFile) {
    const GoldenScript& script = GetParam();
    const auto goldens = testing::parseGoldenFile(testing::readWholeFile(testing::goldenFile()));
    const testing::GoldenRun run = testing::runGoldenScript(script);
    // Built before the checks so that their failure messages can carry the command and keys that
    // repeat the run.
    const std::string rerun = "caelomap --headless" + std::string(script.mouse ? " --mouse" : "") +
                              " " + script.options +
                              " --keys FILE, FILE holding: " + script.keyScript();
    // A failed command-line run stops the test here, as its outputs would mean little. The checks
    // after it carry on, so one run reports several differences together.
    ASSERT_EQ(run.exitStatus, 0) << run.errors << rerun;
    EXPECT_EQ(run.inProcessExitStatus, 0) << rerun;
    EXPECT_EQ(run.errors, "") << rerun;
    EXPECT_TRUE(run.sameText) << "the in-process run's text differs; " << rerun;
    EXPECT_TRUE(run.screenshotShowsShownPage)
        << "the screenshot is not the in-process run's shown page; " << rerun;
    // Only scripts that print have this entry. The check stands apart from the golden comparison,
    // which would accept the hash of an empty image if the golden file held it too.
    if (run.hashes.contains("print")) {
        EXPECT_NE(run.hashes.at("print"), testing::hashText("")) << "a PDF without an image";
    }
    const auto expected = goldens.find(script.name);
    // Must stop the test, because the next check dereferences the iterator.
    ASSERT_NE(expected, goldens.end()) << "no golden outputs of " << script.name;
    // Whole maps are compared, so a missing or additional output fails just as a changed hash
    // does.
    EXPECT_EQ(run.hashes, expected->second)
        << rerun << "\n(if the change is meant, run `make golden` and say why in the commit)";
}

// Names the test instances after their scripts. GoogleTest needs such names to be unique and made
// of letters, digits and underscores, which therefore binds the script names.
std::string scriptName(const ::testing::TestParamInfo<GoldenScript>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Scripts, GoldenOutputs, ::testing::ValuesIn(testing::goldenScripts()),
                         scriptName);

}  // namespace
}  // namespace caelomap
