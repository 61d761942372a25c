// The projection, the chart bounds, the range adjustments and what a plot
// leaves behind.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "catalogue_fixture.h"
#include "chart/projection.h"
#include "chart/star_plot.h"
#include "chart_fixture.h"

namespace caelomap::testing {
namespace {

TEST(StarPlot, StarAtTheFieldCentreLandsOn320By168) {
    ChartProgram t;
    const int star = t.addStarAt(11.15f, 50.68f, 30, 15);
    t.p.state.crossX = 5;
    t.p.state.lineStartX = 40;
    plotChart(t.p);
    EXPECT_EQ(t.p.stars.starScreenX[star], 320);
    EXPECT_EQ(t.p.stars.starScreenY[star], 168) << "167.5 rounds to the even neighbour";
    EXPECT_EQ(t.pixel(320, 168), 15);
    EXPECT_EQ(t.pixel(321, 168), 15) << "code 30: two pixels";
    EXPECT_EQ(t.p.state.starsPlotted, 1);
    EXPECT_EQ(t.p.state.crossX, 320);
    EXPECT_EQ(t.p.state.crossY, 168);
    EXPECT_EQ(t.p.state.lineStartX, -1);
}

TEST(StarPlot, PositionsRoundHalvesToTheEvenPixel) {
    ChartProgram t;
    // A star at the field centre lands exactly on the centre: 320.5 and 166.5.
    t.p.state.centreX = 320.5f;
    t.p.state.centreY = 166.5f;
    const int star = t.addStarAt(11.15f, 50.68f);
    plotChart(t.p);
    EXPECT_EQ(t.p.stars.starScreenX[star], 320);
    EXPECT_EQ(t.p.stars.starScreenY[star], 166);
}

TEST(StarPlot, EastIsLeftAndNorthIsUp) {
    ChartProgram t;
    const int east = t.addStarAt(12.15f, 50.68f);
    const int north = t.addStarAt(11.15f, 60.68f);
    plotChart(t.p);
    EXPECT_LT(t.p.stars.starScreenX[east], 320);
    EXPECT_LT(t.p.stars.starScreenY[north], 168);
    EXPECT_EQ(t.p.stars.starScreenX[north], 320);
}

// The placement test on the unrounded position: 1 <= x < 639, 1 <= y < 334.
// With the centre on the equator and cos(da) = 0 the denominator is 1, so the
// position is exactly sinD x k0 x aspect + centreY down and cosD x sinDa x k0 + centreX
// across; the inputs need not be true sines to probe the bounds.
TEST(StarPlot, ChartBoundsAreStrictAboveAndInclusiveBelow) {
    const StarFrame frame{-1.0f, 0.0f, 1.0f, 1.0f, 320.0f, 167.5f, 639.0f, 334.0f};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float sinD, sinDa;
        bool placed;
    } cases[] = {
        {-166.5f, 0.0f, false},  // y = 334.0
        {-166.25f, 0.0f, true},  // y = 333.75
        {166.5f, 0.0f, true},    // y = 1.0
        {166.75f, 0.0f, false},  // y = 0.75
        {0.0f, -319.0f, false},  // x = 639.0
        {0.0f, -318.5f, true},   // x = 638.5
        {0.0f, 319.0f, true},    // x = 1.0
        {0.0f, 319.5f, false},   // x = 0.5
        {nan, 0.0f, false},     {0.0f, nan, false},
    };
    for (const auto& c : cases) {
        float x = -5, y = -5;
        EXPECT_EQ(placeStar(frame, c.sinD, 1.0f, c.sinDa, 0.0f, x, y), c.placed)
            << "sinD " << c.sinD << " sinDa " << c.sinDa;
    }
    float x = 0, y = 0;
    EXPECT_FALSE(placeStar(frame, 0.0f, 1.0f, 0.0f, -1.0f, x, y)) << "denominator 0";
}

TEST(StarPlot, RangeAdjustmentsAreSingleTestsInOrder) {
    const struct {
        float width, ra, dec, wantWidth, wantRa, wantDec;
    } cases[] = {
        {0, 24, 100, 1, 0, 90},        {-7, -1, -95, 1, 23, -90},    {500, 50, 10, 360, 26, 10},
        {360, -30, -90, 360, -6, -90}, {1, 23.9f, 90, 1, 23.9f, 90},
    };
    for (const auto& c : cases) {
        ChartProgram t;
        t.p.state.fieldWidthDeg = c.width;
        t.p.state.centreRaHours = c.ra;
        t.p.state.centreDecDeg = c.dec;
        plotChart(t.p);
        EXPECT_FLOAT_EQ(t.p.state.fieldWidthDeg, c.wantWidth) << "width " << c.width;
        EXPECT_FLOAT_EQ(t.p.state.centreRaHours, c.wantRa) << "ra " << c.ra;
        EXPECT_FLOAT_EQ(t.p.state.centreDecDeg, c.wantDec) << "dec " << c.dec;
        EXPECT_EQ(t.p.state.plottedRaHours, t.p.state.centreRaHours);
        EXPECT_EQ(t.p.state.plottedDecDeg, t.p.state.centreDecDeg);
    }
}

TEST(StarPlot, MagnitudeLimitThirtyWrapsToSeventy) {
    const std::pair<int, int> cases[] = {{30, 70}, {40, 40}, {60, 60}, {70, 70}};
    for (const auto& [limit, want] : cases) {
        ChartProgram t;
        t.p.state.magLimitCode = static_cast<Integer>(limit);
        plotChart(t.p);
        EXPECT_EQ(t.p.state.magLimitCode, want);
    }
}

TEST(StarPlot, FaintStarIsPlacedAndCountedButNotDrawn) {
    ChartProgram t;
    t.p.state.magLimitCode = 40;
    const int faint = t.addStarAt(11.15f, 50.68f, 41, 15);
    const int away = t.addStarAt(23.15f, -50.68f, 10, 15);  // the far side of the sky
    plotChart(t.p);
    EXPECT_EQ(t.p.stars.starScreenX[faint], 320);
    EXPECT_EQ(t.pixel(320, 168), 0);
    EXPECT_EQ(t.p.stars.starScreenX[away], -1);
    EXPECT_EQ(t.p.stars.starScreenY[away], -1);
    EXPECT_EQ(t.p.state.starsPlotted, 1);
}

TEST(StarPlot, PositionsOfTheLastPlotOnlyAndTheGreyBorder) {
    ChartProgram t;
    const int star = t.addStarAt(11.15f, 50.68f);
    t.p.stars.starScreenX[0] = 7;
    plotChart(t.p);
    ASSERT_EQ(t.p.stars.starScreenX[star], 320);
    EXPECT_EQ(t.pixel(0, 0), 7);
    EXPECT_EQ(t.pixel(639, 334), 7);
    EXPECT_EQ(t.pixel(320, 0), 7);
    EXPECT_EQ(t.p.stars.starScreenX[0], -1);
    t.p.state.centreRaHours = 23.15f;  // the star is now on the far side
    plotChart(t.p);
    EXPECT_EQ(t.p.stars.starScreenX[star], -1);
    EXPECT_EQ(t.pixel(320, 168), 0) << "the screen was cleared";
}

// Absurd but accepted centres: every stored position stays -1 or inside the chart.
TEST(StarPlot, ExtremeCentresNeverPlaceAStarOutsideTheChart) {
    const struct {
        float ra, dec;
    } centres[] = {{1e38f, 1e38f}, {-1e38f, -1e38f}, {12.0f, 0.0f}, {0.0f, 90.0f}};
    for (const auto& c : centres) {
        ChartProgram t;
        for (int h = 0; h < 24; ++h) {
            for (int d = -90; d <= 90; d += 15)
                t.addStarAt(static_cast<float>(h), static_cast<float>(d), 10);
        }
        t.addStarAt(0.0f, 0.0f);  // opposite the 12 h centre on the equator
        t.p.state.centreRaHours = c.ra;
        t.p.state.centreDecDeg = c.dec;
        t.p.state.fieldWidthDeg = 360;
        plotChart(t.p);
        for (int i = 1; i <= t.p.stars.starCount; ++i) {
            const int x = t.p.stars.starScreenX[i], y = t.p.stars.starScreenY[i];
            if (x == -1 && y == -1) continue;
            EXPECT_TRUE(x >= 1 && x <= 639 && y >= 1 && y <= 334) << x << "," << y;
        }
    }
}

TEST(StarPlot, FirstChartDrawsTheBigDipperThenSwitchesDrawOff) {
    ChartProgram t;
    const char* prefixes[] = {"ALP", "BET", "GAM", "DEL", "EPS", "ZET", "ETA"};
    // North of the centre, clear of the title texts written over the chart.
    for (int i = 0; i < 7; ++i) t.addStarAt(11.15f + 0.5f * static_cast<float>(i), 58.0f, 20);
    for (int i = 0; i < 7; ++i) t.p.stars.starId[i + 1] = std::string(prefixes[i]) + "UMA";
    t.p.stars.figureLines[1] = kBuiltInFigure;
    t.p.stars.figureCount = 2;
    t.p.state.firstPass = 1;
    t.p.state.drawMode = 1;
    t.p.state.figurePending = 1;
    plotChart(t.p);
    // The six segments between neighbouring stars, in the line attribute:
    // a line pixel in the column halfway between them.
    for (int i = 1; i < 7; ++i) {
        const int x = (t.p.stars.starScreenX[i] + t.p.stars.starScreenX[i + 1]) / 2;
        const int y = (t.p.stars.starScreenY[i] + t.p.stars.starScreenY[i + 1]) / 2;
        int linePixels = 0;
        for (int dy = -1; dy <= 1; ++dy) linePixels += t.pixel(x, y + dy) == 8;
        EXPECT_EQ(linePixels, 1) << "segment " << i;
    }
    EXPECT_EQ(t.p.state.selectedConst, "UMA");
    EXPECT_EQ(t.p.state.drawMode, -1);
    EXPECT_EQ(t.p.state.firstPass, 0);
    EXPECT_EQ(t.p.state.lineStartX, -1);
    EXPECT_EQ(t.p.state.figurePending, 0);
    EXPECT_EQ(t.backend.beeps, 1);
}

TEST(StarPlot, PendingFigureIsDrawnAfterThePlot) {
    ChartProgram t;
    t.addStarAt(11.15f, 50.68f, 20);
    t.addStarAt(10.15f, 50.68f, 20);
    t.p.stars.starId[1] = "ALPAAA";
    t.p.stars.starId[2] = "BETAAA";
    t.p.stars.figureLines[2] = "AAA:ALP-BET.";
    t.p.stars.figureCount = 3;
    t.p.state.selectedConst = "AAA";
    t.p.state.drawMode = 1;
    t.p.state.figurePending = 1;
    plotChart(t.p);
    const int dx = t.p.stars.starScreenX[2] - t.p.stars.starScreenX[1];
    ASSERT_GT(dx, 20);
    EXPECT_GE(t.countPixels(8), dx - 5) << "one line pixel per column between the glyphs";
    EXPECT_EQ(t.p.state.figurePending, 0);
    EXPECT_EQ(t.p.state.lineStartX, -1);
}

// Where the plot put star i before differences of right ascension were taken
// the short way round: each quantity a single-precision value, evaluated in
// the order the formulas are written; -1 off the chart. It still holds for
// every star whose difference is within half a circle.
struct Placement {
    int x = -1, y = -1;
};

float unwrappedDifference(const StarTable& t, int i, float raHours) {
    return t.starRa[i] - 0.261845f * raHours;
}

Placement expectedPlacement(const StarTable& t, int i, float raHours, float decDeg, float width) {
    const float degToRad = 3.1415927f / 180;
    const float plotScale = 45.0f * 640.0f / width;
    const float k0 = -2.0f * plotScale;
    const float d0 = decDeg * degToRad;
    const float sinD0 = std::sin(d0);
    const float cosD0 = std::cos(d0);
    const float d = t.starDec[i];
    const float da = unwrappedDifference(t, i, raHours);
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

// An independent placement: double precision, true radians (pi / 12 an hour),
// the difference of right ascension reduced to -12 .. 12 hours, the same
// projection radius 45 x 640 / width, aspect 0.73 and centre (320, 167.5).
struct SkyPoint {
    double x, y;
};

SkyPoint stereographicReference(double raHours, double decRad, double ra0Hours, double dec0Deg,
                                double width) {
    const double da = std::remainder(raHours - ra0Hours, 24.0) * std::numbers::pi / 12.0;
    const double d0 = dec0Deg * std::numbers::pi / 180.0;
    const double k =
        2.0 * (45.0 * 640.0 / width) /
        (1.0 + std::sin(d0) * std::sin(decRad) + std::cos(d0) * std::cos(decRad) * std::cos(da));
    return {
        320.0 - k * std::cos(decRad) * std::sin(da),
        167.5 -
            k * (std::cos(d0) * std::sin(decRad) - std::sin(d0) * std::cos(decRad) * std::cos(da)) *
                0.73};
}

bool clearlyOnChart(const SkyPoint& at) {
    return at.x >= 2.0 && at.x <= 637.0 && at.y >= 2.0 && at.y <= 332.0;
}

// Stars whose difference from the centre is within half a circle keep their
// old pixel exactly; those on the far side of 0 h from it land where the
// double-precision reference puts them, within a pixel.
TEST(StarPlot, EveryBundledStarLandsWhereTheFormulasPutIt) {
    Loader l(false, bundledCatalogue());
    l.load();
    const StarTable& bundled = l.program.stars;
    const struct {
        float ra, dec, width;
    } fields[] = {{11.15f, 50.68f, 120}, {5.9f, 7.4f, 30},   {0.0f, -90.0f, 360},
                  {23.5f, 89.9f, 1},     {18.0f, 0.0f, 200}, {6.75f, -16.7f, 4},
                  {0.05f, 20.0f, 60},    {23.9f, -40.0f, 90}};
    const float halfCircle = 24.0f * 0.261845f / 2.0f;
    int farSideStars = 0;
    for (const auto& f : fields) {
        ChartProgram t;
        t.p.stars = bundled;
        t.p.state.centreRaHours = f.ra;
        t.p.state.centreDecDeg = f.dec;
        t.p.state.fieldWidthDeg = f.width;
        plotChart(t.p);
        int placed = 0;
        for (int i = 1; i <= bundled.starCount; ++i) {
            const int x = t.p.stars.starScreenX[i], y = t.p.stars.starScreenY[i];
            placed += x >= 0;
            if (std::fabs(unwrappedDifference(bundled, i, f.ra)) <= halfCircle) {
                const Placement want = expectedPlacement(bundled, i, f.ra, f.dec, f.width);
                ASSERT_EQ(x, want.x) << bundled.starId[i] << " at " << f.ra << " " << f.dec;
                ASSERT_EQ(y, want.y) << bundled.starId[i] << " at " << f.ra << " " << f.dec;
                continue;
            }
            const SkyPoint sky = stereographicReference(bundled.starRa[i] / 0.261845,
                                                        bundled.starDec[i], f.ra, f.dec, f.width);
            if (x < 0) {
                EXPECT_FALSE(clearlyOnChart(sky)) << bundled.starId[i] << " left off the chart";
                continue;
            }
            ++farSideStars;
            EXPECT_NEAR(x, sky.x, 1.0) << bundled.starId[i] << " at " << f.ra << " " << f.dec;
            EXPECT_NEAR(y, sky.y, 1.0) << bundled.starId[i] << " at " << f.ra << " " << f.dec;
        }
        EXPECT_EQ(t.p.state.starsPlotted, placed) << f.ra << " " << f.dec << " " << f.width;
        if (f.width >= 30) {
            EXPECT_GT(placed, 20) << "a field with stars in it";
        }
    }
    EXPECT_GT(farSideStars, 100) << "stars across 0 h from their field centre";
}

// Rows of stars from a few pixels to a hundred pixels apart on both sides of
// 0 h, on fields of 1 and 5 degrees: each within a pixel of the reference,
// and east of its western neighbour on the screen (to the left).
TEST(StarPlot, StarsAcrossZeroHoursKeepTheirPlaceAndOrder) {
    const struct {
        float ra, dec, width;
    } fields[] = {{0.0f, 0.0f, 1},  {0.0f, 0.0f, 5},     {23.99f, 0.0f, 1},  {23.99f, 0.0f, 5},
                  {0.0f, 45.0f, 1}, {23.99f, -60.0f, 5}, {23.99f, 30.0f, 1}, {0.0f, -20.0f, 5}};
    // Hours from 0 h per degree of field width, west to east.
    const float fromZeroHours[] = {-0.024f, -0.018f, -0.012f, -0.006f, -0.003f, -0.001f,
                                   0.0005f, 0.002f,  0.006f,  0.012f,  0.018f};
    for (const auto& f : fields) {
        ChartProgram t;
        t.p.state.centreRaHours = f.ra;
        t.p.state.centreDecDeg = f.dec;
        t.p.state.fieldWidthDeg = f.width;
        std::vector<int> westToEast;
        float decOffset = -0.1f;
        for (const float h : fromZeroHours) {
            const float offset = h * f.width;
            const float ra = offset < 0.0f ? 24.0f + offset : offset;
            westToEast.push_back(t.addStarAt(ra, f.dec + decOffset * f.width, 10));
            decOffset += 0.02f;
        }
        plotChart(t.p);
        const auto& xs = t.p.stars.starScreenX;
        const auto& ys = t.p.stars.starScreenY;
        for (const int i : westToEast) {
            const SkyPoint sky = stereographicReference(t.p.stars.starRa[i] / 0.261845,
                                                        t.p.stars.starDec[i], f.ra, f.dec, f.width);
            ASSERT_TRUE(clearlyOnChart(sky)) << "the row is laid out inside the chart";
            EXPECT_NEAR(xs[i], sky.x, 1.0) << "star " << i << " on " << f.ra << " " << f.width;
            EXPECT_NEAR(ys[i], sky.y, 1.0) << "star " << i << " on " << f.ra << " " << f.width;
        }
        for (std::size_t n = 1; n < westToEast.size(); ++n) {
            EXPECT_LT(xs[westToEast[n]], xs[westToEast[n - 1]])
                << "stars " << n - 1 << " and " << n << " on " << f.ra << " " << f.width;
        }
    }
}

TEST(StarPlot, DifferencesOfRightAscensionGoTheShortWayRound) {
    const float day = 24.0f * 0.261845f;
    const struct {
        float da, want;
    } cases[] = {
        {0.0f, 0.0f},
        {1.0f, 1.0f},
        {-3.0f, -3.0f},
        {day / 2.0f, day / 2.0f},    // exactly half a circle stays
        {-day / 2.0f, -day / 2.0f},  // either way
        {6.2f, 6.2f - day},
        {-6.2f, -6.2f + day},
        {day, 0.0f},
        {-day, 0.0f},
    };
    for (const auto& c : cases) EXPECT_EQ(shortWayRound(c.da), c.want) << c.da;
    EXPECT_TRUE(std::isnan(shortWayRound(std::numeric_limits<float>::quiet_NaN())));
}

TEST(StarPlot, MousePointerGoesHome) {
    ChartProgram t(true);
    t.p.state.mouseActive = 1;
    t.p.state.mouseCursorState = 0;
    plotChart(t.p);
    EXPECT_EQ(t.backend.pointerX, 320);
    EXPECT_EQ(t.backend.pointerY, 168);
}

}  // namespace
}  // namespace caelomap::testing
