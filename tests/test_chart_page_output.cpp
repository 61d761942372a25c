// The chart page as the built program writes it: --chart to a PDF read back
// with poppler's tools and to an SVG whose elements are counted and
// measured, the bad names it refuses, and C to a --print-to PDF and to lp.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "chart_page/chart_page.h"
#include "chart_page/chart_page_output.h"
#include "core/chart_state.h"
#include "headless_harness.h"
#include "json_reader.h"
#include "print/printers.h"
#include "process_runner.h"
#include "stand_in_lp.h"

namespace caelomap {
namespace {

namespace fs = std::filesystem;
using testing::contains;
using testing::JsonValue;
using testing::ProcessResult;
using testing::readWholeFile;
using testing::runCommand;
using testing::shellQuote;
using testing::TempFolder;

constexpr const char* kFirstChart = "idle 40";
constexpr const char* kOrionChart = "idle 40 F9 \"ORI\" Enter (grid) W \"60\" Enter (grid)";

// A folder with the bundled catalogue where the program runs with no print
// system to ask.
class ChartFolder {
public:
    ChartFolder() { testing::copyBundledCatalogue(folder.path()); }
    fs::path operator/(const std::string& name) const { return folder.path() / name; }
    ProcessResult run(
        const std::string& keys, const std::string& options,
        const std::string& environment = "LC_ALL=C LC_PAPER= LANG=en_GB.UTF-8") const {
        folder.write("keys", testing::withGridPolls(keys));
        return testing::runProgramProcess("--headless --keys keys " + options, folder.path(), "",
                                          "env " + environment);
    }

private:
    TempFolder folder;
    testing::NoPrintSystem noPrintSystem;
};

std::string pdfText(const fs::path& pdf) {
    const ProcessResult text = runCommand("pdftotext " + shellQuote(pdf.string()) + " -");
    EXPECT_EQ(text.exitStatus, 0) << text.err;
    return text.out;
}

std::string pdfInfo(const fs::path& pdf) {
    const ProcessResult info = runCommand("pdfinfo " + shellQuote(pdf.string()));
    EXPECT_EQ(info.exitStatus, 0) << info.err;
    return info.out;
}

// --- The SVG read back ------------------------------------------------------

struct Box {
    double left = std::numeric_limits<double>::max();
    double top = std::numeric_limits<double>::max();
    double right = std::numeric_limits<double>::lowest();
    double bottom = std::numeric_limits<double>::lowest();
    void add(double x, double y) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    void add(const Box& b, double dx, double dy) {
        add(b.left + dx, b.top + dy);
        add(b.right + dx, b.bottom + dy);
    }
    bool empty() const { return left > right; }
};

// Boxes that share more than a hair's breadth of area.
bool overlap(const Box& a, const Box& b) {
    constexpr double kHair = 0.01;
    return a.left + kHair < b.right && b.left + kHair < a.right && a.top + kHair < b.bottom &&
           b.top + kHair < a.bottom;
}

// Every coordinate pair of a path's data.
Box boxOfPath(const std::string& d) {
    static const std::regex number(R"(-?[0-9]+(\.[0-9]+)?)");
    std::vector<double> values;
    for (auto it = std::sregex_iterator(d.begin(), d.end(), number); it != std::sregex_iterator();
         ++it)
        values.push_back(std::stod(it->str()));
    Box box;
    for (std::size_t i = 0; i + 1 < values.size(); i += 2) box.add(values[i], values[i + 1]);
    return box;
}

// A disc's path starts at its rightmost point and runs through two or four
// curves whose control points reach beyond the circle above and below: the
// circle is the width of the path round the start's height.
Box boxOfDisc(const std::string& d) {
    const Box outline = boxOfPath(d);
    static const std::regex start(R"(M (-?[0-9.]+) (-?[0-9.]+))");
    std::smatch m;
    if (!std::regex_search(d, m, start)) return outline;
    const double y = std::stod(m[2]);
    const double r = (outline.right - outline.left) / 2;
    Box disc;
    disc.add(outline.left, y - r);
    disc.add(outline.right, y + r);
    return disc;
}

struct Svg {
    std::vector<Box> starDiscs;  // filled in ink with a rim in the paper's colour
    std::vector<Box> texts;      // the ink of each text drawn, from its glyphs
};

// cairo writes a text as a group of uses of glyph symbols, each with its
// outline in the definitions; a disc filled and outlined as one path.
Svg readSvg(const std::string& svg) {
    Svg read;
    std::map<std::string, Box> glyphs;
    static const std::regex symbol(
        R"re(<symbol overflow="visible" id="([^"]+)">\s*<path style="[^"]*" d="([^"]*)")re");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), symbol);
         it != std::sregex_iterator(); ++it)
        glyphs[(*it)[1]] = boxOfPath((*it)[2]);
    // A disc wholly inside the frame is one path; one the frame cuts is
    // filled within the clip and outlined apart, along the same path.
    static const std::regex disc(
        R"re(<path style="fill-rule:nonzero;fill:rgb\(0%,0%,0%\);fill-opacity:1;stroke-width:[0-9.]+;[^"]*stroke:rgb\(100%,100%,100%\);[^"]*" d="([^"]*)")re");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), disc); it != std::sregex_iterator();
         ++it)
        read.starDiscs.push_back(boxOfDisc((*it)[1]));
    static const std::regex rim(
        R"re(<path style="fill:none;[^"]*stroke:rgb\(100%,100%,100%\);[^"]*" d="([^"]*)")re");
    std::set<std::string> rims;
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), rim); it != std::sregex_iterator();
         ++it)
        rims.insert((*it)[1]);
    static const std::regex cutDisc(
        R"re(<path style=" stroke:none;fill-rule:nonzero;fill:rgb\(0%,0%,0%\);fill-opacity:1;" d="([^"]*)")re");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), cutDisc);
         it != std::sregex_iterator(); ++it)
        if (rims.contains((*it)[1])) read.starDiscs.push_back(boxOfDisc((*it)[1]));
    static const std::regex group(R"re(<g style="fill:[^"]*">((?:\s*<use [^>]*/>)+)\s*</g>)re");
    static const std::regex use(
        R"re(<use xlink:href="#([^"]+)" x="([-0-9.]+)" y="([-0-9.]+)"/>)re");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), group);
         it != std::sregex_iterator(); ++it) {
        const std::string uses = (*it)[1];
        Box text;
        for (auto u = std::sregex_iterator(uses.begin(), uses.end(), use);
             u != std::sregex_iterator(); ++u) {
            const auto glyph = glyphs.find((*u)[1]);
            if (glyph == glyphs.end() || glyph->second.empty()) continue;  // a blank
            text.add(glyph->second, std::stod((*u)[2]), std::stod((*u)[3]));
        }
        if (!text.empty()) read.texts.push_back(text);
    }
    return read;
}

struct ScreenStar {
    double x, y;
};

// The stars the --state says are on the screen, to the magnitude limit, and
// the frame the page gives that state's chart area.
struct StateStars {
    std::vector<ScreenStar> stars;
    ChartFrame frame;
};

StateStars starsOfState(const fs::path& file) {
    const JsonValue state = testing::parseJson(readWholeFile(file));
    ChartState s;
    s.screenWidth = static_cast<float>(state["screenWidth"].number);
    s.plotHeight = static_cast<float>(state["plotHeight"].number);
    s.aspectRatio = static_cast<float>(state["aspectRatio"].number);
    const double limit = state["magLimitCode"].number;
    StateStars read{{}, chartFrameOf(s, kA4Paper)};
    for (const JsonValue& star : state["stars"].array) {
        if (star["x"].number < 0 || star["magCode"].number > limit) continue;
        read.stars.push_back({star["x"].number, star["y"].number});
    }
    return read;
}

bool insideFrame(const Box& b, const ChartFrame& f) {
    const double x = (b.left + b.right) / 2;
    const double y = (b.top + b.bottom) / 2;
    return x >= f.left && x <= f.right && y >= f.top && y <= f.bottom;
}

// One disc per star of the screen inside the frame, each at the screen's
// position scaled, to half a pixel; no text over another or over a disc.
TEST(ChartPageFile, SvgDiscsAreTheScreensStarsAndNoTextCoversAnother) {
    for (const char* keys : {kFirstChart, kOrionChart}) {
        ChartFolder folder;
        const ProcessResult run = folder.run(keys, "--chart chart.svg --state state.json");
        ASSERT_EQ(run.exitStatus, 0) << run.err;
        const Svg svg = readSvg(readWholeFile(folder / "chart.svg"));
        const StateStars state = starsOfState(folder / "state.json");
        std::vector<Box> inside;
        for (const Box& disc : svg.starDiscs)
            if (insideFrame(disc, state.frame)) inside.push_back(disc);
        EXPECT_EQ(inside.size(), state.stars.size()) << keys;
        const double px = state.frame.pointsPerPixel;
        for (const ScreenStar& star : state.stars) {
            const PagePoint want = pageOfScreen(state.frame, star.x, star.y);
            const bool found = std::any_of(inside.begin(), inside.end(), [&](const Box& d) {
                return std::fabs((d.left + d.right) / 2 - want.x) <= 0.5 * px + 0.01 &&
                       std::fabs((d.top + d.bottom) / 2 - want.y) <=
                           0.5 * px / state.frame.aspectRatio + 0.01;
            });
            EXPECT_TRUE(found) << "no disc at " << star.x << ", " << star.y;
        }
        ASSERT_GT(svg.texts.size(), 100u);
        for (std::size_t i = 0; i < svg.texts.size(); ++i) {
            for (std::size_t j = i + 1; j < svg.texts.size(); ++j)
                EXPECT_FALSE(overlap(svg.texts[i], svg.texts[j]))
                    << keys << ": texts " << i << ", " << j;
            for (const Box& disc : inside)
                EXPECT_FALSE(overlap(svg.texts[i], disc))
                    << keys << ": text " << i << " at " << svg.texts[i].left << ", "
                    << svg.texts[i].top << " to " << svg.texts[i].right << ", "
                    << svg.texts[i].bottom << "; disc " << disc.left << ", " << disc.top;
        }
    }
}

TEST(ChartPageFile, PdfOfOrionIsLandscapeAndNamesItsStars) {
    struct Paper {
        const char* environment;
        const char* size;
    };
    for (const Paper& paper :
         {Paper{"LC_ALL= LC_PAPER= LANG=de_DE.UTF-8", "841.89 x 595.276 pts (A4)"},
          Paper{"LC_ALL= LC_PAPER=en_US.UTF-8 LANG=C", "792 x 612 pts (letter)"}}) {
        ChartFolder folder;
        const ProcessResult run = folder.run(kOrionChart, "--chart orion.pdf", paper.environment);
        ASSERT_EQ(run.exitStatus, 0) << run.err;
        EXPECT_TRUE(contains(pdfInfo(folder / "orion.pdf"), paper.size))
            << pdfInfo(folder / "orion.pdf");
        EXPECT_TRUE(contains(pdfInfo(folder / "orion.pdf"), "Pages:           1\n"));
        const std::string text = pdfText(folder / "orion.pdf");
        for (const char* word :
             {"Betelgeuse", "Rigel", "Orion", "Magnitudes", "-1", "Symbols", "constellation figure",
              "Scale at the centre", "CAELOMAP 8911", "Field centre RA 5h"})
            EXPECT_TRUE(contains(text, word)) << word << " in\n" << text;
    }
}

TEST(ChartPageFile, ObserverTitleNamesThePlaceAndTheLocalMoment) {
    ChartFolder folder;
    const ProcessResult run = folder.run(
        kFirstChart,
        "--observer 52.52,13.41 --time 2026-12-24T22:00Z --zone Europe/Berlin --chart sky.pdf");
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    const std::string text = pdfText(folder / "sky.pdf");
    EXPECT_TRUE(contains(text, "The sky over 52°31′N 13°25′E, 2026-12-24 23:00 local time (CET)"))
        << text;
    EXPECT_TRUE(contains(text, "horizon")) << text;
}

TEST(ChartPageFile, PngAt150DotsPerInchAndTheNightStyle) {
    ChartFolder folder;
    const ProcessResult run = folder.run(kFirstChart, "--chart night.png --chart-style night");
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    const ProcessResult file = runCommand("file " + shellQuote((folder / "night.png").string()));
    EXPECT_TRUE(contains(file.out, "1754 x 1241")) << file.out;  // A4 landscape at 150 dpi
}

// A name the program cannot write, or whose form it does not know: status 1
// with the reason, and the other outputs written all the same.
TEST(ChartPageFile, BadNamesFailWithTheReasonAndTheOtherOutputsStay) {
    struct Case {
        const char* chart;
        const char* reason;
    };
    for (const Case& c :
         {Case{"missing/folder/chart.pdf", "cannot write missing/folder/chart.pdf: "},
          Case{"chart.txt",
               "cannot write chart.txt: a chart page is written as .pdf, .svg or .png"}}) {
        ChartFolder folder;
        const ProcessResult run =
            folder.run(kFirstChart, std::string("--chart ") + c.chart +
                                        " --state state.json --screenshot shot.png");
        EXPECT_EQ(run.exitStatus, 1) << c.chart;
        EXPECT_TRUE(contains(run.err, c.reason)) << run.err;
        EXPECT_FALSE(readWholeFile(folder / "state.json").empty());
        EXPECT_TRUE(fs::exists(folder / "shot.png"));
        EXPECT_FALSE(fs::exists(folder / c.chart));
    }
    ChartFolder folder;
    const ProcessResult run = folder.run(kFirstChart, "--chart c.pdf --chart-style day");
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_TRUE(contains(run.err, "--chart-style must be paper or night, not day")) << run.err;
}

// C into a --print-to PDF: the chart page, said on the status row; into a
// PCL file, or a PDF that already holds P's pictures, it is refused.
TEST(ChartPageKey, PrintsIntoAPrintToPdf) {
    ChartFolder folder;
    const ProcessResult run = folder.run("idle 40 C", "--print-to out.pdf --text text.txt");
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_TRUE(contains(pdfText(folder / "out.pdf"), "Field centre RA 11h 8.9m"));
    EXPECT_TRUE(contains(pdfInfo(folder / "out.pdf"), "841.89 x 595.276 pts (A4)"));
    EXPECT_TRUE(contains(readWholeFile(folder / "text.txt"), "Chart page printed"));

    struct Refused {
        const char* keys;
        const char* file;
        const char* reason;
    };
    for (const Refused& r :
         {Refused{"idle 40 C", "out.prn", "a chart page is written only to a PDF file"},
          Refused{"idle 40 P C", "mixed.pdf", "the file holds this run's printed screens"}}) {
        ChartFolder other;
        const ProcessResult refused =
            other.run(r.keys, std::string("--print-to ") + r.file + " --text text.txt");
        EXPECT_EQ(refused.exitStatus, 1) << r.file;
        EXPECT_TRUE(contains(refused.err, r.reason)) << refused.err;
        EXPECT_TRUE(contains(readWholeFile(other / "text.txt"), "Cannot write the print file"));
    }
}

// The system printer takes the page as a PDF through plain lp, whatever the
// print format, and says why when lp fails.
TEST(ChartPageKey, SendsThePdfThroughPlainLp) {
    TempFolder work;
    ChartState state;
    const fs::path capture = work.path() / "job.pdf";
    const fs::path arguments = work.path() / "arguments";
    const testing::StandInLp lp("echo $# > '" + arguments.string() + "'\ncat > '" +
                                capture.string() + "'\n");
    std::ostringstream errors;
    SystemPrinter printer(PrintFormat::Pcl, kDefaultPrintTimeLimit, errors);
    VectorPage page{842, 595, {}};
    PageShape text;
    text.kind = ShapeKind::Text;
    text.points = {{100, 100}};
    text.text = "a chart page";
    text.fontSize = 12;
    text.fill = 0;
    page.shapes.push_back(text);
    const auto failure = printer.deliverPage(page, [] {});
    ASSERT_FALSE(failure) << failure->reason;
    EXPECT_EQ(readWholeFile(arguments), "0\n");
    EXPECT_TRUE(readWholeFile(capture).starts_with("%PDF-"));
    EXPECT_TRUE(contains(pdfText(capture), "a chart page"));

    const testing::StandInLp refusing("cat > /dev/null\necho 'queue rejecting jobs' >&2\nexit 1\n");
    const auto refused = printer.deliverPage(page, [] {});
    ASSERT_TRUE(refused);
    EXPECT_TRUE(refused->statusText.starts_with(kPrinterNotAvailable)) << refused->statusText;
    EXPECT_TRUE(contains(errors.str(), "queue rejecting jobs")) << errors.str();
}

}  // namespace
}  // namespace caelomap
