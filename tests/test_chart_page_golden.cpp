// The chart pages kept in the tree: the golden SVG of the first chart, and
// the README's picture of the Orion chart at 150 dpi, both made again by the
// built program and compared. `make golden` writes them anew
// (CAELOMAP_REGENERATE_CHART_PAGES=1); every change is explained in its
// commit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "headless_harness.h"
#include "png_reader.h"
#include "process_runner.h"
#include "stand_in_lp.h"

namespace caelomap {
namespace {

namespace fs = std::filesystem;
using testing::readWholeFile;

const fs::path kSourceDir = CAELOMAP_SOURCE_DIR;
const fs::path kGoldenSvg = kSourceDir / "tests" / "golden" / "chart-first.svg";
const fs::path kReadmePicture = kSourceDir / "doc" / "chart-example.png";
constexpr const char* kRegenerate = "CAELOMAP_REGENERATE_CHART_PAGES";
// What the README's picture shows: Orion coloured and centred, 60 degrees wide.
constexpr const char* kOrionKeys = "idle 40 F9 \"ORI\" Enter (grid) W \"60\" Enter (grid)";

// The chart page the program writes at the end of `keys`, on A4.
std::string chartPage(const std::string& keys, const std::string& file) {
    const testing::TempFolder folder;
    const testing::NoPrintSystem noPrintSystem;
    testing::copyBundledCatalogue(folder.path());
    folder.write("keys", testing::withGridPolls(keys));
    const testing::ProcessResult run =
        testing::runProgramProcess("--headless --keys keys --chart " + file, folder.path(), "",
                                   "env LC_ALL= LC_PAPER= LANG=en_GB.UTF-8");
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    return readWholeFile(folder.path() / file);
}

bool regenerating() {
    const char* value = std::getenv(kRegenerate);
    return value != nullptr && std::string(value) == "1";
}

void writeFile(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

// The SVG as a list of tokens: numbers apart, everything else as written.
struct Token {
    bool isNumber;
    double number;
    std::string text;
};

std::vector<Token> tokensOf(const std::string& svg) {
    static const std::regex number(R"(-?[0-9]+(\.[0-9]+)?)");
    std::vector<Token> tokens;
    std::size_t last = 0;
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), number);
         it != std::sregex_iterator(); ++it) {
        const auto at = static_cast<std::size_t>(it->position());
        if (at > last) tokens.push_back({false, 0, svg.substr(last, at - last)});
        tokens.push_back({true, std::stod(it->str()), it->str()});
        last = at + it->str().size();
    }
    tokens.push_back({false, 0, svg.substr(last)});
    return tokens;
}

// The same elements and texts, and every number within a hundredth of a
// point: glyphs, colours and ids alike. The positions are single-precision
// sines and cosines scaled, which the C library may round either way.
TEST(ChartPageGolden, FirstChartSvg) {
    const std::string svg = chartPage("idle 40", "first.svg");
    if (regenerating()) {
        writeFile(kGoldenSvg, svg);
        GTEST_SKIP() << "wrote " << kGoldenSvg;
    }
    const std::vector<Token> want = tokensOf(readWholeFile(kGoldenSvg));
    const std::vector<Token> got = tokensOf(svg);
    ASSERT_EQ(got.size(), want.size()) << "run make golden after a change to the chart page";
    int differences = 0;
    for (std::size_t i = 0; i < got.size() && differences < 10; ++i) {
        const bool same = got[i].isNumber == want[i].isNumber &&
                          (got[i].isNumber ? std::fabs(got[i].number - want[i].number) <= 0.01
                                           : got[i].text == want[i].text);
        if (!same) {
            ++differences;
            ADD_FAILURE() << "token " << i << ": " << got[i].text << " instead of " << want[i].text;
        }
    }
}

// The README's picture is the program's own: made again, it has the same
// size and all but a few of its pixels (where a font's rasteriser may
// round a glyph's edge otherwise) the same.
TEST(ChartPageGolden, ReadmePictureIsTheProgramsOwn) {
    const std::string png = chartPage(kOrionKeys, "chart-example.png");
    if (regenerating()) {
        writeFile(kReadmePicture, png);
        GTEST_SKIP() << "wrote " << kReadmePicture;
    }
    const testing::TempFolder folder;
    writeFile(folder.path() / "made.png", png);
    const testing::RgbImage made = testing::readPngImage(folder.path() / "made.png");
    const testing::RgbImage kept = testing::readPngImage(kReadmePicture);
    ASSERT_EQ(made.width, 1754);  // A4 landscape at 150 dpi
    ASSERT_EQ(made.height, 1241);
    ASSERT_EQ(kept.width, made.width);
    ASSERT_EQ(kept.height, made.height);
    std::size_t differing = 0;
    for (std::size_t i = 0; i < made.pixels.size(); ++i)
        differing += made.pixels[i] != kept.pixels[i];
    EXPECT_LT(differing, made.pixels.size() / 1000) << differing << " pixels differ";
}

}  // namespace
}  // namespace caelomap
