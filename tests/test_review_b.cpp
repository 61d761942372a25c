// Cross-checks of the bundled catalogue as loaded and plotted against values
// worked out here from the record columns and the projection formulas, and
// the key buffer that the screen dump leaves behind.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "catalogue_fixture.h"
#include "chart/star_plot.h"
#include "chart_fixture.h"
#include "headless_harness.h"
#include "print/screen_dump.h"

namespace caelomap::testing {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> bundledStarRecords() {
    std::ifstream in(bundledCatalogue() / "CAELOMAP.DAT", std::ios::binary);
    std::vector<std::string> records;
    for (std::string line; std::getline(in, line);) records.push_back(line);
    return records;
}

// A column range (1-based, inclusive) of a record read as a number.
double columns(const std::string& record, int first, int last) {
    return std::stod(record.substr(static_cast<std::size_t>(first - 1),
                                   static_cast<std::size_t>(last - first + 1)));
}

// The bundled catalogue as the loader leaves it.
StarTable loadBundled() {
    Loader l(false, bundledCatalogue());
    l.load();
    return l.program.stars;
}

TEST(ReviewCatalogue, EveryBundledRecordIsConvertedFromItsColumns) {
    const std::vector<std::string> records = bundledStarRecords();
    const StarTable t = loadBundled();
    ASSERT_EQ(t.starCount, static_cast<int>(records.size()));
    const float degToRad = 3.1415927f / 180;
    for (std::size_t n = 0; n < records.size(); ++n) {
        const std::string& r = records[n];
        const int i = static_cast<int>(n) + 1;
        const double hours = columns(r, 8, 9) + columns(r, 10, 12) / 600;
        const double sign = r[12] == '-' ? -1 : 1;
        const double degrees = sign * (columns(r, 14, 15) + columns(r, 16, 17) / 60);
        const double magnitude = columns(r, 19, 22);
        EXPECT_EQ(t.starId[i], r.substr(0, 6));
        EXPECT_EQ(t.starRa[i], static_cast<float>(static_cast<float>(hours) * 0.261845)) << r;
        EXPECT_EQ(t.starDec[i], static_cast<float>(static_cast<double>(static_cast<float>(degrees)) *
                                                   static_cast<double>(degToRad)))
            << r;
        EXPECT_EQ(t.starMagCode[i], static_cast<int>(std::nearbyint(magnitude * 10))) << r;
        EXPECT_EQ(t.starColour[i], 15);
    }
}

// Where the plot must put star i: each quantity a single-precision value,
// evaluated in the order the formulas are written; -1 off the chart.
struct Placement {
    int x = -1, y = -1;
};

Placement expectedPlacement(const StarTable& t, int i, float raHours, float decDeg, float width) {
    const float degToRad = 3.1415927f / 180;
    const float plotScale = 45.0f * 640.0f / width;
    const float k0 = -2.0f * plotScale;
    const float a0 = 0.261845f * raHours;
    const float d0 = decDeg * degToRad;
    const float sinD0 = std::sin(d0);
    const float cosD0 = std::cos(d0);
    const float d = t.starDec[i];
    const float da = t.starRa[i] - a0;
    const float sinD = std::sin(d);
    const float cosD = std::cos(d);
    const float sinDa = std::sin(da);
    const float cosDa = std::cos(da);
    const float c = cosD * cosDa;
    const float k = k0 / (sinD0 * sinD + 1.0f + cosD0 * c);
    const float y = (cosD0 * sinD - sinD0 * c) * k * 0.73f + 167.5f;
    if (!(y >= 1.0f && y < 334.0f)) return {};
    const float x = k * cosD * sinDa + 320.0f;
    if (!(x >= 1.0f && x < 639.0f)) return {};
    return {static_cast<int>(std::nearbyint(x)), static_cast<int>(std::nearbyint(y))};
}

TEST(ReviewStarPlot, EveryBundledStarLandsWhereTheFormulasPutIt) {
    const StarTable bundled = loadBundled();
    const struct { float ra, dec, width; } fields[] = {
        {11.15f, 50.68f, 120}, {5.9f, 7.4f, 30}, {0.0f, -90.0f, 360},
        {23.5f, 89.9f, 1},     {18.0f, 0.0f, 200}, {6.75f, -16.7f, 4}};
    for (const auto& f : fields) {
        ChartProgram t;
        t.p.stars = bundled;
        t.p.state.centreRaHours = f.ra;
        t.p.state.centreDecDeg = f.dec;
        t.p.state.fieldWidthDeg = f.width;
        plotChart(t.p);
        int placed = 0;
        for (int i = 1; i <= bundled.starCount; ++i) {
            const Placement want = expectedPlacement(bundled, i, f.ra, f.dec, f.width);
            placed += want.x >= 0;
            ASSERT_EQ(t.p.stars.starScreenX[i], want.x) << bundled.starId[i] << " at " << f.ra << " " << f.dec;
            ASSERT_EQ(t.p.stars.starScreenY[i], want.y) << bundled.starId[i] << " at " << f.ra << " " << f.dec;
        }
        EXPECT_EQ(t.p.state.starsPlotted, placed) << f.ra << " " << f.dec << " " << f.width;
        if (f.width >= 30) {
            EXPECT_GT(placed, 20) << "a field with stars in it";
        }
    }
}

TEST(ReviewScreenDump, TheKeyBufferHoldsTheLastImageRowAfterPrinting) {
    for (const int page : {0, 1}) {
        TempFolder work;
        CurrentFolder inWork(work.path());
        ChartProgram t;
        t.p.state.statusRow = 43;
        t.screen.setGraphicsPages(page, page);
        t.p.state.keyText.assign(1, 'P');
        // Row 349: a pixel of colour 2 in byte 0 (no bit of the saved plane
        // until it is whitened), colour 9 in byte 5, and byte 79 full.
        t.screen.plotPixel(0, 349, 2);
        t.screen.plotPixel(47, 349, 9);
        for (int x = 632; x < 640; ++x) t.screen.plotPixel(x, 349, 4);
        t.screen.plotPixel(100, 348, 15);  // the row above is not the last one
        printScreen(t.p);
        std::string want(80, '\0');
        want[0] = static_cast<char>(0x80);
        want[5] = static_cast<char>(0x01);
        want[79] = static_cast<char>(0xFF);
        EXPECT_EQ(t.p.state.keyText, want) << "page " << page;
        EXPECT_FALSE(fs::exists(work.path() / "CAELOMAP.T1$"));
        EXPECT_FALSE(fs::exists(work.path() / "CAELOMAP.T2$"));
    }
}

}  // namespace
}  // namespace caelomap::testing
