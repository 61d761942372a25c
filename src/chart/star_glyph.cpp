// Star glyphs, which grow with brightness and dim for faint stars, and the
// two repaints that redraw the chart from the positions stored by the last
// plot without projecting again.
#include "chart/star_glyph.h"

#include "chart/chart_internal.h"
#include "chart/grid.h"
#include "chart/projection.h"
#include "core/program.h"
#include "furniture/crosshair.h"
#include "furniture/status_line.h"

namespace caelomap {
namespace {

// Magnitude codes below which each ring of pixels is added.
constexpr int kTwoPixelCode = 40;
constexpr int kThreePixelCode = 30;
constexpr int kFivePixelCode = 23;
constexpr int kNinePixelCode = 15;
constexpr int kElevenPixelCode = 5;
// Stars of magnitude 5.0 and fainter are drawn in the dim half of the palette.
constexpr int kDimCode = 50;
constexpr int kDimOffset = 8;
constexpr int kErased = 0;
constexpr int kRepaintBorderColour = 15;

int glyphColourFor(int magCode, int colour) {
    return magCode >= kDimCode ? colour - kDimOffset : colour;
}

void drawRepaintBorder(Program& p) {
    p.screen.setTextColour(kRepaintBorderColour);
    p.screen.drawBox(0, 0, chartRightPixel(p.state), chartBottomPixel(p.state));
}

void repaintLayersAfterStars(Program& p) {
    for (ChartLayer* layer : p.layers.afterStars()) {
        if (layer->shown(p)) layer->repaint(p);
    }
}

// Everything both repaints do after their own first steps.
void repaintBody(Program& p) {
    drawRepaintBorder(p);
    if (ChartLayer* stars = p.layers.find(LayerId::Stars)) stars->repaint(p);
    if (p.state.gridOn == 1 && p.state.gridSuppressed == 0) plotGrid(p);
    repaintLayersAfterStars(p);
    showModeFields(p);
    showColourSlots(p);
    showCrosshair(p);
    if (p.state.figurePending == 1) drawPendingFigure(p);
}

}  // namespace

void plotGlyphShape(ScreenServices& screen, int x, int y, int magCode, int colour) {
    screen.plotPixel(x, y, colour);
    if (magCode >= kTwoPixelCode) return;
    screen.plotPixel(x + 1, y, colour);
    if (magCode >= kThreePixelCode) return;
    screen.plotPixel(x - 1, y, colour);
    if (magCode >= kFivePixelCode) return;
    screen.plotPixel(x, y + 1, colour);
    screen.plotPixel(x, y - 1, colour);
    if (magCode >= kNinePixelCode) return;
    screen.plotPixel(x + 1, y + 1, colour);
    screen.plotPixel(x - 1, y - 1, colour);
    screen.plotPixel(x - 1, y + 1, colour);
    screen.plotPixel(x + 1, y - 1, colour);
    if (magCode >= kElevenPixelCode) return;
    screen.plotPixel(x - 2, y, colour);
    screen.plotPixel(x + 2, y, colour);
}

void drawStarGlyph(Program& p) {
    const ChartState& s = p.state;
    const int colour = glyphColourFor(s.glyphMagCode, s.glyphColour);
    if (s.magLimitCode < s.glyphMagCode) return;
    plotGlyphShape(p.screen, s.glyphX, s.glyphY, s.glyphMagCode, colour);
}

void repaintStars(Program& p) {
    ChartState& s = p.state;
    const StarTable& stars = p.stars;
    for (int i = 1; i <= stars.starCount; ++i) {
        if (stars.starScreenX[i] < 0) continue;  // off the chart in the last plot
        s.glyphMagCode = stars.starMagCode[i];
        s.glyphColour = static_cast<Integer>(glyphColourFor(s.glyphMagCode, stars.starColour[i]));
        if (s.magLimitCode < s.glyphMagCode) s.glyphColour = kErased;
        s.glyphX = stars.starScreenX[i];
        s.glyphY = stars.starScreenY[i];
        plotGlyphShape(p.screen, s.glyphX, s.glyphY, s.glyphMagCode, s.glyphColour);
    }
}

void repaintChart(Program& p) {
    hideCrosshair(p);
    p.state.gridSuppressed = 0;
    p.screen.clearScreen();
    repaintBody(p);
}

void repaintInPlace(Program& p) {
    hideCrosshair(p);
    p.state.gridSuppressed = 1;
    clearStatusLine(p);
    repaintBody(p);
}

}  // namespace caelomap
