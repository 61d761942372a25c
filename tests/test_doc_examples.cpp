// The examples of README.md and of the manual page, taken from the documents
// as they are written and run in a folder of their own, each checked for
// what its text says it does. A new example without a check here fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include <sys/wait.h>

#include "headless_harness.h"
#include "json_reader.h"
#include "png_reader.h"
#include "process_runner.h"
#include "sky_reference.h"

namespace caelomap {
namespace {

using testing::contains;
using testing::JsonValue;
using testing::parseJson;
using testing::readWholeFile;
using testing::shellQuote;
using testing::TempFolder;

const std::filesystem::path kSourceDir = CAELOMAP_SOURCE_DIR;

std::vector<std::string> linesOf(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The lines of the README's shell blocks that run the program.
std::vector<std::string> readmeCommands() {
    std::vector<std::string> commands;
    bool inShellBlock = false;
    for (const std::string& line : linesOf(kSourceDir / "README.md")) {
        if (line.rfind("```", 0) == 0) {
            inShellBlock = !inShellBlock && line == "```sh";
        } else if (inShellBlock && contains(line, "caelomap --")) {
            commands.push_back(line);
        }
    }
    return commands;
}

// roff's escapes in the manual page's bold example lines, as the reader sees them.
std::string unescapeRoff(std::string text) {
    for (const auto& [escape, plain] :
         std::vector<std::pair<std::string, std::string>>{{"\\-", "-"}, {"\\(aq", "'"}}) {
        for (std::size_t at; (at = text.find(escape)) != std::string::npos;) {
            text.replace(at, escape.size(), plain);
        }
    }
    return text;
}

// The bold lines of the manual page's EXAMPLES section.
std::vector<std::string> manPageCommands() {
    std::vector<std::string> commands;
    bool inExamples = false;
    for (const std::string& line : linesOf(kSourceDir / "doc" / "caelomap.6")) {
        if (line.rfind(".SH ", 0) == 0) inExamples = line == ".SH EXAMPLES";
        if (inExamples && line.rfind(".B ", 0) == 0 && contains(line, "caelomap")) {
            commands.push_back(unescapeRoff(line.substr(3)));
        }
    }
    return commands;
}

// A folder laid out like the source tree for the README (data/ with the
// bundled catalogue, build/caelomap), where the manual page's examples run
// in data/ with the program on the PATH.
struct ExampleFolder {
    TempFolder root;
    std::filesystem::path data() const { return root.path() / "data"; }

    ExampleFolder() {
        std::filesystem::create_directory(data());
        testing::copyBundledCatalogue(data());
        std::filesystem::create_directory(root.path() / "build");
        std::filesystem::create_symlink(CAELOMAP_BINARY, root.path() / "build" / "caelomap");
    }

    // Runs `command` with bash in `where`; the exit status.
    int run(const std::string& command, const std::filesystem::path& where) const {
        const std::string programFolder = (root.path() / "build").string();
        const std::string line = "cd " + shellQuote(where.string()) +
                                 " && PATH=" + shellQuote(programFolder) + ":\"$PATH\" bash -c " +
                                 shellQuote(command) + " >/dev/null 2>&1 </dev/null";
        const int status = std::system(line.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

JsonValue stateIn(const std::filesystem::path& file) {
    const std::string text = readWholeFile(file);
    EXPECT_FALSE(text.empty()) << file;
    return text.empty() ? JsonValue{} : parseJson(text);
}

bool holdsSlot(const JsonValue& state, const std::string& constellation) {
    for (const JsonValue& slot : state["colourSlotConst"].array) {
        if (slot.string == constellation) return true;
    }
    return false;
}

// A PNG that reads to its end.
bool isPng(const std::filesystem::path& file) { return testing::readPngImage(file).width != 0; }

// Width and height of a PNG; 0 x 0 when it cannot be read.
std::pair<int, int> pngSize(const std::filesystem::path& file) {
    const testing::RgbImage image = testing::readPngImage(file);
    return {image.width, image.height};
}

// The one picture Ctrl-F5 saved in `folder` (caelomap-DATE-TIME.png).
std::filesystem::path savedPicture(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("caelomap-", 0) == 0 && entry.path().extension() == ".png") {
            found.push_back(entry.path());
        }
    }
    EXPECT_EQ(found.size(), 1u) << folder;
    return found.empty() ? std::filesystem::path() : found.front();
}

void expectWindowPicture(const ExampleFolder& f) {
    EXPECT_EQ(pngSize(savedPicture(f.data())), std::make_pair(1280, 960));
}

// A PDF of one page whose text names the field.
void expectChartPdf(const std::filesystem::path& file) {
    const std::string pdf = shellQuote(file.string());
    const testing::ProcessResult info = testing::runCommand("pdfinfo " + pdf);
    EXPECT_EQ(info.exitStatus, 0) << info.err;
    EXPECT_TRUE(contains(info.out, "Pages:           1\n")) << info.out;
    const testing::ProcessResult text = testing::runCommand("pdftotext " + pdf + " -");
    EXPECT_TRUE(contains(text.out, "CAELOMAP 8911")) << text.out;
    EXPECT_TRUE(contains(text.out, "RA=11h 9'")) << text.out;
}

// A chart page of Orion, landscape, with its brightest stars named.
void expectOrionChartPage(const std::filesystem::path& file) {
    const std::string pdf = shellQuote(file.string());
    const testing::ProcessResult info = testing::runCommand("pdfinfo " + pdf);
    EXPECT_EQ(info.exitStatus, 0) << info.err;
    EXPECT_TRUE(contains(info.out, "Pages:           1\n")) << info.out;
    const testing::ProcessResult text = testing::runCommand("pdftotext " + pdf + " -");
    for (const char* word : {"Field centre RA 5h", "60° wide", "Betelgeuse", "Rigel", "Orion"})
        EXPECT_TRUE(contains(text.out, word)) << word << " in\n" << text.out;
}

// Orion's stars lie between 4.7 h and 6.4 h of right ascension.
void expectCentredOnOrion(const JsonValue& state) {
    EXPECT_EQ(state["selectedConst"].string, "ORI");
    EXPECT_TRUE(holdsSlot(state, "ORI"));
    const double ra = state["centreRaHours"].number;
    EXPECT_GT(ra, 4.7);
    EXPECT_LT(ra, 6.4);
}

// The state is the zenith field of Sydney at 2026-12-24 22:00 UTC: centre and
// home within 0.01 degrees of ERFA's zenith, 260 degrees wide (the whole
// horizon on screen).
void expectSydneyOverhead(const JsonValue& state) {
    const auto& sydney = *std::find_if(
        std::begin(sky_reference::kZenith), std::end(sky_reference::kZenith), [](const auto& c) {
            return std::string(c.place) == "Sydney" && std::string(c.iso) == "2026-12-24T22:00:00Z";
        });
    for (const char* prefix : {"centre", "home"}) {
        const double raHours = state[std::string(prefix) + "RaHours"].number;
        const double decDeg = state[std::string(prefix) + "DecDeg"].number;
        const double raDiffDeg =
            (raHours - sydney.trueRaHours) * 15 * std::cos(decDeg * std::numbers::pi / 180);
        EXPECT_LT(std::hypot(raDiffDeg, decDeg - sydney.trueDecDeg), 0.01) << prefix;
    }
    EXPECT_EQ(state["fieldWidthDeg"].number, 260);
    EXPECT_EQ(state["homeWidthDeg"].number, 260);
}

// The status line names the Orion Nebula as S identified it.
void expectOrionNebulaNamed(const ExampleFolder& f) {
    const std::string text = testing::readWholeFile(f.data() / "orion.txt");
    EXPECT_TRUE(contains(text, "M42  Orion Nebula  nebula and cluster  mag 4.0  90'x60'")) << text;
}

// The chart a day after Jupiter was found over Berlin: the message row
// shows the new moment in CET and UTC.
void expectJupiterADayLater(const ExampleFolder& f) {
    const std::string text = testing::readWholeFile(f.data() / "jupiter.txt");
    EXPECT_TRUE(contains(text, "2027-01-02 22:00 CET (21:00 UTC)")) << text;
}

struct Example {
    const char* what;
    const char* words;  // a part of the command that picks it out
    bool inReadme;      // from the README, else from the manual page
    bool inRoot;        // run in the tree's root, else in data/
    std::function<void(const ExampleFolder&)> check;
};

TEST(DocumentExamples, EveryExampleDoesWhatItsTextSays) {
    const std::vector<Example> examples = {
        {"README: Orion coloured and centred", "F9 ORI'", true, true,
         [](const ExampleFolder& f) {
             EXPECT_TRUE(isPng(f.data() / "orion.png"));
             expectCentredOnOrion(stateIn(f.data() / "orion.json"));
         }},
        {"README: the window's picture as Ctrl-F5 saves it", "Ctrl-F5", true, false,
         expectWindowPicture},
        {"README: the first chart printed to a PDF file", "--print-to chart.pdf", true, true,
         [](const ExampleFolder& f) { expectChartPdf(f.data() / "chart.pdf"); }},
        {"manual: the first chart without a screen", "--screenshot chart.png", false, false,
         [](const ExampleFolder& f) { EXPECT_TRUE(isPng(f.data() / "chart.png")); }},
        {"manual: Orion coloured, its centre star identified", "F9 ORI idle 35 S", false, false,
         [](const ExampleFolder& f) {
             const JsonValue state = stateIn(f.data() / "state.json");
             expectCentredOnOrion(state);
             EXPECT_GT(state["identifiedStar"].number, 0);
         }},
        {"manual: the window's picture as Ctrl-F5 saves it", "Ctrl-F5", false, false,
         expectWindowPicture},
        {"manual: the first chart printed to a PDF file", "--print-to chart.pdf", false, false,
         [](const ExampleFolder& f) { expectChartPdf(f.data() / "chart.pdf"); }},
        {"README: the chart page of Orion", "--chart orion.pdf", true, true,
         [](const ExampleFolder& f) { expectOrionChartPage(f.data() / "orion.pdf"); }},
        {"manual: the chart page of Orion", "--chart orion.pdf", false, false,
         [](const ExampleFolder& f) { expectOrionChartPage(f.data() / "orion.pdf"); }},
        {"README: the sky over Berlin on Christmas Eve", "--screenshot overhead.png", true, true,
         [](const ExampleFolder& f) {
             EXPECT_EQ(pngSize(f.data() / "overhead.png"), std::make_pair(640, 350));
         }},
        {"README: over Sydney, Orion, then N", "--state sydney.json", true, true,
         [](const ExampleFolder& f) { expectSydneyOverhead(stateIn(f.data() / "sydney.json")); }},
        {"manual: the sky over Berlin on Christmas Eve", "--screenshot overhead.png", false, false,
         [](const ExampleFolder& f) {
             EXPECT_EQ(pngSize(f.data() / "overhead.png"), std::make_pair(640, 350));
         }},
        {"README: Jupiter over Berlin, then a day later", "--text jupiter.txt", true, true,
         expectJupiterADayLater},
        {"manual: Jupiter over Berlin, then a day later", "--text jupiter.txt", false, false,
         expectJupiterADayLater},
        {"manual: over Sydney, Orion, then N", "CAELOMAP_OBSERVER", false, false,
         [](const ExampleFolder& f) { expectSydneyOverhead(stateIn(f.data() / "state.json")); }},
        {"README: the Orion Nebula identified by S", "--text orion.txt", true, true,
         expectOrionNebulaNamed},
        {"manual: the Orion Nebula identified by S", "--text orion.txt", false, false,
         expectOrionNebulaNamed},
    };

    std::vector<std::pair<std::string, bool>> commands;
    for (const std::string& c : readmeCommands()) commands.emplace_back(c, true);
    for (const std::string& c : manPageCommands()) commands.emplace_back(c, false);
    EXPECT_EQ(commands.size(), examples.size()) << "an example in the documents has no check";

    for (const Example& example : examples) {
        SCOPED_TRACE(example.what);
        const auto found = std::find_if(commands.begin(), commands.end(), [&](const auto& c) {
            return c.second == example.inReadme && contains(c.first, example.words);
        });
        ASSERT_NE(found, commands.end()) << "the example is gone from its document";
        SCOPED_TRACE(found->first);
        const ExampleFolder folder;
        EXPECT_EQ(folder.run(found->first, example.inRoot ? folder.root.path() : folder.data()), 0);
        example.check(folder);
    }
}

}  // namespace
}  // namespace caelomap
