// The committed catalogue in data/: every file within its table, identifiers
// the lookups and figures can rely on, the figures drawing the source
// segments, and the program loading all of it without a format error.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "catalogue_fixture.h"
#include "core/colour_roles.h"
#include "core/star_table.h"
#include "headless_harness.h"

namespace caelomap {
namespace {

using testing::bundledCatalogue;

// Slightly more than pi / 12 (0.261799). The right ascensions are compared for exact equality with
// products of this factor, so it cannot be replaced by the more accurate value.
constexpr double kHoursToRadians = 0.261845;
constexpr double kRadiansToDegrees = 180 / 3.14159265358979;
constexpr std::size_t kListColumnPitch = 25;
constexpr int kListPageCapacity = 52;
constexpr int kPtolemaicMarks = 50;  // 48, with Argo Navis on its three parts
constexpr int kLineAttribute = 8;

// A file that cannot be opened fails the test but does not stop it: the caller goes on with an
// empty list. Binary mode keeps a carriage return as part of the line, and a final line end adds
// no empty line.
std::vector<std::string> fileLines(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    EXPECT_TRUE(in) << file;
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::vector<std::string> catalogueLines(const char* name) {
    return fileLines(bundledCatalogue() / name);
}

using Segment = std::pair<int, int>;  // HR numbers, smaller first

// The fixed order makes a segment equal to itself whichever end it is drawn from, so figures can
// be compared without regard to direction.
Segment segment(int a, int b) { return a < b ? Segment{a, b} : Segment{b, a}; }

// Identifier -> HR number (columns 23-28 of the star record).
std::map<std::string, int> hrByIdentifier() {
    std::map<std::string, int> ids;
    for (const auto& record : catalogueLines("CAELOMAP.DAT")) {
        // A repeated identifier overwrites the earlier entry, so the map is then smaller than the
        // file; the uniqueness test relies on that. Padding blanks stay part of the key.
        ids[record.substr(0, 6)] = std::stoi(record.substr(22, 6));
    }
    return ids;
}

// What the figure drawing joins when every star is on the screen: pen up at
// the start, "=" lifts it after the star that follows, a star not found is
// skipped; the identifier is the prefix and the constellation, with the two
// identifiers the program replaces.
std::vector<Segment> expandFigure(const std::string& record, const std::string& constellation,
                                  const std::map<std::string, int>& ids,
                                  std::vector<std::string>& missing) {
    // A figure of PEG that names the star PEG builds "PEGPEG", which is looked up as ALPAND, a
    // star carried under another constellation.
    static const std::map<std::string, std::string> replacements = {{"PEGPEG", "ALPAND"},
                                                                    {"LACLAC", "HR8485"}};
    std::vector<Segment> segments;
    int pen = -1;
    // p stands on the separator before each three-letter prefix. In "ORI:ALP-GAM-BET." it takes 3,
    // 7 and 11, and the full stop at 15 ends the loop.
    for (std::size_t p = 3; p < record.size() && record[p] != '.'; p += 4) {
        std::string id = record.substr(p + 1, 3) + constellation;
        if (const auto r = replacements.find(id); r != replacements.end()) id = r->second;
        const auto star = ids.find(id);
        if (star == ids.end()) {
            missing.push_back(id);
            // The pen keeps its place here, so the next star found is joined to the last one
            // before the gap.
            continue;
        }
        if (pen >= 0) segments.push_back(segment(pen, star->second));
        // For ":A-B=C-D-E", with letters for prefixes, the segments are A-B, B-C and D-E: C is
        // still joined, then the pen is up and D only sets a new start. An "=" met with the pen
        // already up acts as a plain start.
        pen = pen >= 0 && record[p] == '=' ? -1 : star->second;
    }
    return segments;
}

TEST(BundledCatalogue, RecordsFitTheirTablesAndHoldNoComma) {
    // The figure file may hold one record fewer than the table, as the built-in figure takes an
    // entry of its own.
    const struct {
        const char* file;
        int capacity;
    } files[] = {{"CAELOMAP.DAT", kStarBound},
                 {"CAELOMAP.NAM", kProperNameBound},
                 {"CAELOMAP.CON", kConstellationNameBound},
                 {"CAELOMAP.LIN", kFigureLineBound - 1}};
    for (const auto& f : files) {
        const auto lines = catalogueLines(f.file);
        EXPECT_GT(lines.size(), 0u) << f.file;
        EXPECT_LE(lines.size(), static_cast<std::size_t>(f.capacity)) << f.file;
        for (const auto& line : lines) {
            // A file saved with CR LF line ends fails here, since the carriage return is still in
            // the line.
            EXPECT_EQ(line.find_first_of(",\r\""), std::string::npos) << f.file << ": " << line;
            EXPECT_FALSE(line.empty() || line[0] == ' ') << f.file << ": " << line;
        }
    }
    for (const auto& record : catalogueLines("CAELOMAP.DAT"))
        EXPECT_EQ(record.size(), 28u) << record;
}

// A column range (1-based, inclusive) of a record read as a number.
double columns(const std::string& record, int first, int last) {
    return std::stod(record.substr(static_cast<std::size_t>(first - 1),
                                   static_cast<std::size_t>(last - first + 1)));
}

// Recomputes each star from its fixed columns and demands exact equality with the loaded table.
// The narrowing to float must therefore happen at the same steps as in the loader; rounding once
// at the end could differ in the last bit.
TEST(BundledCatalogue, EveryRecordIsConvertedFromItsColumns) {
    const std::vector<std::string> records = catalogueLines("CAELOMAP.DAT");
    testing::Loader l(false, bundledCatalogue());
    l.load();
    const StarTable& t = l.program.stars;
    ASSERT_EQ(t.starCount, static_cast<int>(records.size()));
    const float degToRad = 3.1415927f / 180;
    for (std::size_t n = 0; n < records.size(); ++n) {
        const std::string& r = records[n];
        // The table counts its stars from 1, the list of records from 0.
        const int i = static_cast<int>(n) + 1;
        // Columns 10-12 are tenths of minutes, 600 to the hour: "05552" gives 5 + 552 / 600 = 5.92
        // hours.
        const double hours = columns(r, 8, 9) + columns(r, 10, 12) / 600;
        // The sign is read apart from the degrees, because "-00" as a number would lose it:
        // "-0030" must give -0.5.
        const double sign = r[12] == '-' ? -1 : 1;
        const double degrees = sign * (columns(r, 14, 15) + columns(r, 16, 17) / 60);
        const double magnitude = columns(r, 19, 22);
        EXPECT_EQ(t.starId[i], r.substr(0, 6));
        EXPECT_EQ(t.starRa[i], static_cast<float>(static_cast<float>(hours) * kHoursToRadians))
            << r;
        EXPECT_EQ(t.starDec[i],
                  static_cast<float>(static_cast<double>(static_cast<float>(degrees)) *
                                     static_cast<double>(degToRad)))
            << r;
        // The code is the magnitude in tenths, so 0.5 becomes 5, and rounding absorbs the binary
        // error of the product.
        EXPECT_EQ(t.starMagCode[i], static_cast<int>(std::nearbyint(magnitude * 10))) << r;
        // All stars start white; the first chart later recolours those of its constellation.
        EXPECT_EQ(t.starColour[i], 15);
    }
}

TEST(BundledCatalogue, IdentifiersAreUniqueAndNamedStarsExist) {
    const auto stars = catalogueLines("CAELOMAP.DAT");
    const auto ids = hrByIdentifier();
    // Repeated identifiers collapse in the map, so equal sizes mean that there are none.
    EXPECT_EQ(ids.size(), stars.size()) << "identifiers repeat";
    std::vector<int> order;
    for (const auto& record : stars) order.push_back(std::stoi(record.substr(22, 6)));
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end())) << "not in HR order";
    EXPECT_EQ(std::count(order.begin(), order.end(), 5958), 0) << "T CrB is in";

    for (const auto& name : catalogueLines("CAELOMAP.NAM")) {
        EXPECT_TRUE(ids.count(name.substr(0, 6))) << name;
        EXPECT_EQ(name[6], ' ') << name;
        // Six characters of identifier and a blank make 7, so a longer line has at least one
        // letter of name.
        EXPECT_GT(name.size(), 7u) << name;
    }
    EXPECT_EQ(catalogueLines("CAELOMAP.NAM").front(), "ALPCMA Sirius");
}

TEST(BundledCatalogue, ConstellationPagesFitTheList) {
    const auto lines = catalogueLines("CAELOMAP.CON");
    std::set<std::string> carried;
    // The constellation is what follows the three-letter prefix. An identifier such as HR8485
    // contributes "485", which is never asked for, because the set is searched only for the
    // abbreviations of list lines.
    for (const auto& [id, hr] : hrByIdentifier()) carried.insert(id.substr(3));
    std::set<std::string> abbreviations;
    std::vector<int> pages;
    int marks = 0;
    for (const auto& line : lines) {
        // An asterisk in the first column heads a new page; one at the end of a line is a mark on
        // that constellation and is counted below.
        if (line[0] == '*') {
            pages.push_back(0);
        } else {
            // Stops the test before pages.back() is used on an empty list.
            ASSERT_FALSE(pages.empty()) << "the first line heads no page";
            // Strictly shorter than the pitch, so that at least one blank separates neighbouring
            // columns.
            EXPECT_LT(line.size(), kListColumnPitch) << line;
            EXPECT_EQ(line[3], ' ') << line;
            EXPECT_TRUE(carried.count(line.substr(0, 3))) << "no star of " << line;
            EXPECT_TRUE(abbreviations.insert(line.substr(0, 3)).second) << line;
            marks += line.back() == '*';
        }
        // The heading counts towards its page's capacity as well.
        ++pages.back();
    }
    // These are the 88 constellations of the modern sky; with the three page headings they make
    // the 91 records that the table holds.
    EXPECT_EQ(abbreviations.size(), 88u);
    EXPECT_EQ(marks, kPtolemaicMarks);
    for (int entries : pages) EXPECT_LE(entries, kListPageCapacity);
}

// Draws each figure record on paper and compares the result with a separate list of segments. The
// comparison works both ways: a segment too many, one too few, a figure without a source and a
// source without a figure all fail.
TEST(BundledCatalogue, FiguresDrawTheSourceSegmentsLessTheDroppedOnes) {
    const auto ids = hrByIdentifier();
    std::set<std::string> constellations;
    for (const auto& line : catalogueLines("CAELOMAP.CON")) {
        if (line[0] != '*') constellations.insert(line.substr(0, 3));
    }
    // The source segments, as the tool listed them.
    std::map<std::string, std::vector<Segment>> kept;
    int dropped = 0;
    for (const auto& line : fileLines(std::filesystem::path(CAELOMAP_SOURCE_DIR) /
                                      "tests/data/bundled_figure_segments.txt")) {
        std::istringstream fields(line);
        std::string key, fate;
        int a = 0, b = 0;
        fields >> key >> a >> b >> fate;
        ASSERT_TRUE(fate == "kept" || fate == "dropped") << line;
        if (fate == "kept") {
            // A key enters the map only with a kept segment, so a constellation whose segments
            // were all dropped is not expected to have a figure.
            kept[key].push_back(segment(a, b));
        } else {
            ++dropped;
        }
    }
    EXPECT_EQ(dropped, 53);

    std::set<std::string> keys;
    for (const auto& record : catalogueLines("CAELOMAP.LIN")) {
        const std::string key = record.substr(0, 3);
        EXPECT_TRUE(constellations.count(key)) << record;
        EXPECT_TRUE(keys.insert(key).second) << "two figures for " << key;
        EXPECT_EQ(record[3], ':') << record;
        // Three letters of key, four characters for each star and the full stop:
        // "ORI:ALP-GAM-BET." has 3 + 3 * 4 + 1 = 16.
        EXPECT_EQ(record.size() % 4, 0u) << record;
        EXPECT_EQ(record.back(), '.') << record;
        std::vector<std::string> missing;
        auto drawn = expandFigure(record, key, ids, missing);
        // The message is built only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(missing.empty()) << key << " misses " << missing.front();
        // The index operator adds an empty entry for an unknown key; the comparison below then
        // fails for any figure that draws something.
        auto wanted = kept[key];
        // Sorting removes the drawing order from the comparison, but a segment drawn twice still
        // counts twice.
        std::sort(drawn.begin(), drawn.end());
        std::sort(wanted.begin(), wanted.end());
        EXPECT_EQ(drawn, wanted) << record;
    }
    // Finds source constellations that have no figure record, which the loop over the records
    // cannot see.
    EXPECT_EQ(keys.size(), kept.size());
    EXPECT_EQ(keys.count("DIP"), 0u) << "the built-in figure is repeated";
    // The replacement for LACLAC is useful only if its target is in the catalogue.
    EXPECT_TRUE(ids.count("HR8485")) << "LACLAC names no star";

    std::vector<std::string> missing;
    const auto dipper = expandFigure(kBuiltInFigure, "UMA", ids, missing);
    EXPECT_TRUE(missing.empty());
    // Seven stars in one stroke give six segments.
    EXPECT_EQ(dipper.size(), 6u);
}

TEST(BundledCatalogue, LoadsEveryRecordWithoutAFormatError) {
    testing::Loader l(false, bundledCatalogue());
    l.load();  // a format error would wait for a key, and the empty key queue ends the test
    const StarTable& t = l.program.stars;
    EXPECT_EQ(l.backend.polls, 0);
    EXPECT_EQ(t.starCount, static_cast<int>(catalogueLines("CAELOMAP.DAT").size()));
    EXPECT_EQ(t.properNameCount, static_cast<int>(catalogueLines("CAELOMAP.NAM").size()));
    EXPECT_EQ(t.constellationCount, static_cast<int>(catalogueLines("CAELOMAP.CON").size()));
    // One of the two extra is the built-in figure in entry 1; the other comes from the count
    // standing one past the last entry used, as with figureCount 3 for entries 1 and 2.
    EXPECT_EQ(t.figureCount, static_cast<int>(catalogueLines("CAELOMAP.LIN").size()) + 2);

    // Betelgeuse at 5h 55.2m, +7 24'.
    const int i = testing::starIndex(t, "ALPORI");
    ASSERT_GT(i, 0);
    // Dividing by the loader's own factor recovers the hours: 5 + 55.2 / 60 = 5.92.
    EXPECT_NEAR(t.starRa[i] / kHoursToRadians, 5 + 55.2 / 60, 1e-4);
    EXPECT_NEAR(t.starDec[i] * kRadiansToDegrees, 7 + 24.0 / 60, 1e-4);
    EXPECT_EQ(t.starMagCode[i], 5);
}

// The bundled files with records added at the end of some: the loader's
// reports, in screen order (each waits for a key), and the tables' counts.
TEST(BundledCatalogue, AFullTableIsReportedOnlyForRecordsThatWouldHaveTakenAnEntry) {
    const std::string star = catalogueLines("CAELOMAP.DAT").front();
    // The bundled files fill the star, name and constellation tables exactly, and leave room for
    // one more figure. Any well-formed record added to the first three is therefore turned away,
    // while of three added figures one is loaded and two are reported. A malformed record gets its
    // own report by line number and is left out of the "not loaded" total: of the three records
    // star, "", star only two are counted.
    const struct {
        const char* what;
        std::vector<std::string> stars, names, constellations, figures;
        std::vector<std::string> reports;
    } cases[] = {
        {"as bundled", {}, {}, {}, {}, {}},
        {"a blank line and a short record after the last star",
         {"", "ALPUMA 11037"},
         {},
         {},
         {},
         {"CAELOMAP.DAT:  DATA FORMAT ERROR IN LINE 1601",
          "CAELOMAP.DAT:  DATA FORMAT ERROR IN LINE 1602"}},
        {"1605 well-formed star records",
         {star, star, star, star, star},
         {},
         {},
         {},
         {"CAELOMAP.DAT:  TABLE FULL AT 1600 ENTRIES, 5 RECORDS NOT LOADED"}},
        {"a malformed record among those that find the table full",
         {star, "", star},
         {},
         {},
         {},
         {"CAELOMAP.DAT:  DATA FORMAT ERROR IN LINE 1602",
          "CAELOMAP.DAT:  TABLE FULL AT 1600 ENTRIES, 2 RECORDS NOT LOADED"}},
        {"a name, two constellations and three figures more",
         {},
         {"ALPUMA Dubhe"},
         {"UMA Ursa Major*", "UMI Ursa Minor*"},
         {"UMA:ALP-BET.", "UMA:BET-GAM.", "UMA:GAM-DEL."},
         {"CAELOMAP.NAM:  TABLE FULL AT 200 ENTRIES, 1 RECORDS NOT LOADED",
          "CAELOMAP.CON:  TABLE FULL AT 91 ENTRIES, 2 RECORDS NOT LOADED",
          "CAELOMAP.LIN:  TABLE FULL AT 89 ENTRIES, 2 RECORDS NOT LOADED"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing::CatalogueFiles files{
            catalogueLines("CAELOMAP.DAT"), catalogueLines("CAELOMAP.NAM"),
            catalogueLines("CAELOMAP.CON"), catalogueLines("CAELOMAP.LIN")};
        files.stars.insert(files.stars.end(), c.stars.begin(), c.stars.end());
        files.names.insert(files.names.end(), c.names.begin(), c.names.end());
        files.constellations.insert(files.constellations.end(), c.constellations.begin(),
                                    c.constellations.end());
        files.figures.insert(files.figures.end(), c.figures.begin(), c.figures.end());
        testing::Loader l;
        l.write(files);
        // One key for each expected report. The poll count checked below then shows that each
        // report waited exactly once, and that no other wait took place.
        l.backend.type(std::string(c.reports.size(), 'x'));
        l.load();
        std::vector<std::string> reports;
        // The reports are read off the screen from top to bottom, so their order is tested along
        // with their text.
        for (int row = 1; row <= 43; ++row) {
            const std::string text = l.row(row);
            if (text.find("ERROR") == std::string::npos && text.find("FULL") == std::string::npos)
                continue;
            // Cuts the blanks that pad the row to its full width.
            reports.push_back(text.substr(0, text.find_last_not_of(' ') + 1));
            EXPECT_EQ(l.colours(row)[0], 'C') << text;
        }
        EXPECT_EQ(reports, c.reports);
        EXPECT_EQ(l.backend.polls, static_cast<int>(c.reports.size())) << "one key wait each";
        const StarTable& t = l.program.stars;
        // The first three counts are the same in all cases, because rejected records must not move
        // them.
        EXPECT_EQ(t.starCount, 1600);
        EXPECT_EQ(t.properNameCount, 200);
        EXPECT_EQ(t.constellationCount, 91);
        // The 88 bundled figures give 90; with three more, only one fits and the count stops at
        // 91.
        EXPECT_EQ(t.figureCount, c.figures.empty() ? 90 : 91);
    }
}

// Every loaded star carries the sine and cosine of its declination that the
// plot takes from the table: bit for bit the values of the plain calls on the
// stored declination, so a chart is the same as if the plot computed them.
TEST(BundledCatalogue, DeclinationSinesAndCosinesAreThoseOfTheStoredDeclinations) {
    testing::Loader l(false, bundledCatalogue());
    l.load();
    const StarTable& t = l.program.stars;
    // Without this an empty table would pass, as the loop would check nothing.
    ASSERT_GT(t.starCount, 1000);
    for (int i = 1; i <= t.starCount; ++i) {
        // Kept as float so that std::sin and std::cos use their float overloads; the double
        // versions could round to other bits.
        const float dec = t.starDec[i];
        // Comparing bits also tells 0 from -0, which an ordinary comparison takes as equal.
        ASSERT_EQ(std::bit_cast<std::uint32_t>(t.starSinDec[i]),
                  std::bit_cast<std::uint32_t>(std::sin(dec)))
            << t.starId[i];
        ASSERT_EQ(std::bit_cast<std::uint32_t>(t.starCosDec[i]),
                  std::bit_cast<std::uint32_t>(std::cos(dec)))
            << t.starId[i];
    }
}

// Sample points along each segment that show the line attribute; text
// cells written over the chart afterwards may cover a few of them.
int linePointsOnSegment(const testing::HeadlessRun& run, int x0, int y0, int x1, int y1) {
    // Counting from 1 to 19 leaves out both ends, where the stars themselves are drawn. The
    // highest possible result is 19.
    constexpr int kSamples = 20;
    int onLine = 0;
    for (int n = 1; n < kSamples; ++n) {
        const double f = static_cast<double>(n) / kSamples;
        const int x = static_cast<int>(std::lround(x0 + f * (x1 - x0)));
        const int y = static_cast<int>(std::lround(y0 + f * (y1 - y0)));
        // The drawn line may round to a neighbouring row, so one row above and below also count;
        // the break keeps a sample from counting twice. The coordinates are not checked, so a
        // segment must stay at least one row inside the page.
        for (int dy = -1; dy <= 1; ++dy) {
            if (run.pixelOnPage(0, x, y + dy) == kLineAttribute) {
                ++onLine;
                break;
            }
        }
    }
    return onLine;
}

TEST(BundledCatalogue, TheFirstChartIsUrsaMajorInYellowWithTheBigDipper) {
    const auto run = testing::runHeadless("", bundledCatalogue());
    ASSERT_EQ(run.exitStatus, 0) << run.errors;
    const StarTable& t = run.stars;
    // Each limit starts beyond any real value, so the first star replaces it. That holds for the
    // declinations too, which are in radians and stay within about 1.6 of zero.
    float minRa = 24, maxRa = 0, minDec = 90, maxDec = -90;
    for (int i = 1; i <= t.starCount; ++i) {
        const bool ursaMajor = t.starId[i].substr(3) == "UMA";
        EXPECT_EQ(t.starColour[i], ursaMajor ? 14 : 15) << t.starId[i];
        if (!ursaMajor) continue;
        // A plain minimum and maximum work because Ursa Major does not cross 0 hours; a
        // constellation that does would give a false middle.
        minRa = std::min(minRa, t.starRa[i] / static_cast<float>(kHoursToRadians));
        maxRa = std::max(maxRa, t.starRa[i] / static_cast<float>(kHoursToRadians));
        minDec = std::min(minDec, t.starDec[i]);
        maxDec = std::max(maxDec, t.starDec[i]);
    }
    // The chart is centred on the middle of the constellation's extent, not on the average of its
    // stars.
    EXPECT_NEAR(run.state.centreRaHours, (minRa + maxRa) / 2, 1e-4);
    EXPECT_NEAR(run.state.centreDecDeg, (minDec + maxDec) / 2 * kRadiansToDegrees, 1e-3);
    EXPECT_EQ(run.state.drawMode, -1) << "DRAW is off after the first chart";
    EXPECT_EQ(run.palette[8], 37) << "the title set the line attribute back";

    std::vector<std::pair<int, int>> dipper;
    // The order follows the figure from the bowl to the end of the handle, so neighbours in this
    // list are the ends of its six segments.
    for (const char* prefix : {"ALP", "BET", "GAM", "DEL", "EPS", "ZET", "ETA"}) {
        const int i = testing::starIndex(t, std::string(prefix) + "UMA");
        ASSERT_GT(i, 0) << prefix;
        // A negative column marks a star that is off the chart and has no place to sample.
        ASSERT_GE(t.starScreenX[i], 0) << prefix << " is on the chart";
        dipper.emplace_back(t.starScreenX[i], t.starScreenY[i]);
    }
    for (std::size_t s = 0; s + 1 < dipper.size(); ++s) {
        const auto [x0, y0] = dipper[s];
        const auto [x1, y1] = dipper[s + 1];
        // Of 19 samples four may be hidden by text or other stars.
        EXPECT_GE(linePointsOnSegment(run, x0, y0, x1, y1), 15) << "segment " << s + 1;
    }
}

TEST(BundledCatalogue, F8FindsBetelgeuseInTheProgramStartedOnIt) {
    // The idle polls let the grid of each chart finish; a key it polled would be dropped.
    const auto run = testing::runHeadless("idle 200 F8 ALPORI idle 200", bundledCatalogue());
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    EXPECT_EQ(run.stars.starCount, kStarBound);
    // Index 0 means that no star was found, so the test stops before using it.
    ASSERT_GT(run.state.identifiedStar, 0);
    EXPECT_EQ(run.stars.starId[run.state.identifiedStar], "ALPORI");
    EXPECT_NEAR(run.state.centreRaHours, 5 + 55.2 / 60, 1e-3);
    EXPECT_NEAR(run.state.centreDecDeg, 7 + 24.0 / 60, 1e-3);
    const std::string shown = "ALPORI Betelgeuse RA= 5h55' DEC=  7°24'";
    // The degree sign takes two bytes in UTF-8. Both size() and substr() count bytes, so the
    // comparison covers exactly the expected text and ignores the rest of the row.
    EXPECT_EQ(run.textRow(43).substr(0, shown.size()), shown);
}

}  // namespace
}  // namespace caelomap
