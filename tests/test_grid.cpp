// The coordinate grid: its dots against an independent evaluation of the
// projection, the bounds, the key poll before each circle and the labels.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "chart/grid.h"
#include "chart/projection.h"
#include "chart_fixture.h"

namespace caelomap::testing {
namespace {

using Dots = std::map<std::pair<int, int>, int>;  // (x, y) -> colour

// The grid worked out here from its definition, circle by circle, on an empty
// chart: returns the dots painted and counts every candidate point.
struct ExpectedGrid {
    Dots dots;
    int candidates = 0;
};

ExpectedGrid evaluateGrid(float raHours, float decDeg, float width, int circles = 35) {
    const float degToRad = static_cast<float>(3.1415927f / 180);
    const float scale = 45.0f * 640.0f / width;
    const float a0 = raHours * 0.261845f;
    const float d0 = decDeg * degToRad;
    const float sd0 = std::sin(d0), cd0 = std::cos(d0);
    const float s = width / 120.0f;
    const float day = 24.0f * 0.261845f;  // differences go the short way round
    auto shortWay = [day](float da) {
        return da > day / 2.0f ? da - day : (da < -day / 2.0f ? da + day : da);
    };
    ExpectedGrid out;
    auto point = [&](float sd, float cd, float sda, float cda, int colour) {
        ++out.candidates;
        const float D = sd0 * sd + 1.0f + cd0 * cd * cda;
        if (D == 0.0f) return;
        const float k = 2.0f * scale / D;
        const float X = k * cd * sda;
        if (X < -322.0f || X > 319.0f) return;
        const float Y = k * (cd0 * sd - sd0 * cd * cda);
        const float y = 167.5f - Y * 0.73f;
        if (y < 1.0f || y > 334.0f) return;
        const int px = static_cast<int>(std::nearbyint(320.0f - X));
        const int py = static_cast<int>(std::nearbyint(y));
        if (px < 640) out.dots.emplace(std::make_pair(px, py), colour);  // first dot wins
    };
    int drawn = 0;
    for (int d = 75; d >= -75 && drawn < circles; d -= 15, ++drawn) {
        const float dr = static_cast<float>(d) * degToRad;
        for (float u = 0; u <= 240.0f - s; u += s) {
            const float da = shortWay(u * 0.0261845f - a0);
            point(std::sin(dr), std::cos(dr), std::sin(da), std::cos(da), d == 0 ? 9 : 1);
        }
    }
    for (int h = 0; h < 24 && drawn < circles; ++h, ++drawn) {
        const float da = shortWay(static_cast<float>(h) * 0.261845f - a0);
        for (float v = 75; v >= -75; v -= s) {
            const float dr = v * degToRad;
            point(std::sin(dr), std::cos(dr), std::sin(da), std::cos(da), h == 0 ? 9 : 1);
        }
    }
    return out;
}

// The dots on the chart area (the status row holds the labels).
Dots chartDots(const ChartProgram& t) {
    Dots dots;
    for (const auto& px : t.paintedPixels()) {
        if (px.y <= 334) dots.emplace(std::make_pair(px.x, px.y), px.colour);
    }
    return dots;
}

template <typename Backend>
void centreGrid(BasicChartProgram<Backend>& t, float ra, float dec, float width) {
    t.p.state.plottedRaHours = ra;
    t.p.state.plottedDecDeg = dec;
    t.p.state.fieldWidthDeg = width;
}

TEST(Grid, DotsMatchTheProjectionAtTheHomeField) {
    ChartProgram t;
    centreGrid(t, 11.15f, 50.68f, 120);
    const ExpectedGrid want = evaluateGrid(11.15f, 50.68f, 120);
    EXPECT_EQ(want.candidates, 6264);
    plotGrid(t.p);
    const Dots got = chartDots(t);
    EXPECT_EQ(got, want.dots);
    int light = 0;
    for (const auto& [at, colour] : got) light += colour == 9;
    EXPECT_GT(light, 50) << "the equator and the 0 h circle in light blue";
    EXPECT_GT(got.size() - static_cast<std::size_t>(light), 1000u);
    EXPECT_EQ(t.backend.polls, 35) << "one poll before each circle";
}

TEST(Grid, DotsMatchTheProjectionAtOtherFields) {
    const struct {
        float ra, dec, width;
    } fields[] = {{0.0f, 0.0f, 360},  {23.9f, -60.0f, 45}, {6.0f, 90.0f, 200},
                  {18.5f, 20.0f, 10}, {23.99f, 0.0f, 5},   {0.02f, 70.0f, 2}};
    for (const auto& f : fields) {
        ChartProgram t;
        centreGrid(t, f.ra, f.dec, f.width);
        plotGrid(t.p);
        EXPECT_EQ(chartDots(t), evaluateGrid(f.ra, f.dec, f.width).dots) << f.ra << " " << f.dec;
    }
}

// On 1 and 5 degree fields just west of 0 h the 0 h circle stands where a
// double-precision projection with true radians puts it, within a pixel.
TEST(Grid, ZeroHourCircleStandsWhereItBelongsAcrossTheSeam) {
    const struct {
        float ra, width;
    } fields[] = {{23.99f, 1}, {23.99f, 5}, {23.95f, 5}, {23.985f, 1}};
    for (const auto& f : fields) {
        ChartProgram t;
        centreGrid(t, f.ra, 0.0f, f.width);
        plotGrid(t.p);
        const double da = (24.0 - f.ra) * std::numbers::pi / 12.0;
        const double zeroHourX =
            320.0 - 2.0 * (45.0 * 640.0 / f.width) * std::sin(da) / (1.0 + std::cos(da));
        int zeroHourDots = 0;
        for (const auto& [at, colour] : chartDots(t)) {
            if (colour != 9 || at.second == 168) continue;  // row 168 holds the equator
            ++zeroHourDots;
            EXPECT_NEAR(at.first, zeroHourX, 1.0) << "row " << at.second << " on " << f.ra;
        }
        EXPECT_GT(zeroHourDots, 50) << f.ra << " " << f.width;
    }
}

TEST(Grid, SpaceStopsBeforeTheNextCircle) {
    ChartProgram t;
    centreGrid(t, 11.15f, 50.68f, 120);
    t.backend.queueKeys({"", "", "", " ", ""});  // Space seen by the poll before 30 degrees
    plotGrid(t.p);
    EXPECT_EQ(chartDots(t), evaluateGrid(11.15f, 50.68f, 120, 3).dots);
    EXPECT_EQ(t.backend.polls, 4);
    EXPECT_EQ(t.p.state.keyText, " ");
}

TEST(Grid, OtherKeysAreTakenAndDropped) {
    ChartProgram t;
    centreGrid(t, 11.15f, 50.68f, 120);
    t.backend.queueKeys({"", "x", extendedKey(kScanF4)});
    plotGrid(t.p);
    EXPECT_EQ(chartDots(t), evaluateGrid(11.15f, 50.68f, 120).dots);
    EXPECT_EQ(t.backend.polls, 35);
    EXPECT_EQ(t.backend.pollKey(t.screen), "") << "the keys were consumed";
}

TEST(Grid, PaintsOnlyBackground) {
    ChartProgram t;
    centreGrid(t, 11.15f, 50.68f, 120);
    Dots want = evaluateGrid(11.15f, 50.68f, 120).dots;
    int n = 0;
    for (auto& [at, colour] : want) {
        if (++n % 7 != 0) continue;
        t.screen.plotPixel(at.first, at.second, 14);  // a star, a line or text there
        colour = 14;
    }
    plotGrid(t.p);
    EXPECT_EQ(chartDots(t), want);
}

// Inclusive bounds -centreX - 2 <= X <= centreX - 1 and 1 <= y <= 334. With
// the centre on the equator and cos(da) = 0 the denominator is 1: X is
// 2 x plotScale x cosD x sinDa and y is centreY - 2 x plotScale x sinD.
TEST(Grid, PointBoundsAreInclusive) {
    const GridFrame frame{1.0f, 0.0f, 1.0f, 1.0f, 320.0f, 167.5f, 334.0f};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float sinD, sinDa;
        bool placed;
        int x, y;
    } cases[] = {
        {0.0f, -322.0f, true, 642, 168},  // admitted, off the screen: never painted
        {0.0f, -322.5f, false, 0, 0},
        {0.0f, 319.0f, true, 1, 168},
        {0.0f, 319.5f, false, 0, 0},
        {-166.5f, 0.0f, true, 320, 334},
        {-166.75f, 0.0f, false, 0, 0},
        {166.5f, 0.0f, true, 320, 1},
        {166.75f, 0.0f, false, 0, 0},
        {1.0f, -0.5f, true, 320, 166},  // 320.5 and 166.5: halves go to the even pixel
        {nan, 0.0f, false, 0, 0},
        {0.0f, nan, false, 0, 0},
    };
    for (const auto& c : cases) {
        int x = -9, y = -9;
        const bool placed = placeGridPoint(frame, c.sinD, 1.0f, c.sinDa, 0.0f, x, y);
        EXPECT_EQ(placed, c.placed) << "sinD " << c.sinD << " sinDa " << c.sinDa;
        if (placed && c.placed) {
            EXPECT_EQ(x, c.x);
            EXPECT_EQ(y, c.y);
        }
    }
    int x = 0, y = 0;
    EXPECT_FALSE(placeGridPoint(frame, 0.0f, 1.0f, 0.0f, -1.0f, x, y)) << "D = 0";
}

// The branch-free placement of the grid's rows accepts exactly the points
// placeGridPoint accepts and gives them the same pixels; a skipped point
// comes back as -1, -1. Checked on the bound cases above and on a sweep of
// directions and centres, among them values that give D = 0, infinities and
// NaN.
TEST(Grid, RowPlacementMatchesPointPlacement) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<GridFrame> frames = {{1.0f, 0.0f, 1.0f, 1.0f, 320.0f, 167.5f, 334.0f}};
    for (float dec0 : {-90.0f, -33.3f, 0.0f, 50.68f, 90.0f}) {
        for (float width : {1.0f, 7.5f, 120.0f, 360.0f}) {
            const float d0 = dec0 * 3.1415927f / 180.0f;
            frames.push_back({2.0f * 28800.0f / width, std::sin(d0), std::cos(d0), 0.73f, 320.0f,
                              167.5f, 334.0f});
        }
    }
    struct Direction {
        float sinD, cosD, sinDa, cosDa;
    };
    std::vector<Direction> directions = {
        {0.0f, 1.0f, -322.0f, 0.0f}, {0.0f, 1.0f, -322.5f, 0.0f}, {0.0f, 1.0f, 319.0f, 0.0f},
        {0.0f, 1.0f, 319.5f, 0.0f},  {-166.5f, 1.0f, 0.0f, 0.0f}, {166.5f, 1.0f, 0.0f, 0.0f},
        {1.0f, 1.0f, -0.5f, 0.0f},   {0.0f, 1.0f, 0.0f, -1.0f},   {nan, 1.0f, 0.0f, 0.0f},
        {0.0f, 1.0f, nan, 0.0f},     {inf, 1.0f, 0.0f, 0.0f},     {0.0f, -inf, 1.0f, 1.0f},
    };
    for (int d = -90; d <= 90; d += 5) {
        for (int a = 0; a < 360; a += 7) {
            const float dr = static_cast<float>(d) * 3.1415927f / 180.0f;
            const float ar = static_cast<float>(a) * 0.0261845f;
            directions.push_back({std::sin(dr), std::cos(dr), std::sin(ar), std::cos(ar)});
        }
    }
    int accepted = 0;
    for (const GridFrame& f : frames) {
        for (const Direction& d : directions) {
            int x = -9, y = -9;
            const bool placed = placeGridPoint(f, d.sinD, d.cosD, d.sinDa, d.cosDa, x, y);
            std::int32_t laneX = -9, laneY = -9;
            const bool lanePlaced =
                placeGridLane(f, d.sinD, d.cosD, d.sinDa, d.cosDa, laneX, laneY);
            ASSERT_EQ(lanePlaced, placed) << d.sinD << " " << d.cosD << " " << d.sinDa << " "
                                          << d.cosDa << " scale " << f.twiceScale;
            EXPECT_EQ(laneX, placed ? x : -1) << d.sinD << " " << d.sinDa << " " << f.twiceScale;
            EXPECT_EQ(laneY, placed ? y : -1) << d.sinD << " " << d.sinDa << " " << f.twiceScale;
            accepted += placed;
        }
    }
    EXPECT_GT(accepted, 1000) << "the sweep reaches the chart";
}

// The grid's dots are the same whether the viewport is the whole screen or
// the chart area the horizon mask leaves: only the viewport decides what is
// painted, on the rows as on single points.
TEST(Grid, NarrowViewportClipsTheDots) {
    ChartProgram t;
    centreGrid(t, 0.0f, 0.0f, 360);
    t.screen.setViewport(100, 50, 500, 300);
    plotGrid(t.p);
    Dots want;
    for (const auto& [at, colour] : evaluateGrid(0.0f, 0.0f, 360).dots) {
        if (at.first >= 100 && at.first <= 500 && at.second >= 50 && at.second <= 300)
            want.emplace(at, colour);
    }
    ASSERT_FALSE(want.empty());
    EXPECT_EQ(chartDots(t), want);
}

TEST(Grid, PoleCentreGivesConcentricEllipses) {
    ChartProgram t;
    centreGrid(t, 0.0f, 90.0f, 120);
    t.backend.queueKeys(
        {"", "", "", "", "", "", "", "", "", "", "", " "});  // declination circles only
    plotGrid(t.p);
    // Declination d lies 2 x 240 x tan((90 - d) / 2) pixels from the centre.
    std::vector<double> radii;
    for (int d = 75; d >= -75; d -= 15)
        radii.push_back(480.0 * std::tan((90.0 - d) / 2 * std::numbers::pi / 180));
    std::map<int, int> dotsPerCircle;
    for (const auto& [at, colour] : chartDots(t)) {
        const double r = std::hypot(at.first - 320.0, (at.second - 167.5) / 0.73);
        int nearest = -1;
        for (std::size_t i = 0; i < radii.size(); ++i) {
            if (std::fabs(r - radii[i]) < 1.5) nearest = static_cast<int>(i);
        }
        ASSERT_GE(nearest, 0) << "dot at " << at.first << "," << at.second << " radius " << r;
        ++dotsPerCircle[nearest];
    }
    EXPECT_GT(dotsPerCircle[0], 200) << "the 75 degree circle lies wholly on the chart";
    EXPECT_GT(dotsPerCircle[1], 100);
}

// Records the status row's text and attributes at every key poll.
class LabelRecorder : public FakeBackend {
public:
    using FakeBackend::FakeBackend;
    KeyToken pollKey(const ScreenServices& screen) override {
        texts.push_back(decodedTextRow(screen, screen.activePage(), 43));
        attributes.push_back(decodedColourRow(screen, screen.activePage(), 43));
        return FakeBackend::pollKey(screen);
    }
    std::vector<std::string> texts, attributes;
};

TEST(Grid, LabelsEachCircleInItsColours) {
    BasicChartProgram<LabelRecorder> t;
    const LabelRecorder& backend = t.backend;
    centreGrid(t, 11.15f, 50.68f, 120);
    plotGrid(t.p);
    ASSERT_EQ(backend.texts.size(), 35u);
    // The text before the first poll is the progress message.
    EXPECT_EQ(backend.texts[0].substr(0, 17), "Plotting Grid ...");
    EXPECT_EQ(backend.attributes[0].substr(0, 8), "11111111");
    // Columns 19 onwards, as seen at the poll after each circle; bytes, so
    // the degree sign is two.
    const struct {
        int poll;
        const char* text;
        const char* attributes;
    } labels[] = {
        {1, " 75\u00B0  ", ".999.."}, {2, " 60\u00B0  ", ".999.."}, {5, " 15\u00B0  ", ".999.."},
        {6, "  0\u00B0  ", "..99.."}, {7, "-15\u00B0  ", "9999.."}, {11, "-75\u00B0  ", "9999.."},
        {12, " 0 hours", ".9.11111"}, {21, " 9 hours", ".9.11111"}, {22, "10 hours", "99.11111"},
        {34, "22 hours", "99.11111"},
    };
    for (const auto& l : labels) {
        const std::string text = l.text;
        EXPECT_EQ(backend.texts[l.poll].substr(18, text.size()), text) << "poll " << l.poll;
        EXPECT_EQ(
            backend.attributes[l.poll].substr(18, 8).substr(0, std::string(l.attributes).size()),
            l.attributes)
            << "poll " << l.poll;
    }
}

}  // namespace
}  // namespace caelomap::testing
