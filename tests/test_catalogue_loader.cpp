// The catalogue loader on small files of our own: the reading rule, the star
// record and its number fields, the progress messages and the format-error
// report, table capacities, missing files, files that are not regular or
// too large, and unusual bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "catalogue/catalogue_records.h"
#include "catalogue_fixture.h"
#include "core/program.h"
#include "headless_harness.h"

namespace caelomap {
namespace {

using testing::CatalogueFiles;
using testing::Loader;
using testing::starRecord;

const std::string kDubhe = starRecord("ALPUMA", 11, 37, '+', 61, 45, 1.8);
const std::string kMerak = starRecord("BETUMA", 11, 18, '+', 56, 23, 2.4);
const std::string kPhecda = starRecord("GAMUMA", 11, 538, '+', 53, 42, 2.4);

std::vector<std::string> records(std::string_view text) {
    std::vector<std::string> out;
    RecordReader reader(text);
    for (std::string_view r; reader.next(r);) out.emplace_back(r);
    return out;
}

TEST(RecordReader, SplitsLinesByTheReadingRule) {
    using V = std::vector<std::string>;
    EXPECT_EQ(records(""), V{});
    EXPECT_EQ(records("A\nB"), (V{"A", "B"}));                        // no final line end
    EXPECT_EQ(records("  lead\ntrail  \n"), (V{"lead", "trail  "}));  // leading blanks only
    EXPECT_EQ(records("\n   \nX\n"), (V{"", "", "X"}));               // blank lines are records
    EXPECT_EQ(records("A,B\n"), (V{"A", "B"}));
    EXPECT_EQ(records("A, B,\n"), (V{"A", "B", ""}));           // k commas, k + 1 records
    EXPECT_EQ(records("A\r\nB \r\n\r\n"), (V{"A", "B ", ""}));  // CR LF like LF
    EXPECT_EQ(records("A\rB\r,C\r"), (V{"A\rB\r", "C"}));       // only a CR before a line end
    EXPECT_EQ(records("\"A,B\" tail,C\n"), (V{"A,B", "C"}));    // quoted, rest dropped
    EXPECT_EQ(records("  \"open, to the end\r\nD"), (V{"open, to the end", "D"}));
}

TEST(RecordReader, TakesEveryByteValueAndLongLines) {
    std::string text;
    for (int b = 0; b < 256; ++b) text += static_cast<char>(b);
    text += std::string(10000, 'x');
    const auto got = records(text);
    // The bytes split at the line end (10) and the comma (44) only.
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].size(), 10u);
    EXPECT_EQ(got[1], text.substr(11, 44 - 11));
    EXPECT_EQ(got[2].size(), 256u - 45u + 10000u);
}

TEST(NumberField, ReadsSignDigitsAndPointIgnoringBlanks) {
    const struct {
        const char* field;
        double value;
    } cases[] = {
        {" 1.8", 1.8}, {"-1.4", -1.4}, {"037", 37},  {"  ", 0},   {"", 0},      {"ab", 0},
        {"5x", 5},     {"1 2", 12},    {"\t7\n", 7}, {"- 5", -5}, {"+.5", 0.5}, {"1.2.3", 1.2},
        {"--1", 0},    {"1-2", 1},     {"1E2", 1},   {".", 0},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(parseNumberField(c.field), c.value) << c.field;
}

// A star record whose magnitude columns (19-22) hold `field` as written.
std::string withMagnitudeField(std::string record, const std::string& field) {
    return record.replace(18, 4, field);
}

TEST(CatalogueLoader, ConvertsTheStarRecordFields) {
    Loader l;
    // Two decimals fit the four magnitude columns: 2.25 and 2.75 are halves of a code.
    l.write({{kDubhe, withMagnitudeField(starRecord("TSTAAA", 0, 0, '-', 0, 30, 0), "2.25"),
              withMagnitudeField(starRecord("TSTBBB", 23, 599, '+', 89, 59, 0), "2.75"),
              starRecord("TSTCCC", 6, 452, '-', 16, 43, -1.4)},
             {},
             {},
             {}});
    l.load();
    const StarTable& t = l.program.stars;
    ASSERT_EQ(t.starCount, 4);
    const double degToRad = l.program.state.degToRad;
    // 11h 03.7m +61 45: the hours are a float, then the radians.
    EXPECT_EQ(t.starRa[1],
              static_cast<float>(double(static_cast<float>(11 + 37 / 600.0)) * 0.261845));
    EXPECT_NEAR(t.starRa[1] / 0.261845, 11.061667, 1e-5);
    EXPECT_EQ(t.starDec[1], static_cast<float>(double(static_cast<float>(61.75)) * degToRad));
    EXPECT_EQ(t.starMagCode[1], 18);
    EXPECT_EQ(t.starId[1], "ALPUMA");
    // The sign takes degrees and minutes together: -0 30 is -0.5 degrees.
    EXPECT_EQ(t.starDec[2], static_cast<float>(-0.5 * degToRad));
    EXPECT_EQ(t.starMagCode[2], 22);  // 22.5 to the even neighbour
    EXPECT_EQ(t.starMagCode[3], 28);  // 27.5 to the even neighbour
    EXPECT_EQ(t.starMagCode[4], -14);
    EXPECT_GT(t.starDec[3], 0.0f);
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(t.starColour[i], 15);
    EXPECT_EQ(l.program.state.catalogueLoaded, -1.0f);
}

TEST(CatalogueLoader, WritesTheProgressMessagesOnTheirRows) {
    for (const bool mouse : {false, true}) {
        Loader l(mouse);
        l.write({{kDubhe}, {"ALPUMA Dubhe"}, {"UMA Ursa Major*"}, {"UMA:ALP-BET."}});
        l.load();
        EXPECT_EQ(l.program.state.mouseActive, mouse ? 1 : 0);
        const struct {
            int row, column;
            char colour;
            std::string text;
        } lines[] = {
            {2, 18, 'F', "Loading CAELOMAP data files ... PLEASE WAIT"},
            {4, mouse ? 28 : 22, mouse ? 'A' : 'C',
             mouse ? "Mouse Driver is present" : "Mouse Driver NOT found (or disabled)"},
            {7, 16, '4', "Loading Star Data into Memory from CAELOMAP.DAT"},
            {9, 16, '4', "Loading Star Names into Memory from CAELOMAP.NAM"},
            {11, 12, '4', "Loading Constellation Names into Memory from CAELOMAP.CON"},
            {13, 12, '4', "Loading Constellation Lines into Memory from CAELOMAP.LIN"},
        };
        for (const auto& line : lines) {
            EXPECT_EQ(l.startColumn(line.row), line.column) << line.text;
            EXPECT_EQ(l.row(line.row).substr(line.column - 1, line.text.size()), line.text);
            EXPECT_EQ(l.colours(line.row)[line.column - 1], line.colour) << line.text;
        }
        for (int r : {1, 3, 5, 6, 8, 10, 12, 14}) EXPECT_EQ(l.startColumn(r), 0) << "row " << r;
        EXPECT_EQ(l.program.stars.properNames[1], "ALPUMA Dubhe");
        EXPECT_EQ(l.program.stars.constellationNames[1], "UMA Ursa Major*");
        EXPECT_EQ(l.program.stars.figureLines[1], kBuiltInFigure);
        EXPECT_EQ(l.program.stars.figureLines[2], "UMA:ALP-BET.");
        EXPECT_EQ(l.program.stars.figureCount, 3);
    }
}

TEST(CatalogueLoader, ReportsFormatErrorsByRecordNumberAndSkipsThem) {
    Loader l;
    // Record 3 is one character short; the fourth record fills entry 3.
    l.write({{kDubhe, kMerak, kPhecda.substr(0, 27), kPhecda}, {}, {}, {}});
    l.backend.type("x");
    l.load();
    const StarTable& t = l.program.stars;
    ASSERT_EQ(t.starCount, 3);
    EXPECT_EQ(t.starId[3], "GAMUMA");
    EXPECT_EQ(l.row(8), "CAELOMAP.DAT:  DATA FORMAT ERROR IN LINE 3" + std::string(80 - 42, ' '));
    EXPECT_EQ(l.colours(8)[0], 'C');
    EXPECT_EQ(l.backend.polls, 1);     // the key was taken and dropped
    EXPECT_EQ(l.startColumn(10), 16);  // later messages one row down
    EXPECT_EQ(l.screen.textColour(), 7);
}

TEST(CatalogueLoader, CountsEveryRecordForTheLineNumber) {
    Loader l;
    const std::string indented = "  " + kMerak.substr(0, 26);  // 28 characters before reading
    l.write({{kDubhe + "," + kMerak, indented, "", kMerak.substr(0, 14) + "," + kMerak.substr(15)},
             {},
             {},
             {}});
    l.backend.type("abcd");
    l.load();
    // Records: Dubhe, Merak, the indented one (3), the blank line (4), two halves (5, 6).
    EXPECT_EQ(l.program.stars.starCount, 2);
    EXPECT_EQ(l.program.stars.starId[2], "BETUMA");
    const int lines[] = {3, 4, 5, 6};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(l.row(8 + i).substr(0, 43),
                  "CAELOMAP.DAT:  DATA FORMAT ERROR IN LINE " + std::to_string(lines[i]) + " ");
    }
    EXPECT_EQ(l.backend.polls, 4);
}

TEST(CatalogueLoader, EmptyCompanionFilesLeaveTheBuiltInFigure) {
    Loader l;
    l.write({{kDubhe}, {}, {}, {}});
    l.load();
    const StarTable& t = l.program.stars;
    EXPECT_EQ(t.properNameCount, 0);
    EXPECT_EQ(t.constellationCount, 0);
    EXPECT_EQ(t.figureCount, 2);
    EXPECT_EQ(t.figureLines[1], "DIP:ALP-BET-GAM-DEL-EPS-ZET-ETA.");
    EXPECT_EQ(t.figureLines[2], "");
}

TEST(CatalogueLoader, BlankLinesAreEmptyRecordsOfTheTextFiles) {
    Loader l;
    l.write({{kDubhe}, {"", "ALPUMA Dubhe", "   "}, {"*  NORTH", "UMA Ursa Major*"}, {""}});
    l.load();
    const StarTable& t = l.program.stars;
    EXPECT_EQ(t.properNameCount, 3);
    EXPECT_EQ(t.properNames[1], "");
    EXPECT_EQ(t.properNames[2], "ALPUMA Dubhe");
    EXPECT_EQ(t.properNames[3], "");
    EXPECT_EQ(t.constellationCount, 2);
    EXPECT_EQ(t.figureCount, 3);
}

TEST(CatalogueLoader, ReadsEachTableUpToItsCapacityAndReportsTheRestOnce) {
    Loader l;
    CatalogueFiles files;
    for (int i = 0; i < 2000; ++i) files.stars.push_back(kDubhe);
    files.stars[1999] = "short";  // beyond the table, yet malformed: a format error
    for (int i = 0; i < 250; ++i) files.names.push_back("ALPUMA Name " + std::to_string(i));
    for (int i = 0; i < 100; ++i) files.constellations.push_back("UMA Ursa Major*");
    for (int i = 0; i < 100; ++i) files.figures.push_back("UMA:ALP-" + std::to_string(i) + ".");
    l.write(files);
    l.backend.type("abcde");
    l.load();
    const StarTable& t = l.program.stars;
    EXPECT_EQ(t.starCount, 1600);
    EXPECT_EQ(t.properNameCount, 200);
    EXPECT_EQ(t.properNames[200], "ALPUMA Name 199");
    EXPECT_EQ(t.constellationCount, 91);
    EXPECT_EQ(t.figureCount, 91);
    EXPECT_EQ(t.figureLines[90], "UMA:ALP-88.");
    EXPECT_EQ(t.starRa.size(), 1601u);
    EXPECT_EQ(t.properNames.size(), 201u);
    EXPECT_EQ(t.constellationNames.size(), 92u);
    EXPECT_EQ(t.figureLines.size(), 91u);
    const struct {
        int row;
        std::string text;
    } reports[] = {
        {8, "CAELOMAP.DAT:  DATA FORMAT ERROR IN LINE 2000"},
        {9, "CAELOMAP.DAT:  TABLE FULL AT 1600 ENTRIES, 399 RECORDS NOT LOADED"},
        {12, "CAELOMAP.NAM:  TABLE FULL AT 200 ENTRIES, 50 RECORDS NOT LOADED"},
        {15, "CAELOMAP.CON:  TABLE FULL AT 91 ENTRIES, 9 RECORDS NOT LOADED"},
        {20, "CAELOMAP.LIN:  TABLE FULL AT 89 ENTRIES, 11 RECORDS NOT LOADED"},
    };
    for (const auto& r : reports) {
        EXPECT_EQ(l.row(r.row).substr(0, r.text.size()), r.text);
        EXPECT_EQ(l.colours(r.row)[0], 'C');
    }
    EXPECT_EQ(l.backend.polls, 5);
}

// The message of the fatal error the load ends with ("" and a failure when
// it ends without one).
std::string fatalErrorOf(Loader& l) {
    try {
        l.load();
    } catch (const FatalError& e) {
        return e.what();
    }
    ADD_FAILURE() << "no fatal error";
    return "";
}

TEST(CatalogueLoader, MissingOrUnreadableFilesAreFatalAndNamed) {
    const struct {
        const char* what;
        void (*prepare)(const Loader&);
        const char* message;
        int starsRead;
    } cases[] = {
        {"no star file", [](const Loader&) {}, "CAELOMAP.DAT: File not found", 0},
        {"a directory named like the star file",
         [](const Loader& l) {
             std::filesystem::create_directory(l.folder.path() / "CAELOMAP.DAT");
         },
         "CAELOMAP.DAT: File not found", 0},
        // The star file is read before the names file is found missing.
        {"no names file", [](const Loader& l) { l.folder.write("CAELOMAP.DAT", kDubhe + "\n"); },
         "CAELOMAP.NAM: File not found", 1},
        // Files that never end are refused before a byte is read: a FIFO
        // would block the open, a device or a huge file exhaust memory.
        {"a FIFO at the star file",
         [](const Loader& l) {
             ASSERT_EQ(::mkfifo((l.folder.path() / "CAELOMAP.DAT").c_str(), 0600), 0);
         },
         "CAELOMAP.DAT: not a regular file", 0},
        {"the names file a link to /dev/zero",
         [](const Loader& l) {
             l.folder.write("CAELOMAP.DAT", kDubhe + "\n");
             std::filesystem::create_symlink("/dev/zero", l.folder.path() / "CAELOMAP.NAM");
         },
         "CAELOMAP.NAM: not a regular file", 1},
        {"a constellation file one byte over 64 MiB",
         [](const Loader& l) {
             l.folder.write("CAELOMAP.DAT", kDubhe + "\n");
             l.folder.write("CAELOMAP.NAM", "");
             l.folder.write("CAELOMAP.CON", "UMA Ursa Major*\n");
             std::filesystem::resize_file(l.folder.path() / "CAELOMAP.CON", (64u << 20) + 1);
         },
         "CAELOMAP.CON: file too large (over 64 MiB)", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Loader l;
        c.prepare(l);
        const std::string message = fatalErrorOf(l);
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
        EXPECT_EQ(l.program.stars.starCount, c.starsRead);
        // The loaded mark stands once the star file is read.
        EXPECT_EQ(l.program.state.catalogueLoaded == -1.0f, c.starsRead > 0);
    }
}

TEST(CatalogueLoader, CrLfFilesLoadLikeLfFiles) {
    const CatalogueFiles files{
        {kDubhe, kMerak}, {"ALPUMA Dubhe"}, {"UMA Ursa Major*"}, {"UMA:ALP-BET."}};
    Loader lf;
    lf.write(files);
    lf.load();
    Loader crlf;
    auto crlfFiles = files;
    for (auto* table :
         {&crlfFiles.stars, &crlfFiles.names, &crlfFiles.constellations, &crlfFiles.figures}) {
        for (auto& record : *table) record += "\r";
    }
    crlf.write(crlfFiles);
    crlf.load();
    const StarTable& a = lf.program.stars;
    const StarTable& b = crlf.program.stars;
    EXPECT_EQ(b.starCount, 2);
    EXPECT_EQ(a.starId, b.starId);
    EXPECT_EQ(a.starRa, b.starRa);
    EXPECT_EQ(a.starMagCode, b.starMagCode);
    EXPECT_EQ(a.properNames, b.properNames);
    EXPECT_EQ(a.constellationNames, b.constellationNames);
    EXPECT_EQ(a.figureLines, b.figureLines);
}

TEST(CatalogueLoader, LongLinesAndEveryByteValueAreRecordsLikeAnyOther) {
    Loader l;
    std::string bytes;
    for (int b = 0; b < 256; ++b) {
        if (b != '\n' && b != ',' && b != '\r') bytes += static_cast<char>(b);
    }
    std::string odd28 = bytes.substr(40, 28);
    l.write({{std::string(10000, '9'), odd28, kDubhe}, {bytes, std::string(10000, 'n')}, {}, {}});
    l.backend.type("k");
    l.load();
    const StarTable& t = l.program.stars;
    ASSERT_EQ(t.starCount, 2);  // the 28 odd bytes are a star record, like any 28 characters
    EXPECT_EQ(t.starId[1], odd28.substr(0, 6));
    EXPECT_EQ(t.starId[2], "ALPUMA");
    EXPECT_EQ(t.properNameCount, 2);
    EXPECT_EQ(t.properNames[1], bytes);
    EXPECT_EQ(t.properNames[2].size(), 10000u);
    EXPECT_EQ(l.backend.polls, 1);  // only the long star line was reported
}

}  // namespace
}  // namespace caelomap
