// The horizon mask: the refusal, the circle, the four corner fills and the
// chart-area viewport left behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart/horizon.h"
#include "chart_fixture.h"

namespace caelomap::testing {
namespace {

struct Mark {
    int x, y;
};
// One mark in each corner region, well outside the widest horizon.
const std::vector<Mark> kCornerMarks = {{10, 10}, {10, 325}, {630, 10}, {630, 325}};

// Call this before plotHorizon: it draws through the screen's viewport, and plotHorizon narrows
// that to the chart.
void putMarks(ChartProgram& t, const std::vector<Mark>& marks, int colour) {
    for (const Mark& m : marks) t.screen.plotPixel(m.x, m.y, colour);
}

TEST(Horizon, NarrowFieldIsRefusedAndNothingIsDrawn) {
    ChartProgram t;
    // Just under the limit; the next test uses exactly 180, so the two together pin the boundary.
    t.p.state.fieldWidthDeg = 179.9f;
    putMarks(t, kCornerMarks, 15);
    plotHorizon(t.p);
    EXPECT_EQ(t.textRow(43).substr(0, 21), "Set WIDTH to >= 180\u00B0");
    EXPECT_EQ(t.screen.textColour(), 12);
    for (const Mark& m : kCornerMarks) EXPECT_EQ(t.pixel(m.x, m.y), 15);
    EXPECT_EQ(t.countPixels(10), 0);
    EXPECT_EQ(t.screen.readPixel(5, 345), 0) << "the viewport is still the whole screen";
}

TEST(Horizon, HalfSkyCircleTouchesTheSidesAndEachCornerIsCleared) {
    ChartProgram t;
    t.p.state.fieldWidthDeg = 180;
    // The corner marks lie about 348 pixels from the centre (320, 168): for (10, 10) that is 310
    // across and 158 up. They are therefore outside even the radius of 320 used here.
    putMarks(t, kCornerMarks, 15);
    t.screen.plotPixel(320, 168, 15);  // inside: untouched
    t.screen.plotPixel(100, 168, 9);
    plotHorizon(t.p);
    for (const Mark& m : kCornerMarks) EXPECT_EQ(t.pixel(m.x, m.y), 0) << m.x << "," << m.y;
    EXPECT_EQ(t.pixel(320, 168), 15);
    EXPECT_EQ(t.pixel(100, 168), 9);
    EXPECT_EQ(t.pixel(0, 168), 10) << "r = 320 reaches the left edge at mid-height";
    EXPECT_EQ(t.pixel(1, 168), 0);
}

TEST(Horizon, WholeSkyCircleHasRadius160) {
    ChartProgram t;
    t.p.state.fieldWidthDeg = 360;
    std::vector<Mark> outside = kCornerMarks;
    // This point is only 148 pixels above the centre, less than the radius of 160, yet it must be
    // cleared: the radius is measured across, and the circle is less tall than wide.
    outside.push_back({320, 20});
    outside.push_back({100, 168});
    outside.push_back({540, 168});
    // This point is 165 pixels from the centre, just five outside the circle.
    outside.push_back({155, 168});
    putMarks(t, outside, 15);
    t.screen.plotPixel(320, 168, 15);
    t.screen.plotPixel(200, 168, 15);
    plotHorizon(t.p);
    for (const Mark& m : outside) EXPECT_EQ(t.pixel(m.x, m.y), 0) << m.x << "," << m.y;
    EXPECT_EQ(t.pixel(160, 168), 10);
    EXPECT_EQ(t.pixel(480, 168), 10);
    EXPECT_EQ(t.pixel(320, 168), 15);
    EXPECT_EQ(t.pixel(200, 168), 15);
}

TEST(Horizon, GreenPixelsOutsideTheCircleBlockTheFill) {
    ChartProgram t;
    t.p.state.fieldWidthDeg = 180;
    // The fill stops at colour 10, which is also the circle's colour, so it flows round the closed
    // box: (12, 12) is cleared while (25, 25) inside keeps its mark.
    t.screen.drawBox(20, 20, 30, 30, 10);  // an identified star's ring, say
    t.screen.plotPixel(25, 25, 15);
    t.screen.plotPixel(12, 12, 15);
    plotHorizon(t.p);
    EXPECT_EQ(t.pixel(25, 25), 15);
    EXPECT_EQ(t.pixel(20, 20), 10);
    EXPECT_EQ(t.pixel(12, 12), 0);
}

TEST(Horizon, StatusBandIsNeverTouchedAndTheViewportStaysTheChart) {
    ChartProgram t;
    t.p.state.fieldWidthDeg = 200;
    const std::vector<Mark> band = {{5, 335}, {600, 349}, {630, 340}, {300, 344}};
    putMarks(t, band, 3);
    plotHorizon(t.p);
    for (const Mark& m : band) EXPECT_EQ(t.pixel(m.x, m.y), 3) << m.x << "," << m.y;
    // readPixel goes through the viewport and gives -1 outside it, whereas t.pixel above still
    // reads the band.
    EXPECT_EQ(t.screen.readPixel(5, 335), -1);
    EXPECT_EQ(t.screen.readPixel(639, 334), 0);
    t.screen.clearScreen();
    EXPECT_EQ(t.pixel(630, 340), 3) << "later clearing stops above the status band";
}

}  // namespace
}  // namespace caelomap::testing
