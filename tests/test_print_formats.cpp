// The choices behind a print job: its format for a destination or a file,
// the paper, where the picture and caption stand, and the caption's text.
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "core/chart_state.h"
#include "print/paper_layout.h"
#include "print/print_caption.h"
#include "print/print_format.h"

namespace caelomap {
namespace {

// The expectations below compare these words rather than the enum values, so that a mismatch names
// both formats in plain text. The switch has no default; the final return covers a value outside
// the enum.
const char* nameOf(PrintFormat format) {
    switch (format) {
        case PrintFormat::Auto: return "auto";
        case PrintFormat::Pcl: return "pcl";
        case PrintFormat::Pdf: return "pdf";
    }
    return "?";
}

TEST(PrintFormat, WordsAreTheThreeFormatsAndNothingElse) {
    EXPECT_EQ(parsePrintFormat("auto"), PrintFormat::Auto);
    EXPECT_EQ(parsePrintFormat("pcl"), PrintFormat::Pcl);
    EXPECT_EQ(parsePrintFormat("pdf"), PrintFormat::Pdf);
    // Words must match exactly: capitals and a trailing blank are refused here, although a file
    // name ending in ".PDF" is accepted further down.
    for (const char* word : {"", "PDF", "ps", "pdf ", "raw"})
        EXPECT_FALSE(parsePrintFormat(word).has_value()) << word;
}

// The rows pin down the order of precedence. A raw model gives PCL even when application/pdf is
// listed, and a PCL type wins over a PDF type beside it. Otherwise the answer is PDF, also for an
// empty list of formats.
TEST(PrintFormat, AutoGivesEachDestinationWhatItTakes) {
    struct Case {
        const char* what;
        // No value means that nothing could be learnt of the destination, which gives PCL. That
        // differs from facts with an empty format list, which give PDF.
        std::optional<DestinationFacts> facts;
        PrintFormat format;
    };
    // clang-format off
    const Case cases[] = {
        {"the print system cannot be asked", std::nullopt, PrintFormat::Pcl},
        {"a raw queue by its model", DestinationFacts{"Local Raw Printer", {"application/pdf"}},
         PrintFormat::Pcl},
        {"a raw queue by its formats",
         DestinationFacts{"", {"application/octet-stream", "application/vnd.cups-raw"}},
         PrintFormat::Pcl},
        {"a printer that takes PCL",
         DestinationFacts{"HP LaserJet", {"application/pdf", "application/vnd.hp-PCL"}},
         PrintFormat::Pcl},
        {"a PDF printer", DestinationFacts{"Generic CUPS-PDF Printer",
         {"application/octet-stream", "application/pdf", "application/postscript"}},
         PrintFormat::Pdf},
        {"an IPP Everywhere printer", DestinationFacts{"Some Printer", {"image/pwg-raster",
         "image/urf", "application/pdf"}}, PrintFormat::Pdf},
        {"nothing told of the formats", DestinationFacts{"Some Printer", {}}, PrintFormat::Pdf},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_STREQ(nameOf(formatForDestination(PrintFormat::Auto, c.facts)), nameOf(c.format))
            << c.what;
        // A format asked for is kept whatever the destination.
        for (const PrintFormat asked : {PrintFormat::Pcl, PrintFormat::Pdf})
            EXPECT_EQ(formatForDestination(asked, c.facts), asked) << c.what;
    }
}

// Only a final ".pdf" counts, in either case: a file called just "pdf" and one ending in
// ".pdf.bak" both get PCL. The last two rows show a requested format overriding the name.
TEST(PrintFormat, AFileGetsAPdfByItsNameUnlessAFormatIsAskedFor) {
    struct Case {
        const char* file;
        PrintFormat asked;
        PrintFormat format;
    };
    // clang-format off
    const Case cases[] = {
        {"chart.pdf", PrintFormat::Auto, PrintFormat::Pdf},
        {"/tmp/Chart.PDF", PrintFormat::Auto, PrintFormat::Pdf},
        {"job.pcl", PrintFormat::Auto, PrintFormat::Pcl},
        {"printer.out", PrintFormat::Auto, PrintFormat::Pcl},
        {"pdf", PrintFormat::Auto, PrintFormat::Pcl},
        {"chart.pdf.bak", PrintFormat::Auto, PrintFormat::Pcl},
        {"chart.pdf", PrintFormat::Pcl, PrintFormat::Pcl},
        {"job.pcl", PrintFormat::Pdf, PrintFormat::Pdf},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_STREQ(nameOf(formatForFile(c.asked, c.file)), nameOf(c.format))
            << c.file << " asked " << nameOf(c.asked);
}

// Sizes are in points, 72 to the inch: 210 mm / 25.4 * 72 = 595.276 and 8.5 in * 72 = 612.
TEST(Paper, MediaNamesGiveTheirSize) {
    struct Case {
        const char* name;
        // No value marks a name that must be refused: no dimensions, a zero, negative or absent
        // width, a unit other than mm or in, or a separator other than "x".
        std::optional<PaperSize> size;
    };
    // clang-format off
    const Case cases[] = {
        {"iso_a4_210x297mm", PaperSize{595.276, 841.890}},
        {"na_letter_8.5x11in", PaperSize{612, 792}},
        {"na_legal_8.5x14in", PaperSize{612, 1008}},
        {"iso_a5_148x210mm", PaperSize{419.528, 595.276}},
        {"A4", PaperSize{595.276, 841.890}},
        {"letter", PaperSize{612, 792}},
        {"", std::nullopt},
        {"iso_a4", std::nullopt},
        {"custom_0x297mm", std::nullopt},
        {"custom_210x297cm", std::nullopt},
        {"custom_210by297mm", std::nullopt},
        {"custom_x297mm", std::nullopt},
        {"custom_-210x297mm", std::nullopt},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto size = paperFromMediaName(c.name);
        // This has to be fatal: the lines below read both optionals, which is only valid when both
        // hold a size. After it, one check of `size` speaks for the two.
        ASSERT_EQ(size.has_value(), c.size.has_value());
        if (!size) continue;
        // The table gives millimetre sizes rounded to three decimals, hence the tolerance.
        EXPECT_NEAR(size->widthPt, c.size->widthPt, 0.001);
        EXPECT_NEAR(size->heightPt, c.size->heightPt, 0.001);
    }
}

// The first variable that is set and not empty decides, in the order of the fields below. The row
// with German lcAll and American values elsewhere gives A4, and the row with two empty strings
// falls through to lang.
TEST(Paper, TheLocaleChoosesLetterOrA4WhenThePrintSystemNamesNoMedium) {
    struct Case {
        // A null pointer stands for a variable that is not set at all, an empty string for one set
        // to nothing. Both must be passed over.
        const char* lcAll;
        const char* lcPaper;
        const char* lang;
        double widthPt;
    };
    // clang-format off
    const Case cases[] = {
        {nullptr, nullptr, "en_US.UTF-8", 612},
        {nullptr, nullptr, "en_GB.UTF-8", 595.276},
        {nullptr, nullptr, "fr_CA", 612},
        {nullptr, nullptr, "es_MX.utf8@euro", 612},
        {nullptr, nullptr, "de_DE.UTF-8", 595.276},
        {nullptr, nullptr, "C.UTF-8", 595.276},
        {nullptr, nullptr, nullptr, 595.276},
        {nullptr, "en_US.UTF-8", "de_DE.UTF-8", 612},
        {"de_DE.UTF-8", "en_US.UTF-8", "en_US.UTF-8", 595.276},
        {"", "", "en_US", 612},
    };
    // clang-format on
    for (const Case& c : cases) {
        // The empty medium name makes choosePaper fall back on the locale. Width alone tells the
        // two papers apart, 612 against 595.276.
        const std::string_view locale = paperLocale(c.lcAll, c.lcPaper, c.lang);
        EXPECT_NEAR(choosePaper("", locale).widthPt, c.widthPt, 0.001) << locale;
    }
    // A medium that names its size beats the locale, while one that cannot be read is treated like
    // none.
    EXPECT_NEAR(choosePaper("na_letter_8.5x11in", "de_DE.UTF-8").widthPt, 612, 0.001);
    EXPECT_NEAR(choosePaper("no size here", "en_US").widthPt, 612, 0.001);
}

TEST(PageLayout, ThePictureIsCentredAtTheMonitorsShapeWithItsCaptionUnderIt) {
    // The last two sheets are wide and low. On the 200 x 100 one, a picture filling the 128 points
    // between the margins would be 96 high, leaving 2 points under it.
    for (const PaperSize paper :
         {kA4Paper, kLetterPaper, PaperSize{841.89, 595.276}, PaperSize{200, 100}}) {
        SCOPED_TRACE(std::to_string(paper.widthPt) + " x " + std::to_string(paper.heightPt));
        const PageLayout layout = layoutPage(paper);
        // The shape holds for the picture, not for its pixels: 640 x 350 dots in a 4:3 frame give
        // (350 / 640) * (4 / 3) = 0.729, the ratio checked next.
        EXPECT_NEAR(layout.imageWidth / layout.imageHeight, 4.0 / 3.0, 1e-9);
        // Its vertical resolution is 0.73 of its horizontal one: circles print round.
        EXPECT_NEAR((350 / layout.imageHeight) / (640 / layout.imageWidth), 0.729, 0.001);
        // Equal gaps on opposite sides mean the picture is centred. The caption uses the lower gap
        // and does not push the picture up.
        EXPECT_NEAR(layout.imageX, paper.widthPt - layout.imageX - layout.imageWidth, 1e-9);
        EXPECT_NEAR(layout.imageY, paper.heightPt - layout.imageY - layout.imageHeight, 1e-9);
        // Only the side margins are held to 36 points; the small subtraction allows for rounding.
        EXPECT_GE(layout.imageX, 36 - 1e-9) << "half-inch margins";
        EXPECT_NEAR(layout.captionCentreX, paper.widthPt / 2, 1e-9);
        EXPECT_GT(layout.captionBaseline, layout.imageY + layout.imageHeight);
        EXPECT_LT(layout.captionBaseline, paper.heightPt);
        EXPECT_LE(layout.captionMaxWidth, layout.imageWidth);
        EXPECT_GT(layout.captionFontSize, 0);
    }
    // On portrait A4 the width decides: the picture spans the page less its margins.
    EXPECT_NEAR(layoutPage(kA4Paper).imageWidth, kA4Paper.widthPt - 72, 1e-9);
}

// Holds a chart state and a fixed time, so that the whole caption can be compared as one exact
// string.
class Caption : public ::testing::Test {
protected:
    Caption() {
        s.programTitle = "CAELOMAP";
        s.versionText = "8911 ";
        s.centreRaHours = 11.15f;
        s.centreDecDeg = 50.68f;
        s.fieldWidthDeg = 120;
        s.magLimitCode = 60;
        // Slots are counted from 1 up to and including the bound, so index 0 is left alone.
        for (int k = 1; k <= kColourSlotBound; ++k) s.colourSlotConst[k] = kEmptySlot;
        // std::tm counts years from 1900 and months from 0, so 126 and 11 mean December 2026.
        at.tm_year = 126;
        at.tm_mon = 11;
        at.tm_mday = 24;
        at.tm_hour = 5;
        at.tm_min = 7;
        at.tm_zone = "UTC";
    }
    ChartState s;
    std::tm at{};
};

// Worked from the first row: 11.15 h gives 11h and 0.15 * 60 = 9', 50.68 degrees gives 50 and
// 40.8', rounded to 41', and limit code 60 is in tenths, so 6.0. A width of 7.5 is printed as 8.
TEST_F(Caption, NamesTheProgramTheFieldTheLimitTheSlotsAndTheTime) {
    struct Case {
        const char* what;
        float raHours;
        float decDeg;
        float widthDeg;
        int magLimitCode;
        std::vector<std::pair<int, const char*>> slots;
        const char* middle;
    };
    // clang-format off
    const Case cases[] = {
        {"the home field", 11.15f, 50.68f, 120, 60, {{1, "UMA"}},
         "RA=11h 9' DEC= 50\u00B041' \u00B7 width 120\u00B0 \u00B7 magnitude limit 6.0 \u00B7 UMA"},
        {"south, narrow, two slots with a gap", 5.5f, -5.25f, 7.5f, 40, {{1, "ORI"}, {3, "TAU"}},
         "RA= 5h30' DEC= -5\u00B015' \u00B7 width 8\u00B0 \u00B7 magnitude limit 4.0 \u00B7 ORI TAU"},
        {"no slot in use", 0, 90, 360, 70, {},
         "RA= 0h 0' DEC= 90\u00B0 0' \u00B7 width 360\u00B0 \u00B7 magnitude limit 7.0"},
        {"all six slots", 11.15f, 50.68f, 120, 60,
         {{1, "UMA"}, {2, "ORI"}, {3, "TAU"}, {4, "LEO"}, {5, "CYG"}, {6, "LYR"}},
         "RA=11h 9' DEC= 50\u00B041' \u00B7 width 120\u00B0 \u00B7 magnitude limit 6.0"
         " \u00B7 UMA ORI TAU LEO CYG LYR"},
        {"the sixth slot alone", 11.15f, 50.68f, 120, 60, {{6, "CAS"}},
         "RA=11h 9' DEC= 50\u00B041' \u00B7 width 120\u00B0 \u00B7 magnitude limit 6.0 \u00B7 CAS"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The caption must be built from the plotted values; the centre and field set after them
        // are deliberately different, so reading the wrong set changes the text.
        s.plottedRaHours = c.raHours;
        s.plottedDecDeg = c.decDeg;
        s.plottedWidthDeg = c.widthDeg;
        // Moved since the plot (S, a lookup): not what the page shows.
        s.centreRaHours = c.raHours + 3;
        s.centreDecDeg = -c.decDeg / 2;
        s.fieldWidthDeg = c.widthDeg + 10;
        s.magLimitCode = static_cast<Integer>(c.magLimitCode);
        // The state lasts through the loop, so the slots are emptied each time. Otherwise the six
        // names of one row would still stand in the next, which fills only the sixth slot.
        for (int k = 1; k <= kColourSlotBound; ++k) s.colourSlotConst[k] = kEmptySlot;
        for (const auto& [slot, name] : c.slots) s.colourSlotConst[slot] = name;
        // The version text ends in a blank, yet just one blank stands before the dot. Month, day,
        // hour and minute are padded to two digits, so 5:07 becomes 05:07.
        EXPECT_EQ(printCaption(s, at), std::string("CAELOMAP 8911 \u00B7 ") + c.middle +
                                           " \u00B7 printed 2026-12-24 05:07 UTC");
    }
}

}  // namespace
}  // namespace caelomap
